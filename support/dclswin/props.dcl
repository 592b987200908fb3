// Property pickers.

get_ltype : dialog {
  label = "Select Linetype";
  : row {
    : list_box { key = "list1"; label = "Linetypes:"; width = 32; height = 10; }
    : column {
      : image { key = "image1"; width = 24; height = 3; color = 0; }
      : button { key = "button1"; label = "By&Layer"; }
      : button { key = "button2"; label = "By&Block"; }
    }
  }
  : edit_box { key = "edit1"; label = "Linetype:"; edit_width = 31; edit_limit = 255; }
  ok_cancel_help;
  errtile;
}

px_layer_rows : list_box {
  key = "list1";
  width = 72;
  height = 12;
  tabs = "28 32 34 36 38 40 50";
}

get_layer : dialog {
  label = "Select Layer";
  : row {
    : text { label = "Current layer:"; }
    : text { key = "text1"; width = 32; }
  }
  : text { key = "text2"; width = 60; }
  : text { key = "text3"; width = 60; }
  px_layer_rows;
  : toggle { key = "toggle1"; label = "Show &frozen layers"; }
  : edit_box { key = "edit1"; label = "Layer:"; edit_width = 31; edit_limit = 255; }
  ok_cancel_help;
}

get_layer_for_al : dialog {
  label = "Select Layer";
  : text { key = "text4"; width = 60; }
  : text { key = "text5"; width = 60; }
  : text { key = "text2"; width = 60; }
  : text { key = "text3"; width = 60; }
  px_layer_rows;
  : toggle { key = "toggle1"; label = "Show &frozen layers"; }
  : edit_box { key = "edit1"; label = "Layer:"; edit_width = 31; edit_limit = 255; }
  ok_cancel_help;
}

get_generic : dialog {
  key = "dbox";
  label = "Select";
  : text { key = "text1"; width = 40; }
  : list_box { key = "list1"; width = 40; height = 10; }
  : edit_box { key = "edit1"; label = "Name:"; edit_width = 31; edit_limit = 255; }
  ok_cancel;
}

al_get_layer : dialog {
  label = "Select Autolayer Layer";
  : row {
    : text { label = "Object:"; }
    : text { key = "text1"; width = 40; }
  }
  : row {
    : text { label = "Autolayer group:"; }
    : text { key = "text2"; width = 40; }
  }
  : list_box {
    key = "list1";
    label = "Layer                       Color     Linetype     Material";
    width = 72;
    height = 10;
    tabs = "28 38 51";
  }
  : toggle { key = "toggle1"; label = "Show &frozen layers"; }
  ok_cancel_help;
}

get_mat : dialog {
  label = "Select Material";
  : row {
    : text { label = "Material file:"; }
    : text { key = "text1"; width = 30; }
  }
  : row {
    : list_box { key = "list1"; label = "Materials:"; width = 40; height = 12; }
    : column {
      : button { key = "button1"; label = "By&Layer"; }
      : button { key = "button2"; label = "By&Block"; }
      : button { key = "button3"; label = "&None"; }
      spacer_1;
    }
  }
  : edit_box { key = "edit1"; label = "Material:"; edit_width = 40; edit_limit = 49; }
  ok_cancel_help;
  errtile;
}

px_prop_button : button { width = 14; fixed_width = true; }

object_props : dialog {
  label = "Object Properties";
  : text { key = "text1"; width = 60; }
  : row {
    : list_box { key = "list1"; label = "Components:"; width = 24; height = 12; }
    : column {
      : boxed_radio_row {
        key = "rrow1";
        label = "Properties from";
        : radio_button { key = "rb1"; label = "&Autolayer"; }
        : radio_button { key = "rb2"; label = "&Fixed layer"; }
        : radio_button { key = "rb3"; label = "&Explicit"; }
        : radio_button { key = "rb4"; label = "&Current"; }
      }
      : row {
        : px_prop_button { key = "button2"; label = "&Group..."; }
        : text { key = "text2"; width = 36; }
      }
      : row {
        : px_prop_button { key = "button3"; label = "La&yer..."; }
        : text { key = "text3"; width = 36; }
      }
      : row {
        : px_prop_button { key = "button4"; label = "C&olor..."; }
        : image { key = "image1"; width = 4; height = 1; color = 0; }
        : text { key = "text4"; width = 30; }
      }
      : row {
        : px_prop_button { key = "button5"; label = "Li&netype..."; }
        : text { key = "text5"; width = 36; }
      }
      : row {
        : px_prop_button { key = "button6"; label = "&Material..."; }
        : text { key = "text6"; width = 36; }
      }
    }
  }
  errtile;
  ok_cancel_help;
}
