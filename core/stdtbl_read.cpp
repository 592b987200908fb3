// Standards-table files: finding a table along the support "defaults" directories and reading
// one section of it into its lists and titles.
#include "core/stdtbl.h"

#include "core/dfl.h"
#include "core/dirs.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"

#include <charconv>
#include <cmath>
#include <istream>

using planx::settings;
using planx::dirs;

namespace {

// The text goes through "%s" so that a percent sign in a path or key is not taken as a format.
void print(const std::string& text) { ads_printf("%s", text.c_str()); }

// A value text as a decimal number: leading blanks skipped, then the longest number that
// fits; anything else (or a value out of range) is 0.
double decimal_value(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0.0;
    // std::from_chars accepts a minus sign but no plus sign, so "+3.5" would read as 0 without
    // this step.
    if (text[i] == '+') ++i;
    double v = 0.0;
    const char* first = text.data() + i;
    // std::from_chars ignores the locale: the decimal sign is a dot whatever the host has set.
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end == first || !real_in_bounds(v)) return 0.0;
    return v;
}

// The lists a key fills: 0..2 imperial, 3..5 metric; -1 for the titles, -2 for other keys.
int entry_slot(const std::string& key, int* title) {
    static const char* const titles[] = {"TITLE0", "TITLE1", "TITLE2", "TITLE3"};
    // The index is the slot: "VM2" is 4, which stdtbl_parse turns into vm[4 - 3], the second
    // metric list.
    static const char* const lists[] = {"VI1", "VI2", "VI3", "VM1", "VM2", "VM3"};
    for (int i = 0; i < 4; ++i)
        if (name_icmp(key, titles[i]) == 0) {
            *title = i;
            return -1;
        }
    for (int i = 0; i < 6; ++i)
        if (name_icmp(key, lists[i]) == 0) return i;
    return -2;
}

// The lists keep texts as C strings: a text ends at a NUL byte.
void cut_at_nul(std::string& text) {
    std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.erase(nul);
}

// The header is compared as a whole line, so a line feed left at its end would keep it from
// matching. Other trailing characters stay and take part in the comparison.
std::string without_line_feed(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

}  // namespace

// stdtbl_read starts with this so that a second read into the same data does not append to the
// former lists. A title the new section lacks keeps its former text.
void stdtbl_free(stdtbl_data& data) {
    for (int i = 0; i < 3; ++i) {
        data.vi[i].reset();
        data.vm[i].reset();
    }
}

// Runs before the value is converted, so an entry without a value enters its list as 1.0 and not
// as 0.
void stdtbl_check_values(std::string& display, std::string& value, const std::string& path, int line) {
    if (display.empty()) {
        display = "???";
        print("\nSTDTBL_SYNTAX: No diplay value on line " + std::to_string(line) + " of table \"" + path + "\".");
    }
    if (value.empty()) {
        value = "1.0";
        print("\nSTDTBL_SYNTAX: No actual value on line " + std::to_string(line) + " of table \"" + path + "\".");
    }
}

int stdtbl_find(const std::string& reference, std::string& path) {
    // The user tree's defaults first, as other support files are found.
    nlist_ptr search;
    if (dirs().user_dir_separate) nlist_add(slot_of(search), path_join(dirs().user_dir, "DEFAULTS").c_str(), NLIST_LAST);
    nlist_add(slot_of(search), path_join(dirs().dir, "DEFAULTS").c_str(), NLIST_LAST);
    std::string ref = reference;
    path_normalize(ref);
    // The extension is set before the search because expand_path_list looks for the name exactly
    // as it is given.
    fname_set_ext(ref, "TBL");
    // When no directory holds the file, path is the candidate in the last one, and the alert below
    // names that.
    expand_path_list(search.get(), ref, path);
    // A directory of that name is no table.
    if (planx::fs::is_file(path)) return 1;
    show_alert(("Could not find standard table\n\"" + path + "\".").c_str());
    return 0;
}

int stdtbl_parse(std::istream& in, const char* tag, const std::string& path, stdtbl_data& data) {
    // A null tag looks for a line of just "**".
    const std::string header = std::string("**") + (tag ? tag : "");
    std::string line, key, first, second;
    int number = 0;
    bool inside = false;
    while (dfl_read_line(in, line)) {
        // Skipped lines count too, so the number in a message is the line's place in the file.
        ++number;
        if (!inside) {
            // The header line only switches the reading on; entries start with the line after it.
            inside = name_icmp(without_line_feed(line), header) == 0;
            continue;
        }
        // Any further "**" line ends the section, even one with the same tag, so a repeated
        // section is not merged into the first.
        if (line.compare(0, 2, "**") == 0) break;
        if (line.empty() || line[0] == '#' || line[0] == '\n') continue;
        split_key_pair(line, key, first, second);
        for (std::string* text : {&key, &first, &second}) cut_at_nul(*text);
        if (key.empty()) continue;
        int title = 0;
        int slot = entry_slot(key, &title);
        if (slot == -1) {
            data.titles[title] = first;
        } else if (slot >= 0) {
            stdtbl_check_values(first, second, path, number);
            nlist* node = nlist_new(first.c_str(), nullptr, nullptr, 0, 0, decimal_value(second), nullptr, nullptr);
            // Adding at the end keeps the entries in file order, and the list owns the node from
            // here on.
            nlist_insert(slot_of(slot < 3 ? data.vi[slot] : data.vm[slot - 3]), node, NLIST_LAST);
        } else if (settings().spy) {
            print("\nSTDTABLE_SYNTAX: Line " + std::to_string(number) + " of table \"" + path + "\".");
            print("\nWARNING: Unrecognized table tag \"" + key + "\", ignored ...");
        }
    }
    // The end of the file closes a section as well, and a section without entries still counts as
    // found.
    return inside ? 1 : 0;
}

int stdtbl_read(std::string& reference, const char* tag, stdtbl_data& data) {
    stdtbl_free(data);
    std::string path;
    int found = stdtbl_find(reference, path);
    // The caller's reference is replaced on failure too, by the path the alert named.
    reference = path;
    if (!found) return 0;
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    if (stdtbl_parse(in, tag, path, data)) return 1;
    print("\nCould not find tag \"" + std::string(tag ? tag : "") + "\" in table \"" + path + "\".");
    return 0;
}
