// The elevation viewports in paper space: each made at the centre of the paper view, turned to
// its side, zoomed to its scale, labelled and moved by the user to its place.
#include "views/elev.h"

#include "core/context.h"
#include "core/defdb.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/al_current.h"
#include "drawing/al_resolve.h"
#include "drawing/blk.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "views/elev_cmd.h"

#include <cmath>
#include <cstdio>
#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// vpoint is the eye direction typed at the VPOINT prompt, and label is the name used in the title
// and the prompt.
struct direction_row {
    const char* vpoint;
    const char* label;
};
// Indexed by ELEV_ value, so the rows must keep the enum's order South, East, North, West.
constexpr direction_row directions[4] = {
    {"0,-1,0", "South"}, {"1,0,0", "East"}, {"0,1,0", "North"}, {"-1,0,0", "West"}};

bool coincide_2d(const ads_point a, const ads_point b) {
    const double tol = settings().fuzzpt_tol;
    // Z is ignored, because the paper zoom window is given by 2D points.
    return std::fabs(a[X] - b[X]) <= tol && std::fabs(a[Y] - b[Y]) <= tol;
}

// A label text of the viewport; added to the set.
int label_text(ent_text& rec, const char* text, const ads_point at, double height, ads_name ss) {
    ent_set_text(rec.value, text);
    // Both points are set because justified text is placed by its alignment point, not by its
    // insertion point alone.
    ads_point_set(at, rec.p10);
    ads_point_set(at, rec.p11);
    rec.height = height;
    if (!entmake_text(rec, ENT_MAKE, COORD_UCS)) return 0;
    ads_name made;
    // The new text is the last entity only until something else is made, so it is fetched at once.
    if (ads_entlast(made) != RTNORM) return 0;
    ads_ssadd(made, ss, ss);
    return 1;
}

}  // namespace

void extents_ucs(ads_point min_out, ads_point max_out) {
    ads_point lo = {0, 0, 0}, hi = {0, 0, 0};
    getvar_point("EXTMIN", lo);
    getvar_point("EXTMAX", hi);
    // An empty space reports EXTMIN above EXTMAX. Those huge values must not be transformed or
    // used for a window, so both outputs stay at the origin.
    const bool empty = hi[X] < lo[X];
    ads_point lo_ucs = {0, 0, 0}, hi_ucs = {0, 0, 0};
    if (!empty) {
        pt_wcs_to_ucs(lo, lo_ucs);
        pt_wcs_to_ucs(hi, hi_ucs);
    }
    if (min_out) ads_point_set(lo_ucs, min_out);
    if (max_out) ads_point_set(hi_ucs, max_out);
}

int elev_paper_zoom(const ads_point corner) {
    ads_point lo;
    extents_ucs(lo, nullptr);
    // A window with no size would be refused by ZOOM, so this case counts as done.
    if (coincide_2d(lo, corner)) return 1;
    elev_cmd zoom;
    return zoom.text("_.ZOOM").text("_Window").point2d(lo).point2d(corner).send("_.ZOOM");
}

int elev_zoom_scale(double s, const ads_point centre) {
    char factor[64];
    // The xp suffix scales relative to paper units: scale 48 sends "0.020833xp". A scale of 0 must
    // not get here.
    std::snprintf(factor, sizeof factor, "%lfxp", 1.0 / s);
    if (!elev_send_texts({"_.ZOOM", factor})) return 0;
    elev_cmd zoom;
    // The empty text answers the height prompt with Enter, which keeps the magnification set just
    // before and only moves the centre.
    return zoom.text("_.ZOOM").text("_Ce").point(centre).text("").send("_.ZOOM");
}

int elev_viewport_check() {
    // The first pass may find the viewport inactive and zooms to the extents; the second reads it
    // again. An entity that cannot be read as a viewport goes straight to the alert.
    for (int pass = 0; pass < 2; ++pass) {
        ads_name e;
        ent_viewport v;
        ent_init_viewport(v);
        if (ads_entlast(e) != RTNORM || !ent_read_viewport(e, v, COORD_UCS, nullptr, nullptr)) break;
        if (v.status > 0) return 1;
        if (pass == 0 && !elev_send_texts({"_.ZOOM", "_Extents"})) return 0;
    }
    show_alert("Problem in using viewport.\nCheck extents of paperspace.");
    return 0;
}

// Places two centred lines below the viewport, whose lower-left point is corner. With corner
// (0,0), width 11 and DIMTXT 0.18, the title sits at (5.5,-0.36) and the scale at (5.5,-0.54) in
// half the height.
int elev_labels(const char* label, double scale, const ads_point corner, const elev_size& size, ads_name ss,
                const ent_header& text_props) {
    double dimtxt = 0.18;
    getvar_real("DIMTXT", &dimtxt);
    int lunits = 2;
    getvar_int("LUNITS", &lunits);
    ent_text rec;
    ent_init_text(rec);
    ent_copy_header(rec.h, text_props, 0, 0);
    rec.hjust = 1;
    rec.vjust = 0;
    // Angle 0 of the current UCS, converted, so that the text runs along the UCS X axis.
    rec.rotation = ucs_angle_to_wcs(0.0);
    ads_point p, q;
    ads_polar(corner, 0.0, size.w / 2, q);
    ads_polar(q, 3 * pi / 2, 2 * dimtxt, p);
    const std::string title = std::string(label) + " Elevation";
    if (!label_text(rec, title.c_str(), p, dimtxt, ss)) return 0;
    ads_polar(p, 3 * pi / 2, dimtxt, q);
    // The same record is used again; label_text replaces only its text, points and height, so
    // layer and justification carry over.
    return label_text(rec, elev_scale_text(scale, lunits).c_str(), q, dimtxt * 0.5, ss);
}

int elev_make_viewport(const elev_size& size, double scale, const ads_point centre, const char* vpoint,
                       const char* label, const ent_header& text_props) {
    ads_point p0 = {0, 0, 0};
    getvar_point("VIEWCTR", p0);
    // p0 is the view centre and becomes the viewport's lower-left corner. The labels and the final
    // move are measured from it too.
    const ads_point p1 = {p0[X] + size.w, p0[Y] + size.h, p0[Z]};
    {
        elev_cmd mview;
        if (!mview.text("_.MVIEW").point(p0).point(p1).send("_.MVIEW")) return 0;
    }
    if (!elev_send_texts({"_.MVIEW", "_Hideplot", "_On", "_Last", ""})) return 0;
    if (!elev_viewport_check()) return 0;
    ss_owner set;
    if (!ss_new(set.ss)) return 0;
    // Taken before the labels are made, since afterwards the last entity would be a text.
    ads_name vport;
    if (ads_entlast(vport) != RTNORM) return 0;
    ads_ssadd(vport, set.ss, set.ss);
    if (!elev_send_texts({"_.MSPACE"})) return 0;
    // UCSFOLLOW is kept per viewport, so it is cleared again inside the new one; otherwise the UCS
    // changes below would swing the view to plan.
    setvar_int("UCSFOLLOW", 0);
    // The order matters: the World UCS comes first so that the eye direction is not read in a user
    // UCS, the view is turned before it is scaled and centred, and the UCS is put back before
    // returning to paper space. The first refused command ends the chain.
    if (!elev_send_texts({"_.UCS", "_World"}) || !elev_send_texts({"_.VPOINT", vpoint}) ||
        !elev_send_texts({"_.DVIEW", "_Last", "", "_Clip", "_Off", ""}) || !elev_zoom_scale(scale, centre) ||
        !elev_send_texts({"_.UCS", "_Prev"}) || !elev_send_texts({"_.PSPACE"}))
        return 0;
    // A label that cannot be made leaves the viewport to be placed all the same.
    elev_labels(label, scale, p0, size, set.ss, text_props);
    ads_printf("\nLocate %s elevation viewport: ", label);
    elev_cmd move;
    // The command is left waiting for its second point, with p0 as the base, and cmd_pause then
    // lets the user give the destination.
    if (!move.text("_.MOVE").set(set.ss).text("").point(p0).send("_.MOVE")) return 0;
    return cmd_pause("_.MOVE");
}

int cmd_elevations() {
    cmd_entry(0);
    // A running object snap or limits checking could shift or refuse the points sent to the
    // commands below.
    var_push_int("OSMODE", 0);
    var_push_int("LIMCHECK", 0);
    var_push_int("EXPERT", 3);
    var_push_int("UCSFOLLOW", 0);
    int tilemode = 1, cvport = 2;
    getvar_int("TILEMODE", &tilemode);
    getvar_int("CVPORT", &cvport);
    // CVPORT 1 with TILEMODE off means paper space is current. The model has to be current before
    // its extents are taken below.
    if (tilemode != 1 && cvport == 1 && !goto_mspace()) {
        cmd_exit();
        return RSRSLT;
    }
    ads_point ext, centre;
    ext_size(ext);
    ext_center(centre);
    elev_settings s;
    elev_defaults(s);
    if (!elev_dialog(s)) {
        cmd_exit();
        return RSRSLT;
    }
    elev_size sizes[4];
    elev_viewport_sizes(ext, s, sizes);
    getvar_int("TILEMODE", &tilemode);
    if (tilemode == 1) setvar_int("TILEMODE", 0);
    // From here paper space is current, so extents_ucs below yields the paper extents rather than
    // the model's.
    if (!elev_send_texts({"_.PSPACE"})) {
        cmd_exit();
        return RSRSLT;
    }
    // In ELEV_ order, to match sizes and directions, not in the order of the dialog's boxes.
    const int on[4] = {elev_on(s, ELEV_SOUTH), elev_on(s, ELEV_EAST), elev_on(s, ELEV_NORTH), elev_on(s, ELEV_WEST)};
    ads_point lo, hi, corner;
    extents_ucs(lo, hi);
    elev_zoom_corner(sizes, on, lo, hi, corner);
    if (!elev_paper_zoom(corner)) {
        cmd_exit();
        return RSRSLT;
    }
    std::string vports, texts;
    al_group(2033, vports);
    al_set_current("Elevation viewport", vports.c_str());
    al_group(2034, texts);
    // The text properties are resolved once and shared by the labels of each viewport.
    ent_header props;
    ent_init_header(props, "TEXT");
    std::string layer, ltype, material;
    int color = 256;
    al_resolve("Viewport text", texts.c_str(), layer, &color, ltype, material);
    ent_set_text(props.layer, layer.c_str());
    ent_set_text(props.ltype, ltype.c_str());
    ent_set_text(props.material, material.c_str());
    props.color = color;
    for (int d = 0; d < 4; ++d) {
        if (!on[d]) continue;
        // A failure stops the remaining sides; viewports already placed stay in the drawing.
        if (!elev_make_viewport(sizes[d], elev_scale(s, d), centre, directions[d].vpoint, directions[d].label, props))
            break;
    }
    cmd_exit();
    return RSRSLT;
}
