// The entity inspector, its extended-data, magnified and raw views, and the table inquiry.

entinfo : dialog {
  label = "Entity Information";
  : row {
    : column {
      : row { : text { label = "Entity:"; width = 10; } : text { key = "text1"; width = 12; } }
      : row { : text { label = "Type:"; width = 10; } : text { key = "text2"; width = 12; } }
      : row { : text { label = "Handle:"; width = 10; } : text { key = "text3"; width = 12; } }
      : row { : text { label = "Space:"; width = 10; } : text { key = "text10"; width = 12; } }
    }
    : column {
      : row { : text { label = "Linetype:"; width = 10; } : text { key = "text4"; width = 20; } }
      : row { : text { label = "Layer:"; width = 10; } : text { key = "text5"; width = 20; } }
      : row { : text { label = "Ltscale:"; width = 10; } : text { key = "text7"; width = 20; } }
      : row { : text { label = "Group 90:"; width = 10; } : text { key = "text11"; width = 20; } }
    }
    : column {
      : row { : text { label = "Visibility:"; width = 11; } : text { key = "text8"; width = 12; } }
      : row { : text { label = "Color:"; width = 11; } : text { key = "text9"; width = 12; } }
    }
  }
  : list_box { key = "list1"; width = 78; height = 16; tabs = "16 18 24"; }
  : row {
    : button { key = "button5"; label = "< &Previous"; }
    : button { key = "button6"; label = "&Next >"; }
    : button { key = "button1"; label = "&Xdata..."; }
    : button { key = "button10"; label = "&Raw..."; }
  }
  : row {
    : button { key = "button2"; label = "&Attributes"; }
    : button { key = "button3"; label = "&Vertices"; }
    : button { key = "button4"; label = "V&faces"; }
    : button { key = "button7"; label = "< Pre&v Sub"; }
    : button { key = "button8"; label = "Next &Sub >"; }
    : button { key = "button9"; label = "&Entity"; }
  }
  : radio_row {
    key = "rrow1";
    : radio_button { key = "rb1"; label = "As stored"; }
    : radio_button { key = "rb2"; label = "WCS"; }
    : radio_button { key = "rb3"; label = "UCS"; }
  }
  : errtile { key = "error"; width = 40; }
  ok_only;
}

entinfo_xdata : dialog {
  label = "Extended Data";
  : popup_list { key = "pop1"; label = "Application:"; width = 40; }
  : list_box { key = "list1"; width = 70; height = 14; tabs = "8"; }
  ok_only;
}

entinfo_magnify : dialog {
  label = "Entity Information";
  : list_box { key = "list1"; width = 110; height = 24; tabs = "16 18 24"; }
  ok_only;
}

entinfo_raw : dialog {
  label = "Raw Entity Data";
  : list_box { key = "list1"; width = 80; height = 20; tabs = "8"; }
  ok_only;
}

tblinq : dialog {
  label = "Table Inquiry";
  : row {
    : column {
      : popup_list { key = "pop1"; label = "Table:"; width = 24; }
      : list_box { key = "list1"; width = 32; height = 18; }
    }
    : list_box { key = "list2"; width = 70; height = 20; tabs = "16 18 24"; }
  }
  : row {
    : button { key = "button1"; label = "&Xdata..."; }
    : button { key = "button2"; label = "&Block Entities..."; }
    : button { key = "button3"; label = "&Raw..."; }
  }
  ok_only;
}
