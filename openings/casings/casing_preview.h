// The preview of the current casing style's cross-section in the image tile "image2" of the
// casing dialogs: the outline fitted into the tile, face up, with the approach line when the
// approach angle lets it meet the back of the casing.
#pragma once

#include "adsdlg.h"

#include <string>
#include <vector>

// One vector of the preview, in tile pixels (y downward).
struct casing_preview_vector {
    int x1, y1, x2, y2;
    bool operator==(const casing_preview_vector&) const = default;
};

struct casing_preview_picture {
    bool drawn = false;                          // false: only the frame and the message
    std::vector<casing_preview_vector> vectors;  // colour 7
    std::string message;                         // for text1
};

// The picture of the six sizes in a tile of width x height; wide margins (60, base 30) for
// casing_add and casing_mod, narrow (30, base 15) for casing_styles.
casing_preview_picture casing_preview_compute(int width, int height, bool wide_margins, double W, double D,
                                             double WO, double DO, double BO, double A, int back_face);
// Draws image2 and sets text1 from the record hung.
void casing_preview(ads_hdlg dlg);
