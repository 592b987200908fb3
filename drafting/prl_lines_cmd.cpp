// The command C:NRV_PLANX_PRL_LINES: a band of two parallel lines drawn point by point, or along
// the selected lines and polylines, with the width and justification kept in parll.dfl.
#include "core/context.h"
#include "core/defdb.h"
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/selset.h"
#include "core/settings.h"
#include "drafting/prl_lines.h"
#include "drawing/al_resolve.h"
#include "drawing/dwgstate.h"
#include "drawing/style_guard.h"
#include "platform/fs/fs_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using planx::settings;

namespace {

constexpr int lines_group_tag = 2040;

// The line record every line of the band is made from.
void line_record(ent_line& rec) {
    ent_init_line(rec);
    std::string group, layer, ltype, material;
    int color = 256;
    al_group(lines_group_tag, group);
    al_resolve("Parallel Lines", group.c_str(), layer, &color, ltype, material);
    ent_set_text(rec.h.layer, layer.c_str());
    ent_set_text(rec.h.ltype, ltype.c_str());
    ent_set_text(rec.h.material, material.c_str());
    rec.h.color = color;
}

// The loop keeps from fixed, moves last to the end of each drawn segment and counts the segments
// in count. Options and refused points go round again without touching either. The lines already
// drawn stay in the drawing on every return; only the list segs is given up.
void prl_draw(const ent_line& rec, prl_width& width, int* justification) {
    ads_point from{}, last{}, m{}, ls{}, rs{};
    if (!prl_from_point(from, last)) return;
    int none = 0;
    nlist_ptr segs;
    int count = 0;
    for (;;) {
        ads_point to;
        // Starting at last means that a prompt which leaves the point unset gives one that the
        // coincidence test below refuses.
        ads_point_set(last, to);
        std::string kw;
        if (count == 0) {
            prl_show_status(*justification, width.current);
            if (!prompt_point(0, "Left CEnter Right Width", last, "\nLeft/CEnter/Right/Width/<To point>: ", to, &kw,
                              &none, nullptr) ||
                none)
                return;
            if (!kw.empty()) {
                if (!prl_option(kw, justification, width)) return;
                continue;
            }
            if (!prl_not_coincident(to, last)) continue;
        } else {
            prl_show_status(*justification, width.current);
            // Close needs two segments already drawn, since the closing one is then the third
            // side. With one segment only Undo joins the options.
            const bool many = count > 1;
            if (!prompt_point(0, many ? "CLose Undo Left CEnter Right Width" : "Undo Left CEnter Right Width", last,
                              many ? "\nCLose/Undo/Left/CEnter/Right/Width/<To point>: "
                                   : "\nUndo/Left/CEnter/Right/Width/<To point>: ",
                              to, &kw, &none, nullptr) ||
                none)
                return;
            if (kw == "CLose") {
                if (count < 2) {
                    show_alert("Cannot use Close with less that two segments.");
                    continue;
                }
                // Close is drawn as an ordinary segment back to the From point. The exact
                // comparison after prl_segment then finds the band back at its start and calls
                // prl_close, so there is one way of closing for the keyword and for a picked
                // point.
                ads_point_set(from, to);
            } else if (kw == "Undo") {
                // The undo works on a copy of the width, which is taken over only when it
                // succeeds. The next segment then goes on with the width and justification that
                // the undo hands back.
                double w = width.current;
                if (!prl_undo_segment(slot_of(segs), last, count, justification, &w)) return;
                width.current = w;
                --count;
                // With no segment left the band begins again at the From point. The next segment
                // is drawn as a first one, with new start points.
                if (count == 0) ads_point_set(from, last);
                continue;
            } else if (!kw.empty()) {
                if (!prl_option(kw, justification, width)) return;
                continue;
            } else if (!prl_not_coincident(to, last)) {
                continue;
            }
        }
        // The count goes up before the drawing because count == 1 is what tells prl_segment to
        // make the start node and to fill ls and rs.
        ++count;
        if (!prl_segment(last, to, *justification, width.current, slot_of(segs), rec, count == 1, ls, rs)) return;
        // The middle of the band's start is worked out once, from the first segment: starts at
        // (0,3) and (0,-3) give (0,0). The user may end the band on either line's start or between
        // them, whatever the justification.
        if (count == 1)
            for (int i = 0; i < 3; ++i) m[i] = (ls[i] + rs[i]) / 2;
        // Back at the start: the From point itself closes too, as the centre of the two start
        // points worked out by offsets can miss it in the last digit.
        if (prl_same_exact(to, m) || prl_same_exact(to, ls) || prl_same_exact(to, rs) || prl_same_exact(to, from)) {
            prl_close(slot_of(segs));
            return;
        }
        // Only a drawn segment moves last, so a refused point leaves the next one starting from
        // the same place.
        ads_point_set(to, last);
    }
}

int prl_from_selection(const ent_line& rec, prl_width& width, int* justification, ads_name ss) {
    for (;;) {
        prl_show_status(*justification, width.current);
        std::string kw;
        int none = 0;
        if (!prompt_kword(0, "Left CEnter Right Width", "\nLeft/CEnter/Right/Width or RETURN to continue: ", kw, &none,
                          nullptr))
            return 0;
        // RETURN ends the questions about options. A keyword changes the width or justification
        // and the question comes again, with the new status shown.
        if (none || kw.empty()) break;
        if (!prl_option(kw, justification, width)) return 0;
    }
    std::string remove;
    if (!prompt_kword_default(0, "Yes No", "\nRemove original entities? ", "Y", remove, nullptr)) return 0;
    // The walker's functions hold these locals by reference, which is sound because
    // prl_walk_selection is called before this function returns.
    nlist_ptr segs;
    ads_point ls, rs;
    // Width and justification are fixed here for the whole selection, so every polyline gets the
    // same band.
    const int j = *justification;
    const double w = width.current;
    // The list carries the joints from one segment to the next. The close needs it whole, and done
    // empties it so that the next polyline isn't joined to the last one.
    prl_walker walker{
        .segment = [&](const ads_point p, const ads_point q,
                       int first) { return prl_segment(p, q, j, w, slot_of(segs), rec, first, ls, rs); },
        .close = [&] { return prl_close(slot_of(segs)); },
        .done = [&] { segs.reset(); },
    };
    return prl_walk_selection(ss, remove == "Yes", walker);
}

}  // namespace

// A file that can't be opened costs a warning and nothing more. The command goes on with the
// values it holds.
void parll_dfl_write(const std::string& path, const prl_width& width, int justification) {
    std::ostringstream text;
    dfl_header(text);
    text << dfl_item("WIDTH", dfl_pair_text(width.inches, width.mm));
    text << dfl_item("JUSTIF", std::to_string(justification));
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return;
    }
    out << text.str();
}

// Without a file the caller's values are written out and stay in force, so they must be filled in
// before the call. The current width is neither read nor stored here; the caller derives it from
// the stored pair.
void parll_dfl_read(prl_width& width, int* justification) {
    std::string path;
    if (!dfl_read_path(parll_dfl_id, path)) {
        parll_dfl_write(path, width, *justification);
        return;
    }
    // A key that is absent from the file leaves its value as the caller set it, and unknown keys
    // are passed over.
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        if (key == "WIDTH") {
            std::string imperial, metric;
            split_pair(value, imperial, metric);
            width.inches = std::strtod(imperial.c_str(), nullptr);
            width.mm = std::strtod(metric.c_str(), nullptr);
        } else if (key == "JUSTIF") {
            *justification = std::atoi(value.c_str());
        }
    });
}

// A code that is neither PRL_LEFT nor PRL_RIGHT is shown as centered.
void prl_show_status(int justification, double width) {
    const char* name = justification == PRL_LEFT ? "LEFT" : justification == PRL_RIGHT ? "RIGHT" : "CENTERED";
    ads_printf("%s", ("\nCurrent justification: " + std::string(name) + ", current width: " + dist_text(width)).c_str());
}

// The keywords are compared letter for letter, so a prompt that offers them must spell them as
// here, "CEnter" included.
int prl_option(const std::string& keyword, int* justification, prl_width& width) {
    if (keyword == "Width") {
        // The answer goes into a copy first, so a cancelled prompt leaves the current width alone.
        double v = width.current;
        if (!prompt_dist_default(6, nullptr, nullptr, "\nDistance between lines ", width.current, -1, -1, &v, nullptr,
                                 nullptr))
            return 0;
        width.current = v;
    } else if (keyword == "Left") {
        *justification = PRL_LEFT;
    } else if (keyword == "CEnter") {
        *justification = PRL_CENTERED;
    } else if (keyword == "Right") {
        *justification = PRL_RIGHT;
    } else {
        report_u_error(msg_code::unknown_keyword, keyword.c_str(), 0);
        return 0;
    }
    return 1;
}

int cmd_prl_lines() {
    cmd_entry(0);
    ent_line rec;
    line_record(rec);
    prl_width width;
    int justification = PRL_CENTERED;
    parll_dfl_read(width, &justification);
    // The file holds inches and millimetres, while the band is drawn in the base unit. The
    // opposite factor is applied before the file is written, and only to the width of the system
    // in use; the other one goes back as it was read.
    width.current = (settings().metric ? width.mm : width.inches) * unit_system_factor(true);
    ads_printf("%s", "\nSelect lines to generate parallel lines or RETURN to draw parallel lines. ");
    rb_owner filter(ads_buildlist(-4, "<OR", RTDXF0, "LINE", RTDXF0, "POLYLINE", -4, "OR>", 0));
    ss_owner ss;
    int none = 0;
    // A failed selection leaves before the defaults are written, so parll.dfl keeps its contents.
    if (!ss_get(nullptr, nullptr, nullptr, filter.get(), ss.ss, 1, &none)) {
        cmd_exit();
        return RSRSLT;
    }
    // RETURN instead of a selection means drawing point by point.
    if (none) {
        prl_draw(rec, width, &justification);
    } else {
        timer_report(1);
        if (!prl_from_selection(rec, width, &justification, ss.ss)) show_alert("ERROR: Could not generate parallel lines.");
        timer_report(0);
    }
    (settings().metric ? width.mm : width.inches) = width.current * unit_system_factor(false);
    std::string path;
    // The options changed through the pointers are stored even when the drawing was broken off, as
    // neither branch above returns early.
    if (dfl_write_path(parll_dfl_id, path)) parll_dfl_write(path, width, justification);
    cmd_exit();
    return RSRSLT;
}
