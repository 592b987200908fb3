// The custom-opening tool's dialogs: new openings (cust_add) and changes to selected openings
// (cust_mod).

cust_add : dialog {
  key = "dbox";
  label = "Add Custom Openings";
  : row {
    : boxed_column {
      label = "Block";
      : toggle { key = "toggle1"; label = "Insert &opening only"; }
      : row {
        : button { key = "button1"; label = "&Block..."; }
        : text { key = "text1"; width = 40; }
      }
      : popup_list { key = "pop1"; label = "S&hape:"; width = 24; }
      : radio_row {
        key = "rrow1";
        : radio_button { key = "rb1"; label = "&Absolute block"; }
        : radio_button { key = "rb2"; label = "&Scaled block"; }
      }
      : button { key = "button8"; label = "&Match opening <"; }
    }
    : boxed_column {
      label = "Size";
      : row { : edit_box { key = "edit2"; label = "&Height:"; edit_width = 10; } : button { key = "button2"; label = "<"; } }
      : row { : edit_box { key = "edit3"; label = "&Width:"; edit_width = 10; } : button { key = "button3"; label = "<"; } }
      : row { : edit_box { key = "edit4"; label = "&Thickness:"; edit_width = 10; } : button { key = "button4"; label = "<"; } }
      : row { : edit_box { key = "edit9"; label = "S&pring:"; edit_width = 10; } : button { key = "button9"; label = "<"; } }
      : radio_row {
        key = "rrow2";
        : radio_button { key = "rb3"; label = "Header h&eight"; }
        : radio_button { key = "rb4"; label = "Header e&levation"; }
      }
      : row { : edit_box { key = "edit5"; label = "Header:"; edit_width = 10; } : button { key = "button5"; label = "<"; } }
      : row { : edit_box { key = "edit7"; label = "Offset &in wall:"; edit_width = 10; } : button { key = "button7"; label = "<"; } }
      : toggle { key = "toggle2"; label = "Offset along wa&ll"; }
      : row { : edit_box { key = "edit6"; label = "Offset along wall:"; edit_width = 10; } : button { key = "button6"; label = "<"; } }
      : radio_row {
        key = "rrow3";
        label = "Justification";
        : radio_button { key = "rb5"; label = "&Center"; }
        : radio_button { key = "rb6"; label = "&End"; }
      }
    }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}

cust_mod : dialog {
  key = "dbox";
  label = "Modify Custom Openings";
  : row {
    : boxed_column {
      label = "Block";
      : row {
        : toggle { key = "toggle1"; label = "Insert &opening only"; }
        : text { key = "text4"; width = 10; }
      }
      : row {
        : button { key = "button1"; label = "&Block..."; }
        : text { key = "text1"; width = 40; }
      }
      : popup_list { key = "pop1"; label = "S&hape:"; width = 24; }
      : row {
        : radio_row {
          key = "rrow1";
          : radio_button { key = "rb1"; label = "&Absolute block"; }
          : radio_button { key = "rb2"; label = "&Scaled block"; }
        }
        : text { key = "text2"; width = 10; }
      }
      : button { key = "button8"; label = "&Match opening <"; }
    }
    : boxed_column {
      label = "Size";
      : row { : edit_box { key = "edit2"; label = "&Height:"; edit_width = 10; } : button { key = "button2"; label = "<"; } }
      : row { : edit_box { key = "edit3"; label = "&Width:"; edit_width = 10; } : button { key = "button3"; label = "<"; } }
      : row { : edit_box { key = "edit4"; label = "&Thickness:"; edit_width = 10; } : button { key = "button4"; label = "<"; } }
      : row { : edit_box { key = "edit9"; label = "S&pring:"; edit_width = 10; } : button { key = "button9"; label = "<"; } }
      : radio_row {
        key = "rrow2";
        : radio_button { key = "rb3"; label = "Header h&eight"; }
        : radio_button { key = "rb4"; label = "Header e&levation"; }
      }
      : row { : edit_box { key = "edit5"; label = "Header:"; edit_width = 10; } : button { key = "button5"; label = "<"; } }
      : row { : edit_box { key = "edit7"; label = "Offset &in wall:"; edit_width = 10; } : button { key = "button7"; label = "<"; } }
      : toggle { key = "toggle2"; label = "Mirror hin&ge"; }
      : toggle { key = "toggle3"; label = "Mirror s&wing"; }
      : row {
        : text { label = "Justification:"; }
        : text { key = "text3"; width = 10; }
      }
    }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}
