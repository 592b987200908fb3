#include "doors_windows/doors/door_defaults.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/rundefs.h"
#include "core/settings.h"

#include <cstdlib>

using planx::settings;

namespace {

// The two-value keys in the order written, with their box.
struct pair_key {
    const char* key;
    int box;
};

constexpr pair_key pair_keys[] = {
    {"HEIGHT", DOOR_EB_HEIGHT},   {"WIDTH", DOOR_EB_WIDTH},         {"WIDTH2", DOOR_EB_LEAF_WIDTH},
    {"HDR_DIST", DOOR_EB_HEADER}, {"OFFSET", DOOR_EB_OFFSET_ALONG}, {"OFFSET_INWALL", DOOR_EB_OFFSET_IN_WALL},
    {"SPRING", DOOR_EB_SPRING},
};

std::string pair_text(double inches, double millimetres) {
    return "[" + dfl_real(inches) + "][" + dfl_real(millimetres) + "]";
}

// 0 when the value holds no integer that fits.
int integer(std::string value) {
    int v = 0;
    dfl_int_parse(strip_blanks(value), v);
    return v;
}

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
    if (!dfl_read_path(DOORADD_DFL_ID, path)) {
        door_defaults_write(rec, path);
        return;
    }
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        for (const pair_key& k : pair_keys) {
            if (key != k.key) continue;
            eb_dist& box = rec.size_eb[k.box];
            double inches = 0.0, millimetres = 0.0;
            if (dfl_pair_parse(value, inches, millimetres) && eb_dist_accepts(box, inches) &&
                eb_dist_accepts(box, millimetres)) {
                box.imperial_default = inches;
                box.metric_default = millimetres;
            } else {
                dfl_warn_value(key, "defaults file", path);
            }
            return;
        }
        if (key == "OPENPCT") {
            const int open = integer(value);
            rec.size_eb[DOOR_EB_PERCENT_OPEN].value = open < 0 || open > 100 ? 50 : open;
        } else if (key == "JUSTIF") {
            rec.justification = integer(value);
        } else if (key == "HDR_TOG") {
            const int t = integer(value);
            rec.hdr_tog = t == 0 || t == 1 ? t : 1;
        } else if (key == "OFFSET_TOG") {
            const int t = integer(value);
            rec.offset_tog = t == 0 || t == 1 ? t : 0;
        } else if (key == "SCHEM_THICKNESS") {
            double inches = 0.0, millimetres = 0.0;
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
    for (const pair_key& k : pair_keys) {
        const eb_dist& b = rec.size_eb[k.box];
        text += dfl_item(k.key, pair_text(b.imperial_default, b.metric_default));
    }
    text += dfl_item("OPENPCT", std::to_string(static_cast<int>(rec.size_eb[DOOR_EB_PERCENT_OPEN].value)));
    text += dfl_item("JUSTIF", std::to_string(rec.justification));
    text += dfl_item("HDR_TOG", std::to_string(rec.hdr_tog));
    text += dfl_item("OFFSET_TOG", std::to_string(rec.offset_tog));
    text += dfl_item("SCHEM_THICKNESS", pair_text(rec.schem_thickness_in, rec.schem_thickness_mm));
    return dfl_write_file(path, text);
}
