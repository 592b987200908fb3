/*
 * Keeps the window tool's running defaults in a file of keys and values. Two tables tie the keys
 * to the fields of the record and serve both reading and writing, so the two directions cannot
 * drift apart. Reading takes one item at a time and leaves a field alone when its pair is bad;
 * writing first brings the array defaults of the current unit system up to date.
 */
#include "doors_windows/windows/window_defaults.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/rundefs.h"
#include "core/settings.h"

#include <cstdlib>

using planx::settings;

namespace {

// The two-value keys of the size boxes in the order written.
constexpr opening_box_key box_keys[] = {
    {"HEIGHT", WINDOW_EB_HEIGHT}, {"WIDTH", WINDOW_EB_WIDTH},         {"HDR_DIST", WINDOW_EB_HEADER},
    {"OFFSET", WINDOW_EB_OFFSET}, {"OFFSET_IW", WINDOW_EB_OFFSET_IW}, {"SPRING", WINDOW_EB_SPRING},
};

// The array keys: the current value and its two defaults.
struct array_key {
    const char* key;
    // Pointers to members, so that one constant table works on whichever record is passed in.
    double window_work::*current;
    double window_work::*inches;
    double window_work::*millimetres;
};

// The order here is the order in the file. The key text is matched against files already written,
// so a renamed key would no longer find its old value.
constexpr array_key array_keys[] = {
    {"AR_MULL_WD", &window_work::array_pier, &window_work::array_pier_in, &window_work::array_pier_mm},
    {"AR_MIN_WD", &window_work::array_min_width, &window_work::array_min_width_in,
     &window_work::array_min_width_mm},
    {"AR_F2F_HT", &window_work::array_floor_height, &window_work::array_floor_height_in,
     &window_work::array_floor_height_mm},
};

// The pair when both its numbers hold and ok takes them; false, both unchanged, when not.
template <class Ok>
bool read_pair(const std::string& value, double& inches, double& millimetres, Ok ok) {
    // Parsed into locals so that a pair such as 4 and -100 is refused whole instead of leaving a
    // new first value beside an old second one.
    double a = 0.0, b = 0.0;
    if (!dfl_pair_parse(value, a, b) || !ok(a) || !ok(b)) return false;
    inches = a;
    millimetres = b;
    return true;
}

}  // namespace

void window_defaults_read(window_work& rec) {
    std::string path;
    // The path is used even when this returns false, to write the missing file from the record.
    if (!dfl_read_path(WINADD_DFL_ID, path)) {
        window_defaults_write(rec, path);
        return;
    }
    // A return inside the function given here ends the handling of one item, not the reading of
    // the file.
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        if (opening_box_defaults_read(rec, box_keys, key, value, path)) return;
        for (const array_key& k : array_keys)
            if (key == k.key) {
                // Zero is accepted. Just the two defaults are filled; the current value is
                // untouched, although writing starts from it, so it has to be set from them before
                // the next write.
                if (!read_pair(value, rec.*k.inches, rec.*k.millimetres, [](double v) { return v >= 0.0; }))
                    dfl_warn_value(key, "defaults file", path);
                return;
            }
        if (key == "JUSTIF") {
            rec.justification = dfl_int_or_zero(value);
        } else if (key == "HDR_TOG") {
            const int t = dfl_int_or_zero(value);
            rec.hdr_tog = t == 0 || t == 1 ? t : 1;
        } else if (key == "OFFSET_TOG") {
            const int t = dfl_int_or_zero(value);
            rec.offset_tog = t == 0 || t == 1 ? t : 0;
        } else if (key == "AR_FLR_COUNT") {
            const int floors = dfl_int_or_zero(value);
            // Placement repeats the row this many times, so a count of 0 would place nothing. A
            // bad value leaves the record's count as it was.
            if (floors >= 1)
                rec.array_floors = floors;
            else
                dfl_warn_value(key, "defaults file", path);
        }
    });
}

int window_defaults_write(window_work& rec, const std::string& path) {
    std::string text;
    for (const opening_box_key& k : box_keys) text += opening_box_defaults_item(rec, k);
    text += dfl_item("JUSTIF", std::to_string(rec.justification));
    text += dfl_item("HDR_TOG", std::to_string(rec.hdr_tog));
    text += dfl_item("OFFSET_TOG", std::to_string(rec.offset_tog));
    const bool metric = settings().metric != 0;
    const std::string base = unit_base();
    for (const array_key& k : array_keys) {
        // A reference into the record: in a metric drawing the millimetre default is overwritten
        // with the converted current value, while the inch default is written as it stands. The
        // record is therefore changed even if the file cannot be written.
        double& system_default = metric ? rec.*k.millimetres : rec.*k.inches;
        unit_convert(base.c_str(), metric ? "mm" : "in", rec.*k.current, &system_default);
        text += dfl_item(k.key, dfl_pair_text(rec.*k.inches, rec.*k.millimetres));
    }
    text += dfl_item("AR_FLR_COUNT", std::to_string(rec.array_floors));
    // The whole text is put together first and written in one call.
    return dfl_write_file(path, text);
}
