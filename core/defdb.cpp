/*
 * Answers lookups in three text files of defaults: sizes with an inch and a millimetre value,
 * layer groups, and attribute style flags. A tag is turned into a key and a built-in value by its
 * position in a constant table, and the file's line with that key, case ignored, then takes
 * precedence over the built-in value. When the file is missing it is first written from the same
 * table, and that call answers without reading it back. A size can also be asked for by key name,
 * which skips the table and has only 1 to fall back on.
 */
#include "core/defdb.h"

#include "ads.h"
#include "core/dfl.h"
#include "core/dlg.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

using planx::settings;

namespace fs = planx::fs;

namespace {

// One size in both unit systems. The metric setting picks the column, so the two values need not
// be exact conversions of each other: Roof_rise is 6 inches or 50 millimetres.
struct defdb_row {
    const char* key;
    double imperial;
    double metric;
};

// Tags 1000 on. Size5_8's metric value is kept as shipped: stored files rely on it.
constexpr defdb_row defdb_rows[] = {
    {"Flr_drain_dia", 6, 150},        {"North_arrow", 1, 25},           {"Section_sym", 0.5, 10},
    {"Section_distance", 1, 10},      {"Roof_rise", 6, 50},             {"Roof_run", 12, 100},
    {"Roof_length", 48, 300},         {"Detail_bubble_dia", 0.5, 10},   {"Exterior_elev_sym", 0.5, 10},
    {"Interior_elev_sym", 0.5, 10},   {"Elevation_point_sym", 0.5, 10}, {"Finish_sym", 0.375, 8},
    {"Break_sym", 0.25, 5},           {"Columngrid_bubble", 0.375, 8},  {"Handrail_depth", 3, 80},
    {"Handrail_max_depth", 500, 1000}, {"Handrail_diameter", 2, 50},    {"Handrail_min_dia", 0.25, 5},
    {"Handrail_max_dia", 100, 500},   {"Handrail_height", 32, 800},     {"Handrail_min_height", 0, 0},
    {"Handrail_max_height", 1000, 25000}, {"Keynote_length", 1, 25},    {"Text_line_spacing", 1.66667, 1.66667},
    {"Chair_offset", 5, 100},         {"Chair_spacing", 24, 600},       {"Steel_length", 120, 1000},
    {"Size1_8", 0.125, 3.18},         {"Size1_4", 0.25, 6.35},          {"Size3_8", 0.375, 9.53},
    {"Size1_2", 0.5, 12.7},           {"Size5_8", 0.625, 16.88},        {"Size3_4", 0.75, 19.05},
    {"Size7_8", 0.875, 22.23},        {"Size1", 1, 25.4},               {"Roof_wall_thick", 6, 150},
};
// A row's position is its tag: Roof_rise, fifth in the table, answers to 1004, and the 36 rows
// cover 1000 to 1035. Inserting or reordering rows would shift the tags after them, so a new row
// belongs at the end.
constexpr int defdb_first = 1000;

// Ties a tool's key to its built-in layer group. Keys may share a group, as textimport and
// textcirc both give Ntext.
struct group_row {
    const char* key;
    const char* group;
};

// Tags 1997 on.
constexpr group_row group_rows[] = {
    {"fixaccs", "Fixed_Accessory"},   {"stalls", "Stalls"},
    {"handrails", "Handrail"},        {"toilets", "Toilets"},
    {"urinals", "Urinals"},           {"parking", "Parking"},
    {"steel_sbeam", "Sbeam"},         {"steel_wbeam", "Wbeam"},
    {"steel_channel", "Channel"},     {"steel_angle", "Angle"},
    {"textimport", "Ntext"},          {"textcirc", "Ntext"},
    {"textarray", "Ntext"},           {"xybox", "Xybox"},
    {"xyline", "Xyline"},             {"keynote_text", "Ntext"},
    {"keynote_sym", "Keynotes"},      {"leaders", "Leaders"},
    {"flrdrain", "Flrdrain"},         {"rev_cloud", "Revision_Cloud"},
    {"roofline", "Roofline"},         {"mv_partitions", "Movable_Partition"},
    {"det_bub", "Detail_Tags"},       {"ext_elev", "Extelev"},
    {"int_elev", "Elevation_Tags"},   {"elev_sym", "Elevation_Tags"},
    {"finish_sym", "Finish_Tags"},    {"breakline", "Breakline"},
    {"propline", "Propline"},         {"propline_text", "Ntext"},
    {"ceiling_grid", "Cgrid"},        {"linelabel", "Linelabel"},
    {"area_bubs", "Layout"},          {"graph_scales", "Graphic_Scales"},
    {"sect_sym", "Section_Tags"},     {"custom_opening", "Openings"},
    {"vports", "Vports"},             {"vport_text", "Ntext"},
    {"ucs_create", "Nucs"},           {"seating", "Chairs"},
    {"parl_headers", "Parl_Headers"}, {"parl_sills", "Parl_Sills"},
    {"parl_pouches", "Parl_Pouches"}, {"parl_lines", "Parl_Lines"},
    {"wall_dims", "Wall_Dimensions"}, {"areabnd", "Area_Boundary"},
    {"cameras", "Cameras"},
};
// The 47 rows cover tags 1997 to 2043 by position, so their order is as fixed as that of the
// sizes.
constexpr int group_first = 1997;

// Tags 3000 on; every kind's built-in flag is 1.
constexpr const char* att_keys[] = {"keynote_tag", "keynote_legend", "assoc_tag", "colgrid_bub", "cameras",
                                    "leaders",     "ext_elev",       "int_elev",  "detail_bub",  "elev_pt",
                                    "finish",      "area_bub",       "gscale",    "sectsym"};
// The 14 keys cover tags 3000 to 3013, again by position: 3007 is int_elev.
constexpr int att_first = 3000;

// Finds a row by subtracting the table's first tag. N comes from the array itself, so the upper
// bound follows when rows are added; a tag outside the table gives null, which the caller must
// test.
template <class T, std::size_t N>
const T* row_of(const T (&rows)[N], int first, int tag) {
    if (tag < first || tag >= first + static_cast<int>(N)) return nullptr;
    return &rows[tag - first];
}

// Up to fifteen significant digits without trailing zeros: 0.125 stays 0.125, and 6 is written as
// 6, not 6.000000.
std::string number_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Pads the key to 20 characters so that the colons line up in the file; a longer key is kept
// whole. split_key_value ends a key at its first blank, so the padding does not become part of it.
std::string padded_key(std::string_view key) {
    std::string s(key);
    if (s.size() < 20) s.append(20 - s.size(), ' ');
    return s;
}

// Compares keys without regard to case, so a line retyped as ROOF_RISE still matches. The casts
// keep characters above 127 from reaching tolower as negative values, which it does not accept.
bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void tag_alert(const char* before, int tag, const char* after) {
    std::string text = before + std::to_string(tag) + after;
    show_alert(text.c_str());
}

// Writes a data file with its header and the given lines; -2003 when it cannot be made.
template <class Lines>
int write_table(const std::string& path, Lines lines) {
    std::ofstream out = fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    dfl_header(out);
    lines(out);
    // Buffered text may fail only when it is really written, on a full disk for example, so the
    // flush has to come before the test.
    out.flush();
    if (!out) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    return 1;
}

// Calls line for each significant line of the file (line feed dropped) until it gives true.
template <class Line>
void scan_file(std::istream& in, Line line) {
    std::string text;
    // A line longer than dfl_line_max arrives in pieces, and each piece is tested as a line of its
    // own, even one that continues a comment.
    while (dfl_read_line(in, text)) {
        // The line feed goes first, so that a line holding nothing else counts as empty below.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        if (line(text)) return;
    }
}

// The value of key in a "key: value" defaults file of the support tree; none when the file had
// to be written from its built-in table first, cannot be read, or lacks the key.
std::optional<std::string> defaults_value(const char* file, const std::string& key, int (*write)(const std::string&)) {
    std::string path;
    if (!support_file("defaults", file, path, 1)) {
        // The result of the write is not looked at: a new file would hold just the built-in value,
        // which the caller already has.
        write(path);
        return std::nullopt;
    }
    std::ifstream in = fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return std::nullopt;
    }
    std::optional<std::string> found;
    // Returning true ends the scan, so the first of several lines with the same key wins. A
    // matching line without a value still counts as found and gives an empty text.
    scan_file(in, [&](const std::string& line) {
        std::string k, v;
        split_key_value(line, k, v);
        if (!iequal(k, key)) return false;
        found = v;
        return true;
    });
    return found;
}

}  // namespace

int defdb_entry(int tag, std::string& key, std::string& imperial, std::string& metric_value) {
    // A name has no table row: key stays as the caller set it, and 1 serves as the value in both
    // unit systems.
    if (tag == DEFDB_BY_NAME) {
        imperial = metric_value = "1";
        return 1;
    }
    const defdb_row* r = row_of(defdb_rows, defdb_first, tag);
    if (!r) {
        tag_alert("ERROR: Unexpected tag ", tag, " in Defaults Database.");
        return 0;
    }
    key = r->key;
    imperial = number_text(r->imperial);
    metric_value = number_text(r->metric);
    return 1;
}

int defdb_write(const std::string& path) {
    return write_table(path, [](std::ostream& out) {
        for (const auto& r : defdb_rows)
            out << padded_key(r.key) << ": [" << number_text(r.imperial) << "][" << number_text(r.metric) << "]\n";
    });
}

// A name that is not null takes precedence over the tag. With the line "Roof_rise : [6][50]" in
// the file, tag 1004 gives 50 when the metric setting is on and 6 otherwise.
int defdb_read(int tag, const char* name, std::string& out) {
    std::string key, imperial, metric_value;
    if (name) {
        key = name;
        tag = DEFDB_BY_NAME;
    }
    if (!defdb_entry(tag, key, imperial, metric_value)) return 0;
    std::string path;
    if (!support_file("defaults", "misc.dfl", path, 1)) {
        if (!defdb_write(path)) return 0;
        // The file has just been made from the table, so the answer comes from there too. A lookup
        // by name gets the text 1 with the result 0, which makes defdb_number warn.
        out = settings().metric ? metric_value : imperial;
        return tag == DEFDB_BY_NAME ? 0 : 1;
    }
    std::ifstream in = fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    int found = 0;
    scan_file(in, [&](const std::string& line) {
        std::string k, first, second;
        split_key_pair(line, k, first, second);
        if (!iequal(k, key)) return false;
        std::string& v = settings().metric ? second : first;
        // Empty brackets fall back to the built-in value of the same unit system, and the lookup
        // still counts as found.
        out = v.empty() ? (settings().metric ? metric_value : imperial) : v;
        found = 1;
        return true;
    });
    return found;
}

namespace {

// Shared by the lookups by tag and by name. The result tells whether the entry was found, not
// whether its text was a number: unusable text warns, gives 1.0 and still returns 1.
int defdb_number(int tag, const char* name, double* out, int convert) {
    std::string text;
    double v = 1.0;
    int found = defdb_read(tag, name, text);
    if (found) {
        if (!dfl_real_parse(text, v)) {
            show_msg(("WARNING: DEFDB value \"" + text + "\" is not a usable number, using 1.0 as default value!").c_str());
            v = 1.0;
        }
    } else if (name) {
        show_msg(("WARNING: Could not find DEFDB tag \"" + std::string(name) + "\", using 1.0 as default value!").c_str());
    } else {
        show_msg("WARNING: Could not find DEFDB tag, using 1.0 as default value!");
    }
    *out = v;
    // The number is taken as millimetres or inches by the same setting that chose the column in
    // defdb_read. The default 1.0 is converted as well.
    if (convert) unit_convert(settings().metric ? "mm" : "in", unit_base().c_str(), v, out);
    return found;
}

}  // namespace

int defdb_real(int tag, double* out, int convert) { return defdb_number(tag, nullptr, out, convert); }

int defdb_real_named(const char* name, double* out, int convert) {
    // A null name becomes an empty one, because defdb_number and defdb_read take null to mean a
    // lookup by tag.
    return defdb_number(DEFDB_BY_NAME, name ? name : "", out, convert);
}

int al_group_entry(int tag, std::string& key, std::string& group) {
    const group_row* r = row_of(group_rows, group_first, tag);
    if (!r) {
        // Both texts are filled on failure too, since al_group goes on to use them without testing
        // the result.
        key = group = "???";
        tag_alert("ERROR: Unexpected tag ", tag, " in\nAutolayer Defaults Database.");
        return 0;
    }
    key = r->key;
    group = r->group;
    return 1;
}

int al_groups_write(const std::string& path) {
    return write_table(path, [](std::ostream& out) {
        for (const auto& r : group_rows) out << padded_key(r.key) << ": " << r.group << "\n";
    });
}

void al_group(int tag, std::string& group) {
    std::string key;
    al_group_entry(tag, key, group);
    // The built-in group is already in place and stays when the file gives nothing; a line found
    // replaces it, even with an empty value.
    if (auto v = defaults_value("algroups.dfl", key, al_groups_write)) group = *v;
}

int att_style_entry(int tag, std::string& key, int* flag) {
    if (tag < att_first || tag >= att_first + static_cast<int>(std::size(att_keys))) {
        // Key and flag are set here as well, because att_style uses both without testing the
        // result.
        key = "???";
        *flag = 0;
        tag_alert("ERROR: Unexpected tag ", tag, " in\nAttribute Style Defaults Database.");
        return 0;
    }
    key = att_keys[tag - att_first];
    *flag = 1;
    return 1;
}

int att_styles_write(const std::string& path) {
    return write_table(path, [](std::ostream& out) {
        for (const char* k : att_keys) out << padded_key(k) << ": " << 1 << "\n";
    });
}

// A setting of 1 or 0 decides at once, without checking the tag or touching the file. Otherwise
// the built-in flag is set first and a line in the file overrides it.
void att_style(int tag, int* flag) {
    if (settings().attribstyle == 1) {
        *flag = ATT_STYLE_FLAG;
        return;
    }
    if (settings().attribstyle == 0) {
        *flag = 0;
        return;
    }
    std::string key;
    int builtin = 0;
    att_style_entry(tag, key, &builtin);
    *flag = builtin ? ATT_STYLE_FLAG : 0;
    // Only a value that reads as the integer 1 turns the flag on; 0, 2, a word or an empty value
    // gives 0.
    if (auto v = defaults_value("attstyle.dfl", key, att_styles_write)) *flag = std::atoi(v->c_str()) == 1 ? ATT_STYLE_FLAG : 0;
}
