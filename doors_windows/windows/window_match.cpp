/*
 * Reads the values of a window the user picks, and carries sizes between the window record and the
 * boxes in size_eb. window_select_match leaves the record alone and hands its result to the
 * caller, while the two box functions work on the record they are given.
 */
#include "doors_windows/windows/window_modify.h"

#include "app/pick.h"
#include "core/names.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_read.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/wall_tags.h"

#include <cmath>

namespace {

const char* match_prompt(int mode) {
    if (mode == WINDOW_MATCH_ALL) return "\nSelect a Window to match: ";
    if (mode == WINDOW_MATCH_PREDEFINED) return "\nSelect a Window to set the style and dimensions: ";
    return "\nSelect a Window to set the style: ";
}

}  // namespace

// mode only chooses the prompt; the window's values are read in full whichever it is, and the
// caller takes what it wants. A wrong insert gets a message and another try, and picked is filled
// only when 1 is returned.
int window_select_match(opening_values& picked, int mode, const char* kind_name) {
    for (;;) {
        ads_name e;
        ads_point pt;
        int none = 0;
        if (!pick_entity(nullptr, match_prompt(mode), e, pt, "INSERT", nullptr, 1, &none) || none) return 0;
        rb_ptr x;
        xdata_get(e, xtag_default_app, slot_of(x));
        std::string kind;
        xtag_get_string(x.get(), WALL_TAG_KIND, kind, 0);
        if (kind == opening_kind_custom) {
            style_message(-3022, nullptr, nullptr, 0);
        } else if (kind != opening_kind_window) {
            style_message(-3023, kind_name, nullptr, 0);
        } else {
            window_read_xdata(x.get(), picked);
            return 1;
        }
    }
}

void window_sizes_to_boxes(window_work& work) {
    eb_dist* box = work.size_eb;
    // Height and elevation share one box, so hdr_tog decides which value and which *VARIES* mark
    // it shows.
    work.header_dist = work.hdr_tog == 1 ? work.header_height : work.header_elevation;
    box[WINDOW_EB_HEIGHT].value = work.height;
    box[WINDOW_EB_WIDTH].value = work.width;
    box[WINDOW_EB_HEADER].value = work.header_dist;
    box[WINDOW_EB_HEADER].varies = work.hdr_tog == 1 ? work.header_height_varies : work.header_elevation_varies;
    box[WINDOW_EB_OFFSET_IW].value = work.offset_iw;
    box[WINDOW_EB_SPRING].value = work.spring;
    box[WINDOW_EB_OFFSET].value = work.offset;
}

void window_sizes_from_boxes(window_work& work) {
    const eb_dist* box = work.size_eb;
    work.height = box[WINDOW_EB_HEIGHT].value;
    work.width = box[WINDOW_EB_WIDTH].value;
    // Only header_dist is taken back here; the header height and elevation stay as they were, and
    // window_header_store is what writes those.
    work.header_dist = box[WINDOW_EB_HEADER].value;
    work.offset_iw = box[WINDOW_EB_OFFSET_IW].value;
    work.spring = box[WINDOW_EB_SPRING].value;
    work.offset = box[WINDOW_EB_OFFSET].value;
}
