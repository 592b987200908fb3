/* c */ a : b {} b : c { c; c; } c : row { : text { label = "\"q\""; width = -1.5e3; } }
