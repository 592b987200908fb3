// Directory chooser.

get_directory : dialog {
  key = "dbox";
  label = "Select Directory";
  : text { key = "text1"; width = 32; }
  : list_box { key = "list1"; width = 32; height = 12; }
  : edit_box { key = "edit1"; label = "Directory:"; edit_width = 40; edit_limit = 255; }
  ok_cancel;
}
