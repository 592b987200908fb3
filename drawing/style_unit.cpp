/*
 * Finds units by their decimal position in the baseunits setting and asks unit_convert what 1.0 of
 * one unit is in another, which gives the factor. A unit change looks up both positions and
 * converts first, and touches format and the stored position only afterwards, so a failed change
 * leaves those two as they were.
 */
#include "drawing/style_unit.h"

#include "core/dlg.h"
#include "core/names.h"
#include "core/report.h"
#include "core/settings.h"

#include <charconv>

using planx::settings;

namespace {

// The baseunits entry at a position given as decimal text, or null for text that is no
// position in the list.
nlist* unit_at(const char* pos) {
    if (!pos || !*pos) return nullptr;
    std::string_view text(pos);
    int n = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text has to be a number: "12" passes, while "12a" stops before the end and "-1" is
    // negative, so both give null.
    if (ec != std::errc() || end != text.data() + text.size() || n < 0) return nullptr;
    // With three entries "2" is the last position and "3" gives null.
    return n < nlist_count(settings().baseunits.get()) ? nlist_nth(settings().baseunits.get(), n) : nullptr;
}

const char* abbrev(const nlist* unit) { return unit->STR2 ? unit->STR2 : ""; }

}  // namespace

int style_change_unit(std::string& unit_pos, const char* new_pos, double* factor, int* format) {
    nlist* from = unit_at(unit_pos.c_str());
    nlist* to = unit_at(new_pos);
    if (!from || !to) {
        show_alert("ERROR: Could not retrieve Unit infomation.");
        return 0;
    }
    if (!unit_convert(abbrev(from), abbrev(to), 1.0, factor)) {
        show_alert(("Could not convert to new unit \"" + std::string(abbrev(to)) + "\".").c_str());
        return 0;
    }
    int mode = to->INT2;
    unit_mode_check(&mode);
    if (format) *format = mode;
    unit_pos = new_pos;
    return 1;
}

void style_unit_factor(const char* style_name, const char* unit_pos, double* factor) {
    const nlist* unit = unit_at(unit_pos);
    std::string from = unit ? abbrev(unit) : "in";
    std::string base = unit_base();
    if ((settings().spy || settings().verbose) && name_icmp(from, base) != 0)
        ads_printf("\nConverting style \"%s\" values from \"%s\" to \"%s\" ...", style_name ? style_name : "",
                   from.c_str(), base.c_str());
    unit_convert(from.c_str(), base.c_str(), 1.0, factor);
}
