/*
 * Fills the quadrilateral between two lines with the host's HATCH and gathers what that needs from
 * the user. The pattern prompt settles a name and leaves it in HPNAME; the corner prompt lets the
 * four points be moved and puts them in filling order, and both run before the hatching. The
 * hatching draws a temporary closed polyline, pushes the hatch variables so that the command's
 * default answers are the wanted ones, runs it and deletes the polyline. Pushed variables are
 * popped by destructors, while temporary entities are erased by hand on the way out.
 */
#include "drafting/prl_pouche.h"

#include "app/pick.h"
#include "core/hostcmd.h"
#include "core/mem.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/slidedlg.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drawing/al_props.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/geom2d.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"

#include <cmath>
#include <string>

using planx::settings;

namespace {

// The variables pouche_hatch sets for the host's HATCH, given back on every way out.
struct hatch_vars {
    // Each flag goes up only after its pushes are done, and the destructor pops just what is
    // flagged. A return between two steps thus never pops a variable that wasn't pushed. A new
    // push needs its pop here.
    bool snapbase = false, hatch = false, space = false;
    ~hatch_vars() {
        if (hatch)
            for (const char* v : {"HPNAME", "HPANG", "HPSCALE", "THICKNESS"}) var_pop(v);
        if (space) var_pop("HPSPACE");
        if (snapbase) var_pop("SNAPBASE");
    }
};

// The closed boundary a1, a2, b2, b1; its name, or 0 with nothing left of it.
int make_boundary(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2, ads_name out) {
    ent_polyline pl;
    ent_init_polyline(pl);
    ent_use_current_props(pl.h, 1, 1, 1);
    // Flag 1 closes the polyline, so the side from b1 back to a1 needs no fifth vertex.
    pl.flags = 1;
    if (!entmake_polyline(pl, ENT_MAKE, COORD_UCS)) return 0;
    // The second side is walked backwards to go round the edge. With a1 (0,0), a2 (10,0), b1
    // (0,4), b2 (10,4) the path is bottom, right, top, left; taking b1 before b2 would make it
    // cross itself.
    for (const ads_real* p : {a1, a2, b2, b1}) {
        ent_vertex v;
        ent_init_vertex(v);
        ent_copy_header(v.h, pl.h, 0, 0);
        ads_point_set(p, v.point);
        if (!entmake_vertex(v, ENT_MAKE, COORD_UCS, pl.extrusion)) return 0;
    }
    ent_seqend s;
    ent_init_seqend(s);
    if (!entmake_seqend(s, ENT_MAKE, 0, &pl.h)) return 0;
    return ads_entlast(out) == RTNORM ? 1 : 0;
}

// The answers of the host's HATCH: the pattern, its scale and angle, or for the user-defined
// pattern its angle, spacing and double hatching, all at their defaults (the pushed variables);
// then the boundary, and the end of the selection.
int run_hatch(bool user, const ads_name boundary_set) {
    // The user-defined pattern is asked one question more, the double hatching, so its list has
    // one answer more ahead of the set. With a wrong count the set would reach the wrong question.
    rb_owner request(user ? ads_buildlist(RTSTR, "_.HATCH", RTSTR, "", RTSTR, "", RTSTR, "", RTSTR, "", RTPICKS,
                                          boundary_set, RTSTR, "", 0)
                          : ads_buildlist(RTSTR, "_.HATCH", RTSTR, "", RTSTR, "", RTSTR, "", RTPICKS, boundary_set,
                                          RTSTR, "", 0));
    return host_cmd(request.get());
}

bool begins(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

// The icon menu of the marked patterns: PLANX* first, each part in the list's order.
int pattern_from_icons(const nlist* patterns, std::string& pattern) {
    nlist_ptr icons;
    for (int planx_first : {1, 0})
        for (const nlist* n = patterns; n; n = n->NEXT) {
            // Unmarked patterns are skipped in both passes. Marked ANSI31, PLANX1 and BRICK come
            // out as PLANX1, ANSI31, BRICK.
            if (!n->INT1 || (ads_wcmatch(n->STR1, "PLANX*") == RTNORM) != (planx_first == 1)) continue;
            const std::string slide = std::string("acad(") + n->STR1 + ")";
            nlist_insert(slot_of(icons), nlist_new(n->STR1, slide.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
        }
    // The chosen name is copied out while the icon list is still held, as the list goes when this
    // function returns.
    const nlist* chosen = icon_menu("Hatch Patterns", icons.get());
    if (chosen) pattern = chosen->STR1;
    return chosen ? 1 : 0;
}

// A hatch block's pattern, scale and angle from its ACAD data. 1 when it is a hatch.
int hatch_of_insert(const ads_name e, std::string& pattern, double* scale, double* angle) {
    ent_insert r;
    ent_init_insert(r);
    int found = 0;
    if (!ent_read_insert(e, r, COORD_UCS, "ACAD", &found) || !found) return 0;
    // The extended data has an owner from here on, so the returns below need no release of their
    // own.
    rb_owner own(r.xdata);
    // The data must open with its application name, group 1001, followed by the string HATCH. One
    // item after that is stepped over, and then come style, pattern, scale and angle in this
    // order.
    resbuf* cur = r.xdata && r.xdata->restype == 1001 ? r.xdata->rbnext : nullptr;
    std::string kind;
    if (!xcur_string(&cur, kind) || kind != "HATCH" || !cur) return 0;
    cur = cur->rbnext;
    int style = 0;
    if (!xcur_int(&cur, &style) || !xcur_string(&cur, pattern) || !xcur_real(&cur, scale) || !xcur_real(&cur, angle))
        return 0;
    int twice = 0;
    // Only user-defined patterns carry a double-hatching value, which goes to HPDOUBLE for the
    // host's HATCH to use.
    if (begins(pattern, "_U") && xcur_int(&cur, &twice)) setvar_int("HPDOUBLE", twice);
    return 1;
}

}  // namespace

// A plain "U" prefix is not enough: "U,45" is user-defined, but "URBAN" is an ordinary name that
// has to be in the pattern list.
bool prl_user_pattern(const std::string& pattern) {
    return pattern == "U" || begins(pattern, "U,") || begins(pattern, "_U");
}

int pouche_hatch(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                 const char* pattern, double scale, double angle, int angle_given, const ent_header& props) {
    // The distance is measured square to the second side, not from corner to corner. With a1
    // (0,0), b1 (-3,4) and b2 (10,4) the foot is (0,4) and the scale 4, where a1 to b1 would give
    // 5.
    if (scale == 0.0) {
        ads_point foot;
        if (!perp_foot_3d(a1, b1, b2, foot)) return 0;
        scale = ads_distance(a1, foot);
    }
    // It stands ahead of the first push so that every return below gives the variables back.
    hatch_vars vars;
    if (!angle_given) {
        angle = ads_angle(a1, a2);
        var_push_point2d("SNAPBASE", a1);
        vars.snapbase = true;
    }
    ads_name boundary;
    if (!make_boundary(a1, a2, b1, b2, boundary)) return 0;
    ss_owner set;
    // The boundary is in the drawing now and has no owner, so each return from here on has to deal
    // with it.
    if (!ss_new(set.ss) || ads_ssadd(boundary, set.ss, set.ss) != RTNORM) {
        ads_entdel(boundary);
        return 0;
    }
    const bool user = prl_user_pattern(pattern ? pattern : "");
    var_push_str("HPNAME", pattern ? pattern : "");
    var_push_real("HPANG", angle);
    var_push_real("HPSCALE", scale);
    // Without this the hatch would take on the drawing's current thickness.
    var_push_real("THICKNESS", 0.0);
    vars.hatch = true;
    if (user) {
        // The user-defined pattern takes its spacing where a pattern takes its scale.
        var_push_real("HPSPACE", scale);
        vars.space = true;
    }
    if (run_hatch(user, set.ss) != RTNORM) {
        report_u_error(msg_code::command_failed, "_.HATCH", 0);
        // With spy on, the boundary of a failed hatch stays in the drawing.
        if (!settings().spy) ads_entdel(boundary);
        return 0;
    }
    ads_name hatch;
    // HATCH ran after the boundary was made, so the last entity is the hatch. Its layer, colour
    // and linetype are set afterwards because the command draws with the current ones.
    if (ads_entlast(hatch) == RTNORM) al_apply_to_entity(hatch, props.layer, props.color, props.ltype, nullptr);
    ads_entdel(boundary);
    return 1;
}

int prl_pattern_prompt(std::string& pattern, int* same_scale, double* scale, double* angle) {
    pattern.clear();
    *same_scale = 0;
    nlist_ptr names;
    if (!hatch_pattern_list(slot_of(names), 1)) return 0;
    // HPNAME is read afresh on each round for the default, and the accepted pattern is written
    // back to it, so it becomes the default of the next call.
    for (;;) {
        std::string current, answer;
        getvar_str("HPNAME", current);
        const int ok = current.empty() ? prompt_string(0, "\n=/~/Pouche pattern: ", answer, 0, nullptr)
                                       : prompt_string_default(0, "\n=/~/Pouche pattern ", answer, current.c_str(),
                                                               nullptr);
        if (!ok) return 0;
        if (begins(answer, "~")) {
            // Leaving the icon menu without a choice ends the prompt, whereas a failed pick of a
            // hatch below only asks again.
            if (!pattern_from_icons(names.get(), pattern)) return 0;
        } else if (begins(answer, "=")) {
            ads_name e;
            int none = 0;
            if (!pick_entity(nullptr, "\nSelect an existing hatch: ", e, nullptr, "INSERT", nullptr, 1, &none) || none)
                continue;
            // Scale and angle wait in locals until the user agrees to use them. On No just the
            // pattern is taken, and same_scale stays 0.
            double s = 1.0, a = 0.0;
            if (!hatch_of_insert(e, pattern, &s, &a)) {
                ads_printf("%s", "\nNo hatch pattern found.");
                continue;
            }
            std::string same;
            if (!prompt_kword_default(0, "Yes No", "\nUse same scale and rotation? ", "N", same, nullptr)) return 0;
            if (same == "Yes") {
                *same_scale = 1;
                *scale = s;
                *angle = a;
            }
        } else if (prl_user_pattern(answer) || nlist_find_str(names.get(), answer.c_str(), 1)) {
            pattern = answer;
        } else {
            ads_printf("%s", ("\nHatch pattern \"" + answer + "\" not found.").c_str());
            continue;
        }
        setvar_str("HPNAME", pattern.c_str());
        return 1;
    }
}

int prl_adjust_points(ads_point a1, ads_point a2, ads_point b1, ads_point b2) {
    var_push_int("PDMODE", 3);
    struct pdmode_pop {
        ~pdmode_pop() { var_pop("PDMODE"); }
    } pop;
    // These point at the caller's own arrays, so an accepted point changes the caller's corner at
    // once, even if a later prompt is cancelled.
    ads_real* corners[] = {a1, a2, b1, b2};
    ads_name marks[4];
    rb_ptr made;
    // The return paths below call this by hand, because freeing the chain of names would not erase
    // the marks themselves.
    auto erase_marks = [&] {
        rb_erase(made.get());
        made.reset();
    };
    for (int i = 0; i < 4; ++i) {
        ent_point p;
        ent_init_point(p);
        ent_use_current_props(p.h, 1, 1, 1);
        ads_point_set(corners[i], p.point);
        // If a mark fails, the chain holds those made before it, and they are erased.
        if (!entmake_point(p, ENT_MAKE, COORD_UCS) || ads_entlast(marks[i]) != RTNORM) {
            erase_marks();
            return 0;
        }
        resbuf* name = safe_newrb(RTENAME);
        ads_name_set(marks[i], name->resval.rlname);
        rb_link(slot_of(made), name, 0);
    }
    std::string adjust;
    if (!prompt_kword_default(0, "Yes No", "\nAdjust points? ", "N", adjust, nullptr)) {
        erase_marks();
        return 0;
    }
    if (adjust == "Yes")
        for (int i = 0; i < 4; ++i) {
            ads_point at;
            ads_point_set(corners[i], at);
            int none = 0;
            if (!prompt_point(0, nullptr, corners[i], "\nNew point: ", at, nullptr, &none, nullptr)) {
                erase_marks();
                return 0;
            }
            // RETURN keeps this corner and goes on to the next one.
            if (none) continue;
            ads_point_set(at, corners[i]);
            ent_point p;
            int found = 0;
            // The mark only shows where the corner is. If it can't be read it stays put, and the
            // new corner counts all the same.
            if (ent_read_point(marks[i], p, COORD_UCS, nullptr, &found) && found) {
                ads_point_set(at, p.point);
                entmake_point(p, ENT_MODIFY, COORD_UCS);
            }
        }
    erase_marks();
    ads_point cross;
    // In filling order the diagonals a1-b2 and a2-b1 cross. For lines drawn in opposite
    // directions, a1 (0,0), a2 (10,0), b1 (10,4), b2 (0,4), they run along x = 0 and x = 10 and
    // never meet, so b1 and b2 change places.
    if (ads_inters(a1, b2, a2, b1, 1, cross) != RTNORM)
        for (int i = 0; i < 3; ++i) std::swap(b1[i], b2[i]);
    return 1;
}
