// The layer-listing editor, its name, layer and location dialogs, and the quick automatic-layering
// switchboard.

al_main : dialog {
  label = "Autolayer";
  : row {
    : text { label = "Folder:"; }
    : text { key = "text1"; width = 30; }
  }
  : row {
    : text { label = "Menu listing:"; }
    : text { key = "text2"; width = 14; }
    : text { label = "Editing:"; }
    : text { key = "text3"; width = 14; }
    : text { key = "text4"; width = 10; }
  }
  : row {
    : column {
      : list_box { key = "list1"; label = "Divisions"; width = 24; height = 12; }
      : button { key = "button7"; label = "&New..."; }
      : button { key = "button8"; label = "&Rename..."; }
      : button { key = "button9"; label = "&Delete"; }
    }
    : column {
      : list_box { key = "list2"; label = "Groups"; width = 24; height = 12; }
      : button { key = "button10"; label = "N&ew..."; }
      : button { key = "button11"; label = "Re&name..."; }
      : button { key = "button12"; label = "De&lete"; }
    }
    : column {
      : list_box { key = "list3"; label = "Layers"; width = 24; height = 12; }
      : button { key = "button13"; label = "Ne&w..."; }
      : button { key = "button14"; label = "Edi&t Layers..."; }
      : button { key = "button15"; label = "Dele&te"; }
    }
  }
  : row {
    : button { key = "button1"; label = "&Standard"; }
    : button { key = "button2"; label = "&Open..."; }
    : button { key = "button3"; label = "Set &Current"; }
    : button { key = "button4"; label = "Sa&ve"; }
    : button { key = "button5"; label = "Save &As..."; }
    : button { key = "button6"; label = "&Print..."; }
  }
  : row {
    : button { key = "cancel"; label = "Close"; is_cancel = true; }
    : button { key = "help"; label = "&Help"; }
  }
}

al_add : dialog {
  key = "dbox";
  label = "New";
  : edit_box { key = "edit1"; label = "Name:"; edit_width = 31; edit_limit = 99; }
  ok_cancel;
}

al_rename : dialog {
  key = "dbox";
  label = "Rename";
  : edit_box { key = "edit1"; label = "Name:"; edit_width = 31; edit_limit = 99; }
  ok_cancel;
}

al_edit : dialog {
  label = "Autolayer -- Edit Layers";
  : text { label = "Layer                  Color     Linetype     Material"; }
  : list_box { key = "list1"; width = 66; height = 14; multiple_select = true; tabs = "23 33 46"; }
  : row {
    : button { key = "button1"; label = "&Replace..."; }
    : button { key = "button2"; label = "&Color..."; }
    : button { key = "button3"; label = "&Linetype..."; }
    : button { key = "button4"; label = "&Material..."; }
  }
  : row {
    : button { key = "button5"; label = "Select &All"; }
    : button { key = "button6"; label = "Clear A&ll"; }
    : button { key = "button7"; label = "&Where Used..."; }
  }
  ok_cancel_help;
}

al_div_grp : dialog {
  key = "dbox";
  label = "Autolayer -- Layer Location";
  : text { key = "text1"; width = 60; }
  : list_box { key = "list1"; width = 66; height = 10; tabs = "33"; }
  ok_only;
}

al_set : dialog {
  label = "Autolayer Settings";
  : toggle { key = "toggle1"; label = "&Automatic layering"; }
  : row {
    : text { label = "Listing:"; }
    : text { key = "text1"; width = 30; }
    : button { key = "button1"; label = "&Listing..."; }
  }
  : toggle { key = "toggle2"; label = "&Set the group's layer current"; }
  : list_box { key = "list1"; label = "Groups"; width = 40; height = 12; }
  ok_cancel_help;
}
