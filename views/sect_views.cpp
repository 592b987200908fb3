// C:NRV_PLANX_SECTIONS: the section symbol picked, its line cut into runs, and one clipped
// viewport per run laid out side by side in paper space for the user to place.
#include "views/sect.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/defdb.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/al_current.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/vec.h"
#include "drawing/xtag.h"
#include "views/elev.h"
#include "views/elev_cmd.h"

#include <cmath>
#include <numbers>
#include <string>

using planx::settings;

namespace {

// Turns a picked section line into viewports in three stages. The handles in the picked entity's
// extended data lead to the marker, the polyline and the end symbol; their points, read in a UCS
// set to the entity's normal, are folded into a linked list of views; each view then becomes a
// viewport that is aimed and clipped with DVIEW and scaled. The running corner and the selection
// set are shared by all viewports of one run, and the final MOVE hands that set to the user. A
// failed step ends the run, and the list is freed on the way out.
constexpr double pi = std::numbers::pi;
constexpr int sect_links_tag = 10030;

void emit(sect_view** list, const ads_point s, const ads_point e, double h, double side, int reversed,
          const ads_point ext, double scale) {
    auto* v = new sect_view;
    v->width = ads_distance(s, e);
    v->height = ext[Z];
    v->scale = scale;
    v->reversed = reversed;
    v->view_angle = angle_normalize(side + h);
    sect_view_centre(s, e, *v);
    sect_view_append(list, v);
}

// The vertex after cur, read in the UCS; false at the end of the polyline.
bool next_vertex(ads_name cur, const ent_polyline& pline, ads_point out, bool* failed) {
    ads_name next;
    if (ads_entnext(cur, next) != RTNORM) return false;
    ads_name_set(next, cur);
    ent_vertex v;
    ent_init_vertex(v);
    int found = 0;
    if (!ent_read_vertex(cur, v, COORD_UCS, nullptr, &found, pline.extrusion)) {
        *failed = true;
        return false;
    }
    if (!found) return false;
    ads_point_set(v.point, out);
    return true;
}

// The four linked handles of a section symbol: 1 with them, 0 without the group, -1 when the
// group is there but not as expected (warned).
int read_links(resbuf* xdata, std::string handles[4]) {
    resbuf* item = xtag_find(xdata, sect_links_tag, nullptr);
    if (!item) return 0;
    resbuf* cur = item->rbnext;
    if (cur && xcur_is_open(cur)) cur = cur->rbnext;
    for (int i = 0; i < 4; ++i)
        if (!xcur_handle(&cur, handles[i])) {
            report_warning(msg_code::xdata_format, nullptr, sect_links_tag);
            return -1;
        }
    return 1;
}

int make_one(const sect_view& v, ads_point p, const ads_point p0, const char* thickness_text, double thickness,
             double dist, ads_name set) {
    // Model sizes become paper sizes through the scale: a run of 480 at scale 48 is 10 wide.
    const ads_point p1 = {p[X] + v.width / v.scale, p[Y] + v.height / v.scale, 0.0};
    {
        elev_cmd mview;
        if (!mview.text("_.MVIEW").point(p).point(p1).send("_.MVIEW")) return 0;
    }
    if (!elev_send_texts({"_.MVIEW", "_Hideplot", "_On", "_Last", ""}) || !elev_viewport_check()) return 0;
    ads_name vport;
    if (ads_entlast(vport) != RTNORM) return 0;
    // p is the caller's array, so the next viewport starts at this one's right edge.
    p[X] = p1[X];
    if (!elev_send_texts({"_.MSPACE"})) return 0;
    setvar_int("UCSFOLLOW", 0);
    ads_point target;
    // DVIEW takes the target first, then the camera, and measures clip planes from the target,
    // positive towards the camera. The front plane at dist therefore lies in the section line, and
    // the back plane at -thickness lies beyond the target: with dist 1 and thickness 100 the view
    // is 101 deep.
    ads_polar(v.centre, v.view_angle, dist, target);
    elev_cmd dview;
    dview.text("_.DVIEW").text("_Last").text("").text("_Points").point(target).point(v.centre);
    if (std::string(thickness_text) != "*") dview.text("_Clip").text("_Back").real(-thickness);
    else dview.text("_Clip").text("_Back").text("_Off");
    dview.text("_Clip").text("_Front").real(dist).text("");
    if (!dview.send("_.DVIEW") || !elev_zoom_scale(v.scale, v.centre) || !elev_send_texts({"_.PSPACE"})) return 0;
    // A reversed line has each new viewport made at p0. With widths 10 and then 6 from 0, the
    // first ends up at 6 to 16 and the second at 0 to 6.
    if (v.reversed) {
        int32_t n = 0;
        ss_length(set, &n);
        const ads_point to = {p1[X], p0[Y], 0.0};
        // The viewports made before shift right by this one's width; it takes their place.
        if (n > 0) {
            elev_cmd move;
            if (!move.text("_.MOVE").set(set).text("").point(p0).point(to).send("_.MOVE")) return 0;
        }
        ads_point_set(p0, p);
    }
    // Added after the move, which would otherwise carry the new viewport along.
    ads_ssadd(vport, set, set);
    return 1;
}

// The section command's records of the symbol, released on every way out.
struct symbol_parts {
    ent_insert marker, end;
    ent_polyline pline;
    symbol_parts() {
        ent_init_insert(marker);
        ent_init_insert(end);
        ent_init_polyline(pline);
    }
};

int sections_run() {
    int tilemode = 1, cvport = 2;
    getvar_int("TILEMODE", &tilemode);
    getvar_int("CVPORT", &cvport);
    if (tilemode != 1 && cvport == 1) goto_mspace();
    ads_point ext;
    ext_size(ext);
    if (ext[Z] == 0.0) {
        show_alert("Must be a 3D model to do a section.");
        return 0;
    }
    ads_name picked;
    ads_point at;
    int none = 0;
    if (!pick_entity(nullptr, "\nSelect section line: ", picked, at, nullptr, nullptr, 1, &none) || none) return 0;
    resbuf* whole = nullptr;
    resbuf* xdata = nullptr;
    if (!xdata_entget(picked, nullptr, &whole, &xdata)) return 0;
    rb_owner list(whole);
    if (!xdata) {
        show_alert("A valid section line was not selected.");
        return 0;
    }
    std::string handles[4];
    const int links = read_links(xdata, handles);
    const resbuf* normal = ent_assoc(whole, 210);
    if (!normal) {
        report_u_error(msg_code::dbase_access, nullptr, 210);
        return 0;
    }
    if (links != 1) {
        show_alert("ERROR: No Xdata found for this section symbol!");
        return 0;
    }
    ads_name names[4] = {};
    // The start symbol's handle at 0 is not needed. A handle that does not resolve leaves a nil
    // name, which the combined check below reports.
    for (int i = 1; i < 4; ++i)
        if (ads_handent(handles[i].c_str(), names[i]) != RTNORM) names[i][0] = names[i][1] = 0;
    std::string group;
    al_group(2033, group);
    al_set_current("Section viewport", group.c_str());
    work_ucs_saved = 0;
    // Z along the entity's normal puts the section line parallel to the XY plane, so this comes
    // before the reads in UCS coordinates that the angles are taken from.
    ucs_set_zaxis(normal->resval.rpoint, 0);
    symbol_parts parts;
    int found[3] = {0, 0, 0};
    const bool read = !ads_name_nil(names[1]) && !ads_name_nil(names[2]) && !ads_name_nil(names[3]) &&
                      ent_read_insert(names[1], parts.marker, COORD_UCS, nullptr, &found[0]) && found[0] &&
                      ent_read_polyline(names[2], parts.pline, COORD_UCS, nullptr, &found[1]) && found[1] &&
                      ent_read_insert(names[3], parts.end, COORD_UCS, nullptr, &found[2]) && found[2];
    if (!read) {
        show_alert("Could not retrieve all entities associated with section line.");
        return 0;
    }
    double sym = 1.0;
    defdb_real(1002, &sym, 1);
    double scale = parts.marker.xscale / sym;
    if (!prompt_dist_default(6, nullptr, nullptr, "\nSection scale ", scale, 2, 2, &scale, nullptr, nullptr)) return 0;
    double thickness = 0.0;
    std::string kw;
    none = 0;
    if (!prompt_dist(4, "*", nullptr, "\nSection thickness <*>: ", &thickness, &kw, &none, nullptr)) return 0;
    const char* thickness_text = (none || kw == "*") ? "*" : "";
    sect_view* views = nullptr;
    // Stands before the build, so views already in the list are freed when a later vertex fails.
    struct views_owner {
        sect_view** v;
        ~views_owner() { sect_views_free(v); }
    } owner{&views};
    if (!sect_build_views(parts.marker, parts.end, parts.pline, &views, ext, scale)) return 0;
    getvar_int("TILEMODE", &tilemode);
    if (tilemode == 1) setvar_int("TILEMODE", 0);
    if (!elev_send_texts({"_.PSPACE"})) return 0;
    ads_point corner;
    sect_zoom_corner(views, corner);
    if (!elev_paper_zoom(corner)) return 0;
    return sect_make_viewports(views, thickness_text, thickness);
}

}  // namespace

int sect_angles_equal(double a, double b) {
    // remainder gives a value from -pi to pi, so 3 pi / 2 and -pi / 2, a whole turn apart, differ
    // by 0.
    return std::fabs(std::remainder(a - b, 2 * pi)) <= settings().fuzzreal_tol ? 1 : 0;
}

int sect_build_views(const ent_insert& marker, const ent_insert& end, const ent_polyline& pline, sect_view** list,
                     const ads_point ext, double scale) {
    ads_point s, e, n;
    ads_point_set(marker.point, s);
    ads_name cur;
    ads_name_set(pline.h.ename, cur);
    bool failed = false;
    // The line drawn by the symbol command starts half a marker scale away from the marker, so the
    // first vertex gives the direction of the first run and the next one in line just lengthens
    // it.
    if (!next_vertex(cur, pline, e, &failed)) return 0;
    double h = ads_angle(s, e);
    // True when the marker looks to the right of the line. For a look along pi / 2 and a line
    // drawn towards pi, the first run is the rightmost one seen, so later runs belong to its left.
    const bool reversed = sect_angles_equal(h, wcs_angle_to_ucs(marker.rotation) + pi / 2) != 0;
    const double side = reversed ? -pi / 2 : pi / 2;
    bool section = true;
    while (next_vertex(cur, pline, n, &failed)) {
        const double d = ads_angle(e, n);
        if (sect_angles_equal(d, h)) {
            ads_point_set(n, e);
        } else if (!section) {
            ads_point_set(e, s);
            ads_point_set(n, e);
            h = ads_angle(s, e);
            section = true;
        } else {
            emit(list, s, e, h, side, reversed, ext, scale);
            ads_point_set(e, s);
            ads_point_set(n, e);
            // A segment at a right angle to a run joins two offset runs and gets no view; another
            // angle starts a new run. Directions 0, pi / 2, 0 give two views, and so do 0 and pi /
            // 4.
            section = !(sect_angles_equal(d, h + pi / 2) || sect_angles_equal(d, h - pi / 2));
            h = d;
        }
    }
    if (failed) return 0;
    // The last run reaches to the end symbol, which may have been moved away from the last vertex.
    emit(list, s, end.point, h, side, reversed, ext, scale);
    return 1;
}

void sect_view_centre(const ads_point start, const ads_point end, sect_view& view) {
    ads_point lo, hi;
    extents_ucs(lo, hi);
    view.centre[X] = (start[X] + end[X]) / 2;
    view.centre[Y] = (start[Y] + end[Y]) / 2;
    view.centre[Z] = (lo[Z] + hi[Z]) / 2;
}

void sect_view_append(sect_view** list, sect_view* view) {
    view->next = nullptr;
    sect_view** at = list;
    while (*at) at = &(*at)->next;
    *at = view;
}

void sect_views_free(sect_view** list) {
    while (*list) {
        sect_view* next = (*list)->next;
        delete *list;
        *list = next;
    }
}

void sect_zoom_corner(const sect_view* list, ads_point corner) {
    double width = 0.0, height = 0.0;
    if (list) {
        // The viewports stand side by side, so the widths add up; height and scale are the same in
        // all views of one section line and come from the first.
        for (const sect_view* v = list; v; v = v->next) width += v->width;
        width /= list->scale;
        height = list->height / list->scale;
    }
    ads_point lo, hi;
    extents_ucs(lo, hi);
    elev_corner_for(width, height, lo, hi, corner);
}

int sect_make_viewports(const sect_view* list, const char* thickness_text, double thickness) {
    ads_point p0, p;
    extents_ucs(p0, nullptr);
    ads_point_set(p0, p);
    double dist = 1.0;
    defdb_real(1003, &dist, 1);
    ss_owner set;
    if (!ss_new(set.ss)) return 0;
    for (const sect_view* v = list; v; v = v->next)
        if (!make_one(*v, p, p0, thickness_text, thickness, dist, set.ss)) return 0;
    ads_printf("%s", "\nLocate section viewport: ");
    elev_cmd move;
    // The backslash makes MOVE wait for the user's second point; a cancel there leaves the
    // viewports where they were made and is not reported.
    const int rc = move.text("_.MOVE").set(set.ss).text("").point(p0).text("\\").run();
    if (rc == RTNORM || rc == RTCAN) return rc == RTNORM;
    report_u_error(msg_code::command_failed, "_.MOVE", 0);
    return 0;
}

int cmd_sections() {
    cmd_entry(CMD_XDATA | CMD_HANDLES);
    var_push_int("OSMODE", 0);
    var_push_int("LIMCHECK", 0);
    var_push_int("UCSFOLLOW", 0);
    // With WORLDVIEW at 1 DVIEW would switch to the world UCS, while the points given to it are in
    // the current one.
    var_push_int("WORLDVIEW", 0);
    var_push_int("EXPERT", 3);
    sections_run();
    cmd_exit();
    return RSRSLT;
}
