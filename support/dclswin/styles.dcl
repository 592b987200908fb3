// Style import and export, and a new style name.

style_imp_exp : dialog {
  key = "dbox";
  label = "Import/Export Styles";
  : row {
    : boxed_column {
      label = "Styles in drawing";
      : list_box { key = "list1"; width = 24; height = 12; multiple_select = true; }
      : row {
        : button { key = "button1"; label = "Select &All"; }
        : button { key = "button2"; label = "Select &None"; }
      }
      : row {
        : button { key = "button3"; label = "&Export >>"; }
        : button { key = "button4"; label = "&Purge"; }
      }
    }
    : boxed_column {
      label = "Style files";
      : list_box { key = "list2"; width = 24; height = 12; multiple_select = true; }
      : row {
        : button { key = "button5"; label = "Select A&ll"; }
        : button { key = "button6"; label = "Select N&one"; }
      }
      : row {
        : button { key = "button7"; label = "<< &Import"; }
        : button { key = "button8"; label = "&Delete"; }
      }
    }
  }
  : row {
    fixed_width = true;
    alignment = centered;
    : ok_button { label = "Close"; is_cancel = true; }
    : spacer { width = 2; }
    help_button;
  }
  : errtile { width = 50; }
}

style_new : dialog {
  label = "New Style";
  : edit_box { key = "edit1"; label = "Style name:"; edit_width = 12; edit_limit = 40; }
  ok_cancel;
}
