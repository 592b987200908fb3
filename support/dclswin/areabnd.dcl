// Area boundaries: what the boundary set is made of, and whether each new boundary is tagged.

area_boundary : dialog {
  key = "dbox";
  label = "Area Boundaries";
  : boxed_column {
    label = "Boundary set";
    : toggle { key = "toggle2"; label = "Wall &baselines"; }
    : toggle { key = "toggle3"; label = "&Wall lines"; }
    : toggle { key = "toggle4"; label = "&Header lines"; }
    : toggle { key = "toggle5"; label = "&Doors"; }
    : toggle { key = "toggle6"; label = "W&indows"; }
    : toggle { key = "toggle7"; label = "&Custom openings"; }
    : toggle { key = "toggle1"; label = "&User-specified items"; }
  }
  : toggle { key = "toggle8"; label = "Attach associative &tag"; }
  : row {
    fixed_width = true;
    alignment = centered;
    : button { key = "accept"; label = "OK"; is_default = true; }
    cancel_button;
    help_button;
  }
}
