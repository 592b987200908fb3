/*
 * Parses keynote files line by line and turns what it finds into lists. parse_file splits the
 * input and carries the in_keynote state from line to line, parse_line sorts each line, and three
 * callbacks receive divisions, keynotes and text. Two readers share that grammar:
 * keynote_read_file builds the whole tree, while keynote_file_read_ids fills only the nodes the
 * caller asked for. keynote_file_lookup puts a file dialog before the second reader and remembers
 * the choice.
 */
#include "drafting/keynote_file.h"

#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/support.h"
#include "core/tabs.h"
#include "drafting/dr_state.h"
#include "platform/fs/fs_file.h"

#include <fstream>
#include <functional>
#include <string>

namespace {

// The longest piece of a line taken at once; a longer line is read as several.
constexpr std::size_t piece_max = 498;

void warn_line(const char* path, int line, const char* what) {
    ads_printf("%s", ("\nWARNING: Line " + std::to_string(line) + " of the keynote file \"" + std::string(path) +
                      "\" " + what)
                         .c_str());
}

// What the grammar finds, in file order.
struct keynote_events {
    std::function<void(const std::string&)> division;
    std::function<void(const std::string&)> keynote;
    std::function<void(const std::string&)> text;  // a text line of the keynote opened last
};

// The id of a keynote line: the line without its blanks and tabs, less the leading "**".
std::string keynote_id(const std::string& line) {
    std::string id;
    // Starting at 2 passes over the asterisks: "** 12 A" gives "12A".
    for (std::size_t i = 2; i < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '\t') id += line[i];
    return id;
}

// in_keynote belongs to the caller and outlives the call. A division line clears it, a keynote
// line sets it, and on.text is called only while it is set.
void parse_line(const char* path, int number, const std::string& line, bool& in_keynote,
                const keynote_events& on) {
    // Three asterisks have to be tested before two, since a division line also begins with "**"
    // and would be taken as a keynote.
    if (line.rfind("***", 0) == 0) {
        in_keynote = false;
        on.division(line.substr(3));
        return;
    }
    if (line.rfind("**", 0) == 0) {
        std::string id = keynote_id(line);
        if (id.size() > expand_tabs_max) {
            warn_line(path, number, "holds an id longer than 255 characters: it is cut.");
            id.resize(expand_tabs_max);
        }
        in_keynote = true;
        on.keynote(id);
        return;
    }
    if (line.empty() || (line[0] == '#' && line.compare(0, 2, "##") != 0)) return;
    if (line[0] == '#' && !in_keynote) return;
    if (!in_keynote) {
        warn_line(path, number, "belongs to no keynote: it is ignored.");
        return;
    }
    // One "#" is taken off, so "##5 bars" becomes "#5 bars".
    std::string text = line[0] == '#' ? line.substr(1) : line;
    int cut = 0;
    expand_tabs(text, 4, &cut);
    if (cut) warn_line(path, number, "is longer than 255 characters: it is cut.");
    on.text(text);
}

// Reads the file through the grammar; 0 after the warning when it cannot be opened.
int parse_file(const char* path, const keynote_events& on) {
    std::ifstream in = planx::fs::open_in(path ? path : "", true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path, 0);
        return 0;
    }
    bool in_keynote = false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Files with CR LF line ends can leave a CR on the line, which would otherwise end up in
        // ids and text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() <= piece_max) {
            parse_line(path, number, line, in_keynote, on);
            continue;
        }
        // A line of 1000 characters goes through as pieces of 498, 498 and 4, all under the same
        // line number.
        for (std::size_t at = 0; at < line.size(); at += piece_max)
            parse_line(path, number, line.substr(at, piece_max), in_keynote, on);
    }
    return 1;
}

nlist* new_node(const std::string& text) { return nlist_new(text.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr); }

}  // namespace

int keynote_read_file(const char* path, nlist** divisions) {
    nlist_ptr read;
    nlist* division = nullptr;
    nlist* keynote = nullptr;
    const keynote_events on{
        [&](const std::string& name) {
            division = new_node(name);
            nlist_insert(slot_of(read), division, NLIST_LAST);
            keynote = nullptr;
        },
        [&](const std::string& id) {
            if (!division) {
                division = new_node(keynote_unnamed_division);
                nlist_insert(slot_of(read), division, NLIST_LAST);
            }
            // Text is delivered only after this has run, so the text callback can use keynote
            // without a null test.
            keynote = new_node(id);
            nlist_insert(&division->NESTED, keynote, NLIST_LAST);
        },
        [&](const std::string& text) { nlist_add(&keynote->NESTED, text.c_str(), NLIST_LAST); },
    };
    if (!parse_file(path, on)) return 0;
    nlist_join(divisions, read.release());
    return 1;
}

int keynote_file_read_ids(const char* path, nlist* wanted) {
    nlist* found = nullptr;
    const keynote_events on{
        [](const std::string&) {},
        [&](const std::string& id) {
            // An id nobody asked for sets found to null, and its text lines are then passed over.
            // A repeated id finds the same node again, so its text is appended there.
            found = nlist_find_str(wanted, id.c_str(), 1);
            if (found) found->INT2 = 1;
        },
        [&](const std::string& text) {
            if (found) nlist_add(&found->NESTED, text.c_str(), NLIST_LAST);
        },
    };
    return parse_file(path, on);
}

int keynote_file_lookup(nlist* wanted) {
    std::string def;
    int def_is_dir = 0;
    if (!keynote_file_name.empty() && planx::fs::is_file(keynote_file_name)) {
        def = keynote_file_name;
    } else {
        support_dir("defaults", def);
        def_is_dir = planx::fs::is_directory(def) ? 1 : 0;
    }
    std::string path;
    if (!file_dialog("Select Keynote File", def.c_str(), "KEY", path, 0, 1, def_is_dir)) return 0;
    if (!keynote_file_read_ids(path.c_str(), wanted)) return 0;
    // Stored only after a read that worked, so a cancel or an unreadable file keeps the earlier
    // default.
    keynote_file_name = path;
    return 1;
}
