// Slide shows: the drawing's shows with their output folder and view and their cameras; Make
// turns a show into a slide library. cam_add_del moves cameras between the drawing and a show.

sldshow : dialog {
  label = "Slide Shows";
  : row {
    : column {
      : list_box { key = "list1"; label = "Slide shows"; width = 14; height = 10; }
      : button { key = "button1"; label = "New..."; }
      : button { key = "button2"; label = "Delete"; }
    }
    : column {
      : boxed_column {
        label = "Output directory";
        : text { key = "text1"; width = 32; }
        : button { key = "button3"; label = "Directory..."; }
      }
      : boxed_radio_column {
        label = "Output view";
        key = "rcol2";
        : radio_button { key = "rb3"; label = "Shaded"; }
        : radio_button { key = "rb4"; label = "Hidden lines removed"; }
        : radio_button { key = "rb5"; label = "As displayed"; }
      }
    }
    : column {
      : list_box { key = "list2"; label = "Cameras"; width = 24; height = 10; tabs = "10"; }
      : button { key = "button4"; label = "Cameras..."; }
      : button { key = "button5"; label = "Make"; }
    }
  }
  ok_cancel_help;
}

cam_add_del : dialog {
  label = "Slide Show Cameras";
  : row { : text { label = "Slide show:"; } : text { key = "text1"; width = 10; } }
  : row {
    : column {
      : list_box { key = "list1"; label = "Drawing cameras"; width = 24; height = 10; multiple_select = true; tabs = "10"; }
      : row {
        : button { key = "button1"; label = "All"; }
        : button { key = "button2"; label = "None"; }
      }
    }
    : column {
      : button { key = "button3"; label = "Add >"; }
      : button { key = "button7"; label = "Pick <"; }
    }
    : column {
      : list_box { key = "list2"; label = "Show cameras"; width = 24; height = 10; multiple_select = true; tabs = "10"; }
      : row {
        : button { key = "button4"; label = "All"; }
        : button { key = "button5"; label = "None"; }
        : button { key = "button6"; label = "Remove"; }
      }
    }
  }
  ok_cancel_help;
}
