// A dialog with every kind of tile, and a second one opened from it.
@include "parts.dcl"

main_dlg : dialog {
  key = "dbox";
  label = "Test dialog";
  initial_focus = "edit1";
  : edit_box { key = "edit1"; label = "Name:"; edit_width = 20; edit_limit = 10; value = "abc"; allow_accept = true; }
  : toggle { key = "tog1"; label = "Toggle"; value = "1"; }
  : boxed_radio_row {
    key = "rrow1";
    label = "Mode";
    value = "rb2";
    : radio_button { key = "rb1"; label = "One"; }
    : radio_button { key = "rb2"; label = "Two"; }
    : radio_button { key = "rb3"; label = "Three"; }
  }
  : list_box { key = "list1"; multiple_select = true; list = "a\nb\nc\nd\ne"; }
  : popup_list { key = "pop1"; list = "x\ny\nz"; }
  : slider { key = "slider1"; min_value = 0; max_value = 100; value = "50"; }
  : text { key = "text1"; label = "Info"; }
  : row {
    : image { key = "image1"; width = 20; aspect_ratio = 0.5; }
    : image_button { key = "img_btn"; width = 10; height = 4; }
  }
  : row {
    key = "buttons";
    : button { key = "nested"; label = "Nested..."; }
    : button { key = "status7"; label = "Seven"; }
    : button { key = "off"; label = "Off"; is_enabled = false; }
    part_button;
  }
  ok_cancel;
}

inner_dlg : dialog {
  label = "Inner";
  : edit_box { key = "edit1"; }
  ok_cancel;
}

plain_dlg : dialog {
  : text { label = "No keys but the standard ones"; }
  ok_only;
}
