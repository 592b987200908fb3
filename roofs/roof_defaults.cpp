/*
 * Fills a roof record with built-in values, loads and saves the running defaults, and converts
 * between defaults and working values. A table entry carries an imperial and a metric default
 * besides its value: the file holds the defaults, the build uses the values. The order is
 * therefore roof_tables_init, roof_defaults_read, then roof_units_from_defaults;
 * roof_defaults_save goes the way back. The single rise and the four section rises are kept in
 * step by a pair of functions of their own.
 */
#include "roofs/roof_defaults.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "drawing/props.h"
#include "platform/fs/fs_file.h"
#include "roofs/roof_shapes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using planx::settings;

namespace {

constexpr int decimal_units = 2;
constexpr int drawing_units = -1;

struct box_row {
    const char* key;
    const char* label;
    double imperial, metric;
    int units, flags;
};

// fill copies rows by position, so they must stay in the order of the DIM_ constants, with the
// ratios rise and run first.
constexpr box_row dims_rows[DIM_COUNT] = {
    {"edit1", "roof rise", 6, 30, decimal_units, EB_POSITIVE | EB_VARIES},
    {"edit2", "roof run", 12, 100, decimal_units, EB_POSITIVE},
    {"edit4", "eave overhang", 18, 700, drawing_units, EB_NONNEG},
    {"edit5", "gable overhang", 24, 700, drawing_units, EB_NONNEG},
    {"edit6", "fascia depth", 5.5, 250, drawing_units, EB_NONNEG},
    {"edit7", "rafter thickness", 3.5, 300, drawing_units, EB_NONNEG},
    {"edit9", "wall thickness", 6, 150, drawing_units, EB_NONNEG},
};

constexpr box_row pitch_rows[PITCH_COUNT] = {
    {"edit2", "roof run", 6, 30, decimal_units, EB_POSITIVE | EB_VARIES},
    {"edit3", "section 1 rise", 6, 30, decimal_units, EB_POSITIVE | EB_VARIES},
    {"edit4", "section 2 rise", 6, 30, decimal_units, EB_POSITIVE | EB_VARIES},
    {"edit5", "section 3 rise", 6, 30, decimal_units, EB_POSITIVE | EB_VARIES},
    {"edit6", "section 4 rise", 6, 30, decimal_units, EB_POSITIVE | EB_VARIES},
};

void fill(eb_dist* table, const box_row* rows, int count) {
    for (int i = 0; i < count; ++i) {
        table[i] = eb_dist{};
        table[i].key = rows[i].key;
        table[i].label = rows[i].label;
        table[i].imperial_default = rows[i].imperial;
        table[i].metric_default = rows[i].metric;
        table[i].units = rows[i].units;
        table[i].flags = rows[i].flags;
    }
}

// The file keys of the stored lengths: the section rises (pitch 1..4), then dims run .. wall.
struct file_key {
    const char* key;
    bool in_pitch;
    int entry;
};
// Reading and writing both walk this table, so a key added here is handled by both. The single
// rise has no key; roof_rise_from_sections can set it from the section rises.
constexpr file_key length_keys[] = {
    {"RISE_1", true, PITCH_RISE_1}, {"RISE_2", true, PITCH_RISE_2}, {"RISE_3", true, PITCH_RISE_3},
    {"RISE_4", true, PITCH_RISE_4}, {"RUN", false, DIM_RUN},        {"EAVE", false, DIM_EAVE},
    {"GABLE", false, DIM_GABLE},    {"FASCIA", false, DIM_FASCIA},  {"RAFTER", false, DIM_RAFTER},
    {"WALL", false, DIM_WALL},
};

// Fifteen significant digits give 0.1 back as "0.1", without the stray tail that seventeen would
// show.
std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// After strip_blanks only the first character counts: "1" and "10" give 1, "yes" and an empty text
// give 0.
int flag_value(std::string value) {
    strip_blanks(value);
    return !value.empty() && value[0] == '1' ? 1 : 0;
}

}  // namespace

void roof_tables_init(roof_record& r) {
    fill(r.dims, dims_rows, DIM_COUNT);
    fill(r.pitch, pitch_rows, PITCH_COUNT);
    fill(r.pitch_edit, pitch_rows, PITCH_COUNT);
    // Dropping the old list first keeps a second call from adding the components twice.
    r.props.reset();
    const ads_point part_marks = {999.999, 0, 777.777}, assembly_marks = {0, 888.888, 666.666};
    const struct {
        const char* name;
        const char* group;
        int mode, color;
        double id;
        const ads_real* marks;
    } parts[] = {{"Fascia", "NONE", 1, 256, roof_id_fascia, part_marks},
                 {"Roof Exterior", "NONE", 1, 256, roof_id_exterior, part_marks},
                 {"Roof Interior", "NONE", 1, 256, roof_id_interior, part_marks},
                 {"Soffit", "NONE", 1, 256, roof_id_soffit, part_marks},
                 {"*ASSEMBLY*", "Roof", 0, 7, roof_id_roof, assembly_marks}};
    // The components start on layer "0", which roof_build replaces with the roof's own layer.
    for (const auto& p : parts)
        nlist_insert(slot_of(r.props),
                     props_node_new(p.name, p.mode, p.group, "0", p.color, "CONTINUOUS", "BYLAYER", p.id, p.marks),
                     NLIST_STR1_UP);
}

// Length items change only the defaults, so the values are out of date until
// roof_units_from_defaults runs. The component list must be filled beforehand, because PROPS lines
// are merged into it.
void roof_defaults_read(roof_record& r) {
    std::string path;
    if (!dfl_read_path(roof_dfl_id, path)) {
        roof_defaults_write(r, path);
        return;
    }
    const int read = dfl_read_items(path, [&](const std::string& key, const std::string& item) {
        std::string value = item;
        bool known = false;
        for (const file_key& k : length_keys) {
            if (key != k.key) continue;
            eb_dist& e = k.in_pitch ? r.pitch[k.entry] : r.dims[k.entry];
            double imperial = 0.0, metric = 0.0;
            // An item such as "[18][700]" holds the imperial default, then the metric one. Both
            // must be accepted before either is stored, so a bad pair leaves the old two in place.
            if (dfl_pair_parse(value, imperial, metric) && eb_dist_accepts(e, imperial) && eb_dist_accepts(e, metric)) {
                e.imperial_default = imperial;
                e.metric_default = metric;
            } else {
                dfl_warn_value(key, "defaults file", path);
            }
            known = true;
        }
        if (known) return;
        if (key == "TYPE") {
            strip_blanks(value);
            if (!dfl_int_parse(value, r.type)) dfl_warn_value(key, "defaults file", path);
        } else if (key == "SOFFITS") {
            r.soffits = flag_value(value);
        } else if (key == "INTERIOR") {
            r.interior = flag_value(value);
        } else if (key == "PROPS") {
            char* fields[props_fields] = {};
            split_fields(value, fields, props_fields, ',', 0);
            props_merge(fields, r.props.get());
            fields_free(fields, props_fields);
        }
    });
    // TYPE may have changed the roof type, so the shape is selected anew after a successful read.
    if (read) roof_shape_select(r);
}

void roof_defaults_write(const roof_record& r, const std::string& path) {
    std::ostringstream text;
    dfl_header(text);
    for (const file_key& k : length_keys) {
        const eb_dist& e = k.in_pitch ? r.pitch[k.entry] : r.dims[k.entry];
        text << dfl_item(k.key, "[" + number(e.imperial_default) + "][" + number(e.metric_default) + "]");
    }
    text << dfl_item("TYPE", std::to_string(r.type)) << dfl_item("SOFFITS", std::to_string(r.soffits))
         << dfl_item("INTERIOR", std::to_string(r.interior));
    props_write(text, r.props.get());
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return;
    }
    out << text.str();
}

// Only the default of the current unit system is used. With first_two_plain set and a factor of
// 0.001, an overhang of 700 becomes 0.7 while a rise of 30 stays 30.
void roof_units_from_defaults(eb_dist* table, int count, int first_two_plain) {
    double f = unit_system_factor(true);
    for (int i = 0; i < count; ++i) {
        double d = settings().metric ? table[i].metric_default : table[i].imperial_default;
        table[i].value = first_two_plain && i >= 2 ? d * f : d;
    }
}

// Only the default of the current unit system is replaced; the other keeps its number.
void roof_units_to_defaults(eb_dist* table, int count, int first_two_plain) {
    double f = unit_system_factor(false);
    for (int i = 0; i < count; ++i) {
        double d = first_two_plain && i >= 2 ? table[i].value * f : table[i].value;
        (settings().metric ? table[i].metric_default : table[i].imperial_default) = d;
    }
}

// Entries are compared exactly, each with the one a step further on: 6, 6, 8, 8 with step 1 gives
// 1 at the second pair. The step must be positive, or the loop would not advance.
int roof_pitch_differs(const eb_dist* table, int count, int first, int step) {
    for (int a = first; a + step < count; a += step)
        if (table[a + step].value != table[a].value) return 1;
    return 0;
}

void roof_rise_from_sections(roof_record& r) {
    if (roof_pitch_differs(r.pitch, PITCH_COUNT, PITCH_RISE_1, 1)) {
        // The rise keeps its old value here, so varies has to be tested before that value is used.
        r.dims[DIM_RISE].varies = 1;
        return;
    }
    r.dims[DIM_RISE].varies = 0;
    r.dims[DIM_RISE].value = r.pitch[PITCH_RISE_1].value;
}

void roof_sections_from_rise(roof_record& r) {
    // A varying rise is no single number to hand down; copying it would wipe out the four separate
    // rises.
    if (r.dims[DIM_RISE].varies) return;
    for (int i = PITCH_RISE_1; i <= PITCH_RISE_4; ++i) r.pitch[i].value = r.dims[DIM_RISE].value;
}

// The defaults are brought up to date first because roof_defaults_write stores those and not the
// values. When no write path is found, the record's defaults have changed all the same.
void roof_defaults_save(roof_record& r) {
    roof_units_to_defaults(r.dims, DIM_COUNT, 1);
    roof_units_to_defaults(r.pitch, PITCH_COUNT, 0);
    std::string path;
    if (dfl_write_path(roof_dfl_id, path)) roof_defaults_write(r, path);
}
