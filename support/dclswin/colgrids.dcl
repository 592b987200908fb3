// Column grids: the bays of the two directions, the columns, the bubbles and the components of a
// grid (cg_main); the bubbles and labels of one direction (cg_bub); and the question asked when a
// direction has no bays (cg_bay_h, cg_bay_v). Each "<" button gives a value on the command line.

cg_pick : button { label = "<"; width = 3; fixed_width = true; }
cg_value : edit_box { edit_width = 10; edit_limit = 32; }

cg_main : dialog {
  label = "Column Grid";
  : row {
    : text { label = "Lower left corner:"; }
    : text { key = "text1"; width = 36; }
    : button { key = "button1"; label = "Pick &Corner <"; }
  }
  : row {
    : boxed_column {
      label = "Bays";
      : radio_row {
        key = "rrow1";
        : radio_button { key = "rb1"; label = "&Horizontal"; }
        : radio_button { key = "rb2"; label = "&Vertical"; }
      }
      : text { key = "text2"; label = "Bay     Width"; }
      : list_box { key = "list1"; width = 28; height = 8; multiple_select = true; tabs = "8"; }
      : text { key = "text3"; label = "Selected bays"; }
      : row { : cg_value { key = "edit9"; label = "Bay &width:"; } : cg_pick { key = "button9"; } }
      : row {
        : button { key = "button10"; label = "&Add"; }
        : button { key = "button11"; label = "&Delete"; }
      }
      : row {
        : button { key = "button12"; label = "Select A&ll"; }
        : button { key = "button13"; label = "Clea&r"; }
      }
      : toggle { key = "toggle1"; label = "D&imension bays"; }
      : row {
        : toggle { key = "toggle2"; label = "Insert &bubbles"; }
        : button { key = "button14"; label = "B&ubbles..."; }
      }
    }
    : boxed_column {
      label = "Columns";
      : radio_column {
        key = "rrow2";
        : radio_button { key = "rb3"; label = "R&ound"; }
        : radio_button { key = "rb4"; label = "Rec&tangular"; }
        : radio_button { key = "rb5"; label = "&User block"; }
        : radio_button { key = "rb6"; label = "&None"; }
      }
      : row { : cg_value { key = "edit3"; label = "Diameter:"; } : cg_pick { key = "button3"; } }
      : row { : cg_value { key = "edit4"; label = "Length:"; } : cg_pick { key = "button4"; } }
      : row { : cg_value { key = "edit5"; label = "Width:"; } : cg_pick { key = "button5"; } }
      : row { : edit_box { key = "edit6"; label = "Block:"; edit_width = 16; edit_limit = 31; }
              : button { key = "button6"; label = "Blocks..."; } }
      : row { : cg_value { key = "edit7"; label = "Scale:"; } : cg_pick { key = "button7"; } }
      : row { : cg_value { key = "edit8"; label = "Height:"; } : cg_pick { key = "button8"; } }
    }
  }
  : row {
    fixed_width = true;
    alignment = centered;
    : button { key = "button2"; label = "Com&ponents..."; }
    : button { key = "button15"; label = "&Match <"; }
  }
  ok_cancel_help;
}

cg_bub_image : image_button { width = 10; height = 5; color = -2; }

cg_bub : dialog {
  key = "dbox";
  label = "Bay Bubbles";
  : row {
    : cg_bub_image { key = "image1"; }
    : cg_bub_image { key = "image2"; }
    : cg_bub_image { key = "image3"; }
  }
  : row {
    : cg_bub_image { key = "image4"; }
    : cg_bub_image { key = "image5"; }
    : cg_bub_image { key = "image6"; }
  }
  : row { : text { label = "Bubble block:"; } : text { key = "text1"; width = 20; } }
  : boxed_radio_row {
    key = "rrow1";
    label = "Labels";
    : radio_button { key = "rb1"; label = "&Letters"; }
    : radio_button { key = "rb2"; label = "N&umbers"; }
  }
  : edit_box { key = "edit1"; label = "Starting &letter:"; edit_width = 4; edit_limit = 1; }
  : edit_box { key = "edit2"; label = "Starting &number:"; edit_width = 6; edit_limit = 6; }
  : toggle { key = "toggle1"; label = "E&xclude I and O"; }
  : boxed_radio_row {
    key = "rrow2";
    label = "Order";
    : radio_button { key = "rb3"; label = "&Ascending"; }
    : radio_button { key = "rb4"; label = "&Descending"; }
  }
  ok_cancel_help;
}

cg_bay_h : dialog {
  label = "Column Grid";
  : paragraph {
    : text_part { label = "No horizontal bays have been specified."; }
    : text_part { label = "OK goes back to add them; Cancel draws the vertical bays only,"; }
    : text_part { label = "with grid lines of a length asked on the command line."; }
  }
  ok_cancel;
}

cg_bay_v : dialog {
  label = "Column Grid";
  : paragraph {
    : text_part { label = "No vertical bays have been specified."; }
    : text_part { label = "OK goes back to add them; Cancel draws the horizontal bays only,"; }
    : text_part { label = "with grid lines of a length asked on the command line."; }
  }
  ok_cancel;
}
