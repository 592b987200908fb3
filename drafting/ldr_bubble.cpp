// C:NRV_PLANX_LDR_BUBBLE: a bubble carrying a number or a letter, dragged to its centre, with a line
// and an arrow from the leader start to the bubble's edge; numbered automatically or by hand.
#include "core/context.h"
#include "core/defdb.h"
#include "core/nlist.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_insert.h"
#include "drafting/ldr_leader.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "core/owned.h"

#include <memory>
#include <string>

namespace {

constexpr const char* bubble_block = "01pbub01";
constexpr int leaders_att_tag = 3005;
// The bubble's edge at scale 1, from its centre.
constexpr double bubble_edge = 1.75;

// The automatic counter: a letter or a number with its step.
struct counter {
    bool letters = false;
    int value = 1;
    int step = 1;
    std::string text() const { return letters ? std::string(1, static_cast<char>(value)) : std::to_string(value); }
    void advance() { value += letters ? 1 : step; }
};

// The numbering chosen; 1, or 0 on cancel.
int ask_numbering(bool& automatic, counter& c) {
    std::string mode;
    if (!prompt_kword_default(0, "Automatic Manual", "\nNumbering or lettering Manual/", "Automatic", mode, nullptr))
        return 0;
    automatic = mode == "Automatic";
    if (!automatic) return 1;
    std::string kind;
    if (!prompt_kword_default(0, "Numbers Letters", "\nNumbers/Letters ", "N", kind, nullptr)) return 0;
    c.letters = kind == "Letters";
    if (c.letters) {
        std::string first;
        if (!prompt_string(0, "\nStarting letter: ", first, 0, nullptr) || first.empty()) return 0;
        c.value = static_cast<unsigned char>(first[0]);
        return 1;
    }
    return prompt_int_default(0, nullptr, "\nStarting number ", 1, &c.value, nullptr, nullptr) &&
           prompt_int_default(0, nullptr, "\nNumbering increment ", 1, &c.step, nullptr, nullptr);
}

// One bubble with its line and arrow; 1 to go on, 0 to end the command.
int bubble(leader_work& w, const ads_point start, int att_flag, nlist* prefill) {
    ads_name ent;
    int rc = dr_insert(w.ins.r, bubble_block, start, w.text.r.height, 0.0, "Bubble center point",
                           BLKINS_DRAG_AT | BLKINS_VPSCALE | att_flag, prefill, ent);
    if (rc == 0 || rc == -3) return 0;
    insert_rec placed;
    int found = 0;
    if (!ent_read_insert(ent, placed.r, COORD_UCS, nullptr, &found) || !found) return 0;
    const ads_real* c = placed.r.point;
    ent_line& l = w.line.r;
    ads_point_set(start, l.start);
    ads_polar(c, ads_angle(c, start), bubble_edge * placed.r.xscale, l.end);
    if (!entmake_line(l, ENT_MAKE, COORD_UCS)) return 0;
    rc = dr_insert(w.ins.r, w.arrow.c_str(), start, arrow_size(), ads_angle(start, c), nullptr, 0, nullptr, nullptr);
    return rc == 0 || rc == -3 ? 0 : 1;
}

}  // namespace

int cmd_ldr_bubble() {
    cmd_entry(0);
    var_push_real("ANGBASE", 0.0);
    var_push_int("ANGDIR", 0);
    var_push_int("ORTHOMODE", 0);
    var_push_int("ATTREQ", 1);
    var_push_int("TEXTEVAL", 1);
    int att_flag = 0;
    att_style(leaders_att_tag, &att_flag);
    leader_work w;
    work_scope hang(w);
    bool automatic = false;
    counter count;
    if (leader_begin(w, bubble_block) && ask_numbering(automatic, count)) {
        nlist_ptr prefill(
            automatic ? nlist_new("NUM", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr) : nullptr);
        for (;;) {
            ads_point start = {0, 0, 0};
            int none = 0;
            if (!prompt_point(0, nullptr, nullptr, "\nLeader start: ", start, nullptr, &none, nullptr) || none) break;
            if (prefill) nlist_set_str(&prefill->STR2, count.text().c_str());
            if (!bubble(w, start, att_flag, prefill.get())) break;
            count.advance();
        }
    }
    cmd_exit();
    return RSRSLT;
}
