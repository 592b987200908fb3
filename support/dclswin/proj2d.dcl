// The 2D projection: what the projected lines become (a block insert, a drawing file, or both)
// and whether hidden lines are removed (proj2d); where the insert goes, its scale and the plot's
// pen-motion optimisation (options).

proj2d : dialog {
  label = "2D Projection";
  : boxed_column {
    label = "Create";
    : row {
      : toggle { key = "toggle1"; label = "Block &insert"; width = 16; }
      : button { key = "button1"; label = "&Block..."; fixed_width = true; }
      : text { key = "text1"; width = 36; }
    }
    : row {
      : toggle { key = "toggle2"; label = "&Drawing file"; width = 16; }
      : button { key = "button2"; label = "&File..."; fixed_width = true; }
      : text { key = "text2"; width = 36; }
    }
  }
  : row {
    : toggle { key = "toggle3"; label = "&Hide lines"; }
    : button { key = "button3"; label = "&Options..."; fixed_width = true; }
  }
  ok_cancel_help;
}

options : dialog {
  label = "2D Projection Options";
  : row {
    : boxed_radio_column {
      key = "rcol1";
      label = "Insert into";
      : radio_button { key = "rb1"; label = "&Current space"; }
      : radio_button { key = "rb2"; label = "&Model space (TILEMODE 1)"; }
      : radio_button { key = "rb4"; label = "&Paper space"; }
    }
    : boxed_radio_column {
      key = "rcol2";
      label = "Optimization";
      : radio_button { key = "rb5"; label = "&None"; }
      : radio_button { key = "rb6"; label = "&Overlapping vectors"; }
      : radio_button { key = "rb7"; label = "&Full"; }
    }
  }
  : edit_box { key = "edit1"; label = "Insert &scale:"; edit_width = 12; edit_limit = 32; }
  ok_cancel_help;
}
