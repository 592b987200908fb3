// C:NRV_PLANX_PANELS: chains of movable partition panels joined by connectors, each panel given
// by a direction and a length, with gaps for openings; a new chain starts at a point or branches
// from a connector already drawn. Panels and connectors are unit blocks scaled to the panel's
// length, thickness and height, and carry the names of their 2D and 3D blocks for the swap.
#include "core/context.h"
#include "core/names.h"
#include "core/prompt.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drafting/dr_props.h"
#include "drafting/swap_tools.h"
#include "drawing/blk.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "app/pick.h"

#include <string>

using planx::dirs;
using planx::settings;

namespace {

constexpr int group_tag = 2018;

struct element {
    const char* plan;   // 10050
    const char* model;  // 10051
    std::string name;   // the block of the current mode, as defined
};

// Square connector, round connector, panel.
struct elements {
    element square{"^/10/10ppan01", "^/10/10zpan01", {}};
    element round{"^/10/10ppan02", "^/10/10zpan02", {}};
    element panel{"^/10/10ppan03", "^/10/10zpan03", {}};
};

int define(element& e) {
    std::string path;
    expand_path(dirs().blk_dirs.get(), settings().draw_3d ? e.model : e.plan, path);
    return blk_define_from_file(path.c_str(), e.name, 1);
}

resbuf* swap_data(const element& e) {
    resbuf* x = nullptr;
    xtag_set_string(&x, 12000, "SWAP_BLK", nullptr);
    xtag_set_string(&x, 10050, e.plan, nullptr);
    xtag_set_string(&x, 10051, e.model, nullptr);
    return x;
}

// The connector record gets the element's block and fresh swap data.
void use_connector(insert_rec& c, const element& e) {
    ent_set_text(c.r.block, e.name.c_str());
    c.set_xdata(swap_data(e));
}

int make(ent_insert& r) { return entmake_insert(r, ENT_MAKE, COORD_UCS); }

void move(ads_point p, double angle, double d) {
    ads_point out;
    ads_polar(p, angle, d, out);
    ads_point_set(out, p);
}

// A chain begun at a point: its first connector made. 1, or 0 to end the command.
int start_at_point(const ads_point at, insert_rec& c, elements& els, double* direction) {
    double t = 0.0, h = 0.0;
    if (!prompt_dist(1 | 2 | 4, nullptr, at, "\nPanel thickness: ", &t, nullptr, nullptr, nullptr) ||
        !prompt_dist(1 | 2 | 4, nullptr, at, "\nPanel height: ", &h, nullptr, nullptr, nullptr))
        return 0;
    std::string shape;
    if (!prompt_kword_default(0, "Round Square", "\nRound connectors/", "Square", shape, nullptr)) return 0;
    use_connector(c, shape == "Round" ? els.round : els.square);
    if (!prompt_angle(1, nullptr, at, "\nAngle for first panel: ", direction, nullptr, nullptr, nullptr)) return 0;
    ads_point_set(at, c.r.point);
    move(c.r.point, *direction, t / 2);
    c.r.xscale = c.r.yscale = t;
    c.r.zscale = h;
    c.r.rotation = ucs_angle_to_wcs(*direction);
    return make(c.r);
}

// A chain branching from a picked connector, whose size and properties it takes. 1, or 0 to end.
int start_at_connector(insert_rec& c, elements& els, double* direction) {
    for (;;) {
        ads_name e;
        ads_point at;
        if (!pick_entity(nullptr, "\nConnector from which to branch: ", e, at, "INSERT", nullptr, 0, nullptr))
            return 0;
        insert_rec picked;
        int found = 0;
        if (!ent_read_insert(e, picked.r, COORD_UCS, nullptr, &found) || !found) return 0;
        const element* shape = nullptr;
        if (name_icmp(picked.r.block, "10ppan02") == 0 || name_icmp(picked.r.block, "10zpan02") == 0)
            shape = &els.round;
        else if (name_icmp(picked.r.block, "10ppan01") == 0 || name_icmp(picked.r.block, "10zpan01") == 0)
            shape = &els.square;
        if (!shape) {
            ads_printf("\nA panel connector must be selected.");
            continue;
        }
        // The picked connector's place, scales and properties carry over; not its data.
        c.set_xdata(nullptr);
        c.r = picked.r;
        picked.r.xdata = nullptr;  // now the connector's, replaced below
        ent_set_text(c.r.h.handle, "");
        ads_name_clear(c.r.h.ename);
        c.r.attribs_follow = 0;
        use_connector(c, *shape);
        setvar_real("SNAPANG", wcs_angle_to_ucs(c.r.rotation));
        if (!prompt_angle(1, nullptr, c.r.point, "\nAngle for first panel: ", direction, nullptr, nullptr, nullptr))
            return 0;
        c.r.rotation = ucs_angle_to_wcs(*direction);
        return 1;
    }
}

// Panels from the connector on until RETURN (1: a new chain) or a cancel or failure (0).
int lay_chain(insert_rec& c, insert_rec& panel, double direction) {
    for (;;) {
        setvar_real("SNAPANG", direction);
        const double t = c.r.xscale;
        ads_point p;
        ads_point_set(c.r.point, p);
        move(p, direction, t / 2);
        double length = 0.0;
        std::string kw;
        if (!prompt_dist(1 | 2, "Opening", p, "\nOpening/<panel length>: ", &length, &kw, nullptr, nullptr)) return 0;
        if (kw == "Opening") {
            if (!prompt_dist(1 | 2, nullptr, p, "\nOpening length: ", &length, nullptr, nullptr, nullptr)) return 0;
        } else {
            ads_point_set(p, panel.r.point);
            panel.r.xscale = length;
            panel.r.yscale = t;
            panel.r.zscale = c.r.zscale;
            panel.r.rotation = ucs_angle_to_wcs(direction);
            if (!make(panel.r)) return 0;
        }
        move(c.r.point, direction, t + length);
        if (!make(c.r)) return 0;
        int none = 0;
        if (!prompt_angle(0, nullptr, c.r.point, "\nAngle for next panel: ", &direction, nullptr, &none, nullptr))
            return 0;
        if (none) return 1;
    }
}

}  // namespace

int cmd_panels() {
    cmd_entry(CMD_XDATA);
    double snapang = 0.0;
    getvar_real("SNAPANG", &snapang);
    var_push_real("SNAPANG", snapang);
    elements els;
    if (define(els.square) && define(els.round) && define(els.panel)) {
        insert_rec panel, connector;
        ent_set_text(panel.r.block, els.panel.name.c_str());
        panel.set_xdata(swap_data(els.panel));
        dr_resolve(group_tag, "Movable Partitions", panel.r.h);
        ent_copy_header(connector.r.h, panel.r.h, 0, 0);
        for (;;) {
            ads_point at = {0, 0, 0};
            std::string kw;
            int none = 0;
            if (!prompt_point(0, "Connector", nullptr, "\nConnector from which to branch/<panel start point>: ", at,
                              &kw, &none, nullptr) ||
                none)
                break;
            double direction = 0.0;
            const int started = kw == "Connector" ? start_at_connector(connector, els, &direction)
                                                  : start_at_point(at, connector, els, &direction);
            if (!started || !lay_chain(connector, panel, direction)) break;
        }
    }
    cmd_exit();
    return RSRSLT;
}
