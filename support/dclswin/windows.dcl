// The window tool's dialogs: new windows (win_add), changes to selected windows (win_mod), the
// window styles (win_styles) and the divided lites of a style (win_divlite).

win_add : dialog {
  key = "dbox";
  label = "Add Windows";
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
      : radio_row {
        key = "rrow2";
        label = "Justification";
        : radio_button { key = "rb3"; label = "&Center"; }
        : radio_button { key = "rb4"; label = "&End"; }
      }
      : button { key = "button7"; label = "&Match window <"; }
    }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}

win_mod : dialog {
  key = "dbox";
  label = "Modify Windows";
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
      : row { : edit_box { key = "edit8"; label = "S&pring:"; edit_width = 10; } : button { key = "button8"; label = "<"; } }
      : radio_row {
        key = "rrow1";
        : radio_button { key = "rb1"; label = "Header h&eight"; }
        : radio_button { key = "rb2"; label = "Header e&levation"; }
      }
      : row { : edit_box { key = "edit4"; label = "Header:"; edit_width = 10; } : button { key = "button4"; label = "<"; } }
      : row { : edit_box { key = "edit6"; label = "Offset &in wall:"; edit_width = 10; } : button { key = "button6"; label = "<"; } }
      : row { : text { label = "Justification:"; } : text { key = "text1"; width = 10; } }
      : toggle { key = "toggle1"; label = "Mirror along wall"; }
      : toggle { key = "toggle2"; label = "Mirror across wall"; }
      : button { key = "button7"; label = "&Match window <"; }
    }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}

win_styles : dialog {
  key = "dbox";
  label = "Window Styles";
  : row {
    : boxed_column {
      label = "Styles";
      : list_box { key = "list1"; width = 16; height = 8; }
      : button { key = "button12"; label = "&New..."; }
      : button { key = "button10"; label = "&Import/Export..."; }
      : button { key = "button1"; label = "Select &style <"; }
      : button { key = "button9"; label = "&Properties..."; }
    }
    : column {
      : row {
        : popup_list { key = "pop1"; label = "&Unit:"; edit_width = 14; }
        : image { key = "image1"; width = 24; aspect_ratio = 1; color = -2; }
      }
      : edit_box { key = "edit10"; label = "&Description:"; edit_width = 40; edit_limit = 255; }
      : popup_list { key = "pop3"; label = "Window &type:"; edit_width = 14; }
      : popup_list { key = "pop2"; label = "S&hape:"; edit_width = 14; }
      : boxed_column {
        label = "Sashes and frames";
        : row { : edit_box { key = "edit2"; label = "Sash width:"; edit_width = 10; } : button { key = "button2"; label = "<"; } }
        : row { : edit_box { key = "edit3"; label = "Sash depth:"; edit_width = 10; } : button { key = "button3"; label = "<"; } }
        : row { : edit_box { key = "edit4"; label = "Frame width:"; edit_width = 10; } : button { key = "button4"; label = "<"; } }
        : row { : edit_box { key = "edit5"; label = "Frame depth:"; edit_width = 10; } : button { key = "button5"; label = "<"; } }
      }
      : row {
        : toggle { key = "toggle1"; label = "Divided &lites"; }
        : button { key = "button13"; label = "Li&tes..."; fixed_width = true; }
      }
    }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}

win_divlite : dialog {
  key = "dbox";
  label = "Divided Lites";
  : row {
    : column {
      : edit_box { key = "edit1"; label = "Muntin width:"; edit_width = 10; }
      : edit_box { key = "edit2"; label = "Muntin depth:"; edit_width = 10; }
      : edit_box { key = "edit3"; label = "Lite height:"; edit_width = 10; }
      : edit_box { key = "edit4"; label = "Lite width:"; edit_width = 10; }
      : toggle { key = "toggle1"; label = "Lites in pane &1"; }
      : toggle { key = "toggle2"; label = "Lites in pane &2"; }
      : toggle { key = "toggle3"; label = "Lites in pane &3"; }
    }
    : image { key = "image1"; width = 24; aspect_ratio = 1; color = -2; }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}
