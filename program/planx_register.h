// Wires the program's parts together: every part below the request loop registers what the
// core and the drawing layer call in it.
#pragma once

// Every part's registration; doing it again changes nothing.
void planx_register();
