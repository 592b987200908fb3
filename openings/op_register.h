// What the custom opening and casing tools give the rest of the program when they start: the
// casing style kind and the reader of custom opening inserts.
#pragma once

void openings_register();
