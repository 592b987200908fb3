// The keynote dialogs: the keynotes of a file by division, placed as a symbol or as text, and one
// keynote's text shown whole.

knotes_add : dialog {
  key = "dbox";
  label = "Add Keynote";
  : row {
    : text { label = "File:"; }
    : text { key = "text1"; width = 50; }
    : button { key = "button2"; label = "&File..."; fixed_width = true; }
  }
  : row {
    : list_box { key = "list2"; label = "Divisions"; width = 24; height = 12; }
    : list_box { key = "list1"; label = "Keynotes"; width = 60; height = 12; tabs = "10"; }
  }
  : row {
    fixed_width = true;
    alignment = centered;
    : button { key = "accept"; label = "Place &Symbol"; is_default = true; }
    : button { key = "button1"; label = "Place &Text"; }
    : button { key = "button3"; label = "&Magnify..."; }
    cancel_button;
    help_button;
  }
  : errtile { width = 60; }
}

knotes_magnify : dialog {
  key = "dbox";
  label = "Keynote";
  : list_box { key = "list1"; width = 64; height = 10; }
  : row {
    fixed_width = true;
    alignment = centered;
    : button { key = "button2"; label = "&Previous"; }
    : button { key = "button3"; label = "&Next"; }
    : ok_button { is_cancel = true; }
  }
}
