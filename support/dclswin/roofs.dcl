// Roofs: the shape, pitch, overhangs, thicknesses, options and components of a new roof
// (roof_add) or of the roof being modified (roof_mod), and the rises of its four sections
// (roof_complex). Each "<" button gives the value on the command line.

roof_pick : button { label = "<"; width = 3; fixed_width = true; }
roof_value : edit_box { edit_width = 10; edit_limit = 32; }

roof_shape : boxed_column {
  label = "Shape";
  : popup_list { key = "pop1"; label = "&Roof:"; edit_width = 20; }
  : image { key = "image1"; width = 30; height = 10; color = -2; }
}

roof_pitch : boxed_column {
  label = "Pitch";
  : row { : roof_value { key = "edit1"; label = "R&ise:"; } : roof_pick { key = "button1"; } }
  : row { : roof_value { key = "edit2"; label = "R&un:"; } : roof_pick { key = "button2"; } }
  : button { key = "button3"; label = "&Complex Pitch..."; }
}

roof_sizes : boxed_column {
  label = "Overhangs and thicknesses";
  : row { : roof_value { key = "edit4"; label = "&Eave overhang:"; } : roof_pick { key = "button4"; } }
  : row { : roof_value { key = "edit5"; label = "&Gable overhang:"; } : roof_pick { key = "button5"; } }
  : row { : roof_value { key = "edit6"; label = "&Fascia depth:"; } : roof_pick { key = "button6"; } }
  : row { : roof_value { key = "edit7"; label = "R&after thickness:"; } : roof_pick { key = "button7"; } }
  : row { : roof_value { key = "edit9"; label = "&Wall thickness:"; } : roof_pick { key = "button9"; } }
}

roof_buttons : row {
  fixed_width = true;
  alignment = centered;
  : button { key = "button8"; label = "Com&ponents..."; }
  : button { key = "button10"; label = "&Match <"; }
}

roof_add : dialog {
  label = "Add Roofs";
  : row {
    : column { roof_shape; roof_pitch; }
    : column {
      roof_sizes;
      : boxed_column {
        label = "Options";
        : toggle { key = "toggle1"; label = "&Soffits"; }
        : toggle { key = "toggle2"; label = "I&nterior"; }
      }
    }
  }
  roof_buttons;
  ok_cancel_help;
}

roof_mod : dialog {
  label = "Modify Roofs";
  : row {
    : column { roof_shape; roof_pitch; }
    : column {
      roof_sizes;
      : boxed_column {
        label = "Options";
        : toggle { key = "toggle1"; label = "&Soffits"; }
        : toggle { key = "toggle2"; label = "I&nterior"; }
        : toggle { key = "toggle3"; label = "Pick projection &planes again"; }
      }
    }
  }
  roof_buttons;
  ok_cancel_help;
}

roof_complex : dialog {
  key = "dbox";
  label = "Complex Pitch";
  : row {
    : image { key = "image1"; width = 30; height = 10; color = -2; }
    : boxed_column {
      label = "Pitch";
      : row { : roof_value { key = "edit2"; label = "R&un:"; } : roof_pick { key = "button2"; } }
      : row { : roof_value { key = "edit3"; label = "Section &1 rise:"; } : roof_pick { key = "button3"; } }
      : row { : roof_value { key = "edit4"; label = "Section &2 rise:"; } : roof_pick { key = "button4"; } }
      : row { : roof_value { key = "edit5"; label = "Section &3 rise:"; } : roof_pick { key = "button5"; } }
      : row { : roof_value { key = "edit6"; label = "Section &4 rise:"; } : roof_pick { key = "button6"; } }
    }
  }
  ok_cancel_help;
}
