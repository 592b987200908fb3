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
