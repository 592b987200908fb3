// The report tool's dialogs.

rep_create : dialog {
  label = "Add Report";
  : row {
    : boxed_column {
      label = "Template";
      : list_box { key = "list1"; width = 24; height = 10; }
    }
    : column {
      : boxed_column {
        label = "Output";
        : popup_list { key = "pop1"; width = 28; }
        : row {
          : button { key = "button1"; label = "&File..."; fixed_width = true; }
          : text { key = "text1"; width = 32; }
        }
      }
      : boxed_column {
        label = "Objects to report";
        : toggle { key = "toggle1"; label = "&User-specified items"; }
        : toggle { key = "toggle2"; label = "&Walls"; }
        : toggle { key = "toggle3"; label = "&Doors"; }
        : toggle { key = "toggle4"; label = "Wi&ndows"; }
        : toggle { key = "toggle5"; label = "&Custom openings"; }
        : toggle { key = "toggle6"; label = "&Area boundaries"; }
        : toggle { key = "toggle7"; label = "All &program objects"; }
      }
    }
  }
  ok_cancel_help;
}
