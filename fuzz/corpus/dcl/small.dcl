d : dialog {
  @include "a.dcl"
  label = "x";
 : edit_box { key = "e"; edit_limit = 5; }
 ok_cancel;
}
