// Tab expansion of text lines read from files (keynotes, imported text, library descriptions):
// every tab becomes a fixed run of blanks and the line is kept to what a text entity holds.
#pragma once

#include <cstddef>
#include <string>

// The longest line expand_tabs gives.
inline constexpr std::size_t expand_tabs_max = 255;

// Rewrites the text in place: each tab becomes exactly tab_size blanks (none for a size of 0 or
// less), and copying stops once the result holds expand_tabs_max characters. cut (may be null)
// is 1 when something no longer fitted, else 0.
void expand_tabs(std::string& text, int tab_size, int* cut);
