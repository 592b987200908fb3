// The door tool's dialogs: door styles (door_styles) with their hardware (door_hardware), new
// doors (door_add) and changes to selected doors (door_mod).

door_styles : dialog {
  key = "dbox";
  label = "Door Styles";
  : row {
    : boxed_column {
      label = "Style";
      : popup_list { key = "list1"; width = 24; }
      : button { key = "button1"; label = "Select &style <"; }
      : image { key = "image1"; width = 24; aspect_ratio = 1; color = -2; }
      : edit_box { key = "edit10"; label = "Description:"; edit_width = 30; edit_limit = 255; }
      : row {
        : button { key = "button12"; label = "&New..."; }
        : button { key = "button10"; label = "&Import/Export..."; }
      }
    }
    : boxed_column {
      label = "Type";
      : popup_list { key = "pop1"; label = "Unit:"; width = 20; }
      : popup_list { key = "pop3"; label = "Door type:"; width = 20; }
      : popup_list { key = "pop2"; label = "Shape:"; width = 20; }
      : popup_list { key = "pop4"; label = "Leaf:"; width = 20; }
      : row { : toggle { key = "toggle1"; label = "&Hardware"; } : button { key = "button11"; label = "Hard&ware..."; } }
      : button { key = "button9"; label = "&Components..."; }
    }
    : boxed_column {
      label = "Sizes";
      : row { : edit_box { key = "edit2"; label = "Stop width:"; edit_width = 10; } : button { key = "button2"; label = "<"; } }
      : row { : edit_box { key = "edit3"; label = "Stop depth:"; edit_width = 10; } : button { key = "button3"; label = "<"; } }
      : row { : edit_box { key = "edit4"; label = "Frame width:"; edit_width = 10; } : button { key = "button4"; label = "<"; } }
      : row { : edit_box { key = "edit5"; label = "Door thickness:"; edit_width = 10; } : button { key = "button5"; label = "<"; } }
      : row { : edit_box { key = "edit6"; label = "Frame depth:"; edit_width = 10; } : button { key = "button6"; label = "<"; } }
    }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}

door_hardware : dialog {
  key = "dbox";
  label = "Door Hardware";
  : row {
    : boxed_column {
      label = "Push side";
      : toggle { key = "toggle1"; label = "&Push hardware"; }
      : popup_list { key = "pop1"; width = 20; }
      : image { key = "image1"; width = 16; aspect_ratio = 1; color = -2; }
      : row { : text { key = "text1"; label = "Height:"; } : edit_box { key = "edit1"; edit_width = 10; } }
      : row { : text { key = "text2"; label = "Offset:"; } : edit_box { key = "edit2"; edit_width = 10; } }
      : text { key = "text3"; label = "(from the leaf's edge)"; }
    }
    : boxed_column {
      label = "Pull side";
      : toggle { key = "toggle2"; label = "P&ull hardware"; }
      : popup_list { key = "pop2"; width = 20; }
      : image { key = "image2"; width = 16; aspect_ratio = 1; color = -2; }
      : row { : text { key = "text4"; label = "Height:"; } : edit_box { key = "edit3"; edit_width = 10; } }
      : row { : text { key = "text5"; label = "Offset:"; } : edit_box { key = "edit4"; edit_width = 10; } }
      : text { key = "text6"; label = "(from the leaf's edge)"; }
    }
  }
  : errtile { width = 40; }
  ok_cancel_help;
}

door_add : dialog {
  key = "dbox";
  label = "Add Doors";
  : row {
    : boxed_column {
      label = "Style";
      : popup_list { key = "list1"; width = 24; }
      : button { key = "button1"; label = "Select &style <"; }
      : image { key = "image1"; width = 24; aspect_ratio = 1; color = -2; }
      : text { key = "text2"; width = 40; }
    }
    : boxed_column {
      label = "Size";
      : row { : edit_box { key = "edit2"; label = "&Height:"; edit_width = 10; } : button { key = "button2"; label = "<"; } }
      : row { : edit_box { key = "edit3"; label = "&Width:"; edit_width = 10; } : button { key = "button3"; label = "<"; } }
      : row { : edit_box { key = "edit9"; label = "&Leaf width:"; edit_width = 10; } : button { key = "button9"; label = "<"; } }
      : row { : edit_box { key = "edit8"; label = "S&pring:"; edit_width = 10; } : button { key = "button8"; label = "<"; } }
      : radio_row {
        key = "rrow1";
        : radio_button { key = "rb1"; label = "Header h&eight"; }
        : radio_button { key = "rb2"; label = "Header e&levation"; }
      }
      : row { : edit_box { key = "edit4"; label = "Header:"; edit_width = 10; } : button { key = "button4"; label = "<"; } }
      : row { : edit_box { key = "edit6"; label = "Offset &in wall:"; edit_width = 10; } : button { key = "button6"; label = "<"; } }
      : toggle { key = "toggle1"; label = "&Offset along wall"; }
      : row { : edit_box { key = "edit5"; label = "Offset along wall:"; edit_width = 10; } : button { key = "button5"; label = "<"; } }
      : row { : edit_box { key = "edit7"; label = "Percent &open:"; edit_width = 5; } : slider { key = "slider1"; min_value = 0; max_value = 100; width = 16; } }
      : radio_row {
        key = "rrow2";
        label = "Justification";
        : radio_button { key = "rb3"; label = "&Center"; }
        : radio_button { key = "rb4"; label = "&End"; }
      }
      : button { key = "button7"; label = "&Match door <"; }
    }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}

door_mod : dialog {
  key = "dbox";
  label = "Modify Doors";
  : row {
    : boxed_column {
      label = "Style";
      : popup_list { key = "list1"; width = 24; }
      : button { key = "button1"; label = "Select &style <"; }
      : image { key = "image1"; width = 24; aspect_ratio = 1; color = -2; }
      : text { key = "text2"; width = 40; }
    }
    : boxed_column {
      label = "Size";
      : row { : edit_box { key = "edit2"; label = "&Height:"; edit_width = 10; } : button { key = "button2"; label = "<"; } }
      : row { : edit_box { key = "edit3"; label = "&Width:"; edit_width = 10; } : button { key = "button3"; label = "<"; } }
      : row { : edit_box { key = "edit9"; label = "&Leaf width:"; edit_width = 10; } : button { key = "button9"; label = "<"; } }
      : row { : edit_box { key = "edit8"; label = "S&pring:"; edit_width = 10; } : button { key = "button8"; label = "<"; } }
      : radio_row {
        key = "rrow1";
        : radio_button { key = "rb1"; label = "Header h&eight"; }
        : radio_button { key = "rb2"; label = "Header e&levation"; }
      }
      : row { : edit_box { key = "edit4"; label = "Header:"; edit_width = 10; } : button { key = "button4"; label = "<"; } }
      : row { : edit_box { key = "edit6"; label = "Offset &in wall:"; edit_width = 10; } : button { key = "button6"; label = "<"; } }
      : row { : edit_box { key = "edit7"; label = "Percent &open:"; edit_width = 5; } : slider { key = "slider1"; min_value = 0; max_value = 100; width = 16; } }
      : row { : text { label = "Justification:"; } : text { key = "text3"; width = 10; } }
      : toggle { key = "toggle1"; label = "Mirror &hinge side"; }
      : toggle { key = "toggle2"; label = "Mirror s&wing side"; }
      : button { key = "button7"; label = "&Match door <"; }
    }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}
