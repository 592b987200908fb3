// The stair tool: adding and modifying stairs, their flights and landings, and stair styles
// with their stringers.

px_stair_dist : edit_box { edit_width = 10; edit_limit = 40; }
px_stair_pick : button { label = "<"; width = 3; fixed_width = true; }

// stair_add and stair_mod share their tiles; one makes a stair, the other changes a picked one.
px_stair_main : column {
  : row {
    : boxed_column {
      label = "Style";
      : row {
        : popup_list { key = "list1"; edit_width = 12; }
        : button { key = "button1"; label = "Pick <"; fixed_width = true; }
      }
      : image { key = "image1"; width = 20; height = 7.5; color = -2; }
      : text { key = "text2"; width = 40; }
    }
    : boxed_column {
      label = "Rise and run";
      : row {
        : px_stair_dist { key = "edit2"; label = "Total rise:"; }
        : px_stair_pick { key = "button2"; }
      }
      : row {
        : px_stair_dist { key = "edit3"; label = "Tread rise:"; }
        : px_stair_pick { key = "button3"; }
      }
      : row {
        : px_stair_dist { key = "edit4"; label = "Tread run:"; }
        : px_stair_pick { key = "button4"; }
      }
      : edit_box { key = "edit1"; label = "Risers:"; edit_width = 6; edit_limit = 6; }
      : row {
        : text { label = "Total run:"; }
        : text { key = "text1"; width = 14; }
      }
    }
  }
  : row {
    : boxed_column {
      label = "Location";
      : px_stair_dist { key = "edit5"; label = "X:"; }
      : px_stair_dist { key = "edit6"; label = "Y:"; }
      : px_stair_dist { key = "edit7"; label = "Z:"; }
      : button { key = "button5"; label = "Pick point <"; fixed_width = true; }
    }
    : boxed_column {
      label = "Direction";
      : row {
        : px_stair_dist { key = "edit8"; label = "Angle:"; }
        : px_stair_pick { key = "button8"; }
      }
      : button { key = "button6"; label = "Flights and landings..."; }
      : button { key = "button7"; label = "Match stair <"; }
    }
  }
}

stair_add : dialog {
  label = "Add Stair";
  px_stair_main;
  ok_cancel_help;
}

stair_mod : dialog {
  label = "Modify Stair";
  px_stair_main;
  ok_cancel_help;
}

stair_items : dialog {
  key = "dbox";
  label = "Specify Stair Items";
  : row {
    : text { label = "Total rise:"; }
    : text { key = "text1"; width = 12; }
    : text { label = "Tread rise:"; }
    : text { key = "text2"; width = 12; }
    : text { label = "Risers:"; }
    : text { key = "text3"; width = 6; }
  }
  : row {
    : text { label = "Total run:"; }
    : text { key = "text4"; width = 12; }
    : text { label = "Tread run:"; }
    : text { key = "text5"; width = 12; }
  }
  : list_box {
    key = "list1";
    label = "Item  Elevation    Direction  Side   Width        Length       Risers";
    width = 76;
    height = 8;
    tabs = "6 18 29 36 48 60";
    multiple_select = true;
  }
  : row {
    : boxed_column {
      label = "Item";
      : popup_list { key = "pop1"; label = "Side:"; list = "Left\nRight"; edit_width = 8; }
      : row {
        : px_stair_dist { key = "edit3"; label = "Direction:"; }
        : px_stair_pick { key = "button3"; }
      }
      : row {
        : px_stair_dist { key = "edit4"; label = "Width:"; }
        : px_stair_pick { key = "button4"; }
      }
    }
    : boxed_column {
      label = "Landing";
      : text { key = "text8"; label = "Stands on a riser at an elevation:"; }
      : edit_box { key = "edit5"; label = "Riser number:"; edit_width = 6; edit_limit = 6; }
      : row {
        : px_stair_dist { key = "edit6"; label = "Elevation:"; }
        : px_stair_pick { key = "button6"; }
      }
      : row {
        : px_stair_dist { key = "edit7"; label = "Length:"; }
        : px_stair_pick { key = "button7"; }
      }
      : row {
        : px_stair_dist { key = "edit8"; label = "Thickness:"; }
        : px_stair_pick { key = "button8"; }
      }
    }
    : boxed_column {
      label = "Flight";
      : text { key = "text9"; label = "Rises through its risers:"; }
      : edit_box { key = "edit9"; label = "Risers:"; edit_width = 6; edit_limit = 6; }
      : row {
        : px_stair_dist { key = "edit10"; label = "Item rise:"; }
        : px_stair_pick { key = "button10"; }
      }
      : row {
        : text { key = "text6"; label = "Item run:"; }
        : text { key = "text7"; width = 12; }
      }
    }
  }
  : row {
    : button { key = "button11"; label = "Add landing"; }
    : button { key = "button12"; label = "Delete landing"; }
  }
  ok_cancel_help;
}

stair_styles : dialog {
  label = "Stair Styles";
  : row {
    : boxed_column {
      label = "Styles";
      : list_box { key = "list1"; width = 16; height = 8; }
      : button { key = "button12"; label = "New..."; }
      : button { key = "button9"; label = "Import/Export..."; }
      : button { key = "button1"; label = "Pick <"; }
      : button { key = "button8"; label = "Properties..."; }
    }
    : column {
      : row {
        : popup_list { key = "pop1"; label = "Unit:"; edit_width = 14; }
        : image { key = "image1"; width = 20; height = 7.5; color = -2; }
      }
      : edit_box { key = "edit1"; label = "Description:"; edit_width = 40; edit_limit = 255; }
      : boxed_column {
        label = "Treads and nosing";
        : row {
          : px_stair_dist { key = "edit2"; label = "Tread thickness:"; }
          : px_stair_pick { key = "button2"; }
        }
        : popup_list { key = "pop2"; label = "Nosing:"; edit_width = 10; }
        : row {
          : px_stair_dist { key = "edit3"; label = "Nosing width:"; }
          : px_stair_pick { key = "button3"; }
        }
        : row {
          : px_stair_dist { key = "edit4"; label = "Nosing thickness:"; }
          : px_stair_pick { key = "button4"; }
        }
      }
      : boxed_column {
        label = "Risers and stringers";
        : toggle { key = "toggle1"; label = "Draw risers"; }
        : row {
          : px_stair_dist { key = "edit5"; label = "Riser thickness:"; }
          : px_stair_pick { key = "button5"; }
        }
        : row {
          : px_stair_dist { key = "edit6"; label = "Riser angle:"; }
          : px_stair_pick { key = "button6"; }
        }
        : row {
          : toggle { key = "toggle2"; label = "Draw stringers"; }
          : button { key = "button7"; label = "Stringers..."; fixed_width = true; }
        }
      }
    }
  }
  ok_cancel_help;
}

stair_stringers : dialog {
  label = "Stair Stringers";
  : row {
    : column {
      : boxed_column {
        label = "Finish stringers";
        : popup_list { key = "pop1"; label = "Type:"; edit_width = 10; }
        : popup_list { key = "pop2"; label = "Sides:"; edit_width = 10; }
        : row {
          : px_stair_dist { key = "edit1"; label = "Width:"; }
          : px_stair_pick { key = "button1"; }
        }
        : row {
          : px_stair_dist { key = "edit2"; label = "Depth:"; }
          : px_stair_pick { key = "button2"; }
        }
        : row {
          : px_stair_dist { key = "edit3"; label = "Extension:"; }
          : px_stair_pick { key = "button3"; }
        }
      }
      : boxed_column {
        label = "Support stringers";
        : edit_box { key = "edit6"; label = "Number:"; edit_width = 6; edit_limit = 6; }
        : row {
          : px_stair_dist { key = "edit4"; label = "Width:"; }
          : px_stair_pick { key = "button4"; }
        }
        : row {
          : px_stair_dist { key = "edit5"; label = "Depth:"; }
          : px_stair_pick { key = "button5"; }
        }
      }
    }
    : image { key = "image1"; width = 30; height = 15; color = -2; }
  }
  ok_cancel_help;
}
