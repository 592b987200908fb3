// The multilevel dialogs: the template editor (multilvl_editor) with its level dialogs
// (multilvl_add_level, multilvl_modify_level) and overlays (multilvl_cfg_overlays), and the
// choice of the current level or overlay (multilvl_set).

multilvl_editor : dialog {
  key = "dbox";
  label = "Multilevel Template Editor";
  : row {
    : text { label = "Directory:"; }
    : text { key = "text1"; width = 25; }
    : text { label = "Template:"; }
    : text { key = "text2"; width = 15; }
    : text { key = "text3"; width = 9; }
  }
  : edit_box { key = "edit1"; label = "&Description:"; edit_width = 50; edit_limit = 255; }
  : row {
    : boxed_column {
      label = "Levels";
      : list_box { key = "list1"; width = 50; height = 10; tabs = "12"; }
      : row {
        : button { key = "button7"; label = "&Add..."; }
        : button { key = "button13"; label = "&Modify..."; }
        : button { key = "button8"; label = "De&lete"; }
      }
    }
    : boxed_column {
      label = "Selected level";
      : row { : button { key = "button9"; label = "&Overlay..."; } : text { key = "text4"; width = 12; } }
      : row { : button { key = "button10"; label = "&UCS..."; } : text { key = "text5"; width = 12; } }
      : row { : edit_box { key = "edit4"; label = "&Elevation:"; edit_width = 10; } : button { key = "button11"; label = "<"; } }
      : row { : edit_box { key = "edit5"; label = "&Ceiling height:"; edit_width = 10; } : button { key = "button12"; label = "<"; } }
    }
  }
  : row {
    : button { key = "button1"; label = "&New"; }
    : button { key = "button2"; label = "O&pen..."; }
    : button { key = "button4"; label = "&Save"; }
    : button { key = "button5"; label = "Save &As..."; }
    : button { key = "button6"; label = "Over&lays..."; }
    : button { key = "button3"; label = "Set Cu&rrent"; }
  }
  : row {
    : text { label = "Current template in this drawing:"; }
    : text { key = "text6"; width = 20; }
  }
  : errtile { width = 50; }
  ok_cancel_help;
}

multilvl_add_level : dialog {
  key = "dbox";
  label = "Add Level";
  : edit_box { key = "edit1"; label = "&Identifier:"; edit_width = 31; edit_limit = 49; }
  : edit_box { key = "edit2"; label = "&Description:"; edit_width = 40; edit_limit = 255; }
  : radio_row {
    key = "rrow1";
    : radio_button { key = "rb1"; label = "&Prefix"; }
    : radio_button { key = "rb2"; label = "&Suffix"; }
  }
  : row {
    : button { key = "accept"; label = "&Add"; is_default = true; }
    : button { key = "cancel"; label = "&Close"; is_cancel = true; }
    : button { key = "help"; label = "&Help"; }
  }
}

multilvl_modify_level : dialog {
  key = "dbox";
  label = "Modify Level";
  : edit_box { key = "edit1"; label = "&Identifier:"; edit_width = 31; edit_limit = 49; }
  : edit_box { key = "edit2"; label = "&Description:"; edit_width = 40; edit_limit = 255; }
  : radio_row {
    key = "rrow1";
    : radio_button { key = "rb1"; label = "&Prefix"; }
    : radio_button { key = "rb2"; label = "&Suffix"; }
  }
  ok_cancel_help;
}

multilvl_cfg_overlays : dialog {
  key = "dbox";
  label = "Configure Overlays";
  : row {
    : text { label = "Template:"; }
    : text { key = "text1"; width = 35; }
  }
  : row {
    : boxed_column {
      label = "Overlays";
      : list_box { key = "list1"; width = 16; height = 10; }
      : button { key = "button1"; label = "&New..."; }
      : button { key = "button2"; label = "&Delete"; }
    }
    : boxed_column {
      label = "Levels";
      : list_box { key = "list2"; width = 48; height = 10; multiple_select = true; tabs = "12 30 34 37"; }
      : row {
        : button { key = "button3"; label = "O&n"; }
        : button { key = "button4"; label = "O&ff"; }
        : button { key = "button5"; label = "&Thaw"; }
        : button { key = "button6"; label = "&Freeze"; }
        : button { key = "button7"; label = "&Unlock"; }
        : button { key = "button8"; label = "&Lock"; }
      }
      : row {
        : button { key = "button9"; label = "&All Levels"; }
        : button { key = "button10"; label = "&Clear"; }
        : text { key = "text2"; width = 22; }
      }
    }
  }
  ok_cancel_help;
}

multilvl_set : dialog {
  key = "dbox";
  label = "Set Level or Overlay";
  : toggle { key = "toggle1"; label = "&Multilevel layering"; }
  : row {
    : text { label = "Template:"; }
    : text { key = "text1"; width = 45; }
    : button { key = "button1"; label = "&Template..."; }
  }
  : row {
    : text { label = "Current level:"; }
    : text { key = "text2"; width = 12; }
    : text { key = "text3"; width = 34; }
  }
  : radio_row {
    key = "rrow1";
    : radio_button { key = "rb1"; label = "&Level"; }
    : radio_button { key = "rb2"; label = "&Overlay"; }
  }
  : row {
    : list_box { key = "list1"; label = "Levels"; width = 40; height = 10; tabs = "12"; }
    : list_box { key = "list2"; label = "Overlays"; width = 16; height = 10; }
  }
  ok_cancel_help;
}
