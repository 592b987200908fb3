// Steel sections: one dialog per section table, each listing the table's sections (designation,
// then the dimensions in inches); OK places members of the chosen section.

steel_list : list_box { key = "list1"; width = 72; height = 14; fixed_width_font = true; }

sbeams : dialog {
  label = "S Beams";
  : text { label = "Designation     Web        Flange    Flange    Listed"; }
  : steel_list { tabs = "16 26 36 46 56"; }
  ok_cancel_help;
}

wbeams : dialog {
  label = "W Beams";
  : text { label = "Designation     Depth     Web       Flange    Flange    Listed"; }
  : steel_list { tabs = "16 26 36 46 56 66"; }
  ok_cancel_help;
}

lbeams : dialog {
  label = "L Angles";
  : text { label = "Legs            Thickness Weight"; }
  : steel_list { tabs = "16 26"; }
  ok_cancel_help;
}

cbeams : dialog {
  label = "Channels";
  : text { label = "Designation     Thickness Flange"; }
  : steel_list { tabs = "16 26"; }
  ok_cancel_help;
}
