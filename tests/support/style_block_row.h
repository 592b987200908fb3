// Block-index rows of a style built by hand, in the order the builders fill them.
#pragma once

#include "ads.h"
#include "drawing/style_block_list.h"

#include <optional>

inline style_block block_row(const char* name, const char* style = "", int mode = 0, int variant = 0,
                             double frame = 0.0, const ads_real* size = nullptr,
                             std::optional<double> extra = std::nullopt) {
    style_block b;
    b.name = name;
    b.style = style;
    if (size) {
        b.height = size[0];
        b.width = size[1];
        b.spring = size[2];
    }
    b.mode = mode;
    b.variant = variant;
    b.frame = frame;
    b.extra = extra;
    return b;
}
