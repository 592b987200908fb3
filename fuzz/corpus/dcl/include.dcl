@include "a.dcl"
x : row { : button { key = "k"; } }
d : dialog { x; x; }
