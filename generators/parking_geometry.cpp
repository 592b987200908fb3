/*
 * Fills the parking record and derives the row's geometry from it. Sizes are held twice: as stored
 * inch and millimetre columns, and as working values in the drawing's base unit, which
 * parking_defaults_read and parking_defaults_write convert between. parking_geometry has to run
 * again after a change to the width, spacing, length, row length or either angle, as its results
 * are plain fields. parking_records resets the drawing records, so parking_tag comes after it.
 */
#include "generators/parking_state.h"

#include "core/defdb.h"
#include "core/dfl.h"
#include "core/dlg.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "drawing/al_resolve.h"
#include "drawing/xtag.h"
#include "platform/fs/fs_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;
// These keys, both default arrays and the pointer list in working() share the order of the PK_
// enum, with each maximum before its minimum. A size added or moved in one place must be added or
// moved in all of them.
constexpr const char* keys[PK_SIZES] = {"STALL_LEN",     "STALL_MAX_LEN", "STALL_MIN_LEN", "STALL_WID",
                                        "STALL_MAX_WID", "STALL_MIN_WID", "STALL_THICK"};
constexpr std::array<double, PK_SIZES> inch_defaults = {216, 1200, 96, 108, 192, 36, 4};
// A stall of 2700 mm above its minimum of 900 mm, in keeping with the inch sizes.
constexpr std::array<double, PK_SIZES> mm_defaults = {5500, 30500, 2400, 2700, 4900, 900, 100};

double* working(parking_state& st, int k) {
    double* v[PK_SIZES] = {&st.L, &st.max_L, &st.min_L, &st.w, &st.max_w, &st.min_w, &st.t};
    return v[k];
}

void write_file(const parking_state& st, const std::string& path) {
    std::ostringstream text;
    dfl_header(text);
    for (int k = 0; k < PK_SIZES; ++k) {
        const auto i = static_cast<std::size_t>(k);
        text << dfl_item(keys[k], dfl_pair_text(st.inch[i], st.mm[i]));
    }
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return;
    }
    out << text.str();
}

}  // namespace

// With w 9, L 18 and an angle of 60 degrees, s is 10.39, a is 5.20, the short side 15.40 and the
// long side 20.60. A row of 100 then holds 9 stalls and leaves 6.47. At 90 degrees s equals w and
// a is 0.
void parking_geometry(parking_state& st, int keep_spacing) {
    const double sn = std::sin(st.angle);
    if (keep_spacing) st.w = st.s * sn;
    else st.s = sn != 0.0 ? st.w / sn : st.w;
    const double run = st.s * st.s - st.w * st.w;
    st.a = run > 0.0 ? std::sqrt(run) : 0.0;
    st.short_side = st.L - st.a / 2;
    st.long_side = st.L + st.a / 2;
    st.dir1 = st.angle + st.row_angle;
    st.dir2 = st.angle - pi + st.row_angle;
    // The small allowance keeps a full stall that rounding would lose: a row of 26.99999 with a
    // spacing of 9 gives 3, not 2.
    st.n = st.s > 0.0 ? static_cast<int>((st.D + 0.0001) / st.s) : 0;
    st.leftover = st.D - st.n * st.s;
}

void parking_defaults_read(parking_state& st) {
    st.inch = inch_defaults;
    st.mm = mm_defaults;
    std::string path;
    if (!dfl_read_path(parking_dfl_id, path)) {
        write_file(st, path);
    } else if (std::ifstream in = planx::fs::open_in(path, true); !in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
    } else {
        std::string line;
        while (dfl_read_line(in, line)) {
            if (!line.empty() && line.back() == '\n') line.pop_back();
            if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
            std::string key, value, imperial, metric;
            split_key_value(line, key, value);
            for (int k = 0; k < PK_SIZES; ++k) {
                if (key != keys[k]) continue;
                double a = 0.0, b = 0.0;
                // The pair is taken whole or not at all: if either number is missing or negative,
                // both columns keep their earlier values and a warning is given. Keys that match
                // no size are passed over.
                if (dfl_pair_parse(value, a, b) && a >= 0.0 && b >= 0.0) {
                    st.inch[static_cast<std::size_t>(k)] = a;
                    st.mm[static_cast<std::size_t>(k)] = b;
                } else {
                    dfl_warn_value(key, "defaults file", path);
                }
            }
        }
    }
    const double f = unit_system_factor(true);
    for (int k = 0; k < PK_SIZES; ++k)
        *working(st, k) = (settings().metric ? st.mm : st.inch)[static_cast<std::size_t>(k)] * f;
    // The angles are not part of the file, so each read sets them back to 90 degrees, with limits
    // of 40 and 140.
    st.angle = pi / 2;
    st.min_angle = 40 * pi / 180;
    st.max_angle = 140 * pi / 180;
}

// Only the column of the current unit system is updated; the other goes back to the file as it was
// read. A state that never went through parking_defaults_read would write zeros there.
void parking_defaults_write(parking_state& st) {
    const double f = unit_system_factor(false);
    for (int k = 0; k < PK_SIZES; ++k)
        (settings().metric ? st.mm : st.inch)[static_cast<std::size_t>(k)] = *working(st, k) * f;
    std::string path;
    if (dfl_write_path(parking_dfl_id, path)) write_file(st, path);
}

void parking_records(parking_state& st) {
    al_group(2002, st.group);
    std::string layer, ltype, material;
    int color = 256;
    al_resolve("parking", st.group.c_str(), layer, &color, ltype, material);
    st.pline_tag.reset();
    ent_init_polyline(st.pline);
    ent_init_vertex(st.vertex);
    ent_init_seqend(st.seqend);
    for (ent_header* h : {&st.pline.h, &st.vertex.h, &st.seqend.h}) {
        ent_set_text(h->layer, layer.c_str());
        ent_set_text(h->ltype, ltype.c_str());
        ent_set_text(h->material, material.c_str());
        h->color = color;
    }
}

void parking_tag(parking_state& st, int on) {
    // The polyline record only borrows the tag's buffer, so its pointer is set again after each
    // reset, to null when the tag is off. Otherwise it would point at freed memory.
    st.pline_tag.reset();
    if (on) xtag_set_string(slot_of(st.pline_tag), 12000, "PARKING_STALL", nullptr);
    st.pline.xdata = st.pline_tag.get();
}
