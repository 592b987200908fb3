// The multiple-line template editor: the template's folder, file and description, its lines by
// offset with the offset of the chosen one, and the buttons that change, open and save it.

mparll_ed : dialog {
  key = "dbox";
  label = "Multiple Line Templates";
  : row {
    : text { label = "Folder:"; fixed_width = true; }
    : text { key = "text1"; width = 32; }
  }
  : row {
    : text { label = "Template:"; fixed_width = true; }
    : text { key = "text2"; width = 16; }
    : text { key = "text3"; width = 10; }
  }
  : edit_box { key = "edit1"; label = "&Description:"; edit_width = 40; edit_limit = 255; }
  : row {
    : list_box { key = "list1"; label = "Lines"; width = 24; height = 10; tabs = "6"; }
    : column {
      : edit_box { key = "edit2"; label = "&Offset:"; edit_width = 12; }
      : button { key = "button7"; label = "&Add Line"; }
      : button { key = "button8"; label = "&Remove Line"; }
      : button { key = "button6"; label = "Offset <"; }
      : button { key = "button5"; label = "Pick &Baseline <"; }
      : button { key = "button2"; label = "&Properties..."; }
    }
  }
  : row {
    fixed_width = true;
    alignment = centered;
    : button { key = "button1"; label = "O&pen..."; }
    : button { key = "button3"; label = "&Save"; }
    : button { key = "button4"; label = "Save A&s..."; }
  }
  ok_cancel_help;
}
