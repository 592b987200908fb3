// The STR style file: the data-file header, one line per group of style fields, the description
// and the PROPS lines. Reals are written with 15 significant digits so that a style exported and
// imported again keeps its values; a value outside what the styles dialog accepts is reported
// and the default kept.
#include "core/dfl.h"
#include "core/path_shown.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/props.h"
#include "drawing/style_msg.h"
#include "platform/fs/fs_file.h"
#include "stairs/stair_style.h"
#include "stairs/stair_text.h"
#include "stairs/stair_work.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>

using planx::settings;

namespace {

constexpr int field_count = 8;
constexpr std::size_t line_max = 500;
constexpr std::size_t description_max = 255;

struct fields_owner {
    char* f[field_count];
    fields_owner() { fields_clear(f, field_count); }
    ~fields_owner() { fields_free(f, field_count); }
};

// One field of a line: an int in a set of allowed values, or a real in a range.
struct slot {
    int* i;
    int lo, hi;
    double* r;
    double rlo, rhi;
};

slot int_slot(int& v, int lo, int hi) { return {&v, lo, hi, nullptr, 0, 0}; }
slot length_slot(double& v) { return {nullptr, 0, 0, &v, 0.0, real_bound}; }
slot angle_slot(double& v) { return {nullptr, 0, 0, &v, 0.0, std::numbers::pi / 4}; }

void refuse(const char* text, const std::string& key, const char* path) {
    stair_print(stair_printf("\nInvalid value \"%s\" for \"%s\" in style file \"%s\", ignored ...", text, key.c_str(),
                             path_shown(path ? path : "").c_str()));
}

void apply(char** f, const std::string& key, std::initializer_list<slot> slots, const char* path) {
    int k = 0;
    for (const slot& s : slots) {
        const char* text = f[k++];
        if (!text || !*text) continue;
        if (s.i) {
            int v = 0;
            if (!dfl_int_parse(text, v) || v < s.lo || v > s.hi)
                refuse(text, key, path);
            else
                *s.i = static_cast<int>(v);
        } else {
            double v = 0.0;
            if (!dfl_real_parse(text, v) || v < s.rlo || v > s.rhi)
                refuse(text, key, path);
            else
                *s.r = v;
        }
    }
}

std::string real(double v) { return stair_printf("%.15g", v); }

}  // namespace

void stair_style_read_stream(std::istream& in, const char* path) {
    stair_style_reset();
    stair_work& w = stair_rec();
    fields_owner fo;
    char** f = fo.f;
    std::string line, key, value;
    while (dfl_read_line(in, line, line_max)) {
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        split_key_value(line, key, value);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
        split_fields(value, f, field_count, ',', key == "PROPS" ? 0 : 1);
        if (key == "UNIT") {
            nlist* unit = find_baseunit(f[0], 1);
            int pos = 0;
            for (const nlist* n = settings().baseunits; n && n != unit; n = n->NEXT) ++pos;
            w.unit = std::to_string(pos);
            int mode = unit ? unit->INT2 : -1;
            unit_mode_check(&mode);
            w.unit_format = mode;
        } else if (key == "TREADS") {
            apply(f, key, {length_slot(w.tread_thickness())}, path);
        } else if (key == "NOSING") {
            apply(f, key,
                  {int_slot(w.nosing_shape, 1, 2), length_slot(w.nosing_width()), length_slot(w.nosing_thickness())},
                  path);
        } else if (key == "KICKPLATES") {
            apply(f, key, {int_slot(w.risers, 0, 1), length_slot(w.riser_thickness()), angle_slot(w.riser_angle())},
                  path);
        } else if (key == "STRINGERS") {
            apply(f, key, {int_slot(w.stringers, 0, 1)}, path);
        } else if (key == "FINISH_STRINGERS") {
            apply(f, key,
                  {int_slot(w.finish_stringer_type, 1, 2), int_slot(w.finish_stringer_sides, 1, 4),
                   length_slot(w.finish_width()), length_slot(w.finish_depth()), length_slot(w.finish_extension())},
                  path);
        } else if (key == "SUPPORT_STRINGERS") {
            apply(f, key,
                  {int_slot(w.support_stringer_count, 0, 999), length_slot(w.support_width()),
                   length_slot(w.support_depth())},
                  path);
        } else if (key == "DESCRIPTION") {
            // The drawing keeps a description as text: it ends at a zero byte.
            w.description = value.substr(0, std::min(value.find('\0'), description_max));
        } else if (key == "PROPS") {
            props_merge(f, w.props);
        } else {
            style_message(-3030, key.c_str(), path, 0);
        }
    }
}

int stair_style_read_file(const char* path) {
    std::ifstream in = planx::fs::open_in(path ? path : "", true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path, 0);
        return 0;
    }
    stair_style_read_stream(in, path);
    return 1;
}

int stair_style_write_file(const char* path) {
    stair_work& w = stair_rec();
    std::ostringstream text;
    dfl_header(text);
    text << dfl_item("UNIT", stair_style_unit_abbrev());
    text << dfl_item("TREADS", real(w.tread_thickness()));
    text << dfl_item("NOSING",
                     stair_printf("%d,", w.nosing_shape) + real(w.nosing_width()) + "," + real(w.nosing_thickness()));
    text << dfl_item("KICKPLATES",
                     stair_printf("%d,", w.risers) + real(w.riser_thickness()) + "," + real(w.riser_angle()));
    text << dfl_item("STRINGERS", stair_printf("%d", w.stringers));
    text << dfl_item("FINISH_STRINGERS", stair_printf("%d,%d,", w.finish_stringer_type, w.finish_stringer_sides) +
                                             real(w.finish_width()) + "," + real(w.finish_depth()) + "," +
                                             real(w.finish_extension()));
    text << dfl_item("SUPPORT_STRINGERS", stair_printf("%d,", w.support_stringer_count) + real(w.support_width()) +
                                              "," + real(w.support_depth()));
    text << dfl_item("DESCRIPTION", w.description);
    props_write(text, w.props);
    if (!stair_write_text(path ? path : "", text.str())) {
        report_warning(msg_code::file_write, path, 0);
        return 0;
    }
    w.kind.flag2 = 0;
    return 1;
}
