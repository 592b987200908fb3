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
