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

rep_ed : dialog {
  label = "Report Template Editor";
  : row {
    : text { key = "text1"; width = 30; }
    : text { key = "text2"; width = 14; }
    : text { key = "text4"; width = 10; }
  }
  : edit_box { key = "edit1"; label = "&Title:"; edit_width = 50; edit_limit = 255; }
  : edit_box { key = "edit2"; label = "&Description:"; edit_width = 50; edit_limit = 255; }
  : row {
    : toggle { key = "toggle1"; label = "Draw t&itle"; }
    : toggle { key = "toggle2"; label = "Draw &headings"; }
  }
  : list_box { key = "list1"; label = "Fields"; width = 72; height = 12; tabs = "4 6 8 10 12 14 16 18 21 23 25"; }
  : row {
    : button { key = "button6"; label = "&Fields..."; }
    : button { key = "button10"; label = "S&pecification..."; }
    : button { key = "button7"; label = "S&orting..."; }
    : button { key = "button9"; label = "&Concatenation..."; }
    : button { key = "button5"; label = "P&roperties..."; }
  }
  : row {
    : button { key = "button1"; label = "&New"; }
    : button { key = "button2"; label = "&Open..."; }
    : button { key = "button3"; label = "&Save"; }
    : button { key = "button4"; label = "Save &As..."; }
  }
  ok_cancel_help;
}

rep_fspec : dialog {
  label = "Report Field";
  : text { key = "text1"; width = 50; }
  : text { key = "text2"; width = 50; }
  : row {
    : edit_box { key = "edit1"; label = "Column &position:"; edit_width = 6; }
    : toggle { key = "toggle3"; label = "&Invisible"; }
  }
  : boxed_column {
    label = "Heading";
    : row { : text { key = "text4"; label = "Heading:"; width = 12; } : edit_box { key = "edit2"; edit_width = 36; edit_limit = 255; } }
    : row { : text { key = "text5"; label = "Rotation:"; width = 12; } : edit_box { key = "edit3"; edit_width = 10; } }
    : row { : text { key = "text6"; label = "Justification:"; width = 12; } : popup_list { key = "pop5"; width = 16; } }
  }
  : boxed_column {
    label = "Cells";
    : toggle { key = "toggle1"; label = "&Automatic width"; }
    : row { : text { key = "text7"; label = "Cell width:"; width = 12; } : edit_box { key = "edit4"; edit_width = 10; } }
    : toggle { key = "toggle2"; label = "&Totals"; }
    : toggle { key = "toggle4"; label = "Totals in p&lace"; }
    : row { : text { key = "text8"; label = "Justification:"; width = 12; } : popup_list { key = "pop1"; width = 16; } }
    : row { : text { key = "text9"; label = "Units:"; width = 12; } : popup_list { key = "pop2"; width = 16; } }
    : row { : text { key = "text10"; label = "Precision:"; width = 12; } : popup_list { key = "pop3"; width = 20; } }
    : row { : text { key = "text11"; label = "Letter case:"; width = 12; } : popup_list { key = "pop6"; width = 16; } }
    : row { : text { key = "text12"; label = "Boolean:"; width = 12; } : popup_list { key = "pop4"; width = 16; } }
    : row { : button { key = "button1"; label = "&Block..."; fixed_width = true; } : text { key = "text3"; width = 24; } }
  }
  ok_cancel_help;
}

rep_add_del : dialog {
  label = "Report Fields";
  : row {
    : boxed_column {
      label = "Report fields";
      : list_box { key = "list1"; width = 36; height = 14; multiple_select = true; tabs = "3"; }
      : row {
        : button { key = "button1"; label = "Select &All"; }
        : button { key = "button2"; label = "C&lear"; }
      }
      : row {
        : button { key = "button3"; label = "F&unction..."; }
        : button { key = "button4"; label = "&Delete"; }
      }
    }
    : boxed_column {
      label = "Available fields";
      : list_box { key = "list2"; width = 36; height = 14; multiple_select = true; tabs = "3"; }
      : row {
        : button { key = "button5"; label = "S&elect All"; }
        : button { key = "button6"; label = "Clea&r"; }
        : button { key = "button7"; label = "<< A&dd"; }
      }
      : row {
        : button { key = "button8"; label = "&Scan..."; }
        : button { key = "button9"; label = "&Modify..."; }
        : button { key = "button10"; label = "Sa&ve"; }
        : button { key = "button11"; label = "Re&move"; }
      }
    }
  }
  : text { key = "error"; width = 60; }
  ok_cancel_help;
}

rep_tag_mod : dialog {
  label = "Modify Field";
  : text { key = "text1"; width = 40; }
  : boxed_radio_row {
    key = "rrow1";
    label = "Type";
    : radio_button { key = "rb1"; label = "&Character"; }
    : radio_button { key = "rb2"; label = "N&umeric"; }
    : radio_button { key = "rb3"; label = "&Boolean"; }
  }
  : text { key = "text3"; label = "Only the type of an attribute field can change."; }
  : toggle { key = "toggle1"; label = "&Wildcard source"; }
  : row { : text { key = "text2"; label = "Source:"; width = 8; } : edit_box { key = "edit1"; edit_width = 30; edit_limit = 99; } }
  ok_cancel_help;
}

rep_sort : dialog {
  label = "Sorting";
  : text { key = "text1"; width = 40; }
  : toggle { key = "toggle1"; label = "&Sort on this field"; }
  : row { : text { key = "text2"; label = "Priority:"; width = 10; } : edit_box { key = "edit1"; edit_width = 6; } }
  : boxed_radio_row {
    key = "rrow1";
    label = "Order";
    : radio_button { key = "rb1"; label = "&Ascending"; }
    : radio_button { key = "rb2"; label = "&Descending"; }
  }
  : toggle { key = "toggle2"; label = "Sub-&totals"; }
  : toggle { key = "toggle3"; label = "&Case-sensitive"; }
  ok_cancel_help;
}

rep_concat : dialog {
  label = "Concatenation";
  : list_box { key = "list1"; width = 40; height = 10; multiple_select = true; tabs = "3"; }
  : edit_box { key = "edit1"; label = "&Format:"; edit_width = 30; edit_limit = 255; }
  : text { key = "error"; width = 40; }
  : row {
    : button { key = "button1"; label = "&Concatenate"; }
    : button { key = "button2"; label = "&Unconcatenate"; }
  }
  ok_cancel_help;
}

rep_props : dialog {
  label = "Report Properties";
  : row {
    : list_box { key = "list1"; width = 26; height = 14; }
    : column {
      : boxed_radio_column {
        key = "rrow1";
        label = "Layer";
        : radio_button { key = "rb1"; label = "&Autolayer group"; }
        : radio_button { key = "rb2"; label = "&Fixed layer"; }
        : radio_button { key = "rb3"; label = "Layer, colour and &linetype"; }
        : radio_button { key = "rb4"; label = "C&urrent"; }
      }
      : text { key = "error"; width = 40; }
      : row { : button { key = "button2"; label = "&Group..."; fixed_width = true; } : text { key = "text2"; width = 24; } }
      : row { : button { key = "button3"; label = "La&yer..."; fixed_width = true; } : text { key = "text3"; width = 24; } }
      : row { : button { key = "button4"; label = "&Colour..."; fixed_width = true; } : text { key = "text4"; width = 20; } : image { key = "image1"; width = 4; height = 1; } }
      : row { : button { key = "button5"; label = "Li&netype..."; fixed_width = true; } : text { key = "text5"; width = 24; } }
      : row { : button { key = "button6"; label = "Text &style..."; fixed_width = true; } : text { key = "text6"; width = 24; } }
      : row { : text { key = "text7"; label = "Text height:"; width = 12; } : edit_box { key = "edit1"; edit_width = 10; } }
      : toggle { key = "toggle1"; label = "&Double line"; }
      : row { : text { key = "text8"; label = "Line gap:"; width = 12; } : edit_box { key = "edit2"; edit_width = 10; } }
    }
  }
  ok_cancel_help;
}

rep_func : dialog {
  key = "dbox";
  label = "Add Function Field";
  : popup_list { key = "pop1"; label = "&Function:"; width = 40; }
  : text { key = "text1"; width = 50; }
  : row {
    : list_box { key = "list1"; label = "Variables"; width = 30; height = 8; }
    : list_box { key = "list2"; label = "Numeric fields"; width = 30; height = 8; }
  }
  : button { key = "button1"; label = "&Assign"; fixed_width = true; }
  ok_cancel_help;
}

rep_scan : dialog {
  label = "Scan for Fields";
  : boxed_column {
    label = "Sources";
    : toggle { key = "toggle1"; label = "Record &fields in the drawing"; }
    : toggle { key = "toggle2"; label = "Record styles in the &drawing"; }
    : toggle { key = "toggle3"; label = "Record styles on &disk"; }
    : toggle { key = "toggle4"; label = "Default field &names"; }
    : toggle { key = "toggle5"; label = "Block &attributes"; }
    : toggle { key = "toggle6"; label = "A&utomatic fields"; }
  }
  : row {
    : button { key = "button1"; label = "&Scan"; is_default = true; }
    : button { key = "button2"; label = "Scan A&ll"; }
    cancel_button;
    help_button;
  }
}
