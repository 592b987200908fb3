/*
 * Keeps the stair tool's default sizes in the shared stair record and in a key/value text file.
 * Each length has an imperial and a metric default, and one table of pointers into the record
 * serves writing, reading and resetting alike. Reading fills the defaults only, so
 * stair_defaults_to_values must run afterwards before the working values follow them.
 * stair_values_to_defaults goes the other way for total rise and tread run and should precede a
 * write that is to keep the user's last sizes.
 */
#include "stairs/stair_defaults.h"

#include "core/dfl.h"
#include "core/dlg.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "platform/fs/fs_file.h"
#include "stairs/stair_text.h"
#include "stairs/stair_work.h"

#include <cstdlib>
#include <sstream>
#include <vector>

using planx::settings;

namespace {

std::string pair_text(double imperial, double metric) { return stair_printf("[%.15g][%.15g]", imperial, metric); }

// The lengths of the file, each with its imperial and metric default.
struct length_slot {
    const char* key;
    double* imperial;
    double* metric;
};

// The order matters twice: builtin has its rows in the same order, and file_text writes the first
// two entries ahead of DIRECTION and TOTAL_RISERS. The pointers lead into the record itself, so a
// write through a slot changes the record.
std::vector<length_slot> lengths(stair_work& w) {
    eb_dist& rise = w.main_eb[STAIR_EB_TOTAL_RISE];
    eb_dist& run = w.main_eb[STAIR_EB_TREAD_RUN];
    return {{"TOTAL_RISE", &rise.imperial_default, &rise.metric_default},
            {"TREAD_RUN", &run.imperial_default, &run.metric_default},
            {"MAX_TREAD_RISE", &w.max_tread_rise.imperial, &w.max_tread_rise.metric},
            {"MIN_TREAD_RISE", &w.min_tread_rise.imperial, &w.min_tread_rise.metric},
            {"MAX_TREAD_RUN", &w.max_tread_run.imperial, &w.max_tread_run.metric},
            {"MIN_TREAD_RUN", &w.min_tread_run.imperial, &w.min_tread_run.metric},
            {"MIN_STAIR_WIDTH", &w.min_stair_width.imperial, &w.min_stair_width.metric}};
}

std::string file_text(stair_work& w) {
    std::ostringstream out;
    dfl_header(out);
    std::vector<length_slot> l = lengths(w);
    out << dfl_item(l[0].key, pair_text(*l[0].imperial, *l[0].metric));
    out << dfl_item(l[1].key, pair_text(*l[1].imperial, *l[1].metric));
    out << dfl_item("DIRECTION", stair_printf("%.15g", w.direction()));
    out << dfl_item("TOTAL_RISERS", stair_printf("%d", w.total_risers));
    for (std::size_t i = 2; i < l.size(); ++i) out << dfl_item(l[i].key, pair_text(*l[i].imperial, *l[i].metric));
    return out.str();
}

// Imperial and metric value per row, in the order of lengths(); stair_limits_check also addresses
// rows 2 to 5 by number.
constexpr double builtin[][2] = {{120, 3050}, {10, 250}, {9, 220}, {4, 75}, {18, 500}, {9, 75}, {24, 600}};

// A range whose minimum is above its maximum cannot be met by any stair: it is said so and the
// built-in pair used.
void stair_limits_check(stair_work& w, const std::string& path) {
    struct range {
        const char *min_key, *max_key;
        stair_range *min, *max;
        int min_row, max_row;
    };
    const range ranges[] = {
        {"MIN_TREAD_RISE", "MAX_TREAD_RISE", &w.min_tread_rise, &w.max_tread_rise, 3, 2},
        {"MIN_TREAD_RUN", "MAX_TREAD_RUN", &w.min_tread_run, &w.max_tread_run, 5, 4},
    };
    for (const range& r : ranges) {
        // Equal limits pass. One bad unit system replaces both: with a minimum rise of [5][200]
        // and a maximum of [9][180], 200 exceeds 180, so the pair becomes 4 to 9 and 75 to 220.
        if (r.min->imperial <= r.max->imperial && r.min->metric <= r.max->metric) continue;
        stair_print("\nWARNING: " + std::string(r.min_key) + " is greater than " + r.max_key + " in defaults file \"" +
                    path + "\", the built-in values are used ...");
        r.min->imperial = builtin[r.min_row][0];
        r.min->metric = builtin[r.min_row][1];
        r.max->imperial = builtin[r.max_row][0];
        r.max->metric = builtin[r.max_row][1];
    }
}

}  // namespace

void stair_defaults_reset() {
    stair_work& w = stair_rec();
    auto set = [](double* imperial, double* metric, double i, double m) {
        *imperial = i;
        *metric = m;
    };
    std::vector<length_slot> l = lengths(w);
    for (std::size_t i = 0; i < l.size(); ++i) set(l[i].imperial, l[i].metric, builtin[i][0], builtin[i][1]);
    w.total_risers = 17;
    w.main_eb[STAIR_EB_X].value = w.main_eb[STAIR_EB_Y].value = w.main_eb[STAIR_EB_Z].value = 0.0;
    w.direction() = 0.0;
}

// Keys that the file lacks, and lengths that fail to parse, leave the record as it was, so the
// record must already hold usable defaults.
void stair_defaults_read() {
    stair_work& w = stair_rec();
    std::string path;
    if (!dfl_read_path(stair_defaults_id, path)) {
        stair_defaults_write(path);
        return;
    }
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return;
    }
    std::vector<length_slot> l = lengths(w);
    std::string line, key, value, first, second;
    while (dfl_read_line(in, line)) {
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        split_key_value(line, key, value);
        bool known = false;
        for (const length_slot& s : l)
            if (key == s.key) {
                // Every length of the file is a size: above zero, or the default stays.
                double imperial = 0.0, metric = 0.0;
                // Both numbers must be good before either is stored, so a half-valid pair cannot
                // mix a new imperial default with an old metric one.
                if (dfl_pair_parse(value, imperial, metric) && imperial > 0.0 && metric > 0.0) {
                    *s.imperial = imperial;
                    *s.metric = metric;
                } else {
                    dfl_warn_value(key, "defaults file", path);
                }
                known = true;
            }
        if (known) continue;
        if (key == "DIRECTION") {
            if (!dfl_real_parse(strip_blanks(value), w.direction())) dfl_warn_value(key, "defaults file", path);
        } else if (key == "TOTAL_RISERS") {
            int n = 0;
            dfl_int_parse(strip_blanks(value), n);
            // Zero or a negative count would leave no riser to divide the rise by, so it falls
            // back to the built-in 17 without a warning.
            w.total_risers = n > 0 ? n : 17;
        }
    }
    // Checked only after the last line, because the minimum and maximum of a range may stand in
    // the file in either order.
    stair_limits_check(w, path);
}

int stair_defaults_write(const std::string& path) {
    if (stair_write_text(path, file_text(stair_rec()))) return 1;
    report_warning(msg_code::file_write, path.c_str(), 0);
    return 0;
}

// Only the unit system in use is taken. In a metric drawing with the metre as base unit, the total
// rise default 3050 becomes 3.05.
void stair_defaults_to_values() {
    stair_work& w = stair_rec();
    double f = unit_system_factor(true);
    bool metric = settings().metric != 0;
    auto value = [&](double imperial, double m) { return (metric ? m : imperial) * f; };
    eb_dist& rise = w.main_eb[STAIR_EB_TOTAL_RISE];
    eb_dist& run = w.main_eb[STAIR_EB_TREAD_RUN];
    rise.value = value(rise.imperial_default, rise.metric_default);
    run.value = value(run.imperial_default, run.metric_default);
    for (stair_range* r :
         {&w.min_tread_rise, &w.max_tread_rise, &w.min_tread_run, &w.max_tread_run, &w.min_stair_width})
        r->value = value(r->imperial, r->metric);
}

// The default of the other unit system keeps its earlier value, so the two numbers of a pair need
// not describe the same length afterwards.
void stair_values_to_defaults() {
    stair_work& w = stair_rec();
    double f = unit_system_factor(false);
    for (eb_dist* r : {&w.main_eb[STAIR_EB_TOTAL_RISE], &w.main_eb[STAIR_EB_TREAD_RUN]}) {
        if (settings().metric)
            r->metric_default = r->value * f;
        else
            r->imperial_default = r->value * f;
    }
}
