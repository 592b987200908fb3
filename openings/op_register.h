// What the custom opening and casing tools give the rest of the program when they start: the
// casing style kind, the reader of custom opening inserts and the TABSURF command.
#pragma once

void openings_register();
