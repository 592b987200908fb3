// C:NRV_PLANX_UCS_UTIL: the UCS changed through the host's UCS command, each coordinate system it
// makes marked by an icon block at its origin; an icon picked makes its system current again. The
// current icon shows the hot-grip colour, the others the grip colour.
#include "app/pick.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/selset.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/dr_props.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"

#include <numbers>
#include <string>
#include <strings.h>

namespace {

constexpr const char* icon_block = "01pucs01";

// The state carried from one answer of the loop to the next: the record new icons are made from,
// the two colours, the mode, and the icon of the current system. current stays 0,0 until an icon
// has been made or picked.
struct ucs_run {
    insert_rec icon;  // the group's layer and linetype
    int gripcolor = 160, griphot = 1;
    bool modify = false;
    ads_name current = {0, 0};
};

int set_colour(const ads_name e, int colour) {
    insert_rec r;
    int found = 0;
    if (!ent_read_insert(e, r.r, COORD_STORED, nullptr, &found) || !found) return 0;
    // An icon that already has the colour is not rewritten, which spares a modification for most
    // passes of icons_to_grip.
    if (r.r.h.color == colour) return 1;
    r.r.h.color = colour;
    return entmake_insert(r.r, ENT_MODIFY, COORD_STORED);
}

// Every icon of the drawing back to the grip colour.
void icons_to_grip(const ucs_run& u) {
    rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 2, "01PUCS01", 0));
    // "_X" searches the whole drawing without asking the user, so icons out of view are reset too.
    ads_name ss = {0, 0};
    if (!ss_get("_X", nullptr, nullptr, filter.get(), ss, 0, nullptr)) return;
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        // An icon that cannot be recoloured is passed over; the others still get their colour.
        if (ads_ssname(ss, i, e) == RTNORM) set_colour(e, u.gripcolor);
    }
    ss_free(ss);
}

int ucs(resbuf* request) { return dr_send(request, "_.UCS"); }

// The icon of the system just made, at its origin; 1 or 0.
int mark(ucs_run& u) {
    // In modify mode the old icon is deleted before the new one goes in, so one icon seems to
    // move. blk_insert is given current for the new entity, and a further change then replaces
    // that one.
    if (u.modify && (u.current[0] || u.current[1])) ads_entdel(u.current);
    // Done before the insertion, so that the icon made below is the only one in the hot colour.
    icons_to_grip(u);
    double viewsize = 1.0;
    getvar_real("VIEWSIZE", &viewsize);
    ent_insert& r = u.icon.r;
    ent_set_text(r.block, icon_block);
    // The system has already been changed when this runs, so 0,0,0 is the new origin.
    r.point[X] = r.point[Y] = r.point[Z] = 0.0;
    // The icon is a fifth of the view height: with VIEWSIZE 50 the scale is 10.
    r.xscale = r.yscale = r.zscale = 0.2 * viewsize;
    r.rotation = ucs_angle_to_wcs(0.0);
    r.h.color = u.griphot;
    const int rc = blk_insert(nullptr, r, 0, nullptr, u.current, nullptr);
    // Anything but 1 counts as a failure, and through ucs_step that ends the command.
    return rc == 1;
}

int pick_icon(ucs_run& u, const char* prompt) {
    icons_to_grip(u);
    for (;;) {
        ads_name e;
        ads_point at;
        if (!pick_entity(nullptr, prompt, e, at, "INSERT", nullptr, 0, nullptr)) return 0;
        insert_rec r;
        int found = 0;
        if (!ent_read_insert(e, r.r, COORD_STORED, nullptr, &found) || !found) return 0;
        // A wrong block asks again, while a cancelled pick or an unreadable insert gives up.
        if (strcasecmp(r.r.block, "01PUCS01") != 0) {
            ads_printf("%s", "\nObject selected is not a UCS icon block.");
            continue;
        }
        // The entity answer is a list of entity name and pick point, the form in which a picked
        // object is passed to a command.
        if (!ucs(ads_buildlist(RTSTR, "_.UCS", RTSTR, "_Entity", RTLB, RTENAME, e, RT3DPOINT, at, RTLE, 0)))
            return 0;
        set_colour(e, u.griphot);
        // Remembered so that a change made in modify mode deletes this icon.
        ads_name_set(e, u.current);
        return 1;
    }
}

int ask_origin(ads_point o) {
    // Preset to the default the prompt shows, before the question is asked.
    o[X] = o[Y] = o[Z] = 0.0;
    int none = 0;
    return prompt_point(0, nullptr, nullptr, "\nOrigin point <0,0,0>: ", o, nullptr, &none, nullptr);
}

// One answer of the loop: 1 to go on, 0 to end the command.
int ucs_step(ucs_run& u) {
    std::string kw;
    // The prompt offers the mode that is not active, but the keyword list accepts both.
    if (!prompt_kword_default(0, "Create Modify Quit Origin ZAxis 3point Entity View X Y Z Set",
                              u.modify ? "\nCreate/Origin/ZAxis/3point/Entity/View/X/Y/Z/Set/"
                                       : "\nModify/Origin/ZAxis/3point/Entity/View/X/Y/Z/Set/",
                              "Quit", kw, nullptr) ||
        kw == "Quit" || kw.empty())
        return 0;
    if (kw == "Create") {
        u.modify = false;
        return 1;
    }
    // The mode stays on for the following answers until "Create" is given. A cancelled pick
    // returns 0 and so ends the command.
    if (kw == "Modify") {
        u.modify = true;
        return pick_icon(u, "\nSelect ucs icon to modify: ");
    }
    if (kw == "Set") return pick_icon(u, "\nSelect an icon to set current UCS: ");
    ads_point o, p, q;
    int changed = 0;
    if (kw == "Origin") {
        changed = ask_origin(o) && ucs(ads_buildlist(RTSTR, "_.UCS", RTSTR, "_Origin", RT3DPOINT, o, 0));
    } else if (kw == "ZAxis") {
        // The conditions run in order and stop at the first that fails: after a cancelled point no
        // command is sent, changed is 0 and no icon is made.
        changed = ask_origin(o) &&
                  prompt_point(1, nullptr, o, "\nPoint on positive portion of Z-axis: ", p, nullptr, nullptr,
                               nullptr) &&
                  ucs(ads_buildlist(RTSTR, "_.UCS", RTSTR, "_ZAxis", RT3DPOINT, o, RT3DPOINT, p, 0));
    } else if (kw == "3point") {
        changed = ask_origin(o) &&
                  prompt_point(1, nullptr, o, "\nPoint on positive portion of the X-axis: ", p, nullptr, nullptr,
                               nullptr) &&
                  prompt_point(1, nullptr, o, "\nPoint on positive-Y portion of the UCS XY plane: ", q, nullptr,
                               nullptr, nullptr) &&
                  ucs(ads_buildlist(RTSTR, "_.UCS", RTSTR, "_3point", RT3DPOINT, o, RT3DPOINT, p, RT3DPOINT, q, 0));
    } else if (kw == "Entity") {
        ads_name e;
        ads_point at;
        // Asks until the object is one the Entity option can use; only a cancelled pick leaves
        // with 0.
        for (;;) {
            if (!pick_entity(nullptr, "\nSelect object to align UCS: ", e, at, nullptr, nullptr, 0, nullptr)) return 0;
            char type[64] = {0};
            ent_get_type(e, type);
            if (strcasecmp(type, "VIEWPORT") == 0) {
                ads_printf("%s", "\nViewport entities cannot be used.");
                continue;
            }
            if (strcasecmp(type, "POLYLINE") == 0) {
                owned_rec<ent_polyline, ent_init_polyline> pl;
                int found = 0;
                // The polyline flags are bits: 8 is a 3D polyline, 16 a polygon mesh and 64 a
                // polyface mesh. Flag 1, a closed 2D polyline, passes.
                if (ent_read_polyline(e, pl.r, COORD_STORED, nullptr, &found) && found && (pl.r.flags & (8 | 16 | 64))) {
                    ads_printf("%s", "\n3D polylines, polygon and polyface meshes cannot be used.");
                    continue;
                }
            }
            ads_printf("\nAligning UCS to %s entity.", type);
            break;
        }
        changed = ucs(ads_buildlist(RTSTR, "_.UCS", RTSTR, "_Entity", RTLB, RTENAME, e, RT3DPOINT, at, RTLE, 0));
    } else if (kw == "X" || kw == "Y" || kw == "Z") {
        // The keyword is also the option sent to the command. The angle comes in radians and is
        // sent in degrees, pi/2 as 90.
        const std::string prompt = "\nRotation angle about " + kw + " axis ";
        double a = 0.0;
        // A cancel here leaves the system as it was and still marks it.
        changed = !prompt_angle_default(0, nullptr, nullptr, prompt.c_str(), 0.0, -1, -1, &a, nullptr, nullptr) ||
                  ucs(ads_buildlist(RTSTR, "_.UCS", RTSTR, kw.c_str(), RTREAL, a * 180 / std::numbers::pi, 0));
    } else if (kw == "View") {
        changed = ucs(ads_buildlist(RTSTR, "_.UCS", RTSTR, "_View", 0));
    }
    return changed && mark(u);
}

}  // namespace

int cmd_ucs_util() {
    cmd_entry(0);
    ucs_run u;
    dr_resolve(2035, "UCS symbols", u.icon.r.h);
    std::string name = icon_block;
    // Without the icon block there is nothing to mark with, so the loop does not start.
    if (blk_find("01", name, nullptr, 1, 1)) {
        // The values set in ucs_run remain as defaults when a variable cannot be read.
        getvar_int("GRIPCOLOR", &u.gripcolor);
        getvar_int("GRIPHOT", &u.griphot);
        // Points are sent to the UCS command as coordinates; a running object snap could pull them
        // to nearby geometry.
        var_push_int("OSMODE", 0);
        var_push_int("UCSICON", 0);
        while (ucs_step(u)) {
        }
    }
    cmd_exit();
    return RSRSLT;
}
