// Records: record styles with their fields and standard values, records added to objects and
// changed on them, and the sub-dialogs that add and change fields and values.

record_styles : dialog {
  label = "Record Styles";
  : row {
    : boxed_column {
      label = "Styles";
      : list_box { key = "list1"; width = 20; height = 12; }
      : button { key = "button1"; label = "&New Style..."; }
      : button { key = "button2"; label = "&Import/Export..."; }
    }
    : boxed_column {
      label = "Fields";
      : list_box { key = "list2"; width = 30; height = 12; tabs = "3"; }
      : row {
        : button { key = "button3"; label = "&Add..."; }
        : button { key = "button4"; label = "&Delete"; }
        : button { key = "button5"; label = "&Modify..."; }
      }
    }
    : boxed_column {
      label = "Standard values";
      : list_box { key = "list3"; width = 24; height = 12; }
      : toggle { key = "toggle1"; label = "De&fault"; }
      : row {
        : button { key = "button6"; label = "Add &Value..."; }
        : button { key = "button7"; label = "Delete V&alue"; }
      }
    }
  }
  : edit_box { key = "edit1"; label = "Des&cription:"; edit_width = 60; edit_limit = 254; }
  ok_cancel_help;
}

record_add : dialog {
  label = "Add Records";
  : row {
    : boxed_column {
      label = "Record style";
      : list_box { key = "list1"; width = 20; height = 10; }
    }
    : boxed_column {
      label = "Fields";
      : text { key = "text1"; width = 50; }
      : list_box { key = "list2"; width = 50; height = 10; tabs = "20 23"; }
      : edit_box { key = "edit1"; label = "&Value:"; edit_width = 36; edit_limit = 255; }
      : row {
        : text { key = "text3"; label = "Standard values:"; }
        : popup_list { key = "pop1"; width = 30; }
      }
    }
  }
  ok_cancel_help;
}

record_mod : dialog {
  label = "Modify Records";
  : row {
    : boxed_column {
      label = "Record style";
      : list_box { key = "list1"; width = 20; height = 10; }
      : button { key = "button1"; label = "&Remove Style"; }
    }
    : boxed_column {
      label = "Fields";
      : text { key = "text1"; width = 50; }
      : list_box { key = "list2"; width = 50; height = 10; tabs = "20 23"; }
      : edit_box { key = "edit1"; label = "&Value:"; edit_width = 36; edit_limit = 255; }
      : row {
        : text { key = "text3"; label = "Standard values:"; }
        : popup_list { key = "pop1"; width = 30; }
      }
    }
  }
  ok_cancel_help;
  : errtile { width = 50; }
}

tag_add : dialog {
  label = "Add Fields";
  : edit_box { key = "edit1"; label = "Field &name:"; edit_width = 32; edit_limit = 99; }
  : boxed_radio_row {
    key = "rrow1";
    label = "Type";
    : radio_button { key = "rb1"; label = "&Character"; value = "1"; }
    : radio_button { key = "rb2"; label = "N&umeric"; }
    : radio_button { key = "rb3"; label = "&Boolean"; }
  }
  : button { key = "accept"; label = "&Add"; is_default = true; }
  : row {
    : button { key = "cancel"; label = "Close"; is_cancel = true; }
    help_button;
  }
  : errtile { width = 40; }
}

tag_mod : dialog {
  label = "Modify Field";
  : edit_box { key = "edit1"; label = "Field &name:"; edit_width = 32; edit_limit = 99; }
  : boxed_radio_row {
    key = "rrow1";
    label = "Type";
    : radio_button { key = "rb1"; label = "&Character"; }
    : radio_button { key = "rb2"; label = "N&umeric"; }
    : radio_button { key = "rb3"; label = "&Boolean"; }
  }
  ok_cancel_help;
}

defval_add : dialog {
  label = "Add Standard Values";
  : edit_box { key = "edit1"; label = "&Value:"; edit_width = 36; edit_limit = 255; }
  : button { key = "accept"; label = "&Add"; is_default = true; }
  : button { key = "cancel"; label = "Close"; is_cancel = true; }
  : errtile { width = 40; }
}
