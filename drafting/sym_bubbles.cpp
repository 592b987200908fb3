// The bubble symbols: C:NRV_PLANX_DETAIL_BUB (a detail bubble with a leader from its edge),
// C:NRV_PLANX_EXT_ELEV (an elevation bubble with one pointer the user turns) and
// C:NRV_PLANX_INT_ELEV (an elevation bubble with one to four pointers).
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drafting/dr_insert.h"
#include "drafting/sym_frame.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"

#include <string>

namespace {

// The numbers are, in order, the size, attribute style and layer group tags: 1007 gives the size,
// 3008 the attribute style and 2019 the group.
constexpr symbol_kind detail_bubble{"01psbd01", 1007, 3008, 2019, "Detail bubble"};
constexpr symbol_kind exterior_elevation{"01psbb01", 1008, 3006, 2020, "Exterior elevation symbol"};
// Shares its block with the exterior symbol but has its own tags, so size, style and layer can be
// set apart.
constexpr symbol_kind interior_elevation{"01psbb01", 1009, 3007, 2021, "Interior elevation symbol"};
constexpr const char* exterior_pointer = "01psel01";
constexpr int symbol_flags = BLKINS_DRAG | BLKINS_VPSCALE;

// The leader of a detail bubble, from its edge; 1 for the next bubble, 0 to end the command.
int detail_leader(symbol_work& w, const symbol_placed& s) {
    // The first point cannot be skipped with RETURN, because the leader needs a direction; the
    // later prompts take RETURN as the end of this leader.
    ads_point to = {0, 0, 0};
    if (!prompt_point(RSG_NONULL, nullptr, s.centre, "\nTo point: ", to, nullptr, nullptr, nullptr)) return 0;
    ads_point from;
    // The bubble is one unit across before scaling, so its edge lies at half the scale: at scale
    // 12 the leader starts 6 units from the centre, towards the picked point.
    ads_polar(s.centre, ads_angle(s.centre, to), 0.5 * s.scale, from);
    for (;;) {
        if (!symbol_line(w, from, to)) return 0;
        // The end of this segment becomes the start of the next, which keeps the leader connected.
        ads_point_set(to, from);
        int none = 0;
        if (!prompt_point(0, nullptr, from, "\nTo point: ", to, nullptr, &none, nullptr)) return 0;
        if (none) return 1;
    }
}

// The pointer block of an interior elevation symbol, asked; 1, or 0 to end the command.
int interior_pointer(std::string& block) {
    // RETURN at the first question ends the command, while at the second it means Opposite.
    std::string count;
    int none = 0;
    if (!prompt_kword(0, "1 2 3 4", "\nNumber of pointers (1-4): ", count, &none, nullptr) || none) return 0;
    if (count == "2") {
        std::string side;
        if (!prompt_kword_default(0, "Adjacent Opposite", "\nPointers are Adjacent/", "Opposite", side, nullptr))
            return 0;
        // Builds the key of the table below: "2" and "Adjacent" give "2Adjacent". The other counts
        // are keys by themselves.
        count += side;
    }
    static const struct {
        const char* answer;
        const char* block;
    } pointers[] = {{"1", "01psie02"}, {"2Adjacent", "01psie03"}, {"2Opposite", "01psie04"}, {"3", "01psie05"},
                    {"4", "01psie06"}};
    for (const auto& p : pointers)
        if (count == p.answer) {
            // The block is defined before the symbol is placed, so a missing pointer ends the
            // command without leaving a bare bubble.
            block = p.block;
            return blk_find("01", block, nullptr, 1, 1);
        }
    report_u_error(msg_code::unknown_keyword, count.c_str(), 0);
    return 0;
}

}  // namespace

int cmd_detail_bub() {
    cmd_entry(0);
    var_push_int("ATTREQ", 1);
    symbol_work w;
    work_scope hang(w);
    if (symbol_begin(w, detail_bubble, nullptr)) {
        symbol_placed s;
        while (symbol_place(w, detail_bubble, symbol_flags, s) && detail_leader(w, s)) {
        }
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_ext_elev() {
    cmd_entry(0);
    var_push_int("ATTREQ", 1);
    symbol_work w;
    work_scope hang(w);
    // Naming the pointer here gets it defined once, before the first symbol is dragged.
    if (symbol_begin(w, exterior_elevation, exterior_pointer)) {
        symbol_placed s;
        // The pointer goes in at the centre and scale read back from the placed symbol. It reuses
        // the record w.ins.r, which symbol_place fills again with block, scale and rotation in the
        // next round.
        while (symbol_place(w, exterior_elevation, symbol_flags, s) &&
               dr_insert(w.ins.r, exterior_pointer, s.centre, s.scale, 0.0, nullptr, BLKINS_ROTATE_NO_BP, nullptr,
                         nullptr) == 1) {
        }
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_int_elev() {
    cmd_entry(0);
    var_push_int("ATTREQ", 1);
    symbol_work w;
    work_scope hang(w);
    // No second block yet: the pointer depends on the answer, which is asked anew before each
    // symbol.
    if (symbol_begin(w, interior_elevation, nullptr)) {
        std::string pointer;
        symbol_placed s;
        while (interior_pointer(pointer) && symbol_place(w, interior_elevation, symbol_flags, s) &&
               dr_insert(w.ins.r, pointer.c_str(), s.centre, s.scale, 0.0, nullptr,
                         BLKINS_ROTATE_NO_BP | w.att_flag, nullptr, nullptr) == 1) {
        }
    }
    cmd_exit();
    return RSRSLT;
}
