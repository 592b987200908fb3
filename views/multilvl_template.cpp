/*
 * Turns LVL text into a template and back, and holds the searches and sorted inserts for its
 * lists. A line read is split into key and value, LEVEL and O_LEVEL values are split again at
 * semicolons, and an O_LEVEL entry goes to the overlay of the OVERLAY line before it. Names are
 * normalised or rejected while reading, and the field order of the reader and the writer has to
 * stay the same. Elevation and ceiling are inches in the file and base units in memory, so parsing
 * and formatting take opposite factors. Levels keep the order of the file, whereas overlays are
 * sorted by name as they are read.
 */
#include "views/multilvl_template.h"

#include "core/dfl.h"
#include "core/dlg.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"
#include "views/multilvl.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>

using planx::settings;

namespace {

// The next line of at most the longest read, without its line end; a longer line is skipped
// whole so that its tail is never read as a line of its own.
bool next_line(std::istream& in, std::string& line) {
    // A piece without a line end that is not the last of the input is the start of an overlong
    // line: the inner loop eats the remainder up to its line end and the outer loop starts again
    // with the next line.
    for (;;) {
        if (!dfl_read_line(in, line, multilvl_line_max)) return false;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            break;
        }
        // The last line may lack a line end and still counts.
        if (in.peek() == std::char_traits<char>::eof()) break;
        std::string rest;
        while (dfl_read_line(in, rest, multilvl_line_max) && (rest.empty() || rest.back() != '\n')) {
        }
    }
    // A CR LF line end leaves a carriage return here that would otherwise stick to the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// A null or unparsable field counts as zero, so one bad number does not cost the whole line.
double number(const char* text) {
    double v = 0.0;
    return dfl_real_parse(text ? text : "", v) ? v : 0.0;
}

int integer(const char* text) {
    int v = 0;
    return dfl_int_parse(text ? text : "", v) ? v : 0;
}

void point(const dfl_fields<16>& f, int first, ads_point p) {
    for (int i = 0; i < 3; ++i) p[i] = number(f.at(first + i));
}

// The UCS name of a level: the reserved names in their spelling, a symbol name as it stands.
bool ucs_name(std::string& name) {
    // An empty name stands for the current UCS. A name that fails the check is left as it was, so
    // that the caller can quote it in its message.
    if (name.empty() || name_icmp(name, multilvl_current) == 0) name = multilvl_current;
    else if (name_icmp(name, multilvl_world) == 0) name = multilvl_world;
    else if (!multilvl_id_valid(name)) return false;
    return true;
}

// An overlay name longer than the editor's field is cut, the same in OVERLAY lines and in the
// levels that name it, so that they still meet.
std::string overlay_name(std::string name) {
    // With the limit of 49, a name of 60 characters keeps its first 49. Backslashes at the end go
    // as well, so the result can be shorter still, even empty.
    if (name.size() > multilvl_name_max) {
        ads_printf("%s", ("\nOverlay name \"" + name + "\" cut to " + std::to_string(multilvl_name_max) +
                          " characters.")
                             .c_str());
        name.resize(multilvl_name_max);
    }
    // A backslash at the end would escape the separator after the name in a LEVEL line.
    while (!name.empty() && name.back() == '\\') name.pop_back();
    return name;
}

// Fields: 1 identifier, 2 description, 3 mode, 4 overlay, 5 UCS, 6 to 14 origin and the two axes,
// 15 elevation, 16 ceiling. level_line writes the same order, so change both together. The level
// is appended only at the end, so a rejected identifier leaves the template as it was.
void parse_level(const dfl_fields<16>& f, multilvl_template& t, double factor) {
    multilvl_level l;
    l.id = f.at(1);
    upcase(l.id);
    if (!multilvl_id_valid(l.id)) {
        ads_printf("%s", ("\nLevel \"" + std::string(f.at(1)) + "\" ignored: not a valid identifier.").c_str());
        return;
    }
    l.description = f.at(2);
    // Only 1 marks a suffix level; anything else was written as, and named layers as, a prefix.
    l.mode = integer(f.at(3)) == 1 ? 1 : 0;
    l.overlay = overlay_name(f.at(4));
    if (l.overlay.empty() || name_icmp(l.overlay, multilvl_current) == 0) l.overlay = multilvl_current;
    l.ucs = f.at(5);
    if (!ucs_name(l.ucs)) {
        ads_printf("%s", ("\nUCS \"" + l.ucs + "\" of level \"" + l.id + "\" is not a valid name, \"" +
                          multilvl_current + "\" used.")
                             .c_str());
        l.ucs = multilvl_current;
    }
    // Origin and axes are taken without the factor, being in drawing units; only the two heights
    // below are scaled.
    point(f, 6, l.origin);
    point(f, 9, l.xdir);
    point(f, 12, l.ydir);
    l.elevation = number(f.at(15)) * factor;
    l.ceiling = number(f.at(16)) * factor;
    // A huge field times the factor can overflow to infinity; such a height becomes zero instead
    // of spreading into later arithmetic.
    if (!std::isfinite(l.elevation)) l.elevation = 0.0;
    if (!std::isfinite(l.ceiling)) l.ceiling = 0.0;
    // Levels that share an identifier are all kept; multilvl_find_level then returns the first.
    t.levels.push_back(std::move(l));
}

void parse_state(const dfl_fields<4>& f, multilvl_overlay& o) {
    multilvl_level_state s;
    s.id = f.at(1);
    upcase(s.id);
    // An entry can only stand for a level: one that names no valid identifier is dropped.
    if (!multilvl_id_valid(s.id)) return;
    // Both identifiers are upper case by now, so a plain comparison finds a duplicate; the first
    // entry read for a level wins.
    for (const multilvl_level_state& e : o.entries)
        if (e.id == s.id) return;
    s.on = integer(f.at(2));
    s.thawed = integer(f.at(3));
    s.unlocked = number(f.at(4));
    o.entries.push_back(std::move(s));
}

std::string real_text(double v) { return dfl_real(v); }

// A description ending in a backslash would escape the separator after it.
std::string description_field(const std::string& text) {
    std::string out = escape_sep(text, ';');
    if (!out.empty() && out.back() == '\\') out += ' ';
    return out;
}

// The description comes separately from the level so that the writer can shorten it without
// changing the template.
std::string level_line(const multilvl_level& l, const std::string& description, double factor) {
    std::string v = l.id + ";" + description_field(description) + ";" + std::to_string(l.mode) + ";" +
                    escape_sep(l.overlay, ';') + ";" + l.ucs;
    for (const double* p : {l.origin, l.xdir, l.ydir})
        for (int i = 0; i < 3; ++i) v += ";" + real_text(p[i]);
    v += ";" + real_text(l.elevation * factor) + ";" + real_text(l.ceiling * factor);
    return dfl_item("LEVEL", v);
}

}  // namespace

double multilvl_inch_factor(bool to_base) {
    double f = 1.0;
    const std::string base = unit_base();
    if (!unit_convert(to_base ? "in" : base.c_str(), to_base ? base.c_str() : "in", 1.0, &f) || !std::isfinite(f) ||
        f == 0.0)
        f = 1.0;
    return f;
}

void multilvl_template_parse(std::istream& in, multilvl_template& t, double factor) {
    t.levels.clear();
    t.overlays.clear();
    int open = -1;  // the overlay O_LEVEL lines belong to
    std::string line, key, value;
    while (next_line(in, line)) {
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        split_key_value(line, key, value);
        if (key == "DESCRIPTION") {
            t.description = value.substr(0, multilvl_description_max);
        } else if (key == "LEVEL") {
            dfl_fields<16> f;
            split_fields(value, f.f, 16, ';', 0);
            parse_level(f, t, factor);
        } else if (key == "OVERLAY") {
            multilvl_overlay o;
            o.name = overlay_name(value);
            // An index is kept, not a pointer, because inserting can move the vector's storage.
            // Reading B and then A puts A at 0 and shifts B to 1; open is then 0, so the entries
            // that follow go to A.
            open = multilvl_insert_overlay(t.overlays, std::move(o));
        } else if (key == "O_LEVEL" && open >= 0) {
            // O_LEVEL lines ahead of the first OVERLAY have no owner and are ignored.
            dfl_fields<4> f;
            split_fields(value, f.f, 4, ';', 0);
            parse_state(f, t.overlays[static_cast<std::size_t>(open)]);
        }
    }
}

void multilvl_template_format(std::ostream& out, const multilvl_template& t, double factor) {
    dfl_header(out);
    out << dfl_item("DESCRIPTION", t.description);
    for (const multilvl_level& l : t.levels) {
        // A line the reader would skip loses the end of the description instead of the level.
        std::string description = l.description, line = level_line(l, description, factor);
        // The line is rebuilt after each dropped character because escaping makes its length
        // differ from that of the plain description. The loop also ends once the description is
        // used up.
        while (line.size() > multilvl_line_max && !description.empty()) {
            description.pop_back();
            line = level_line(l, description, factor);
        }
        out << line;
    }
    for (const multilvl_overlay& o : t.overlays) {
        out << dfl_item("OVERLAY", o.name);
        // The lock state is held as a real but written truncated toward zero: 1.7 goes out as 1.
        for (const multilvl_level_state& s : o.entries)
            out << dfl_item("O_LEVEL", s.id + ";" + std::to_string(s.on) + ";" + std::to_string(s.thawed) + ";" +
                                           std::to_string(static_cast<long long>(std::trunc(s.unlocked))));
    }
}

int multilvl_read_template(const std::string& path, multilvl_template& t) {
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    multilvl_template_parse(in, t, multilvl_inch_factor(true));
    return 1;
}

int multilvl_save_template(const std::string& path, const multilvl_template& t) {
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    multilvl_template_format(out, t, multilvl_inch_factor(false));
    // Closing flushes the buffered text, so a full disk may show only now; the stream keeps
    // earlier failures too, and one test after the close covers all the writes.
    out.close();
    if (out.fail()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    return 1;
}

int multilvl_template_dir(std::string& dir) { return support_dir("template\\multilvl", dir); }

std::string multilvl_template_path(const std::string& dir, const std::string& name) {
    std::string file = name;
    fname_set_ext(file, "LVL");
    std::string path = path_join(dir, file);
    return path_upper(path);
}

std::string multilvl_level_row(const multilvl_level& l) {
    return (l.mode != 0 ? "*" + l.id : l.id + "*") + "\t" + l.description;
}

// A prefix level 01 gives 01*, which matches 01WALL; a suffix level 01 gives *01, which matches
// WALL01.
std::string multilvl_level_pattern(const multilvl_level& l) { return l.mode != 0 ? "*" + l.id : l.id + "*"; }

int multilvl_find_level(const multilvl_template& t, const std::string& id) {
    for (std::size_t i = 0; i < t.levels.size(); ++i)
        if (name_icmp(t.levels[i].id, id) == 0) return static_cast<int>(i);
    return -1;
}

int multilvl_find_overlay(const multilvl_template& t, const std::string& name) {
    for (std::size_t i = 0; i < t.overlays.size(); ++i)
        if (name_icmp(t.overlays[i].name, name) == 0) return static_cast<int>(i);
    return -1;
}

namespace {

// Expects the list to be sorted already. It steps past smaller and equal keys, so B put into A, B,
// C lands at position 2, behind the existing B. The position is taken before the insert, which
// invalidates the iterator.
template <class T, class Key>
int insert_sorted(std::vector<T>& items, T item, Key key) {
    auto at = items.begin();
    while (at != items.end() && name_icmp(key(*at), key(item)) <= 0) ++at;
    const auto pos = at - items.begin();
    items.insert(at, std::move(item));
    return static_cast<int>(pos);
}

}  // namespace

int multilvl_insert_level(std::vector<multilvl_level>& levels, multilvl_level l) {
    return insert_sorted(levels, std::move(l), [](const multilvl_level& x) -> const std::string& { return x.id; });
}

int multilvl_insert_state(std::vector<multilvl_level_state>& entries, multilvl_level_state s) {
    return insert_sorted(entries, std::move(s),
                         [](const multilvl_level_state& x) -> const std::string& { return x.id; });
}

int multilvl_insert_overlay(std::vector<multilvl_overlay>& overlays, multilvl_overlay o) {
    return insert_sorted(overlays, std::move(o), [](const multilvl_overlay& x) -> const std::string& { return x.name; });
}

// Metric settings with centimetres as base unit give 300. If the conversion fails, the plain 3000
// or 96 is returned.
double multilvl_default_ceiling() {
    double v = settings().metric ? 3000.0 : 96.0;
    double out = v;
    if (unit_convert(settings().metric ? "mm" : "in", unit_base().c_str(), v, &out) && std::isfinite(out)) return out;
    return v;
}
