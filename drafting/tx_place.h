// The text tools' one line of text through the host's TEXT command, with the justification as a
// TEXT option, the height left out when the style fixes it and the rotation as the command takes
// it, and the variables the tools hold while they send their points.
#pragma once

#include "ads.h"

#include <string>

// "_.TEXT", the justification unless it is "_Left", the point, the height unless fixed, the
// rotation (an answer such as "<<90") and the text. 1, or 0 after reporting -2000.
int tx_send(const std::string& justification, const ads_point at, bool fixed, double height,
            const std::string& rotation, const std::string& text);
// The rotation answer of an angle in degrees.
std::string tx_degrees(double degrees);
// Pushes BLIPMODE, OSMODE, LIMCHECK and HIGHLIGHT 0, ANGBASE 0.0 and ANGDIR 0.
void tx_push_vars();
// The justification asked after "Justify": "_" and the keyword. 1, or 0 on cancel.
int tx_ask_justification(std::string& justification);
