// The preview slide of the window dialogs (win_add, win_mod and win_styles): one slide of the
// slide library windcl.slb, chosen by the current style, the shape, the window type, the lites
// and the display settings.
#pragma once

#include "adsdlg.h"

#include <string>

// The slide's name in windcl.slb: "wvaries" for the style "*VARIES*"; in 3D the shape's prefix,
// the type's stem, "w" and, with lites, "d" (never for Opening); in 2D one slide per family of
// types, simple or detailed. Empty when the library has no slide for the shape and type (Round,
// Ellipse, Hexagon and Octagon exist only as Picture and Opening) or the type is unknown.
std::string window_slide_name(const std::string& style, int top_type, int window_type, int divided_lites,
                              int draw_3d, int simple_2d);
// Draws the slide of the window record hung and the current style into "image1"; without
// a slide the alert "P_ERROR: Unknown window type encountered!" and the image is left alone.
void window_preview(ads_hdlg dlg);
