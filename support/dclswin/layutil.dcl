// Layers frozen or thawed by choosing them from a list.

lay_list_body : column {
  : row {
    : text { label = "Layers:"; }
    : text { key = "text1"; width = 14; }
  }
  : list_box { key = "list1"; width = 40; height = 14; multiple_select = true; }
  : row {
    : button { key = "button1"; label = "Select &All"; }
    : button { key = "button2"; label = "&Clear All"; }
  }
}

lay_freeze : dialog {
  label = "Freeze Layers";
  lay_list_body;
  : button { key = "button3"; label = "&Freeze All Layers"; }
  ok_cancel_help;
}

lay_thaw : dialog {
  label = "Thaw Layers";
  lay_list_body;
  : button { key = "button3"; label = "&Thaw All Layers"; }
  ok_cancel_help;
}
