// Predefined doors and windows: the list of one kind's files, and the name and description of a
// new file.

predfn_main : dialog {
  key = "dbox";
  label = "Predefined";
  : row {
    : text { key = "text1"; width = 12; }
    : text { key = "text2"; width = 40; }
  }
  : list_box { key = "list1"; width = 56; height = 12; tabs = "10"; }
  : row {
    : button { key = "button1"; label = "&Save As..."; }
    : button { key = "button2"; label = "&Preview"; is_enabled = false; }
    : button { key = "button3"; label = "&Delete"; }
  }
  : row {
    fixed_width = true;
    alignment = centered;
    : ok_button { label = "OK"; }
    : spacer { width = 2; }
    : cancel_button { label = "Cancel"; }
    : spacer { width = 2; }
    help_button;
  }
}

predfn_get_name_desc : dialog {
  key = "dbox";
  label = "Save Predefined As";
  : row {
    : text { key = "text1"; width = 12; }
    : text { key = "text2"; width = 40; }
  }
  : list_box { key = "list1"; width = 56; height = 8; tabs = "10"; }
  : edit_box { key = "edit1"; label = "File name:"; edit_width = 12; edit_limit = 255; }
  : edit_box { key = "edit2"; label = "Description:"; edit_width = 40; edit_limit = 255; }
  : row {
    fixed_width = true;
    alignment = centered;
    : ok_button { label = "OK"; }
    : spacer { width = 2; }
    : cancel_button { label = "Cancel"; }
    : spacer { width = 2; }
    help_button;
  }
}
