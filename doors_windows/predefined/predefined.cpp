#include "doors_windows/predefined/predefined.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/dlg.h"
#include "core/path_shown.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/support.h"
#include "drawing/style_kind.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// The length of one inch in the drawing's base unit.
double inch_factor() {
    double k = 1.0;
    unit_convert("in", unit_base().c_str(), 1.0, &k);
    return k;
}

// The file of a name in chosen's folder (the kind's own folder when chosen is null), read key by
// key; values that are blank are left out, and a value item refuses (no number, or out of its
// range) is warned about and leaves the default. 1, or 0 when the file cannot be found or read.
int read_predefined(int kind, const std::string& name, const predefined_place* chosen,
                    const std::function<bool(const std::string& key, const std::string& value)>& item) {
    predefined_place own;
    if (!chosen) {
        if (!predefined_setup(kind, own)) return 0;
        chosen = &own;
    }
    const std::string path = predefined_path(*chosen, name);
    if (path.empty()) return 0;
    if (!path_exists(path)) {
        show_alert(("Cannot find predefined " + chosen->word + "\n\"" + path_shown(path) + "\".").c_str());
        return 0;
    }
    return dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        std::string v = value;
        if (strip_blanks(v).empty()) return;
        if (!item(key, value)) dfl_warn_value(key, "predefined " + chosen->word + " file", path);
    });
}

// A length in inches times k when the value holds one that ok takes; false, out unchanged, when not.
template <class Ok>
bool length_in(const std::string& value, double k, double& out, Ok ok) {
    double v = 0.0;
    if (!dfl_real_parse(value, v) || !real_in_bounds(v * k) || !ok(v)) return false;
    out = v * k;
    return true;
}

bool positive(double v) { return v > 0.0; }
bool nonneg(double v) { return v >= 0.0; }
bool any(double) { return true; }

// The keys doors and windows share: handled is set when the key was one of them; false when its
// value was refused. Lengths in inches times k; heights and widths above zero, the spring not
// below it (a file saved from an opening without one holds 0).
template <class T>
bool read_shared_key(T& out, const std::string& key, const std::string& value, double k, bool& handled) {
    handled = true;
    if (key == "STYLE") {
        std::string v = value;
        out.style = strip_blanks(v);
        return true;
    }
    if (key == "HEIGHT") return length_in(value, k, out.height, positive);
    if (key == "WIDTH") return length_in(value, k, out.width, positive);
    if (key == "SPRING") return length_in(value, k, out.spring, nonneg);
    if (key == "HDR_DIST") return length_in(value, k, out.header_dist, any);
    if (key == "JUSTIF") return dfl_int_parse(value, out.justif);
    handled = false;
    return true;
}

struct length_key {
    const char* key;
    double value;
};

// The description, the style, the lengths in inches and the closing integer keys.
int write_predefined(const predefined_place& place, const std::string& name, const std::string& description,
                     const std::string& style, std::initializer_list<length_key> lengths,
                     std::initializer_list<std::pair<const char*, int>> integers) {
    const std::string path = predefined_path(place, name);
    if (path.empty()) return 0;
    double to_inches = 1.0;
    unit_convert(unit_base().c_str(), "in", 1.0, &to_inches);
    std::string text = dfl_item("DESCRIPTION", description) + dfl_item("STYLE", style);
    for (const length_key& l : lengths) text += dfl_item(l.key, dfl_real(l.value * to_inches));
    for (const auto& [key, value] : integers) text += dfl_item(key, std::to_string(value));
    return dfl_write_file(path, text);
}

}  // namespace

int predefined_setup(int kind, predefined_place& place) {
    place.kind = kind;
    place.word = kind == STYLE_DOOR ? "Door" : "Window";
    place.extension = kind == STYLE_DOOR ? "PDD" : "PDW";
    return support_dir("template\\predfn", place.folder);
}

bool predefined_name_ok(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

std::string predefined_path(const predefined_place& place, const std::string& name) {
    if (!predefined_name_ok(name)) {
        show_alert(("\"" + name + "\" is not a valid predefined " + place.word +
                    " name: use letters, digits, \"_\" and \"-\" only.")
                       .c_str());
        return {};
    }
    std::string path = path_join(place.folder, name);
    return fname_set_ext(path, place.extension);
}

nlist_ptr predefined_list_files(const predefined_place& place) {
    nlist_ptr files;
    dir_list_files(slot_of(files), place.folder, "*." + place.extension);
    nlist_ptr list;
    for (const nlist* f = files.get(); f; f = f->NEXT) {
        const std::string path = path_join(place.folder, f->STR1);
        std::string description;
        bool found = false;
        if (!dfl_read_items(path, [&](const std::string& key, const std::string& value) {
                if (found || key != "DESCRIPTION") return;
                description = value;
                found = true;
            }))
            continue;
        std::string name = f->STR1;
        fname_strip_ext(name);
        nlist_insert(slot_of(list), nlist_new(name.c_str(), description.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr),
                     NLIST_STR1_UP);
    }
    return list;
}

int predefined_window_read(const std::string& name, predefined_window& out, const predefined_place* chosen) {
    const double k = inch_factor();
    out = predefined_window{};
    out.height = 80 * k;
    out.width = out.spring = 30 * k;
    out.header_dist = 80 * k;
    return read_predefined(STYLE_WINDOW, name, chosen, [&](const std::string& key, const std::string& value) {
        bool handled = false;
        const bool taken = read_shared_key(out, key, value, k, handled);
        if (handled || key != "OFFSET_INWALL") return taken;
        std::string v = value;
        return length_in(strip_blanks(v), k, out.offset_iw, any);
    });
}

int predefined_window_write(const predefined_place& place, const std::string& name, const std::string& description,
                            const predefined_window& rec) {
    return write_predefined(place, name, description, rec.style,
                            {{"HEIGHT", rec.height},
                             {"WIDTH", rec.width},
                             {"SPRING", rec.spring},
                             {"HDR_DIST", rec.header_dist},
                             {"OFFSET_INWALL", rec.offset_iw}},
                            {{"JUSTIF", rec.justif}});
}

int predefined_door_read(const std::string& name, predefined_door& out, const predefined_place* chosen) {
    const double k = inch_factor();
    out = predefined_door{};
    out.height = out.header_dist = 80 * k;
    out.width = out.leaf_width = out.spring = 30 * k;
    return read_predefined(STYLE_DOOR, name, chosen, [&](const std::string& key, const std::string& value) {
        bool handled = false;
        const bool taken = read_shared_key(out, key, value, k, handled);
        if (handled) return taken;
        // A leaf width of 0 is what a door saved without a second leaf holds.
        if (key == "WIDTH2") return length_in(value, k, out.leaf_width, nonneg);
        if (key == "OFFSET_INWALL") return length_in(value, k, out.offset_iw, any);
        if (key == "OPENPCT") {
            int pct = 50;
            if (!dfl_int_parse(value, pct)) return false;
            out.percent_open = pct < 0 || pct > 100 ? 50 : pct;
        }
        return true;
    });
}

int predefined_door_write(const predefined_place& place, const std::string& name, const std::string& description,
                          const predefined_door& rec) {
    return write_predefined(place, name, description, rec.style,
                            {{"HEIGHT", rec.height},
                             {"WIDTH", rec.width},
                             {"WIDTH2", rec.leaf_width},
                             {"SPRING", rec.spring},
                             {"HDR_DIST", rec.header_dist},
                             {"OFFSET_INWALL", rec.offset_iw}},
                            {{"OPENPCT", rec.percent_open}, {"JUSTIF", rec.justif}});
}
