// Cameras: the drawing's cameras by name; each camera's point or path, its target's point or
// path, its frames and lenses; the pick buttons hand over to the command line and come back.

cam_edit : edit_box { edit_width = 10; }
cam_pick : button { label = "Pick <"; width = 10; fixed_width = true; }

rdx90_cameras : dialog {
  label = "Cameras";
  : row {
    : column {
      : list_box { key = "list1"; label = "Cameras"; width = 14; height = 12; }
      : button { key = "button1"; label = "New..."; }
      : button { key = "button2"; label = "Select <"; }
    }
    : column {
      : boxed_column {
        label = "Camera";
        : radio_row { key = "rrow1";
          : radio_button { key = "rb1"; label = "Fixed"; }
          : radio_button { key = "rb2"; label = "Moving"; }
        }
        : column { key = "bcolumn1";
          : cam_edit { key = "edit2"; label = "X:"; }
          : cam_edit { key = "edit3"; label = "Y:"; }
          : cam_edit { key = "edit4"; label = "Z:"; }
          : cam_pick { key = "button3"; }
        }
        : column { key = "bcolumn2";
          : row { : text { label = "Path:"; } : text { key = "textp2"; width = 10; } }
          : row { : text { label = "Handle:"; } : text { key = "textp4"; width = 10; } }
          : button { key = "button4"; label = "Path <"; }
        }
      }
      : boxed_column {
        label = "Target";
        : radio_row { key = "rrow2";
          : radio_button { key = "rb3"; label = "Fixed"; }
          : radio_button { key = "rb4"; label = "Moving"; }
        }
        : column { key = "bcolumn3";
          : cam_edit { key = "edit7"; label = "X:"; }
          : cam_edit { key = "edit8"; label = "Y:"; }
          : cam_edit { key = "edit9"; label = "Z:"; }
          : cam_pick { key = "button6"; }
        }
        : column { key = "bcolumn4";
          : row { : text { label = "Path:"; } : text { key = "textp6"; width = 10; } }
          : row { : text { label = "Handle:"; } : text { key = "textp8"; width = 10; } }
          : button { key = "button7"; label = "Path <"; }
        }
      }
    }
    : boxed_column {
      label = "Frames";
      : cam_edit { key = "edit5"; label = "Total frames:"; }
      : row {
        : cam_edit { key = "edit6"; label = "Frame distance:"; }
        : button { key = "button5"; label = "<"; width = 4; fixed_width = true; }
      }
      : cam_edit { key = "edit10"; label = "Starting lens (mm):"; }
      : text { key = "text2"; label = "Ending lens (mm):"; }
      : cam_edit { key = "edit11"; }
      : button { key = "button8"; label = "From viewport <"; }
      : button { key = "button9"; label = "Preview <"; }
    }
  }
  ok_cancel_help;
}
