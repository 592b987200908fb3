// The command C:NRV_PLANX_MPARL: bands of as many parallel lines as a template holds, drawn
// point by point or along selected lines and polylines, and the template editor.
#include "core/context.h"
#include "core/infodlg.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "drafting/dr_state.h"
#include "drafting/mparl_record.h"
#include "drafting/prl_lines.h"
#include "drawing/al_props.h"
#include "drawing/dwgstate.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/vec.h"

#include <numbers>
#include <utility>
#include <string>
#include <vector>

using planx::settings;

namespace {

// One line of the band being drawn: its offset and the record it is made from.
struct drawing_line {
    double offset = 0.0;
    ent_line rec{};
};
using drawing_list = std::vector<drawing_line>;

// Draws one stretch of the band from p to q and puts its names at the front of *list. The first
// call replaces the list with a start node that holds p and the start cap. Each later call also
// remakes the previous stretch so that it ends at the corner, and adds a node for those lines.
// After two segments the list reads, front to back: segment 2, joined lines, segment 1, start.
int mparl_segment(const ads_point p, const ads_point q, nlist** list, const drawing_list& lines, int first) {
    const double a = angle_normalize(ads_angle(p, q));
    if (lines.empty()) return 0;
    const bool caps = settings().line_caps != 0;
    nlist* head = first ? nullptr : *list;
    const resbuf* prev = nullptr;
    if (!first) {
        // A segment's names stand in the order of lines, behind its end cap when caps are on.
        // Stepping over the cap keeps prev on the same parallel as lines[k] throughout the loop.
        prev = head ? head->RB : nullptr;
        if (caps && prev) prev = prev->rbnext;
    }
    rb_ptr segment, joined;
    ads_point first_s{}, first_e{}, last_s{}, last_e{};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ads_point s, e;
        // A positive offset lies to the left of the direction p to q: with offset 6, the path
        // (0,0) to (10,0) gives a line from (0,6) to (10,6).
        ads_polar(p, a + std::numbers::pi / 2, lines[k].offset, s);
        ads_polar(q, a + std::numbers::pi / 2, lines[k].offset, e);
        ads_name made;
        if (!first) {
            if (!prev || prev->restype != RTENAME) {
                show_alert("ERROR: Could not find all of the lines.");
                return 0;
            }
            line_rec old;
            if (!prl_read_line(prev->resval.rlname, old.r, nullptr)) return 0;
            ads_entdel(prev->resval.rlname);
            // At a corner both lines are taken as endless, and their crossing ends the old line
            // and starts the new one. If the path (0,0), (10,0) goes on to (10,10) at offset 6,
            // the old line y = 6 and the new line x = 4 meet at (4,6). Segments running the same
            // way have no single crossing and need none, since their ends already touch.
            if (!prl_same_angle(prl_line_angle(old.r), a)) {
                ads_point x;
                if (ads_inters(s, e, old.r.start, old.r.end, 0, x) != RTNORM) return 0;
                ads_point_set(x, s);
                ads_point_set(x, old.r.end);
            }
            if (!prl_make_line(lines[k].rec, old.r.start, old.r.end, made)) return 0;
            prl_names_add(slot_of(joined), made, 0);
            prev = prev->rbnext;
        }
        if (k == 0) {
            ads_point_set(s, first_s);
            ads_point_set(e, first_e);
        }
        ads_point_set(s, last_s);
        ads_point_set(e, last_e);
        if (!prl_make_line(lines[k].rec, s, e, made)) return 0;
        prl_names_add(slot_of(segment), made, 0);
    }
    if (first) {
        ads_name cap;
        // The cap joins the first and the last line of the list and takes the properties of
        // lines[0]. Template offsets 0, 4, 8 arrive here as 8, 4, 0, so the cap runs from 8 to 0
        // and looks like the line at 8. With caps off it is still made, and erased once the start
        // node has its name.
        if (!prl_make_line(lines[0].rec, first_s, last_s, cap)) return 0;
        nlist* start = nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, p, nullptr);
        ads_name_set(cap, start->ENAME);
        // The old list is freed at the end of this block. There is one when Undo has gone back to
        // no segments and a new first segment is drawn.
        const nlist_ptr replaced{std::exchange(*list, start)};
        if (!caps) ads_entdel(cap);
    } else {
        if (!joined) {
            show_alert("ERROR2: Could not find all of the lines.");
            return 0;
        }
        if (caps) {
            // The previous end cap would now lie across the band at the corner, so it goes; the
            // new end gets its own cap below.
            ads_name old_cap;
            line_rec c;
            if (!prl_names_at(head->RB, 0, old_cap) || !prl_read_line(old_cap, c.r, nullptr)) return 0;
            ads_entdel(old_cap);
        }
        // The remade lines go in a node ahead of the old head, at the same corner point. The old
        // head stays in the list with the names of the lines just erased.
        nlist_insert(list, nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, head->POINT, joined.release()), NLIST_FIRST);
    }
    if (caps) {
        ads_name cap;
        if (!prl_make_line(lines[0].rec, first_e, last_e, cap)) return 0;
        prl_names_add(slot_of(segment), cap, 1);
    }
    nlist_insert(list, nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, q, segment.release()), NLIST_FIRST);
    return 1;
}

// Joins the last segment to the first: their lines are paired in order, and each pair is remade to
// end and start at its crossing. Needs the list as mparl_segment leaves it, with the newest
// segment in front.
int mparl_close(nlist** list) {
    nlist *head = nullptr, *tail = nullptr, *first_joined = nullptr;
    if (!prl_close_ends(*list, &head, &tail, &first_joined) || rb_count(head->RB) < 2) return 0;
    const bool caps = settings().line_caps != 0;
    const resbuf* last = head->RB;
    // Only the last segment's names begin with a cap. The joined lines of the first segment never
    // get one, so after this step both lists start at the same parallel.
    if (caps) {
        ads_entdel(last->resval.rlname);
        last = last->rbnext;
    }
    for (const resbuf* firsts = first_joined->RB; last && firsts; last = last->rbnext, firsts = firsts->rbnext) {
        line_rec l, f;
        if (!prl_read_line(last->resval.rlname, l.r, nullptr) || !prl_read_line(firsts->resval.rlname, f.r, nullptr))
            return 0;
        ads_point x;
        if (ads_inters(l.r.start, l.r.end, f.r.start, f.r.end, 0, x) != RTNORM) return 0;
        ads_entdel(last->resval.rlname);
        ads_entdel(firsts->resval.rlname);
        ads_name made;
        if (!prl_make_line(l.r, l.r.start, x, made) || !prl_make_line(f.r, x, f.r.end, made)) return 0;
    }
    // ads_entdel brings back an entity that is already erased. With caps off the start cap was
    // erased when it was made, so this call must depend on caps.
    if (caps) ads_entdel(tail->ENAME);
    return 1;
}


// Here from keeps the start point for Close, last is the end of the newest segment, and count is
// the number of segments standing. RETURN, a cancel, a failed segment or a closed band ends the
// loop.
void mparl_draw(const drawing_list& lines) {
    ads_point from{}, last{};
    if (!prl_from_point(from, last)) return;
    int none = 0;
    nlist_ptr segs;
    int count = 0;
    for (;;) {
        ads_point to;
        ads_point_set(last, to);
        std::string kw;
        if (count == 0) {
            if (!prompt_point(0, nullptr, last, "\nTo point: ", to, nullptr, &none, nullptr) || none) return;
            if (!prl_not_coincident(to, last)) continue;
        } else {
            const bool many = count > 1;
            if (!prompt_point(0, many ? "Close Undo" : "Undo", last, many ? "\nClose/Undo/<To point>: " : "\nUndo/<To point>: ",
                              to, &kw, &none, nullptr) ||
                none)
                return;
            if (kw == "Close") {
                if (count < 2) {
                    show_alert("Cannot use Close with less that two segments.");
                    continue;
                }
                // Close only supplies the point. The segment back to the start is drawn like the
                // others, and the test after it joins the ends, so picking exactly the start point
                // closes the band too.
                ads_point_set(from, to);
            } else if (kw == "Undo") {
                if (!prl_undo_segment(slot_of(segs), last, count, nullptr, nullptr)) return;
                --count;
                // With no segment left the next one counts as the first again and has to begin at
                // the start point.
                if (count == 0) ads_point_set(from, last);
                continue;
            } else if (!prl_not_coincident(to, last)) {
                continue;
            }
        }
        ++count;
        if (!mparl_segment(last, to, slot_of(segs), lines, count == 1)) return;
        if (count > 1 && prl_same_exact(to, from)) {
            mparl_close(slot_of(segs));
            return;
        }
        ads_point_set(to, last);
    }
}

int mparl_from_selection(const drawing_list& lines, ads_name ss) {
    std::string remove;
    if (!prompt_kword_default(0, "Yes No", "\nRemove original entities? ", "Y", remove, nullptr)) return 0;
    // The three callbacks share this list: segment fills it, close works on it, and done empties
    // it so that the next path starts without old names.
    nlist_ptr segs;
    prl_walker walker{
        .segment = [&](const ads_point p, const ads_point q,
                       int first) { return mparl_segment(p, q, slot_of(segs), lines, first); },
        .close = [&] { return mparl_close(slot_of(segs)); },
        .done = [&] { segs.reset(); },
    };
    return prl_walk_selection(ss, remove == "Yes", walker);
}

void mparl_generate(const drawing_list& lines) {
    ads_printf("%s", "\nSelect lines to generate parallel lines or RETURN to draw parallel lines. ");
    rb_owner filter(ads_buildlist(-4, "<OR", RTDXF0, "LINE", RTDXF0, "POLYLINE", -4, "OR>", 0));
    ss_owner ss;
    int none = 0;
    if (!ss_get(nullptr, nullptr, nullptr, filter.get(), ss.ss, 1, &none)) return;
    // RETURN instead of a selection leads to drawing point by point; a cancel has already returned
    // above.
    if (none) {
        mparl_draw(lines);
        return;
    }
    timer_report(1);
    if (!mparl_from_selection(lines, ss.ss)) show_alert("ERROR: Could not generate parallel lines.");
    timer_report(0);
}

// Reads a template and turns its lines into LINE records for drawing. The template's lines are
// freed at the end whether or not a file was chosen.
void mparl_add() {
    mparl_record& r = mparl_current();
    std::string folder, path;
    if (mparl_find_folder(folder) &&
        get_restricted_file("Multiple Line Templates", folder, "MLT", mparl_last_template.c_str(), 0, 1, path) &&
        mparl_template_read(path)) {
        drawing_list lines;
        int number = 0;
        for (const mparl_line& l : r.lines) {
            drawing_line d;
            d.offset = l.offset;
            ent_init_line(d.rec);
            // A line without a component keeps the properties ent_init_line gave it.
            if (nlist* c = l.component.get()) {
                nlist_set_str(&c->STR1, ("LINE " + std::to_string(++number)).c_str());
                props_resolve(c, 0);
                ent_set_text(d.rec.h.layer, c->STR3);
                ent_set_text(d.rec.h.ltype, c->STR4);
                ent_set_text(d.rec.h.material, c->STR5);
                d.rec.h.color = c->INT2;
            }
            // The drawing list runs from the template's last line to its first.
            lines.insert(lines.begin(), d);
        }
        mparl_generate(lines);
    }
    mparl_free_lists();
}

}  // namespace

int cmd_mparl() {
    cmd_entry(CMD_NO_UNDO);
    mparl_record record;
    work_scope hung(record);
    // The record must be hung before this call, because mparl_init reaches it through
    // mparl_current.
    mparl_init();
    for (;;) {
        std::string answer;
        if (!prompt_kword_default(0, "Exit X Add Templates", "\nAdd/Templates/", "Exit", answer, nullptr)) break;
        if (answer == "Exit" || answer == "X") break;
        if (answer == "Add") {
            // Each Add gets its own pair of undo marks, as the command itself is entered with
            // CMD_NO_UNDO.
            undo_mark(0);
            mparl_add();
            undo_mark(1);
        } else if (answer == "Templates") {
            material_lists_load();
            mparl_template_editor();
            material_lists_free();
        } else {
            report_u_error(msg_code::unknown_keyword, answer.c_str(), 0);
        }
    }
    hung.end();
    cmd_exit();
    return RSRSLT;
}
