// Elevations: the sides to lay out in paper space and the scale of each (one paper unit shows
// that many drawing units).

elev_side : row {
  fixed_width = true;
}

elev_scale : edit_box {
  edit_width = 12;
  allow_accept = true;
}

elev : dialog {
  label = "Elevations";
  : boxed_column {
    label = "Elevations and scales";
    : elev_side {
      : toggle { key = "toggle1"; label = "South"; width = 10; }
      : elev_scale { key = "edit1"; label = "Scale"; }
    }
    : elev_side {
      : toggle { key = "toggle2"; label = "East"; width = 10; }
      : elev_scale { key = "edit2"; label = "Scale"; }
    }
    : elev_side {
      : toggle { key = "toggle3"; label = "North"; width = 10; }
      : elev_scale { key = "edit3"; label = "Scale"; }
    }
    : elev_side {
      : toggle { key = "toggle4"; label = "West"; width = 10; }
      : elev_scale { key = "edit4"; label = "Scale"; }
    }
  }
  ok_cancel_help;
}
