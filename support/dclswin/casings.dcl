// The casing tool's dialogs: the casing styles (casing_styles), the style and face of new
// casings (casing_add) and changes to selected casings (casing_mod). image2 shows the current
// style's cross-section.

casing_styles : dialog {
  key = "dbox";
  label = "Casing Styles";
  : row {
    : boxed_column {
      label = "Styles";
      : list_box { key = "list1"; width = 24; height = 8; }
      : button { key = "button1"; label = "Select &style <"; }
      : button { key = "button12"; label = "&New style..."; }
      : button { key = "button10"; label = "&Import/Export..."; }
      : button { key = "button9"; label = "&Properties..."; }
      : image { key = "image1"; width = 24; aspect_ratio = 0.75; color = -2; }
    }
    : boxed_column {
      label = "Cross-section";
      : popup_list { key = "pop1"; label = "&Units:"; width = 20; }
      : row { : edit_box { key = "edit2"; label = "Overall &width:"; edit_width = 10; } : button { key = "button2"; label = "<"; } }
      : row { : edit_box { key = "edit3"; label = "Overall &depth:"; edit_width = 10; } : button { key = "button3"; label = "<"; } }
      : row { : edit_box { key = "edit4"; label = "W&idth offset:"; edit_width = 10; } : button { key = "button4"; label = "<"; } }
      : row { : edit_box { key = "edit5"; label = "D&epth offset:"; edit_width = 10; } : button { key = "button5"; label = "<"; } }
      : row { : edit_box { key = "edit6"; label = "&Baseline offset:"; edit_width = 10; } : button { key = "button6"; label = "<"; } }
      : row { : edit_box { key = "edit7"; label = "&Approach angle:"; edit_width = 10; } : button { key = "button7"; label = "<"; } }
      : toggle { key = "toggle1"; label = "Bac&k face"; }
    }
    : boxed_column {
      label = "Preview";
      : image { key = "image2"; width = 30; aspect_ratio = 1; color = -2; }
      : text { key = "text1"; width = 30; }
    }
  }
  : edit_box { key = "edit10"; label = "Des&cription:"; edit_width = 50; edit_limit = 255; }
  ok_cancel_help;
}

casing_add : dialog {
  key = "dbox";
  label = "Add Casings";
  : row {
    : boxed_column {
      label = "Style";
      : popup_list { key = "list1"; width = 24; }
      : button { key = "button1"; label = "Select &style <"; }
      : button { key = "button7"; label = "&Match casing <"; }
      : toggle { key = "toggle1"; label = "&Flip to other face"; }
    }
    : boxed_column {
      label = "Preview";
      : image { key = "image2"; width = 30; aspect_ratio = 1; color = -2; }
      : text { key = "text1"; width = 30; }
    }
  }
  : text { key = "text2"; width = 72; }
  ok_cancel_help;
}

casing_mod : dialog {
  key = "dbox";
  label = "Modify Casings";
  : row {
    : boxed_column {
      label = "Style";
      : popup_list { key = "list1"; width = 24; }
      : button { key = "button1"; label = "Select &style <"; }
      : button { key = "button7"; label = "&Match casing <"; }
      : toggle { key = "toggle1"; label = "&Flip to other face"; }
    }
    : boxed_column {
      label = "Preview";
      : image { key = "image2"; width = 30; aspect_ratio = 1; color = -2; }
      : text { key = "text1"; width = 30; }
    }
  }
  : text { key = "text2"; width = 72; }
  : errtile { width = 72; }
  ok_cancel_help;
}
