// Layer styles: the layers whose properties go into a style file, and what a restore applies.

ls_save : dialog {
  label = "Save Layer Style";
  : row {
    : text { label = "Current layer:"; }
    : text { key = "text1"; width = 32; }
  }
  : text { key = "text3"; width = 60; }
  : text { key = "text4"; width = 60; }
  : list_box { key = "list1"; width = 66; height = 12; multiple_select = true; tabs = "22 26 28 30 32 34 44"; }
  : row {
    : button { key = "button1"; label = "Select &All"; }
    : button { key = "button2"; label = "&Clear All"; }
    : button { key = "button3"; label = "&Layers..."; }
    : button { key = "button4"; label = "&Save..."; }
  }
  : toggle { key = "toggle1"; label = "Save all layers"; }
  : text { key = "text2"; width = 60; }
  : row {
    : button { key = "accept"; label = "Close"; is_default = true; is_cancel = true; }
    : button { key = "help"; label = "&Help"; }
  }
}

ls_restore : dialog {
  label = "Restore Layer Style";
  : row {
    : button { key = "button1"; label = "&Layer Style..."; }
    : button { key = "button2"; label = "&Autolayer Listing..."; }
  }
  : text { key = "text2"; width = 44; }
  : boxed_column {
    label = "Restore";
    : toggle { key = "toggle1"; label = "&Color"; value = "1"; }
    : toggle { key = "toggle2"; label = "Line&type"; value = "1"; }
    : toggle { key = "toggle3"; label = "&Material"; value = "1"; }
    : toggle { key = "toggle4"; label = "&Frozen"; value = "1"; }
    : toggle { key = "toggle5"; label = "&Off"; value = "1"; }
    : toggle { key = "toggle6"; label = "Loc&ked"; value = "1"; }
  }
  : boxed_radio_row {
    key = "rrow1";
    label = "Missing layers";
    value = "rb3";
    : radio_button { key = "rb1"; label = "Create"; }
    : radio_button { key = "rb2"; label = "Existing only"; }
    : radio_button { key = "rb3"; label = "Ask"; }
  }
  ok_cancel_help;
}
