// The navigator's library generator: block drawings into index entries, data sections and slides.

// A location: written with "^" (searched), with an environment variable, or as a full path.
px_gen_location : boxed_column {
  label = "Location";
  : radio_column {
    key = "rcol1";
    : radio_button { key = "rb1"; label = "Search &path (^)"; }
    : radio_button { key = "rb2"; label = "&Environment variable"; }
    : radio_button { key = "rb3"; label = "F&ull path"; }
  }
  : row {
    : text { key = "text1"; label = "Variable:"; width = 10; }
    : edit_box { key = "edit1"; edit_width = 16; edit_limit = 64; }
  }
  : edit_box { key = "edit2"; label = "Pa&th:"; edit_width = 40; edit_limit = 255; }
}

blk_add : dialog {
  key = "dbox";
  label = "Navigator Library Generator";
  : row {
    : boxed_column {
      label = "Blocks";
      : text { key = "text1"; width = 50; }
      : button { key = "button1"; label = "&Directory..."; fixed_width = true; }
      : list_box { key = "list1"; width = 40; height = 12; multiple_select = true; }
      : row {
        : button { key = "button2"; label = "Select &All"; }
        : button { key = "button3"; label = "C&lear"; }
      }
    }
    : column {
      : boxed_column {
        label = "Index";
        : text { key = "text2"; width = 34; }
        : button { key = "button4"; label = "&Index..."; fixed_width = true; }
        : row {
          : edit_box { key = "edit1"; label = "Di&vision:"; edit_width = 20; edit_limit = 49; }
          : button { key = "button5"; label = "..."; fixed_width = true; }
        }
        : row {
          : edit_box { key = "edit2"; label = "&Group:"; edit_width = 20; edit_limit = 49; }
          : button { key = "button6"; label = "..."; fixed_width = true; }
        }
      }
      : button { key = "button7"; label = "&Blocks..."; }
      : button { key = "button8"; label = "&Slides..."; }
      : button { key = "button9"; label = "D&ata..."; }
    }
  }
  : text { key = "error"; width = 40; }
  ok_cancel_help;
}

blk_div_grp : dialog {
  key = "dbox";
  label = "Division and Group";
  : text { key = "text1"; width = 34; }
  : row {
    : column {
      : list_box { key = "list1"; label = "&Divisions"; width = 30; height = 10; }
      : edit_box { key = "edit1"; edit_width = 28; edit_limit = 49; }
    }
    : column {
      : list_box { key = "list2"; label = "&Groups"; width = 30; height = 10; }
      : edit_box { key = "edit2"; edit_width = 28; edit_limit = 49; }
    }
  }
  ok_cancel_help;
}

blk_settings : dialog {
  key = "dbox";
  label = "Block Settings";
  px_gen_location;
  : radio_row {
    key = "rrow1";
    : radio_button { key = "rb4"; label = "&Plan"; }
    : radio_button { key = "rb5"; label = "&Elevation"; }
    : radio_button { key = "rb6"; label = "&Quick 3D"; }
    : radio_button { key = "rb7"; label = "&Full 3D"; }
  }
  : edit_box { key = "edit3"; label = "&Height offset:"; edit_width = 12; edit_limit = 30; }
  : row {
    : edit_box { key = "edit4"; label = "Autolayer &group:"; edit_width = 20; edit_limit = 31; }
    : button { key = "button3"; label = "..."; fixed_width = true; }
  }
  : row {
    : text { key = "text3"; width = 35; }
    : button { key = "button1"; label = "F&unction..."; fixed_width = true; }
  }
  ok_cancel_help;
}

blk_func : dialog {
  key = "dbox";
  label = "Insert Function";
  : radio_column {
    key = "rcol1";
    : radio_button { key = "rb1"; label = "PLANX &block insert"; }
    : radio_button { key = "rb2"; label = "AutoCAD &Insert"; }
  }
  : row {
    key = "row1";
    : popup_list { key = "pop1"; label = "Block &type:"; width = 24; }
    : popup_list { key = "pop2"; label = "&Unit:"; width = 20; }
  }
  : toggle { key = "toggle1"; label = "Allow &rotate"; }
  : toggle { key = "toggle2"; label = "Allow &flip"; }
  : toggle { key = "toggle3"; label = "&Attribute rotation"; }
  : toggle { key = "toggle4"; label = "R&epeat"; }
  : toggle { key = "toggle5"; label = "Attribute &style"; }
  : boxed_column {
    label = "Standards table";
    : row { : text { key = "text5"; label = "Table:"; width = 8; } : text { key = "text1"; width = 30; } }
    : row { : text { key = "text6"; label = "Tag:"; width = 8; } : text { key = "text2"; width = 10; } }
    : text { key = "text3"; width = 1; }
    : text { key = "text4"; width = 1; }
    : button { key = "button1"; label = "T&able..."; fixed_width = true; }
  }
  ok_cancel_help;
}

blk_file_tag : dialog {
  key = "dbox";
  label = "File and Tag";
  px_gen_location;
  : text { key = "text4"; width = 30; }
  : text { key = "text3"; width = 12; }
  : row {
    : column {
      : list_box { key = "list1"; label = "&Files"; width = 24; height = 10; }
      : edit_box { key = "edit3"; edit_width = 22; edit_limit = 255; }
    }
    : column {
      : list_box { key = "list2"; label = "&Tags"; width = 24; height = 10; }
      : edit_box { key = "edit4"; edit_width = 22; edit_limit = 255; }
    }
  }
  ok_cancel_help;
}

blk_slides : dialog {
  key = "dbox";
  label = "Slide Settings";
  px_gen_location;
  : radio_column {
    key = "rrow1";
    : radio_button { key = "rb4"; label = "Collect in a slide &library"; }
    : radio_button { key = "rb5"; label = "Separate slide &files"; }
  }
  : row {
    : edit_box { key = "edit3"; label = "Slide library:"; edit_width = 16; edit_limit = 8; }
    : button { key = "button1"; label = "..."; fixed_width = true; }
  }
  : toggle { key = "toggle1"; label = "&Hide before each slide"; }
  ok_cancel_help;
}

blk_data : dialog {
  key = "dbox";
  label = "Data Settings";
  px_gen_location;
  : row {
    : text { key = "text3"; width = 35; }
    : button { key = "button1"; label = "&Description..."; fixed_width = true; }
  }
  ok_cancel_help;
}

blk_desc : dialog {
  key = "dbox";
  label = "Description";
  : list_box { key = "list1"; width = 64; height = 10; }
  : edit_box { key = "edit1"; edit_width = 62; edit_limit = 255; }
  : row {
    : button { key = "button1"; label = "Cu&t"; }
    : button { key = "button2"; label = "&Copy"; }
    : button { key = "button3"; label = "&Paste"; }
    : button { key = "button4"; label = "&Insert"; }
    : button { key = "button5"; label = "Insert &Ref"; }
    : button { key = "button6"; label = "C&lear"; }
    : button { key = "button7"; label = "&File/Tag..."; }
  }
  : text { key = "text1"; width = 64; }
  : row { : text { key = "text2"; width = 30; } : text { key = "text3"; width = 10; } }
  ok_cancel_help;
}
