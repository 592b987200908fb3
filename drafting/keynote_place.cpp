/*
 * Draws keynotes: a leader with an arrow and either text lines or a symbol at its end, and a
 * legend column. keynote_setup comes before the leader functions, since it fills the block names,
 * height and layer they take from the shared records. Each leader function draws the segments,
 * then uses the returned path to place and turn what hangs on it. The legend has its own setup,
 * may move to paper space first, and walks the keynote list downward from one start point.
 */
#include "drafting/keynote_place.h"

#include "app/text.h"
#include "core/defdb.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drafting/dr_insert.h"
#include "drafting/dr_props.h"
#include "drafting/ldr_leader.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "core/owned.h"

#include <memory>
#include <numbers>
#include <string>

namespace {

constexpr const char* arrow_block_name = "01parw03";
constexpr const char* symbol_block_name = "01pkyn01";
constexpr const char* legend_block_name = "01pkyx01";
constexpr int keynote_text_group = 2012;
constexpr int keynote_sym_group = 2013;
constexpr int keynote_att_tag = 3000;
constexpr int legend_att_tag = 3001;
// Symbols are eight text heights to the unit.
constexpr double symbol_per_height = 8.0;

int leader_arrow(ent_insert& ins, const std::string& arrow, const leader_path& path) {
    return dr_insert(ins, arrow.c_str(), path.start, arrow_size(), ads_angle(path.start, path.first_end), nullptr, 0,
                     nullptr, nullptr) == 1;
}

// The keynote's mark in program data.
resbuf* keynote_xdata(const char* id) {
    resbuf* x = nullptr;
    // These two tags are what keynote_id_of looks for on a TEXT, so both sides have to change
    // together.
    xtag_set_string(&x, 12000, keynote_kind, nullptr);
    xtag_set_string(&x, keynote_id_tag, id, nullptr);
    return x;
}

// The text record's height for the time of a placement.
struct height_kept {
    ent_text& t;
    double height;
    explicit height_kept(ent_text& text) : t(text), height(text.height) {}
    // Restoring in the destructor covers the early returns too. Without it a second leader using
    // the same record would start from the corrected height and be corrected again.
    ~height_kept() { t.height = height; }
    height_kept(const height_kept&) = delete;
    height_kept& operator=(const height_kept&) = delete;
};

double scaled_height(const ent_text& text, int fixed) {
    double h = text.height;
    // Only the local copy is scaled, so the record keeps the height that was asked for.
    if (!fixed) ps_text_scale(&h);
    return h;
}

// A box of the text at the record's height, from its insertion point; 0 when it cannot be measured.
int box_of(ent_text& text, const char* value, ads_point ll, ads_point ur) {
    ent_set_text(text.value, value);
    return text_extents(text, ll, ur);
}

}  // namespace

int keynote_setup(ent_insert& ins, ent_line& line, ent_text& text, std::string& arrow, std::string& symbol,
                  int* fixed) {
    arrow = arrow_block_name;
    symbol = symbol_block_name;
    ent_init_text(text);
    if (!prompt_text_height(text, nullptr, fixed, 1)) return 0;
    if (!blk_find("01", arrow, nullptr, 1, 1) || !blk_find("01", symbol, nullptr, 1, 1)) return 0;
    dr_resolve(keynote_sym_group, "Keynote Symbols", ins.h);
    ent_copy_header(line.h, ins.h, 0, 0);
    ent_copy_header(text.h, ins.h, 0, 0);
    return 1;
}

int keynote_text_leader(ent_insert& ins, ent_line& line, ent_text& text, const std::string& arrow,
                        const nlist* lines, const char* id, int fixed) {
    height_kept kept(text);
    const double h = scaled_height(text, fixed);
    leader_path path;
    const leader_result got = leader_segments(line, path);
    if (got != leader_result::drawn) return got == leader_result::no_segment ? 1 : 0;
    if (!leader_arrow(ins, arrow, path)) return 0;
    // The height that makes the digit "0" h tall in the text's style.
    text.height = h;
    text.hjust = text.vjust = 0;
    text.rotation = ucs_angle_to_wcs(0.0);
    ads_point ll, ur;
    // Heights scale in proportion: with h 0.2 and a measured "0" of 0.16, the new height is 0.2 *
    // 0.2 / 0.16 = 0.25. When the box cannot be measured or is flat, h stays.
    if (box_of(text, "0", ll, ur) && ur[Y] - ll[Y] > 0.0) text.height = h * h / (ur[Y] - ll[Y]);
    // Text starts half a height right of the leader end and half a height below it, which puts the
    // middle of a "0" level with the end.
    ads_point at = {path.last_end[X] + h / 2, path.last_end[Y] - h / 2, 0.0};
    // When the last segment runs left or straight up or down, the text goes on the left, moved by
    // the width of its first line. With the end at X 10, h 0.2 and a width of 1.5, it starts at 10
    // - 0.1 - 1.5 = 8.4. Later lines share that X.
    if (!(path.last_end[X] > path.last_start[X])) {
        at[X] = path.last_end[X] - h / 2;
        if (lines && box_of(text, lines->STR1, ll, ur)) at[X] -= ur[X] - ll[X];
    }
    const double step = h * dr_line_spacing();
    for (const nlist* l = lines; l; l = l->NEXT) {
        owned_rec<ent_text, ent_init_text> t;
        t.r = text;
        // Only the first line carries the mark, so that line has to be picked to find the id
        // again.
        t.r.xdata = l == lines ? keynote_xdata(id) : nullptr;
        ent_set_text(t.r.value, l->STR1);
        ads_point_set(at, t.r.p10);
        ads_point_set(at, t.r.p11);
        if (!entmake_text(t.r, ENT_MAKE, COORD_UCS)) return 0;
        at[Y] -= step;
    }
    return 1;
}

int keynote_symbol_leader(ent_insert& ins, ent_line& line, ent_text& text, const std::string& arrow,
                          const std::string& symbol, nlist* prefill) {
    int att_flag = 0;
    att_style(keynote_att_tag, &att_flag);
    const int flags = BLKINS_ATT_UCS | att_flag | (planx::settings().textpspace == 1 ? BLKINS_VPSCALE : 0);
    leader_path path;
    const leader_result got = leader_segments(line, path);
    if (got != leader_result::drawn) return got == leader_result::no_segment ? 1 : 0;
    // The symbol is turned half round when the last segment runs left, and stays unturned for a
    // vertical one.
    const double turn = path.last_end[X] < path.last_start[X] ? std::numbers::pi : 0.0;
    ads_name ent;
    if (dr_insert(ins, symbol.c_str(), path.last_end, symbol_per_height * text.height, turn, nullptr, flags, prefill,
                  ent) != 1)
        return 0;
    // Program data goes on in a second step: the new insert is read back, given its mark and
    // modified.
    owned_rec<ent_insert, ent_init_insert> placed;
    int found = 0;
    if (!ent_read_insert(ent, placed.r, COORD_UCS, nullptr, &found) || !found) return 0;
    placed.set_xdata(keynote_xdata(prefill && prefill->STR2 ? prefill->STR2 : ""));
    if (!entmake_insert(placed.r, ENT_MODIFY, COORD_UCS)) return 0;
    return leader_arrow(ins, arrow, path) ? 1 : 0;
}

namespace {

// In selection order the keynotes the file lacks go behind the others, in the order met.
void found_first(nlist** keynotes) {
    nlist* missing = nullptr;
    for (nlist* k = *keynotes; k;) {
        // The successor is fetched before the node may be unlinked and appended to the other list,
        // which changes its NEXT. With A and C found and B and D missing, the order A, B, C, D
        // becomes A, C, B, D.
        nlist* next = k->NEXT;
        if (!k->INT2) nlist_insert(&missing, nlist_unlink_node(keynotes, k, nullptr, nullptr, 0), NLIST_LAST);
        k = next;
    }
    nlist_join(keynotes, missing);
}

int send_space(const char* command) {
    if (host_cmd_texts({command}) == RTNORM) return 1;
    report_u_error(msg_code::command_failed, command, 0);
    return 0;
}

}  // namespace

namespace {

// The column of the legend from the start point down; 1, or 0 on cancel or failure.
int legend_column(nlist** keynotes, int sort_mode, const std::string& legend, ent_text& text, ent_insert& ins,
                  int att_flag) {
    ads_point at = {0, 0, 0};
    int fixed = 0;
    if (!prompt_point(RSG_NONULL, nullptr, nullptr, "\nKeynote start point: ", at, nullptr, nullptr, nullptr) ||
        !prompt_text_height(text, at, &fixed, 1))
        return 0;
    const double h = scaled_height(text, fixed);
    const double step = h * dr_line_spacing();
    text.height = h;
    text.hjust = 0;
    text.vjust = 2;
    text.rotation = ucs_angle_to_wcs(0.0);
    // Mode 2 needs no step here, because keynote_legend already inserted the ids in order.
    if (sort_mode == 1) found_first(keynotes);
    for (const nlist* k = *keynotes; k; k = k->NEXT) {
        nlist_ptr prefill(
            nlist_new("KEYEXT", k->STR1, nullptr, 0, 0, 0.0, nullptr, nullptr));
        ads_point symbol_at;
        ads_polar(at, std::numbers::pi, h, symbol_at);
        ads_name ent;
        if (dr_insert(ins, legend.c_str(), symbol_at, symbol_per_height * h, 0.0, nullptr, 0, prefill.get(), ent) != 1)
            return 0;
        blk_set_attrib_props(ent, 0, 0.0, 1, h, att_flag ? 1 : 0, text.style);
        // A keynote without text still takes one line beside its symbol, and the step after the
        // loop leaves a blank line. With a step of 0.3, two text lines move the point down by 0.9
        // and none by 0.6.
        if (!k->NESTED) at[Y] -= step;
        for (const nlist* l = k->NESTED; l; l = l->NEXT) {
            ent_set_text(text.value, l->STR1);
            ads_point_set(at, text.p10);
            ads_point_set(at, text.p11);
            if (!entmake_text(text, ENT_MAKE, COORD_UCS)) return 0;
            at[Y] -= step;
        }
        at[Y] -= step;
    }
    return 1;
}

}  // namespace

int keynote_legend_place(nlist** keynotes, int sort_mode) {
    std::string legend = legend_block_name;
    if (!blk_find("01", legend, nullptr, 1, 1)) return 0;
    owned_rec<ent_text, ent_init_text> text;
    owned_rec<ent_insert, ent_init_insert> ins;
    dr_resolve(keynote_text_group, "Keynote Text", text.r.h);
    ent_copy_header(ins.r.h, text.r.h, 0, 0);
    int att_flag = 0;
    att_style(legend_att_tag, &att_flag);
    int tilemode = 1, cvport = 1;
    getvar_int("TILEMODE", &tilemode);
    getvar_int("CVPORT", &cvport);
    bool paper = false;
    // TILEMODE 0 with CVPORT other than 1 means that a model space viewport of the layout is
    // active, and only then is there a choice to offer.
    if (tilemode == 0 && cvport != 1) {
        std::string answer;
        if (!prompt_kword_default(0, "Yes No", "\nPlace keynotes in paper space ", "Y", answer, nullptr)) return 0;
        if (answer == "Yes") {
            // Switching comes before the column so that its start point is picked in paper space.
            if (!send_space("_.PSPACE")) return 0;
            paper = true;
        }
    }
    const int rc = legend_column(keynotes, sort_mode, legend, text.r, ins.r, att_flag);
    // The model space viewport comes back however the column ended.
    if (paper && !send_space("_.MSPACE")) return 0;
    return rc;
}
