// The walls tool: adding walls (wall_add), changing selected walls (wall_mod) and the options
// of automatic wall dimensions (wall_autodim). Each "<" button gives the value on the command
// line.

px_wall_dist : edit_box { edit_width = 10; edit_limit = 40; }
px_wall_pick : button { label = "<"; width = 3; fixed_width = true; }

px_wall_style : boxed_column {
  label = "Style";
  : row {
    : list_box { key = "list1"; width = 20; height = 6; }
    : column {
      : image { key = "image1"; width = 24; height = 8; color = -2; }
      : text { key = "text4"; width = 24; }
    }
  }
  : button { key = "button1"; label = "Style from wall <"; fixed_width = true; }
  : text { key = "text1"; width = 70; }
}

wall_add : dialog {
  label = "Add Walls";
  px_wall_style;
  : boxed_column {
    label = "Heights";
    : row { : px_wall_dist { key = "edit2"; label = "Starting height:"; } : px_wall_pick { key = "button2"; } }
    : row { : px_wall_dist { key = "edit3"; label = "Ending height:"; } : px_wall_pick { key = "button3"; } }
  }
  ok_cancel_help;
}

wall_mod : dialog {
  label = "Modify Walls";
  px_wall_style;
  : row {
    : boxed_column {
      label = "Heights";
      : row { : px_wall_dist { key = "edit2"; label = "Starting height:"; } : px_wall_pick { key = "button2"; } }
      : row { : px_wall_dist { key = "edit3"; label = "Ending height:"; } : px_wall_pick { key = "button3"; } }
      : toggle { key = "toggle1"; label = "Reverse direction"; }
    }
    : boxed_column {
      label = "Start point";
      : px_wall_dist { key = "edit4"; label = "X:"; }
      : px_wall_dist { key = "edit5"; label = "Y:"; }
      : px_wall_dist { key = "edit6"; label = "Z:"; }
      : button { key = "button4"; label = "Pick <"; fixed_width = true; }
    }
    : boxed_column {
      label = "End point";
      : px_wall_dist { key = "edit7"; label = "X:"; }
      : px_wall_dist { key = "edit8"; label = "Y:"; }
      : px_wall_dist { key = "edit9"; label = "Z:"; }
      : button { key = "button5"; label = "Pick <"; fixed_width = true; }
    }
  }
  ok_cancel_help_errtile;
}

wall_autodim : dialog {
  label = "Wall Dimensions";
  : row {
    : boxed_column {
      label = "Strings";
      : toggle { key = "toggle1"; label = "Overall"; }
      : toggle { key = "toggle2"; label = "Wall ends"; }
      : toggle { key = "toggle3"; label = "Meeting walls"; }
      : toggle { key = "toggle5"; label = "Openings"; }
      : toggle { key = "toggle4"; label = "Close strings"; }
    }
    : boxed_column {
      label = "Direction";
      : radio_column {
        key = "rcol1";
        : radio_button { key = "rb1"; label = "Along X"; }
        : radio_button { key = "rb2"; label = "Along Y"; }
        : radio_button { key = "rb3"; label = "Rotated"; }
      }
      : row { : px_wall_dist { key = "edit1"; label = "Angle:"; } : px_wall_pick { key = "button1"; } }
    }
  }
  : boxed_radio_row {
    key = "rrow1";
    label = "Openings at";
    : radio_button { key = "rb5"; label = "Edges"; }
    : radio_button { key = "rb4"; label = "Centres"; }
    : radio_button { key = "rb6"; label = "Frame outsides"; }
  }
  ok_cancel_help;
}

wall_styles : dialog {
  label = "Wall Styles";
  : row {
    : boxed_column {
      label = "Styles";
      : list_box { key = "list1"; width = 20; height = 8; }
      : button { key = "button1"; label = "Style from wall <"; }
      : button { key = "button12"; label = "New..."; }
      : button { key = "button11"; label = "Import/Export..."; }
      : popup_list { key = "pop1"; label = "Unit:"; edit_width = 14; }
    }
    : boxed_column {
      label = "Section";
      : image_button { key = "image1"; width = 24; height = 8; color = -2; }
      : text { key = "text4"; width = 24; }
    }
  }
  : boxed_column {
    label = "Components";
    : list_box { key = "list2"; width = 70; height = 6; multiple_select = true; tabs = "12 24 36 48 54 66"; }
    : row {
      : button { key = "button2"; label = "Add"; }
      : button { key = "button3"; label = "Delete"; }
      : button { key = "button4"; label = "Select all"; }
      : button { key = "button5"; label = "Clear"; }
      : button { key = "button10"; label = "Properties..."; }
      : button { key = "button13"; label = "Pouches..."; }
    }
    : row {
      : column {
        : edit_box { key = "edit2"; label = "Name:"; edit_width = 12; edit_limit = 40; }
        : row { : px_wall_dist { key = "edit6"; label = "Edge offset:"; } : px_wall_pick { key = "button6"; } }
        : row { : px_wall_dist { key = "edit7"; label = "Thickness:"; } : px_wall_pick { key = "button7"; } }
        : row { : px_wall_dist { key = "edit8"; label = "Elevation:"; } : px_wall_pick { key = "button8"; } }
        : row { : px_wall_dist { key = "edit9"; label = "Height:"; } : px_wall_pick { key = "button9"; } }
      }
      : column {
        : radio_row {
          key = "rrow1";
          : radio_button { key = "rb1"; label = "From bottom"; }
          : radio_button { key = "rb2"; label = "From top"; }
        }
        : text { key = "text2"; width = 10; }
        : edit_box { key = "edit11"; label = "Priority:"; edit_width = 6; }
        : slider { key = "slider1"; min_value = 1; max_value = 100; }
        : row {
          : text { key = "text1"; width = 8; }
          : image { key = "image2"; width = 6; height = 1.5; color = -15; }
        }
      }
    }
  }
  : edit_box { key = "edit10"; label = "Description:"; edit_width = 50; edit_limit = 255; }
  ok_cancel_help;
}

wall_comp_pouche : dialog {
  label = "Component Pouches";
  : row {
    : list_box { key = "list1"; width = 16; height = 8; }
    : column {
      : toggle { key = "toggle1"; label = "Pouche"; }
      : radio_row {
        key = "rrow1";
        : radio_button { key = "rb1"; label = "Hatch"; }
        : radio_button { key = "rb2"; label = "Solid"; }
      }
      : row {
        : edit_box { key = "edit1"; label = "Pattern:"; edit_width = 14; edit_limit = 40; }
        : button { key = "button1"; label = "Patterns..."; }
      }
      : toggle { key = "toggle2"; label = "Automatic scale"; }
      : row { : text { key = "text1"; label = "Scale:"; } : edit_box { key = "edit2"; edit_width = 10; } }
      : toggle { key = "toggle3"; label = "Automatic rotation"; }
      : row { : text { key = "text2"; label = "Rotation:"; } : edit_box { key = "edit3"; edit_width = 10; } }
    }
  }
  ok_cancel_help;
}
