/*
 * Carries the settings and the base-unit list between memory and two text files. Loading the
 * preferences puts the defaults in place first and then lays the file's values over them, while
 * the unit list is built afresh from its rows. A missing file is written from built-in contents
 * through the one writer that both files share.
 */
#include "core/prefs.h"

#include "ads.h"
#include "core/dfl.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using planx::settings;

namespace {

const char* const defaults_sub = "defaults";
const char* const prefs_name = "planxprf.dfl";
const char* const units_name = "baseunit.dfl";

// The whole text is written and the file closed cleanly, or nothing counts as written.
bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out) return false;
    out << text;
    // The close comes before the test because buffered text may reach the disk only now, so a full
    // disk can show itself this late.
    out.close();
    return !out.fail();
}

std::string real_text(double v) {
    char buf[64];
    // Fifteen significant digits keep short decimals short: 0.1 is written as 0.1, where seventeen
    // digits would give 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string prefs_text() {
    std::string text;
    for (const auto& d : settings_all()) {
        if (!d.in_file) continue;
        switch (d.type) {
        case setting_type::integer: text += dfl_item(d.name, std::to_string(*d.i)); break;
        case setting_type::real: text += dfl_item(d.name, real_text(*d.r)); break;
        case setting_type::text: text += dfl_item(d.name, *d.s); break;
        case setting_type::unit:
            // The unit is stored by its STR2 text, such as mm; without a base unit or that text,
            // "in" is written.
            text +=
                dfl_item(d.name, settings().baseunit && settings().baseunit->STR2 ? settings().baseunit->STR2 : "in");
            break;
        }
    }
    return text;
}

int field_int(const char* s) { return s ? std::atoi(s) : 0; }

}  // namespace

int prefs_write(const std::string& path) {
    if (write_file(path, prefs_text())) return 1;
    std::string msg = "Could not save PLANX preference file\n\"" + path + "\".";
    show_alert(msg.c_str());
    return 0;
}

void prefs_load() {
    settings_defaults();
    std::string path;
    if (!support_file(defaults_sub, prefs_name, path, 1)) {
        // The settings hold the defaults by now, so the new file need not be read back, and a
        // failed write still leaves them usable.
        prefs_write(path);
        return;
    }
    prefs_read(path);
}

int prefs_read(const std::string& path) {
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    std::string line, key, value;
    while (dfl_read_line(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == '\n') continue;
        split_key_value(line, key, value);
        // A key with no value leaves its setting as it was, as does a key the file lacks.
        if (!value.empty()) pref_apply(key.c_str(), value.c_str());
    }
    return 1;
}

int baseunits_write(const std::string& path) {
    std::ostringstream text;
    dfl_header(text);
    text << "## FULL_UNIT_NAME,INTERNATIONAL_ABBREVIATION,AUTOCAD_CONVERSION_FORMAT,IS_METRIC\n"
            "millimeters,mm,2,1\n"
            "centimeters,cm,2,1\n"
            "meters,m,2,1\n"
            "inches,in,-1,0\n"
            "feet,ft,2,0";
    if (write_file(path, text.str())) return 1;
    report_warning(msg_code::file_write, path.c_str(), 0);
    return 0;
}

void baseunits_load(nlist_ptr& list) {
    auto fallback = [&list] {
        list.reset(nlist_new("inches", "in", nullptr, 0, -1, 0.0, nullptr, nullptr));
    };
    std::string path;
    // A newly written file is read back by the loop below; inches stand in here only when the
    // missing file cannot be written either.
    if (!support_file(defaults_sub, units_name, path, 1) && !baseunits_write(path)) return fallback();
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return fallback();
    }
    nlist_ptr units;
    int count = 0;
    char* fields[4];
    fields_clear(fields, 4);
    std::string line;
    while (dfl_read_line(in, line)) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        split_fields(line, fields, 4, ',', 1);
        int format = field_int(fields[2]);
        // An absent or non-numeric field reads as 0, which is out of range and so becomes -1; 2
        // passes unchanged.
        if (format != -1 && (format < 1 || format > 5)) {
            if (settings().spy || settings().verbose)
                ads_printf("%s", "\nWARNING: Unit format specifier out of range, reset to current units.");
            format = -1;
        }
        int is_metric = field_int(fields[3]);
        // An absent field reads as 0, not metric; a number such as 3 counts as metric.
        if (is_metric != 0 && is_metric != 1) is_metric = 1;
        nlist* n = nlist_new(fields[0], fields[1], nullptr, is_metric, format, 0.0, nullptr, nullptr);
        n->INDEX = count++;
        nlist_insert(slot_of(units), n, NLIST_LAST);
    }
    fields_free(fields, 4);
    if (!units) return fallback();
    list = std::move(units);
}
