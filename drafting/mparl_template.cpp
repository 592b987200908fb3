// Multiple-line templates: the record set up and emptied, MLT text read and written, and the
// file side of the editor (the save questions and the file dialog).
#include "core/dfl.h"
#include "core/dlg.h"
#include "core/infodlg.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/support.h"
#include "drafting/dr_state.h"
#include "drafting/mparl_record.h"
#include "drawing/props.h"
#include "platform/fs/fs_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

// The longest line read; a longer one is damaged and skipped whole.
constexpr std::size_t line_max = 499;
// The longest PROPS value taken: written back with its numbers in full and its position as id,
// it still fits a line the reader takes.
constexpr std::size_t props_value_max = 440;

// The next line of at most line_max characters without its line end; a longer line is skipped.
bool next_line(std::istream& in, std::string& line) {
    // A piece without a line end is either the file's last line, which is accepted, or the start
    // of one that is too long. In the second case the remaining pieces are read up to the line end
    // and dropped, and the loop tries the following line.
    for (;;) {
        if (!dfl_read_line(in, line, line_max)) return false;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            break;
        }
        if (in.peek() == std::char_traits<char>::eof()) break;
        // Cut: skip the rest of this line.
        std::string rest;
        while (dfl_read_line(in, rest, line_max) && (rest.empty() || rest.back() != '\n')) {
        }
    }
    // Removes the carriage return left by files with CR LF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The factor for offsets between inches, the unit of the files, and the base unit. With
// millimetres as the base it is 25.4 for reading, so a stored 2 becomes 50.8, and 1/25.4 for
// writing. If the conversion fails, offsets pass unchanged.
double inch_factor(bool to_base) {
    double f = 1.0;
    const std::string base = unit_base();
    if (!unit_convert(to_base ? "in" : base.c_str(), to_base ? base.c_str() : "in", 1.0, &f)) f = 1.0;
    return f;
}

// The edit box's text as the dialog shows it.
std::string tile_text(ads_hdlg dlg, const char* key) {
    char buf[mparl_description_max + 1] = {};
    ads_get_tile(dlg, key, buf, sizeof buf);
    return buf;
}

}  // namespace

mparl_record::mparl_record() {
    offset_box.key = "edit2";
    offset_box.label = "offset";
    offset_box.value = 6.0;
    offset_box.units = -1;
    offset_box.flags = 256;
}

mparl_record& mparl_current() { return work_current<mparl_record>(); }

void mparl_init() {
    mparl_record& r = mparl_current();
    r.path.clear();
    r.folder.clear();
    r.description.clear();
    r.edited = 0;
    r.lines.clear();
    r.selected = "0";
    // Only the box's value is reset; its key, label and flags come from the constructor.
    r.offset_box.value = 6.0;
}

void mparl_free_lists() { mparl_current().lines.clear(); }

component_ptr mparl_default_component() {
    return component_ptr(props_node_new(nullptr, 2, "NONE", "0", 256, "CONTINUOUS", "NONE", 0.0, nullptr));
}

void mparl_template_parse(std::istream& in, mparl_record& rec, double factor) {
    rec.lines.clear();
    rec.edited = 0;
    rec.description.clear();
    nlist_ptr components;
    std::string line;
    while (next_line(in, line)) {
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        std::string key, value;
        split_key_value(line, key, value);
        // A PROPS value over the limit is passed over like an unknown key.
        if (key == "PROPS" && value.size() <= props_value_max) {
            dfl_fields<8> f;
            split_fields(value, f.f, 8, ',', 1);
            nlist* c = mparl_default_component().release();
            c->REAL = std::strtod(f.at(8), nullptr);
            // Positions count from 0, so an id of -1 matches no line. Such a component can still
            // serve as the last one.
            if (!std::isfinite(c->REAL)) c->REAL = -1.0;
            // Appending keeps the file's order, which the choice of the last component below
            // relies on.
            nlist_insert(slot_of(components), c, NLIST_LAST);
            props_merge(f.f, components.get());
        } else if (key == "DESCRIPTION") {
            rec.description = value.substr(0, mparl_description_max);
        } else if (key == "LINE") {
            dfl_fields<2> f;
            split_fields(value, f.f, 2, ',', 0);
            // Only the second field is used. A line's position comes from its place among the LINE
            // items, not from the number written in front of its offset.
            const double offset = f.real(2) * factor;
            rec.lines.push_back({std::isfinite(offset) ? offset : 0.0, nullptr});
        }
    }
    // Each line takes the component written with its position as id; without one, the last.
    nlist* last = components.get();
    while (last && last->NEXT) last = last->NEXT;
    for (std::size_t i = 0; i < rec.lines.size(); ++i) {
        nlist* c = components.get();
        while (c && c->REAL != static_cast<double>(i)) c = c->NEXT;
        if (!c) c = last;
        // Several lines may share one source node, and the list is freed on return, so each line
        // gets a copy.
        if (c) rec.lines[i].component.reset(nlist_copy_node(c));
    }
}

void mparl_template_format(std::ostream& out, const mparl_record& rec, double factor) {
    dfl_header(out);
    out << dfl_item("DESCRIPTION", rec.description.substr(0, mparl_description_max));
    for (std::size_t i = 0; i < rec.lines.size(); ++i) {
        if (!rec.lines[i].component) continue;
        // The id is set on a copy because the record is const here. It is always the current
        // position, since adding, removing and sorting lines shift the positions.
        const component_ptr c{nlist_copy_node(rec.lines[i].component.get())};
        c->REAL = static_cast<double>(i);
        props_write(out, c.get());
    }
    for (std::size_t i = 0; i < rec.lines.size(); ++i)
        out << dfl_item("LINE", std::to_string(i) + "," + dfl_real(rec.lines[i].offset * factor));
}

int mparl_template_read(const std::string& path) {
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    // Reached only with an open file, so a failed read leaves the record as it was.
    mparl_template_parse(in, mparl_current(), inch_factor(true));
    return 1;
}

int mparl_template_save(const std::string& path) {
    std::ostringstream text;
    mparl_template_format(text, mparl_current(), inch_factor(false));
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    out << text.str();
    // Closing flushes the buffered text, so a write error such as a full disk may show only now;
    // the stream is tested after it.
    out.close();
    if (!out) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    return 1;
}

// Saves the template and, after a save under a chosen name, records that name. An empty template
// is refused.
int mparl_template_write(int save_as) {
    mparl_record& r = mparl_current();
    if (r.lines.empty()) {
        show_alert("There must be at least one line specified.");
        return 0;
    }
    // The description may have been typed but not entered, so it is taken from the tile before
    // writing.
    if (r.dlg) {
        const std::string d = tile_text(r.dlg, "edit1");
        if (d != r.description) {
            r.description = d;
            r.edited = 1;
        }
    }
    // The chosen path goes into a local first; r.path changes only once the file has been written.
    std::string target = r.path;
    if (save_as || r.path == mparl_unnamed) {
        if (!get_restricted_file("Save Parallel Line Template As", r.folder, "MLT", nullptr, 1, 1, target)) return 0;
        // An unnamed template that has just been given a file is treated as a save under a new
        // name from here on.
        save_as = 1;
    }
    if (!mparl_template_save(target)) return 0;
    r.edited = 0;
    if (r.dlg) ads_set_tile(r.dlg, "text3", "");
    if (save_as) {
        r.path = target;
        std::string dir, name;
        std::string split = target;
        path_split(split, dir, name);
        // prepare opens this template next time, and mparl_add offers it as the default.
        mparl_last_template = name;
        if (r.dlg) ads_set_tile(r.dlg, "text2", path_upper(name).c_str());
    }
    return 1;
}

int mparl_save_changes(int save_as) {
    mparl_record& r = mparl_current();
    if (!r.edited) return 1;
    switch (yes_no_cancel_box("Save", 1, 0, "Save changes to existing file?", nullptr, nullptr)) {
    // A cancelled file dialog or failed write counts as staying, so edits are not lost by going
    // on.
    case 1: return mparl_template_write(save_as) ? 1 : 0;
    case 2: return 1;
    default: return 0;
    }
}

int mparl_find_folder(std::string& folder) { return support_dir("template\\mparll", folder); }

int mparl_insert_line(mparl_record& rec, mparl_line line) {
    // The scan stops at the first larger offset: adding 4 to 0, 4, 8 gives position 2. Lines read
    // from a file keep the file's order, and this function does not sort them: adding 4 to 8, 0
    // gives position 0.
    std::size_t at = 0;
    while (at < rec.lines.size() && rec.lines[at].offset <= line.offset) ++at;
    rec.lines.insert(rec.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    return static_cast<int>(at);
}
