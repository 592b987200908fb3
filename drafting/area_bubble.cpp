// C:NRV_PLANX_AREA_BUBBL: area bubbles for space planning, a rectangle block stretched to a
// space's size carrying its name and area. A bubble is drawn by two corners or by a required area
// whose proportions the user drags (or one side typed); an existing bubble is redrawn with its
// area and name from a new anchor corner.
#include "app/pick.h"
#include "app/text.h"
#include "core/context.h"
#include "core/defdb.h"
#include "core/nlist.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_props.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "core/owned.h"

#include <cmath>
#include <memory>
#include <string>
#include <strings.h>

namespace {

constexpr const char* bubble_block = "01pspc01";
constexpr int area_att_tag = 3011;

std::string rtos(double v) {
    char buf[ADS_MAXFMT + 1] = {0};
    ads_rtos(v, -1, -1, buf);
    return buf;
}

// LUNITS 4 is architectural, where one unit is an inch and areas need converting. If the variable
// can't be read, the decimal value 2 stands and areas are left as they are.
bool architectural() {
    int lunits = 2;
    getvar_int("LUNITS", &lunits);
    return lunits == 4;
}

// A bubble being replaced: hidden while its successor is made, back when that is cancelled.
struct edited_bubble {
    ads_name ent = {0, 0};
    bool pending = false;
    void hide(const ads_name e) {
        ads_name_set(e, ent);
        ads_entdel(ent);
        pending = true;
    }
    void done() { pending = false; }
    // ads_entdel on a deleted entity brings it back, so a return from bubble between hide() and
    // done() restores the old bubble.
    ~edited_bubble() {
        if (pending) ads_entdel(ent);
    }
};

// Settings shared by the bubbles of one run. cmd_area_bubbl fills them before the first one;
// bubble itself assigns only the insert's block, point, scales and rotation.
struct bubble_work {
    insert_rec ins;
    owned_rec<ent_text, ent_init_text> text;
    double height = 1.0;
    double spacing = 1.66667;
    int att_flag = 0;
};

void displays_back() { ads_grtext(-3, "", 0); }

// Colour -1 draws by exclusive-or, so a second call with the same numbers erases the rectangle.
// The caller must therefore keep dx and dy unchanged between the two calls.
void draw_rect(const ads_point first, double dx, double dy) {
    const ads_point c[4] = {{first[X], first[Y], first[Z]},
                            {first[X] + dx, first[Y], first[Z]},
                            {first[X] + dx, first[Y] + dy, first[Z]},
                            {first[X], first[Y] + dy, first[Z]}};
    for (int i = 0; i < 4; ++i) ads_grdraw(c[i], c[(i + 1) % 4], -1, 0);
}

void area_status(double area, double dx, double dy) {
    const std::string a = "Area: " + rtos(architectural() ? area / 12 : area);
    const std::string lw = "L: " + rtos(std::fabs(dx)) + "  W: " + rtos(std::fabs(dy));
    ads_grtext(-1, a.c_str(), 0);
    ads_grtext(-2, lw.c_str(), 0);
}

// The far corner of a rectangle of the area, sized by the cursor or a typed side. 1, or 0 to end
// the command.
int size_by_area(const ads_point first, double area, ads_point corner) {
    // Live cursor coordinates would overwrite the length and width that area_status puts in the
    // same field.
    var_push_int("COORDS", 0);
    ads_printf("%s", "\nX length/Y length/<Point to set size>: ");
    bool shown = false;
    ads_point last = {0, 0, 0};
    double dx = 0, dy = 0;
    auto erase = [&] {
        if (shown) draw_rect(first, dx, dy);
        shown = false;
    };
    // The old rectangle has to go before area_rect_track overwrites dx and dy, since erasing needs
    // the old values.
    auto show = [&](const ads_point cursor) {
        erase();
        area_rect_track(first, cursor, area, &dx, &dy);
        draw_rect(first, dx, dy);
        area_status(area, dx, dy);
        ads_point_set(cursor, last);
        shown = true;
    };
    for (;;) {
        if (ads_usrbrk()) {
            erase();
            displays_back();
            return 0;
        }
        resbuf rb;
        int type = 0;
        if (ads_grread(1, &type, &rb) != RTNORM) {
            erase();
            displays_back();
            return 0;
        }
        // Input type 5 is cursor movement, 3 a picked point and 2 a key. Tracking can report a
        // cursor at rest, so an unchanged position is skipped to avoid flicker.
        if (type == 5) {
            if (!shown || rb.resval.rpoint[X] != last[X] || rb.resval.rpoint[Y] != last[Y] ||
                rb.resval.rpoint[Z] != last[Z])
                show(rb.resval.rpoint);
            continue;
        }
        if (type == 3) {
            erase();
            area_rect_track(first, rb.resval.rpoint, area, &dx, &dy);
            var_pop("COORDS");
            break;
        }
        if (type != 2) continue;
        const int key = rb.resval.rint;
        if (key == ' ' || key == 13) {
            var_pop("COORDS");
            erase();
            displays_back();
            return 0;
        }
        const bool x = key == 'X' || key == 'x', y = key == 'Y' || key == 'y';
        if (!x && !y) continue;
        var_pop("COORDS");
        erase();
        double side = 0;
        if (!prompt_dist(3, nullptr, first, x ? "\nX length: " : "\nY length: ", &side, nullptr, nullptr, nullptr)) {
            displays_back();
            return 0;
        }
        // The area fixes the other side, which takes the typed side's sign: X 20 with area 200
        // gives 20 by 10.
        if (x) dx = side, dy = area / side;
        else dy = side, dx = area / side;
        break;
    }
    displays_back();
    corner[X] = first[X] + dx;
    corner[Y] = first[Y] + dy;
    corner[Z] = first[Z];
    return 1;
}

// The NAME of a bubble ("" when it has none).
std::string bubble_name(const ads_name insert) {
    ads_name e;
    ads_name_set(insert, e);
    // The attributes follow the insert in the database, so the walk ends at the first entity that
    // does not read as an attribute.
    for (;;) {
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) return "";
        ads_name_set(next, e);
        owned_rec<ent_attrib, ent_init_attrib> a;
        int found = 0;
        if (!ent_read_attrib(e, a.r, COORD_STORED, nullptr, &found) || !found) return "";
        if (strcasecmp(a.r.tag, "NAME") == 0) return a.r.value;
    }
}

// Sets NAME above FOOTAGE a line step apart around their middle; flip exchanges them first.
void area_bubble_fit(const ads_name insert, int flip, double spacing) {
    owned_rec<ent_attrib, ent_init_attrib> att[2];
    ads_name e;
    ads_name_set(insert, e);
    // The first two attributes are taken by position, not by tag, so the order in the block
    // matters.
    for (auto& a : att) {
        ads_name next;
        int found = 0;
        if (ads_entnext(e, next) != RTNORM || !ent_read_attrib(next, a.r, COORD_UCS, nullptr, &found) || !found) {
            show_alert("No attributes to edit");
            return;
        }
        ads_name_set(next, e);
    }
    ent_attrib& a = att[0].r;
    ent_attrib& b = att[1].r;
    if (flip) {
        ads_point t;
        ads_point_set(a.p11, t);
        ads_point_set(b.p11, a.p11);
        ads_point_set(t, b.p11);
    }
    const double d = ads_distance(a.p11, b.p11);
    // Each point moves towards the other by g, which leaves height * spacing between them around
    // the same middle. With d 10, height 3 and spacing 1.5 the step is 4.5 and g is 2.75, and 10 -
    // 5.5 = 4.5 remains. When d is less than the step, g is negative and the points move apart.
    const double g = (d - a.height * spacing) / 2;
    const double ab = ads_angle(a.p11, b.p11);
    ads_polar(a.p11, ab, g, a.p11);
    ads_polar(b.p11, ab, -g, b.p11);
    entmake_attrib(a, ENT_MODIFY, COORD_UCS);
    entmake_attrib(b, ENT_MODIFY, COORD_UCS);
    ads_entupd(insert);
}

// One bubble; 1 for the next, 0 to end the command.
int bubble(bubble_work& w) {
    ads_point first = {0, 0, 0}, corner = {0, 0, 0};
    std::string kw, name;
    int none = 0;
    bool named = false;
    edited_bubble edited;
    if (!prompt_point(0, "Select First", nullptr, "\nSelect area to edit/<First corner>: ", first, &kw, &none,
                      nullptr) ||
        none)
        return 0;
    if (kw == "First" &&
        (!prompt_point(0, nullptr, nullptr, "\nFirst corner: ", first, nullptr, &none, nullptr) || none))
        return 0;
    if (kw == "Select") {
        ads_name picked;
        insert_rec old;
        for (;;) {
            ads_point at;
            if (!pick_entity(nullptr, "\nSelect area to edit: ", picked, at, "INSERT", nullptr, 0, nullptr)) return 0;
            int found = 0;
            old.set_xdata(nullptr);
            if (!ent_read_insert(picked, old.r, COORD_UCS, nullptr, &found) || !found) return 0;
            if (strcasecmp(old.r.block, bubble_block) == 0) break;
            // Another block has neither an anchor nor an area to size with.
            ads_printf("%s", "\nObject selected is not an area bubble.");
        }
        // OSMODE 1 snaps to end points. The old bubble is still visible here, so one of its
        // corners can serve as the anchor; it is hidden only after this prompt.
        var_push_int("OSMODE", 1);
        const int anchored = prompt_point(0, nullptr, nullptr, "\nAnchor corner: ", first, nullptr, &none, nullptr);
        var_pop("OSMODE");
        if (!anchored || none) return 0;
        // The block's scales are the rectangle's sides, as set below, and are negative when it was
        // drawn to the left or down, hence the absolute value.
        const double area = std::fabs(old.r.xscale * old.r.yscale);
        name = bubble_name(picked);
        named = true;
        edited.hide(picked);
        if (!size_by_area(first, area, corner)) return 0;
    } else {
        ads_point_set(first, corner);
        if (!prompt_corner(1, "Area", first, "\nArea/<Diagonal corner>: ", corner, &kw, nullptr, nullptr)) return 0;
        if (kw == "Area") {
            double area = 0;
            for (;;) {
                std::string text;
                if (!prompt_string(1, "\nSquare Area: ", text, 0, nullptr)) return 0;
                if (area_parse(text, &area) && area > 0) break;
            }
            if (!size_by_area(first, area, corner)) return 0;
        }
    }
    if (!named && !prompt_string(1, "\nSpace name: ", name, 1, nullptr)) return 0;
    const double dx = corner[X] - first[X], dy = corner[Y] - first[Y];
    nlist* list = nullptr;
    nlist_insert(&list, nlist_new("NAME", name.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    nlist_insert(&list, nlist_new("FOOTAGE", area_text(std::fabs(dx * dy)).c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr),
                 NLIST_LAST);
    nlist_ptr prefill(list);
    ent_insert& r = w.ins.r;
    ent_set_text(r.block, bubble_block);
    ads_point_set(first, r.point);
    // Signed sides as scales let the bubble extend from first in any of the four directions.
    r.xscale = dx;
    r.yscale = dy;
    r.zscale = dx;
    r.rotation = ucs_angle_to_wcs(0.0);
    ads_name made;
    const int rc = blk_insert(nullptr, r, w.att_flag, prefill.get(), made, nullptr);
    if (rc == 0 || rc == -3) return 0;
    // The new bubble stands in the drawing from here on, so the old one stays deleted.
    edited.done();
    blk_set_attrib_props(made, 0, 0.0, 1, w.height, 1, w.text.r.style);
    // A negative dy mirrors the block vertically and so reverses the order of the two attributes,
    // which the flip puts right.
    area_bubble_fit(made, dy < 0 ? 1 : 0, w.spacing);
    return 1;
}

}  // namespace

// The longer cursor offset is kept and the other side is computed from the area, retaining its
// direction. From (0,0) with the cursor at (20,-5) and area 200 the result is 20 by -10. A cursor
// on the first corner gives 0 by 0, and the test for a zero dx avoids the division there.
void area_rect_track(const ads_point first, const ads_point cursor, double area, double* dx, double* dy) {
    *dx = cursor[X] - first[X];
    *dy = cursor[Y] - first[Y];
    if (std::fabs(*dx) >= std::fabs(*dy)) {
        const double side = *dx == 0 ? 0 : area / std::fabs(*dx);
        *dy = *dy < 0 ? -side : side;
    } else {
        const double side = area / std::fabs(*dy);
        *dx = *dx < 0 ? -side : side;
    }
}

// When the text has a foot mark, ads_distof returns inches, so 100' comes back as 1200; times 12
// that is 14400 square inches, or 100 square feet. Without a foot mark the number is taken as it
// is. The result is written only on success.
int area_parse(const std::string& text, double* area) {
    double v = 0;
    if (ads_distof(text.c_str(), -1, &v) != RTNORM) return 0;
    if (text.find('\'') != std::string::npos) v *= 12;
    *area = v;
    return 1;
}

// Works the other way from area_parse: 14400 square inches become 1200, which the architectural
// format shows as 100 feet.
std::string area_text(double area) { return rtos(architectural() ? area / 12 : area); }

int cmd_area_bubbl() {
    cmd_entry(0);
    std::string name = bubble_block;
    bubble_work w;
    if (blk_find("01", name, nullptr, 1, 1)) {
        dr_resolve(2029, "Area bubbles", w.ins.r.h);
        att_style(area_att_tag, &w.att_flag);
        w.spacing = dr_line_spacing();
        int fixed = 0;
        if (prompt_text_height(w.text.r, nullptr, &fixed, 1)) {
            w.height = w.text.r.height;
            if (!fixed) ps_text_scale(&w.height);
            while (bubble(w)) {
            }
        }
    }
    cmd_exit();
    return RSRSLT;
}
