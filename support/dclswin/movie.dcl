// The slide viewer's settings: the slides shown round and round with a pause, or one at a time.

sldshow_disp : dialog {
  label = "View Slide Show";
  : boxed_radio_column {
    label = "Mode";
    key = "rcol1";
    : radio_button { key = "rb1"; label = "Continuous"; }
    : radio_button { key = "rb2"; label = "Slide by slide"; }
  }
  : boxed_column {
    label = "Display delay";
    : edit_box { key = "edit1"; edit_width = 5; }
    : slider { key = "slider1"; min_value = 0; max_value = 500; }
  }
  ok_cancel;
}
