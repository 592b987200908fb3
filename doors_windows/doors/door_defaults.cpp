/*
 * Reads and writes the door tool's defaults as items of key and value. One table of size keys
 * serves both directions; the remaining keys are handled one by one. Values out of range are
 * replaced or refused while reading, and keys the file lacks leave the record as it was. The
 * thickness in drawing units is derived from the stored pair and is not written itself.
 */
#include "doors_windows/doors/door_defaults.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/rundefs.h"
#include "core/settings.h"

#include <cstdlib>

using planx::settings;

namespace {

// The two-value keys in the order written, with their box.
constexpr opening_box_key pair_keys[] = {
    {"HEIGHT", DOOR_EB_HEIGHT},   {"WIDTH", DOOR_EB_WIDTH},         {"WIDTH2", DOOR_EB_LEAF_WIDTH},
    {"HDR_DIST", DOOR_EB_HEADER}, {"OFFSET", DOOR_EB_OFFSET_ALONG}, {"OFFSET_INWALL", DOOR_EB_OFFSET_IN_WALL},
    {"SPRING", DOOR_EB_SPRING},
};

// Converts the millimetre or inch value to the base unit: with inches as base, 25.4 mm gives 1. A
// result of 0 becomes 1e-07, so the thickness is never exactly zero.
void schematic_thickness(door_tool_rec& rec) {
    const std::string base = unit_base();
    double t = 0.0;
    if (settings().metric)
        unit_convert("mm", base.c_str(), rec.schem_thickness_mm, &t);
    else
        unit_convert("in", base.c_str(), rec.schem_thickness_in, &t);
    rec.schem_thickness = t == 0.0 ? 1e-07 : t;
}

}  // namespace

void door_defaults_read(door_tool_rec& rec) {
    std::string path;
    // Without a file to read, one is written from the values the record already holds.
    if (!dfl_read_path(DOORADD_DFL_ID, path)) {
        door_defaults_write(rec, path);
        return;
    }
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        if (opening_box_defaults_read(rec, pair_keys, key, value, path)) return;
        if (key == "OPENPCT") {
            const int open = dfl_int_or_zero(value);
            // 0 and 100 are valid; -5 or 140 becomes 50.
            rec.size_eb[DOOR_EB_PERCENT_OPEN].value = open < 0 || open > 100 ? 50 : open;
        } else if (key == "JUSTIF") {
            rec.justification = dfl_int_or_zero(value);
        } else if (key == "HDR_TOG") {
            const int t = dfl_int_or_zero(value);
            // Anything but 0 or 1 turns this switch on, whereas the offset switch below falls back
            // to off: a 2 gives 1 here and 0 there.
            rec.hdr_tog = t == 0 || t == 1 ? t : 1;
        } else if (key == "OFFSET_TOG") {
            const int t = dfl_int_or_zero(value);
            rec.offset_tog = t == 0 || t == 1 ? t : 0;
        } else if (key == "SCHEM_THICKNESS") {
            double inches = 0.0, millimetres = 0.0;
            // The pair is taken whole or not at all: one negative value refuses both and keeps the
            // earlier pair.
            if (dfl_pair_parse(value, inches, millimetres) && inches >= 0.0 && millimetres >= 0.0) {
                rec.schem_thickness_in = inches;
                rec.schem_thickness_mm = millimetres;
            } else {
                dfl_warn_value(key, "defaults file", path);
            }
            schematic_thickness(rec);
        }
    });
}

int door_defaults_write(const door_tool_rec& rec, const std::string& path) {
    std::string text;
    for (const opening_box_key& k : pair_keys) text += opening_box_defaults_item(rec, k);
    // Written as a whole number, so 33.7 is stored as 33.
    text += dfl_item("OPENPCT", std::to_string(static_cast<int>(rec.size_eb[DOOR_EB_PERCENT_OPEN].value)));
    text += dfl_item("JUSTIF", std::to_string(rec.justification));
    text += dfl_item("HDR_TOG", std::to_string(rec.hdr_tog));
    text += dfl_item("OFFSET_TOG", std::to_string(rec.offset_tog));
    text += dfl_item("SCHEM_THICKNESS", dfl_pair_text(rec.schem_thickness_in, rec.schem_thickness_mm));
    return dfl_write_file(path, text);
}
