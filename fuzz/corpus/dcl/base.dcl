// The host's standard tiles, available to every dialog file.

spacer_0 : spacer { width = 0; height = 0; horizontal_margin = none; vertical_margin = none; }
spacer_1 : spacer { width = 1; height = 1; horizontal_margin = none; vertical_margin = none; }
text_part : text { horizontal_margin = none; vertical_margin = none; }
image_block : image { is_tab_stop = false; }
icon_image : image_button { width = 4; height = 2; color = 0; }

default_button : button { is_default = true; }
retirement_button : button { fixed_width = true; width = 8; alignment = centered; }

ok_button : retirement_button { label = "OK"; key = "accept"; is_default = true; }
cancel_button : retirement_button { label = "Cancel"; key = "cancel"; is_cancel = true; }
help_button : retirement_button { label = "&Help"; key = "help"; }
info_button : retirement_button { label = "&Info..."; key = "info"; }

errtile : text { key = "error"; label = ""; width = 35; is_error_tile = true; }

ok_only : column {
  fixed_width = true;
  alignment = centered;
  : ok_button { is_cancel = true; }
}

ok_cancel : column {
  : row {
    fixed_width = true;
    alignment = centered;
    ok_button;
    : spacer { width = 2; }
    cancel_button;
  }
}

ok_cancel_help : column {
  : row {
    fixed_width = true;
    alignment = centered;
    ok_button;
    : spacer { width = 2; }
    cancel_button;
    : spacer { width = 2; }
    help_button;
  }
}

ok_cancel_help_info : column {
  : row {
    fixed_width = true;
    alignment = centered;
    ok_button;
    : spacer { width = 2; }
    cancel_button;
    : spacer { width = 2; }
    help_button;
    : spacer { width = 2; }
    info_button;
  }
}

ok_cancel_help_errtile : column {
  ok_cancel_help;
  errtile;
}
