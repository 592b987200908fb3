// Program settings dialogs.

running_defs : dialog {
  label = "Save Running Defaults";
  : text { label = "Store the values last used by these tools as the defaults for new drawings:"; }
  : row {
    : boxed_column {
      label = "Openings and walls";
      : toggle { key = "toggle1"; label = "Custom openings"; }
      : toggle { key = "toggle2"; label = "Doors"; }
      : toggle { key = "toggle3"; label = "Stairs"; }
      : toggle { key = "toggle4"; label = "Walls"; }
      : toggle { key = "toggle5"; label = "Windows"; }
      : toggle { key = "toggle15"; label = "Wall dimensions"; }
      : toggle { key = "toggle11"; label = "Roofs"; }
      : toggle { key = "toggle7"; label = "Column grids"; }
    }
    : boxed_column {
      label = "Drafting and layout";
      : toggle { key = "toggle6"; label = "Area boundaries"; }
      : toggle { key = "toggle8"; label = "Library generator"; }
      : toggle { key = "toggle9"; label = "Parallel lines"; }
      : toggle { key = "toggle10"; label = "Parking"; }
      : toggle { key = "toggle12"; label = "Slide shows"; }
      : toggle { key = "toggle13"; label = "Toilet partitions"; }
      : toggle { key = "toggle14"; label = "Urinals"; }
      : toggle { key = "toggle16"; label = "2D projection"; }
    }
  }
  ok_cancel_help;
}

pxvars : dialog {
  label = "PLANX Variables";
  : row {
    : boxed_column {
      label = "Drawing";
      : toggle { key = "toggle1"; label = "Draw in &3D"; }
      : toggle { key = "toggle2"; label = "S&imple 2D"; }
      : toggle { key = "toggle3"; label = "RDX-90 &materials"; }
      : toggle { key = "toggle4"; label = "Records on &polylines"; }
      : toggle { key = "toggle8"; label = "&Text in paper space"; }
      : toggle { key = "toggle9"; label = "Standards tab&les"; }
      : toggle { key = "toggle11"; label = "Sa&ve settings in drawing"; }
    }
    : boxed_column {
      label = "Layering";
      : toggle { key = "toggle5"; label = "&Autolayer"; }
      : toggle { key = "toggle6"; label = "Autolayer f&reezes"; }
      : toggle { key = "toggle7"; label = "M&ultilevel"; }
      : toggle { key = "toggle10"; label = "Hide fro&zen layers in lists"; }
      : popup_list { key = "pop1"; label = "&Base unit:"; edit_width = 16; }
    }
  }
  : boxed_radio_row {
    key = "rrow1";
    label = "Clone takes the picked object's properties";
    : radio_button { key = "rb1"; label = "&Yes"; }
    : radio_button { key = "rb2"; label = "&No"; }
    : radio_button { key = "rb3"; label = "As&k"; }
  }
  : boxed_radio_row {
    key = "rrow2";
    label = "Attributes take the current text style";
    : radio_button { key = "rb4"; label = "Al&ways"; }
    : radio_button { key = "rb5"; label = "N&ever"; }
    : radio_button { key = "rb6"; label = "By kin&d"; }
  }
  : row {
    fixed_width = true;
    alignment = centered;
    : button { key = "button3"; label = "Wall&s..."; }
    : button { key = "button4"; label = "Messa&ges..."; }
    : button { key = "button1"; label = "Save as De&faults"; }
    : button { key = "button2"; label = "Rel&oad Defaults"; }
  }
  ok_cancel_help;
}

walls : dialog {
  label = "PLANX Wall Variables";
  : boxed_column {
    label = "Walls and parallel lines";
    : toggle { key = "toggle1"; label = "&Face walls"; }
    : toggle { key = "toggle2"; label = "Wall &pouches"; }
    : toggle { key = "toggle3"; label = "Line &caps"; }
    : edit_box { key = "edit1"; label = "&Arc/circle resolution:"; edit_width = 8; edit_limit = 10; }
  }
  : boxed_radio_row {
    key = "rrow1";
    label = "Update walls";
    : radio_button { key = "rb1"; label = "Al&ways"; }
    : radio_button { key = "rb2"; label = "&Never"; }
    : radio_button { key = "rb3"; label = "As&k"; }
  }
  ok_cancel_help;
}

msgs : dialog {
  label = "PLANX Message Variables";
  : boxed_column {
    label = "Messages";
    : toggle { key = "toggle1"; label = "Command &echo"; }
    : toggle { key = "toggle2"; label = "&Verbose"; }
    : toggle { key = "toggle3"; label = "&Spy"; }
    : toggle { key = "toggle4"; label = "&Push/pop trace"; }
    : toggle { key = "toggle5"; label = "&Multilevel messages"; }
  }
  // Reserved: the program shows and reads it back but applies it to no setting.
  : boxed_radio_row {
    key = "rrow1";
    label = "Reserved";
    is_enabled = false;
    : radio_button { key = "rb1"; label = "Default"; }
    : radio_button { key = "rb2"; label = "Off"; }
    : radio_button { key = "rb3"; label = "On"; }
  }
  ok_cancel_help;
}
