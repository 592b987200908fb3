// C:NRV_PLANX_LINELABEL: a text set onto a line, arc or circle, turned along it so that it reads
// upright, with a gap trimmed into the object under the text.
#include "app/text.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/varstack.h"
#include "drafting/dr_annot.h"
#include "drafting/dr_hostcmd.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"

#include <numbers>
#include <string>

namespace {

using text_rec = owned_rec<ent_text, ent_init_text>;

// One label of the text at a point; 1 to go on, 0 to end the command.
int label_once(const std::string& text, double height, const ads_point pick) {
    ads_point p;
    ads_name object;
    if (!dr_object_at(pick, p, object)) return 1;
    const double rotation = linelabel_angle(dr_object_direction(object, p));
    var_push_int("BLIPMODE", 0);
    var_push_int("OSMODE", 0);
    ads_point first, second;
    ads_point_set(p, first);
    ads_point_set(p, second);
    int ok = text_place(text.c_str(), nullptr, height, "Middle", rotation, first, second, 0);
    ads_name label = {0, 0}, circle = {0, 0};
    text_rec placed;
    int found = 0;
    ok = ok && dr_last(label) && ent_read_text(label, placed.r, COORD_UCS, nullptr, &found) && found;
    if (ok) {
        // The text is hidden while TRIM picks the object under it.
        ads_entdel(label);
        const double r = 1.1 * ads_distance(placed.r.p10, placed.r.p11);
        ok = dr_circle(p, r, nullptr, circle) &&
             dr_trim(circle, {{{object[0], object[1]}, {p[0], p[1], p[2]}}});
    }
    var_pop("OSMODE");
    var_pop("BLIPMODE");
    if (label[0] || label[1]) ads_entdel(label);
    if (circle[0] || circle[1]) ads_entdel(circle);
    return ok;
}

}  // namespace

double linelabel_angle(double direction) {
    double d = direction * 180 / std::numbers::pi;
    if (d > 360) d -= 360;
    if (d > 90 && d < 270) d += 180;
    return d;
}

int cmd_linelabel() {
    cmd_entry(0);
    var_push_int("LIMCHECK", 0);
    dr_group_current(2028, "Line label");
    text_rec rec;
    int fixed = 0;
    if (prompt_text_height(rec.r, nullptr, &fixed, 1)) {
        double height = rec.r.height;
        if (!fixed) ps_text_scale(&height);
        for (bool more = true; more;) {
            std::string text;
            if (!prompt_string(1, "\nText: ", text, 1, nullptr) || text.empty()) break;
            for (;;) {
                ads_point pick = {0, 0, 0};
                int none = 0;
                if (!prompt_point(0, nullptr, nullptr, "\nText point: ", pick, nullptr, &none, nullptr)) {
                    more = false;
                    break;
                }
                if (none) break;
                if (!label_once(text, height, pick)) {
                    more = false;
                    break;
                }
            }
        }
    }
    cmd_exit();
    return RSRSLT;
}
