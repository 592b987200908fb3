// Block library navigator and standards tables.

// Standards tables: one, two or three values, each picked from its list of standard sizes,
// typed into its box or picked on the screen.

px_stdtbl_head : column {
  : text { key = "text1"; width = 60; }
  : row {
    : radio_row {
      key = "rrow1";
      : radio_button { key = "rb1"; label = "&Imperial"; }
      : radio_button { key = "rb2"; label = "&Metric"; }
    }
    : toggle { key = "toggle1"; label = "Enter values on the &command line"; }
  }
}

stdtbl1 : dialog {
  key = "dbox";
  label = "PLANX Standards Tables";
  px_stdtbl_head;
  : boxed_column {
    : text { key = "text2"; width = 30; }
    : list_box { key = "list1"; width = 30; height = 10; }
    : row {
      : text { key = "text3"; width = 14; }
      : edit_box { key = "edit1"; edit_width = 12; edit_limit = 40; }
      : button { key = "button1"; label = "Pick <"; fixed_width = true; }
    }
  }
  ok_cancel_help;
}

stdtbl2 : dialog {
  key = "dbox";
  label = "PLANX Standards Tables";
  px_stdtbl_head;
  : row {
    : boxed_column {
      : text { key = "text2"; width = 30; }
      : list_box { key = "list1"; width = 30; height = 10; }
      : row {
        : text { key = "text3"; width = 14; }
        : edit_box { key = "edit1"; edit_width = 12; edit_limit = 40; }
        : button { key = "button1"; label = "Pick <"; fixed_width = true; }
      }
    }
    : boxed_column {
      : text { key = "text4"; width = 30; }
      : list_box { key = "list2"; width = 30; height = 10; }
      : row {
        : text { key = "text5"; width = 14; }
        : edit_box { key = "edit2"; edit_width = 12; edit_limit = 40; }
        : button { key = "button2"; label = "Pick <"; fixed_width = true; }
      }
    }
  }
  ok_cancel_help;
}

stdtbl3 : dialog {
  key = "dbox";
  label = "PLANX Standards Tables";
  px_stdtbl_head;
  : row {
    : boxed_column {
      : text { key = "text2"; width = 30; }
      : list_box { key = "list1"; width = 30; height = 10; }
      : row {
        : text { key = "text3"; width = 14; }
        : edit_box { key = "edit1"; edit_width = 12; edit_limit = 40; }
        : button { key = "button1"; label = "Pick <"; fixed_width = true; }
      }
    }
    : boxed_column {
      : text { key = "text4"; width = 30; }
      : list_box { key = "list2"; width = 30; height = 10; }
      : row {
        : text { key = "text5"; width = 14; }
        : edit_box { key = "edit2"; edit_width = 12; edit_limit = 40; }
        : button { key = "button2"; label = "Pick <"; fixed_width = true; }
      }
    }
    : boxed_column {
      : text { key = "text6"; width = 30; }
      : list_box { key = "list3"; width = 30; height = 10; }
      : row {
        : text { key = "text7"; width = 14; }
        : edit_box { key = "edit3"; edit_width = 12; edit_limit = 40; }
        : button { key = "button3"; label = "Pick <"; fixed_width = true; }
      }
    }
  }
  ok_cancel_help;
}

// The browser: sixteen slides a page of the entries of one view of one group.

px_nav_slide : image_button { width = 14; height = 5; color = -2; }

nav_main : dialog {
  key = "dbox";
  label = "PLANX Navigator";
  : row {
    : column {
      : row {
        : edit_box { key = "edit1"; label = "&Index:"; edit_width = 12; edit_limit = 8; }
        : button { key = "button1"; label = "&File..."; fixed_width = true; }
      }
      : row {
        : edit_box { key = "edit2"; label = "&Division:"; edit_width = 18; edit_limit = 49; }
        : button { key = "button2"; label = "&Browse..."; fixed_width = true; }
      }
      : list_box { key = "list1"; label = "&Groups"; width = 30; height = 12; }
      : boxed_radio_column {
        key = "rrow1";
        label = "Double click";
        : radio_button { key = "rb1"; label = "&Insert"; }
        : radio_button { key = "rb2"; label = "D&ata"; }
        : radio_button { key = "rb3"; label = "&Magnify"; }
      }
    }
    : column {
      : radio_row {
        key = "rrow2";
        : radio_button { key = "plan"; label = "&Plan"; }
        : radio_button { key = "elevation"; label = "&Elevation"; }
        : radio_button { key = "quick_3d"; label = "&Quick 3D"; }
        : radio_button { key = "full_3d"; label = "F&ull 3D"; }
      }
      : row { : px_nav_slide { key = "image1"; } : px_nav_slide { key = "image2"; } : px_nav_slide { key = "image3"; } : px_nav_slide { key = "image4"; } }
      : row { : px_nav_slide { key = "image5"; } : px_nav_slide { key = "image6"; } : px_nav_slide { key = "image7"; } : px_nav_slide { key = "image8"; } }
      : row { : px_nav_slide { key = "image9"; } : px_nav_slide { key = "image10"; } : px_nav_slide { key = "image11"; } : px_nav_slide { key = "image12"; } }
      : row { : px_nav_slide { key = "image13"; } : px_nav_slide { key = "image14"; } : px_nav_slide { key = "image15"; } : px_nav_slide { key = "image16"; } }
      : row {
        : button { key = "button3"; label = "< P&revious"; }
        : button { key = "button4"; label = "&Next >"; }
      }
      : text { key = "text1"; width = 56; }
    }
  }
  : text { key = "error"; width = 40; }
  ok_cancel_help;
}

nav_division : dialog {
  key = "dbox";
  label = "Navigator Division and Group";
  : row {
    : list_box { key = "list1"; label = "&Divisions"; width = 30; height = 12; }
    : list_box { key = "list2"; label = "&Groups"; width = 30; height = 12; }
  }
  ok_cancel_help;
}

nav_data : dialog {
  key = "dbox";
  label = "Navigator Data";
  : row {
    : column {
      : text { key = "text1"; width = 40; }
      : text { key = "text2"; width = 40; }
      : text { key = "text3"; width = 40; }
      : text { key = "text10"; width = 40; }
      : text { key = "text11"; width = 40; }
      : text { key = "text12"; width = 40; }
      : text { key = "text13"; width = 40; }
    }
    : column {
      : image_button { key = "image1"; width = 24; height = 9; color = -2; }
      : text { key = "text4"; width = 24; }
    }
  }
  : row {
    : column { : image { key = "image2"; width = 12; height = 4; color = -2; } : text { key = "text5"; width = 12; } }
    : column { : image { key = "image3"; width = 12; height = 4; color = -2; } : text { key = "text6"; width = 12; } }
    : column { : image { key = "image4"; width = 12; height = 4; color = -2; } : text { key = "text7"; width = 12; } }
    : column { : image { key = "image5"; width = 12; height = 4; color = -2; } : text { key = "text8"; width = 12; } }
    : column { : image { key = "image6"; width = 12; height = 4; color = -2; } : text { key = "text9"; width = 12; } }
  }
  : list_box { key = "list1"; width = 64; height = 8; multiple_select = true; }
  : row {
    : button { key = "button1"; label = "&Insert"; }
    : button { key = "button2"; label = "< P&revious"; }
    : button { key = "button3"; label = "&Next >"; }
    : button { key = "button4"; label = "&Copy"; }
    : button { key = "button5"; label = "&Magnify..."; }
    : button { key = "button6"; label = "Select &All"; }
    : button { key = "button7"; label = "C&lear"; }
  }
  ok_only;
}

nav_magnify : dialog {
  key = "dbox";
  label = "";
  : image_button { key = "image1"; width = 64; height = 24; color = -2; }
  : row {
    : button { key = "button2"; label = "< P&revious"; }
    : button { key = "button3"; label = "&Next >"; }
  }
  ok_only;
}

nav_tmagnify : dialog {
  key = "dbox";
  label = "";
  : list_box { key = "list1"; width = 90; height = 20; multiple_select = true; }
  : row {
    : button { key = "button6"; label = "Select &All"; }
    : button { key = "button7"; label = "C&lear"; }
  }
  ok_cancel_help;
}
