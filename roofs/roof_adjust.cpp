/*
 * Shows the elevations of a roof just built and lets the user accept it, undo it or enter a new
 * elevation. The figures all derive from the wall top at corners[0], so a new fascia or ridge is
 * turned back into a wall height and written to the footprint. The result steers roof_build_loop:
 * 0 makes it build again, 1 ends the check.
 */
#include "roofs/roof_adjust.h"

#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "roofs/roof_links.h"

#include <string>

namespace {

std::string shown(double v) {
    char text[ADS_MAXFMT + 1] = "";
    ads_rtos(v, -1, -1, text);
    return text;
}

}  // namespace

int roof_adjust(roof_record& r) {
    // orig_present tells whether the old roof is still in the drawing; it is erased only now that
    // its replacement stands.
    if (r.mode == ROOF_MODIFY && r.orig_present) {
        ads_entdel(r.orig_ent);
        r.orig_present = 0;
        ads_entupd(r.roof_ent);
    }
    const double tow = r.corners[0][2];
    // A wall top of 96, heel 4, eave drop 9 and ridge rise 72 give a fascia of 91 and a ridge of
    // 163.
    const double fascia = tow + r.heel_height - r.eave_drop;
    const double ridge = fascia + r.ridge_rise;
    ads_printf("\nFascia elevation = %s, Ridge elevation = %s, TOW elevation = %s", shown(fascia).c_str(),
               shown(ridge).c_str(), shown(tow).c_str());
    const bool shed = r.type == ROOF_PROJ_SHED;
    std::string answer;
    if (!prompt_kword_default(0, shed ? "Undo Fascia Accept Tow" : "Undo Fascia Ridge Accept Tow",
                              shed ? "\nUndo/adjust Fascia/adjust TOW/" : "\nUndo/adjust Fascia/adjust Ridge/adjust TOW/",
                              "Accept", answer, nullptr))
        return 1;
    if (answer == "Undo") {
        ads_entdel(r.roof_ent);
        if (r.mode == ROOF_MODIFY && !r.orig_present) {
            // A second ads_entdel on an erased entity brings it back.
            ads_entdel(r.orig_ent);
            r.orig_present = 1;
        }
        return 1;
    }
    if (answer == "Fascia" || answer == "Ridge" || answer == "Tow") {
        const char* prompt = answer == "Fascia" ? "\nFascia elevation " : answer == "Ridge" ? "\nRidge elevation "
                                                                                             : "\nTOW elevation ";
        const double current = answer == "Fascia" ? fascia : answer == "Ridge" ? ridge : tow;
        double value = current;
        if (!prompt_dist_default(0, nullptr, nullptr, prompt, current, -1, -1, &value, nullptr, nullptr)) return 1;
        const double base = r.heel_height - r.eave_drop;
        // With a base of 4 - 9 = -5, a fascia of 100 puts the wall top at 105, and a ridge of 170
        // puts it at 170 - 72 + 5 = 103.
        const double new_tow = answer == "Fascia" ? value - base : answer == "Ridge" ? value - r.ridge_rise - base
                                                                                     : value;
        if (r.mode == ROOF_ADD) {
            ads_entdel(r.roof_ent);
        } else {
            // The roof just built becomes the original, and the flag lets the next call erase it.
            ads_name_set(r.roof_ent, r.orig_ent);
            r.orig_present = 1;
        }
        for (roof_pt& c : r.corners) c[2] = new_tow;
        for (roof_pt& p : r.base_points) p[2] = new_tow;
        return 0;
    }
    // Accepted: the roof joins its parents' child lists and, in Modify, its own children are
    // rebuilt on it. A roof whose handle cannot be read stays, unlinked.
    roof_link_parents(r);
    if (r.mode == ROOF_MODIFY) roof_modify_children(r);
    return 1;
}
