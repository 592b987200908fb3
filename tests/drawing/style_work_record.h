// The working record that the test doubles of the six styled kinds hang on cur_tool, the tags
// they keep besides the style manager's own, and how they encode styles and index inserts.
#pragma once

#include "drawing/style_blocks.h"
#include "drawing/style_kind.h"
#include "drawing/xtag.h"

#include <string>

namespace style_doubles {

enum {
    TAG_SIZE = 18801,          // in a style: its one size; on an insert: the opening width
    TAG_INSERT_STYLE = 12002,  // on a generated insert: its style's name
    TAG_HEIGHT = 18802,        // on a generated insert: the second size
};

// The working record of every kind: the descriptor and two style values.
struct work_record {
    style_kind kind;
    std::string description;
    double size = 0.0;
};

// The doubles' built-in "standard" values.
inline constexpr const char* standard_description = "built-in";
inline constexpr double standard_size = 36.0;

inline void record_reset(work_record& r) {
    r.description = standard_description;
    r.size = standard_size;
}

// A style's values from its extended data, over the built-in ones.
inline void record_decode(work_record& r, resbuf* xdata) {
    record_reset(r);
    xtag_get_string(xdata, STYLE_TAG_DESCRIPTION, r.description, 1);
    xtag_get_real(xdata, TAG_SIZE, &r.size, 1);
}

inline void record_encode(const work_record& r, const char* name, resbuf** out, const nlist* blocks,
                          bool with_blocks) {
    *out = nullptr;
    xtag_set_string(out, STYLE_TAG_NAME, name, nullptr);
    xtag_set_string(out, STYLE_TAG_DESCRIPTION, r.description.c_str(), nullptr);
    xtag_set_real(out, TAG_SIZE, r.size, nullptr);
    if (with_blocks) style_put_blocks(out, blocks);
}

// A generated insert carries its style's name and two sizes; doors and casings also give the
// extra real, windows and stairs none.
inline int index_generated(resbuf* xdata, nlist* node, bool sizes, bool extra) {
    std::string style;
    if (!xtag_get_string(xdata, TAG_INSERT_STYLE, style, 0)) return 0;
    nlist_set_str(&node->STR2, style.c_str());
    if (!sizes) return 1;
    double w = 0, h = 0;
    xtag_get_real(xdata, TAG_SIZE, &w, 0);
    xtag_get_real(xdata, TAG_HEIGHT, &h, 0);
    node->POINT[0] = w;
    node->POINT[1] = h;
    node->POINT[2] = w + h;
    node->INT1 = 1;
    node->INT2 = 2;
    node->REAL = 0.5;
    if (extra) {
        if (!node->RB) node->RB = ads_newrb(RTREAL);
        node->RB->resval.rreal = h / 2;
    }
    return 1;
}

}  // namespace style_doubles
