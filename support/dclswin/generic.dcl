// Information lists, file and name questions, and the block and multiple-layer pickers.

info_list : dialog {
  key = "dbox";
  label = "Information";
  : text { key = "text1"; width = 50; }
  : list_box { key = "list1"; width = 50; height = 12; }
  ok_only;
}

get_restricted_file : dialog {
  key = "dbox";
  label = "Select File";
  : row {
    : text { label = "Files:"; }
    : text { key = "text1"; width = 14; }
  }
  : row {
    : text { label = "Folder:"; }
    : text { key = "text2"; width = 30; }
  }
  : list_box { key = "list1"; width = 30; height = 10; }
  : edit_box { key = "edit1"; label = "File:"; edit_width = 20; edit_limit = 255; }
  ok_cancel;
}

get_new_name : dialog {
  key = "dbox";
  label = "New Name";
  : edit_box { key = "edit1"; label = "Name:"; edit_width = 31; edit_limit = 40; }
  ok_cancel;
}

px_block_filters : column {
  : text { key = "text1"; width = 50; }
  : text { key = "text2"; width = 50; }
  : text { key = "text3"; width = 50; }
}

get_block : dialog {
  label = "Select Block";
  : list_box { key = "list1"; width = 40; height = 10; }
  px_block_filters;
  : edit_box { key = "edit1"; label = "Block:"; edit_width = 31; edit_limit = 255; }
  : button { key = "button1"; label = "&File..."; }
  ok_cancel_help;
}

get_block_multiple : dialog {
  label = "Select Blocks";
  : list_box { key = "list1"; width = 40; height = 10; multiple_select = true; }
  px_block_filters;
  : row {
    : button { key = "button1"; label = "Select &All"; }
    : button { key = "button2"; label = "&Clear All"; }
    : button { key = "button3"; label = "&File..."; }
  }
  ok_cancel_help;
}

px_get_layer_multiple : dialog {
  label = "Select Layers";
  : row {
    : text { label = "Current layer:"; }
    : text { key = "text1"; width = 32; }
  }
  : text { key = "text2"; width = 60; }
  : text { key = "text3"; width = 60; }
  : list_box { key = "list1"; width = 66; height = 12; multiple_select = true; tabs = "22 26 28 30 32 34 44"; }
  : row {
    : button { key = "button1"; label = "Select &All"; }
    : button { key = "button2"; label = "&Clear All"; }
  }
  ok_cancel_help;
}

blk_count : dialog {
  label = "Block Count";
  : text { label = "Block Name                               Quantity   Type"; }
  : list_box { key = "list1"; width = 66; height = 14; }
  ok_only;
}

px_ddtest : dialog {
  label = "Dialog Test";
  : text { label = "Dialogs of the file:"; }
  : list_box { key = "list1"; width = 40; height = 14; }
  : button { key = "accept"; label = "Close"; is_default = true; is_cancel = true; }
}
