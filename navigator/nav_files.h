// Navigator libraries: an index (NVX) of divisions, groups and entries, a data file (NVI) with one
// tagged section per entry, and an optional description file (NVD) of tagged free text. The
// readers here fill the loaded index, the entry read for insertion and the entry read for
// display; the writers put out the lines the generator adds.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// View codes of index entries.
enum {
    NAV_VIEW_FUNC = 1,   // a function item, shown in every view of its group
    NAV_VIEW_PLAN = 2,
    NAV_VIEW_ELEV = 3,
    NAV_VIEW_QUICK = 4,  // quick 3D
    NAV_VIEW_FULL = 5,   // full 3D
};

// The code of a view letter: its first character without regard to case; any other, or none, is plan.
int nav_view_code(std::string_view letter);

// One index entry as shown by the browser.
struct nav_item {
    std::string slide;       // as written in the index
    std::string slide_path;  // expanded along sld_dirs
    std::string block;
    std::string data_file;
    std::string tag;
    int view = NAV_VIEW_PLAN;
    int index = 0;  // position in the list shown, from 0
    int page = 0;   // page of the list shown, from 1
};

// View lists of a group, in this order.
enum { NAV_LIST_PLAN = 0, NAV_LIST_ELEV = 1, NAV_LIST_QUICK = 2, NAV_LIST_FULL = 3 };

struct nav_group {
    std::string name;
    // Each view's items in file order, then copies of the group's function items.
    std::array<std::vector<nav_item>, 4> views;
    std::vector<nav_item> functions;
};

struct nav_division {
    std::string name;
    std::vector<nav_group> groups;
};

using nav_index = std::vector<nav_division>;

// Lines of library files: at most 499 characters each (the rest of a longer line is a further
// line); the line feed (and a carriage return before it) removed. False at the end of the file.
bool nav_read_line(std::istream& in, std::string& line);

// Reads an index from the stream into out (replaced only on success). Entries and groups that
// come before any group or division are skipped with a warning. 1, or 0 after the alert that the
// index holds no division.
int nvx_parse(std::istream& in, nav_index& out);
// The same from a file; a file that cannot be opened is reported and gives 0.
int nvx_read(const std::string& path, nav_index& out);

// Kinds of what an entry runs.
enum { NAV_KIND_LISP = 1, NAV_KIND_INSERT = 2, NAV_KIND_FUNC = 3 };

inline constexpr std::size_t nav_func_items = 25;
inline constexpr std::size_t nav_group_max = 49;
inline constexpr std::size_t nav_name_max = 255;

// One entry as read for insertion.
struct nav_entry {
    std::string group;
    std::string block_path;
    std::string swap_3d, swap_quick, swap_2d;
    int view = NAV_VIEW_PLAN;
    std::string data_file, tag;
    std::string slide;  // the index's slide reference, as written
    double height = 0.0;
    int has_height = 0;
    int in_3d = 0;
    std::vector<std::string> items;  // the FUNC items: 25 once a FUNC line was read
    nlist_ptr attributes;            // STR1 attribute tag, STR2 value
    nlist_ptr records;               // STR1 record style names, ascending without regard to case
    int clone = 0;                   // CLONE's layer may stand in for the group

    nav_entry() = default;
    nav_entry(const nav_entry&) = delete;
    nav_entry& operator=(const nav_entry&) = delete;
    void clear_lists() {
        attributes.reset();
        records.reset();
    }
};

// A related slide of the data dialog.
struct nav_related_slide {
    std::string slide_path;
    std::string label;
};

// One entry as read for display.
struct nav_display {
    std::string block;
    std::string slide_path;
    std::string block_dir;  // expanded, shortened to 30 characters
    std::string group;
    std::string swap_2d, swap_3d, swap_quick;  // base names
    std::vector<nav_related_slide> related;
    std::vector<std::string> description;
    int item = -1;  // position of the item shown in its view list
};

// The entry's section of the stream: fills the entry (see nvi_read_entry). 1 when the tag was found.
int nvi_parse_entry(std::istream& in, const std::string& tag, nav_entry& entry, int* kind, std::string& lisp);
// Reads the section of tag in the data file (resolved in "nav", extension NVI) into the entry
// read for the view; kind becomes NAV_KIND_FUNC after a FUNC line and NAV_KIND_LISP after a
// LISPFUNC line (with its text in lisp). 1, or 0 after the alert.
int nvi_read_entry(const std::string& data_file, const std::string& tag, const std::string& block, nav_entry& entry,
                   int view, int* kind, std::string& lisp);

int nvi_parse_display(std::istream& in, const std::string& tag, nav_display& disp, int reference_only);
// The group, block directory, swap names, related slides and description of the tag's section.
// With reference_only a DESCRIPTION line gives its file and tag as two lines; otherwise the
// text of that tag is read from its description file.
int nvi_read_display(nav_display& disp, const std::string& data_file, const std::string& tag, int reference_only);

// Appends the lines of every section of tag (of the whole file when the tag is empty); 1 when found.
int nvd_parse(std::istream& in, const std::string& tag, std::vector<std::string>& lines);
// The same from a description file resolved in "nav" (tried as named, then with extension NVD).
int nvd_read_tag(std::vector<std::string>& lines, const std::string& file, const std::string& tag);

// Data file of an entry resolved in the "nav" support directory, with the extension NVI; 0
// when there is no such directory.
int nav_data_path(const std::string& file, std::string& path);

// Writers of the generator.
void nvx_write_division(std::ostream& out, const std::string& name);
void nvx_write_group(std::ostream& out, const std::string& name);
// Slide; block; view letter; data file without its extension; tag.
void nvx_write_entry(std::ostream& out, const std::string& slide, const std::string& block, int view,
                     const std::string& data_file, const std::string& tag);
// The view letter of a view code ("p" for any code but 3, 4 and 5).
const char* nav_view_letter(int view);

// One data section: the tag, DIR and GRP lines, the FUNC line when not empty, HEIGHT_OFF when
// the pair is not empty, the description lines and an empty line.
struct nvi_section_text {
    std::string tag, dir, group, func, height_pair;
    std::vector<std::string> description;
};
void nvi_write_entry(std::ostream& out, const nvi_section_text& s);

// The blkins FUNC value (without "FUNC:"): type code 0-7, unit, table, tag and the five options.
std::string nvi_func_line(int type, const std::string& unit, const std::string& table, const std::string& tag,
                          const std::array<int, 5>& options);
// The block type names of the FUNC line, by code 0-7; null beyond.
const char* nav_block_type_name(int type);
// "[inches][millimetres]" of a height in the base unit.
std::string navgen_height_pair(double height);
// Editor lines into data-file lines: ">>>file;tag" references become DESCRIPTION lines, runs
// of text lines are wrapped in DESCRIPTION-> and <-DESCRIPTION.
void nvi_description_lines(const std::vector<std::string>& editor, std::vector<std::string>& out);
