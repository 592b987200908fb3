// C:NRV_PLANX_ELEVPT: elevation point symbols, each with its text block on the side the text angle
// points to; the angle is asked once per command and kept for the next.
#include "core/context.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_insert.h"
#include "drafting/dr_state.h"
#include "drafting/sym_frame.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"

#include <numbers>
#include <string>

namespace {

constexpr symbol_kind elevation_point{"01psep03", 1010, 3009, 2022, "Elevation symbol"};

// The text reads from the symbol to the right for angles in the right half, else to the left.
const char* text_block(double angle) {
    constexpr double pi = std::numbers::pi;
    return angle > 1.5 * pi || angle < 0.5 * pi ? "01psep02" : "01psep01";
}

}  // namespace

int cmd_elevpt() {
    cmd_entry(0);
    var_push_int("ATTREQ", 1);
    symbol_work w;
    work_scope hang(w);
    if (symbol_begin(w, elevation_point, nullptr)) {
        symbol_placed s;
        std::string text;
        for (bool first = true; symbol_place(w, elevation_point, BLKINS_DRAG | BLKINS_VPSCALE, s); first = false) {
            if (first) {
                double angle = elevpt_text_angle;
                if (!prompt_angle_default(0, nullptr, s.centre, "\nText angle ", elevpt_text_angle, -1, -1, &angle,
                                          nullptr, nullptr))
                    break;
                elevpt_text_angle = angle;
                text = text_block(angle);
                if (!blk_find("01", text, nullptr, 1, 1)) break;
            }
            if (dr_insert(w.ins.r, text.c_str(), s.centre, 0.5 * s.scale, elevpt_text_angle, nullptr, w.att_flag,
                          nullptr, nullptr) != 1)
                break;
        }
    }
    cmd_exit();
    return RSRSLT;
}
