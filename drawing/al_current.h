// Making a resolved layer, colour and linetype current for host commands through the variable
// stack, and taking them back.
#pragma once

#include <string>

// The host's text for a colour number: "BYLAYER" (256), "BYBLOCK" (0) or the number.
std::string al_color_text(int color);
// al_resolve, then pushes clayer, celtype and cecolor.
void al_set_current(const char* description, const char* group);
// Pushes clayer, celtype and cecolor with values the caller already has.
void al_put_current(const char* layer, const char* ltype, int color);
// Pops clayer, celtype and cecolor.
void al_pop_current();
