// The test application's dialog: an edit box, a toggle, a list and the standard buttons.
ta_dialog : dialog {
    label = "Test dialog";
    : edit_box { key = "name"; label = "Name:"; edit_width = 20; }
    : toggle { key = "flag"; label = "Flagged"; }
    : list_box { key = "items"; label = "Items"; height = 4; }
    ok_cancel;
}
