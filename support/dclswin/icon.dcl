// Slide shows and icon menus.

px_page_buttons : row {
  : button { key = "button1"; label = "< &Previous"; }
  : button { key = "button2"; label = "&Next >"; }
  : button { key = "button3"; label = "&First"; }
  : button { key = "button4"; label = "&Last"; }
}

slide_show : dialog {
  key = "dbox";
  label = "Slide Show";
  : image { key = "image1"; width = 48; height = 18; color = -2; }
  : text { key = "text1"; width = 48; }
  : text { key = "text2"; width = 48; }
  px_page_buttons;
  ok_only;
}


icon_menu : dialog {
  key = "dbox";
  label = "Select";
  : row {
    : column { : image_button { key = "image1"; width = 16; height = 6; color = -2; } : text { key = "text1"; width = 16; } }
    : column { : image_button { key = "image2"; width = 16; height = 6; color = -2; } : text { key = "text2"; width = 16; } }
    : column { : image_button { key = "image3"; width = 16; height = 6; color = -2; } : text { key = "text3"; width = 16; } }
  }
  : row {
    : column { : image_button { key = "image4"; width = 16; height = 6; color = -2; } : text { key = "text4"; width = 16; } }
    : column { : image_button { key = "image5"; width = 16; height = 6; color = -2; } : text { key = "text5"; width = 16; } }
    : column { : image_button { key = "image6"; width = 16; height = 6; color = -2; } : text { key = "text6"; width = 16; } }
  }
  : text { key = "text7"; width = 48; }
  px_page_buttons;
  : cancel_button { }
}
