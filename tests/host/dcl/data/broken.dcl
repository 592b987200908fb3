good : dialog {
  ok_only;
}

bad : dialog {
  : button { key = "b" }
}
