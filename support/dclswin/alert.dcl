// Question boxes: Yes/No and Yes/No/Cancel, each with the default button named by its suffix.

px_lines : column {
  : text { key = "text1"; label = ""; width = 56; }
  : text { key = "text2"; label = ""; width = 56; }
  : text { key = "text3"; label = ""; width = 56; }
}

px_yesd_no : dialog {
  key = "dbox";
  label = "Question";
  px_lines;
  : row {
    alignment = centered;
    fixed_width = true;
    : button { key = "button1"; label = "&Yes"; width = 8; is_default = true; }
    : button { key = "button2"; label = "&No"; width = 8; }
  }
}

px_yes_nod : dialog {
  key = "dbox";
  label = "Question";
  px_lines;
  : row {
    alignment = centered;
    fixed_width = true;
    : button { key = "button1"; label = "&Yes"; width = 8; }
    : button { key = "button2"; label = "&No"; width = 8; is_default = true; }
  }
}

px_yesd_no_cancel : dialog {
  key = "dbox";
  label = "Question";
  px_lines;
  : row {
    alignment = centered;
    fixed_width = true;
    : button { key = "button1"; label = "&Yes"; width = 8; is_default = true; }
    : button { key = "button2"; label = "&No"; width = 8; }
    cancel_button;
  }
}

px_yes_nod_cancel : dialog {
  key = "dbox";
  label = "Question";
  px_lines;
  : row {
    alignment = centered;
    fixed_width = true;
    : button { key = "button1"; label = "&Yes"; width = 8; }
    : button { key = "button2"; label = "&No"; width = 8; is_default = true; }
    cancel_button;
  }
}

px_yes_no_canceld : dialog {
  key = "dbox";
  label = "Question";
  px_lines;
  : row {
    alignment = centered;
    fixed_width = true;
    : button { key = "button1"; label = "&Yes"; width = 8; }
    : button { key = "button2"; label = "&No"; width = 8; }
    : cancel_button { is_default = true; }
  }
}
