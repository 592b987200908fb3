// The data-file readers: one tagged section read for insertion or for display, and the
// description files the sections refer to.
#include "navigator/nav_files.h"

#include "core/dfl.h"
#include "core/dlg.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <istream>

using planx::dirs;
using planx::settings;

namespace {

// Reads tagged sections of text files into a nav_entry for insertion or a nav_display for the data
// dialog. read_section finds the section and follows the opening and closing of its blocks, while
// nvi_parse_entry and nvi_parse_display each hand it a lambda that sorts the remaining lines into
// fields. nvi_read_entry and nvi_read_display prepare the target, open the file through open_data
// and alert when the tag is not there. For display, a DESCRIPTION line can lead on to a second
// file, whose lines nvd_read_tag adds through nvd_parse.
enum block_kind { BLOCK_NONE, BLOCK_RELATED, BLOCK_DESCRIPTION, BLOCK_ATTRIBUTES };

// A star as the first or the second character ends a section, so the next header does it, and so
// does a text line such as "2*4". An empty line does not.
bool section_end(const std::string& line) {
    return (!line.empty() && line[0] == '*') || (line.size() > 1 && line[1] == '*');
}

bool is_header_of(const std::string& line, const std::string& tag) {
    return line.size() >= 2 && line[0] == '*' && line[1] == '*' && name_icmp(line.substr(2), tag) == 0;
}

// Runs the lines of the first section of the tag through the handler, with the block that is
// open; blank lines reach it only inside a description block when keep_blank_text is set.
// Block markers are dealt with here. 1 when the section was found.
int read_section(std::istream& in, const std::string& tag, bool keep_blank_text,
                 const std::function<void(block_kind open, const std::string& key, const std::string& value,
                                          const std::string& line)>& fn) {
    std::string line;
    bool found = false;
    while (nav_read_line(in, line))
        if (is_header_of(line, tag)) {
            found = true;
            break;
        }
    if (!found) return 0;
    block_kind open = BLOCK_NONE;
    // Starts on the line after the header. The line that ends the section is taken from the stream
    // too.
    while (nav_read_line(in, line)) {
        if (section_end(line)) break;
        // Dropped even inside an open block, so a description line cannot begin with this
        // character.
        if (!line.empty() && line[0] == '#') continue;
        if (is_blank_line(line)) {
            if (keep_blank_text && open == BLOCK_DESCRIPTION) fn(open, "", "", line);
            continue;
        }
        std::string key, value;
        split_key_value(line, key, value);
        // Blocks do not nest: an opening marker replaces the block that was open, and any of the
        // three closing markers ends it, whichever it was.
        if (key == "RELATED_SLIDES->") open = BLOCK_RELATED;
        else if (key == "DESCRIPTION->") open = BLOCK_DESCRIPTION;
        else if (key == "ATTRIBUTES->") open = BLOCK_ATTRIBUTES;
        else if (key == "<-RELATED_SLIDES" || key == "<-DESCRIPTION" || key == "<-ATTRIBUTES") open = BLOCK_NONE;
        else fn(open, key, value, line);
    }
    return 1;
}

std::string cut(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

void tag_missing(const std::string& tag, const std::string& path) {
    const std::string text = "Could not find the tag \"" + tag + "\" in the file\n\"" + path + "\".";
    show_alert(text.c_str());
}

// The height above floor of "[inches][millimetres]" in the base unit.
void height_value(const std::string& value, nav_entry& e) {
    std::string in, mm;
    split_pair(value, in, mm);
    // From "[10][250]" the metric setting takes 250 as millimetres, the other takes 10 as inches.
    const bool metric = settings().metric != 0;
    double v = std::atof((metric ? mm : in).c_str());
    // Starts as the number read, so that this stands if unit_convert writes nothing.
    double out = v;
    unit_convert(metric ? "mm" : "in", unit_base().c_str(), v, &out);
    e.height = out;
    // Tells a given height of 0 from no height; nvi_read_entry clears both fields before the
    // section is read.
    e.has_height = 1;
}

// A comma-separated list into its items; blanks removed when strip is set.
std::vector<std::string> split_commas(const std::string& value, std::size_t max, bool strip) {
    // Empty items keep their places: "a,,b" gives "a", "" and "b", and an empty value gives one
    // empty item. Once max items are taken, the rest of the value is dropped.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (out.size() < max) {
        const std::size_t comma = value.find(',', i);
        std::string item = value.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
        if (strip) strip_blanks(item);
        out.push_back(item);
        if (comma == std::string::npos) break;
        // After a trailing comma i equals the length, which substr accepts; the last item is then
        // empty.
        i = comma + 1;
    }
    return out;
}

const char* related_label(const std::string& label) {
    // Setting bit 0x20 makes an ASCII capital small, so 'P' (0x50) becomes 'p' (0x70). Longer or
    // other labels give null, and the caller then keeps the label as written.
    if (label.size() == 1) switch (label[0] | 0x20) {
        case 'e': return "Elevation";
        case 'p': return "Plan";
        case 'q': return "Quick 3D";
        case 'z': return "Full 3D";
        default: break;
        }
    return nullptr;
}

// path is filled before the file is opened, so the callers can name it in their alert when the tag
// is missing. A file that cannot be opened is reported here, and the callers just return 0.
int open_data(const std::string& file, std::string& path, std::ifstream& in) {
    if (!nav_data_path(file, path)) return 0;
    in = planx::fs::open_in(path);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    return 1;
}

}  // namespace

int nav_data_path(const std::string& file, std::string& path) {
    std::string dir;
    if (!support_dir("nav", dir)) return 0;
    expand_path_dir(dir, file, path);
    fname_set_ext(path, "NVI");
    return 1;
}

// On entry e.block_path must hold the bare block name and e.view the view read for. *kind is set
// by a FUNC or LISPFUNC line, the later one winning; with neither, the caller's value stands. kind
// may be null.
int nvi_parse_entry(std::istream& in, const std::string& tag, nav_entry& e, int* kind, std::string& lisp) {
    std::string dir;
    bool dir_read = false;
    // Kept apart because a DIR line overwrites e.block_path; a second DIR line then joins its
    // directory to the bare name, not to a path already joined.
    const std::string block = e.block_path;
    const int records_on = settings().record_pl;
    const int found = read_section(in, tag, false, [&](block_kind open, const std::string& key, const std::string& value,
                                             const std::string& line) {
        if (key == "DIR") {
            dir = value;
            dir_read = true;
            e.block_path = cut(path_join(dir, block), nav_name_max);
        } else if (key == "GRP") {
            e.group = cut(value, nav_group_max);
        } else if (key == "FUNC") {
            // Blanks are kept, and the resize pads a short list with empty strings, so items has
            // nav_func_items places however few the line gives.
            e.items = split_commas(value, nav_func_items, false);
            e.items.resize(nav_func_items);
            if (kind) *kind = NAV_KIND_FUNC;
        } else if (key == "LISPFUNC") {
            lisp = value;
            if (kind) *kind = NAV_KIND_LISP;
        } else if (key == "SWAP_2D") {
            e.swap_2d = cut(value, nav_name_max);
        } else if (key == "SWAP_3D") {
            e.swap_3d = cut(value, nav_name_max);
        } else if (key == "SWAP_QUICK") {
            e.swap_quick = cut(value, nav_name_max);
        } else if (key == "HEIGHT_OFF") {
            height_value(value, e);
        } else if (key == "RECORDS" && records_on) {
            // A later RECORDS line replaces the names of an earlier one. Empty items are skipped
            // but count towards the ten.
            e.records.reset();
            for (const std::string& name : split_commas(value, 10, true))
                if (!name.empty()) nlist_add(slot_of(e.records), name.c_str(), NLIST_STR1_UP);
        } else if (key == "DESCRIPTION") {
        } else if (open == BLOCK_ATTRIBUTES) {
            dfl_fields<2> f;
            split_fields(line, f.f, 2, ',', 0);
            nlist* n = nlist_new(f.at(1), f.at(2), nullptr, 0, 0, 0.0, nullptr, nullptr);
            nlist_insert(slot_of(e.attributes), n, NLIST_LAST);
        }
    });
    if (!found) return 0;
    // The swap name of the view read for is the entry's own block.
    const std::string own = cut(dir_read ? dir + "/" + block : block, nav_name_max);
    // Done after the whole section, so it overrides a swap line for the same view wherever that
    // stood; the other two names stay as read. With DIR "doors" and block "d36", a plan entry gets
    // the swap_2d "doors/d36".
    if (e.view == NAV_VIEW_PLAN) e.swap_2d = own;
    else if (e.view == NAV_VIEW_QUICK) e.swap_quick = own;
    else if (e.view == NAV_VIEW_FULL) e.swap_3d = own;
    return 1;
}

// The fields cleared here are ones a section may leave out, so they carry nothing over from an
// earlier entry. items, records, attributes and lisp are not cleared, and attributes are added to
// those e already holds. On failure e still has its new view, data file and tag.
int nvi_read_entry(const std::string& data_file, const std::string& tag, const std::string& block, nav_entry& e,
                   int view, int* kind, std::string& lisp) {
    e.group.clear();
    e.block_path = cut(block, nav_name_max);
    e.swap_2d.clear();
    e.swap_3d.clear();
    e.swap_quick.clear();
    e.height = 0.0;
    e.has_height = 0;
    e.view = view;
    e.in_3d = view == NAV_VIEW_QUICK || view == NAV_VIEW_FULL;
    e.data_file = data_file;
    e.tag = tag;
    std::string path;
    std::ifstream in;
    if (!open_data(data_file, path, in)) return 0;
    if (!nvi_parse_entry(in, tag, e, kind, lisp)) {
        tag_missing(tag, path);
        return 0;
    }
    return 1;
}

// Keys are tested before the open block, so a block's branch gets just the lines whose key is none
// of those listed above it.
int nvi_parse_display(std::istream& in, const std::string& tag, nav_display& d, int reference_only) {
    return read_section(in, tag, true, [&](block_kind open, const std::string& key, const std::string& value,
                                            const std::string& line) {
        if (key == "DIR") {
            std::string path;
            expand_path(dirs().blk_dirs.get(), value, path);
            // Shortened for the dialog, so block_dir is text to show and not a path to open.
            d.block_dir = path_abbrev(path, 30);
        } else if (key == "GRP") {
            d.group = value;
        } else if (key == "SWAP_2D") {
            path_base_name(value, d.swap_2d);
        } else if (key == "SWAP_3D") {
            path_base_name(value, d.swap_3d);
        } else if (key == "SWAP_QUICK") {
            path_base_name(value, d.swap_quick);
        } else if (key == "DESCRIPTION") {
            // The value is "file;tag". With reference_only these two names themselves become the
            // description, replacing what was there; otherwise the lines they lead to are added.
            // The result of nvd_read_tag is not tested, so the rest of the section is read even
            // when the description file fails.
            dfl_fields<2> f;
            split_fields(value, f.f, 2, ';', 0);
            if (reference_only) {
                d.description = {f.at(1), f.at(2)};
            } else {
                nvd_read_tag(d.description, f.at(1), f.at(2));
            }
        } else if (key == "FUNC" || key == "LISPFUNC" || key == "HEIGHT_OFF" || key == "RECORDS") {
        } else if (open == BLOCK_RELATED) {
            dfl_fields<2> f;
            split_fields(line, f.f, 2, ';', 1);
            nav_related_slide r;
            // A line without a slide name still adds an entry, with an empty path, so the slides
            // after it keep their places in the dialog.
            if (f.given(1)) expand_path(dirs().sld_dirs.get(), f.at(1), r.slide_path);
            // A label "P" becomes "Plan", while "Detail" stays as it is.
            const char* named = related_label(f.at(2));
            r.label = named ? named : f.at(2);
            d.related.push_back(std::move(r));
        } else if (open == BLOCK_DESCRIPTION) {
            // The whole line goes in, not the key and value split from it, so the text is kept as
            // written.
            d.description.push_back(line);
        }
    });
}

// block, slide_path and item are not touched here; the caller sets them, as move_cb does after the
// read.
int nvi_read_display(nav_display& d, const std::string& data_file, const std::string& tag, int reference_only) {
    d.group.clear();
    d.block_dir.clear();
    d.swap_2d.clear();
    d.swap_3d.clear();
    d.swap_quick.clear();
    d.related.clear();
    d.description.clear();
    std::string path;
    std::ifstream in;
    if (!open_data(data_file, path, in)) return 0;
    if (!nvi_parse_display(in, tag, d, reference_only)) {
        tag_missing(tag, path);
        return 0;
    }
    return 1;
}

int nvd_parse(std::istream& in, const std::string& tag, std::vector<std::string>& lines) {
    std::string line;
    // Without a tag the whole file is the text, starred lines and blank lines included.
    if (tag.empty()) {
        while (nav_read_line(in, line))
            if (line.empty() || line[0] != '#') lines.push_back(line);
        return 1;
    }
    // Unlike read_section, this reads on after a section closes, so a later section of the same
    // tag adds its lines too, provided some other line closed the one before it.
    bool found = false, inside = false;
    while (nav_read_line(in, line)) {
        if (inside) {
            // The line that ends a section is used up with it.
            if (section_end(line)) {
                inside = false;
                continue;
            }
            if (line.empty() || line[0] != '#') lines.push_back(line);
            continue;
        }
        if (is_header_of(line, tag)) {
            found = inside = true;
        }
    }
    return found ? 1 : 0;
}

// Adds to lines without clearing them. When the tag is not found, lines is left as it was.
int nvd_read_tag(std::vector<std::string>& lines, const std::string& file, const std::string& tag) {
    std::string dir;
    if (!support_dir("nav", dir)) return 0;
    std::string path;
    expand_path_dir(dir, file, path);
    // The name is tried as given first. Only a name without an extension gets a second try, so
    // "notes" is looked for before "notes.NVD".
    std::ifstream in = planx::fs::open_in(path);
    if (!in.is_open()) {
        std::string ext;
        fname_get_ext(path, ext);
        if (ext.empty()) {
            path += ".NVD";
            in = planx::fs::open_in(path);
        }
    }
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    if (!nvd_parse(in, tag, lines)) {
        tag_missing(tag, path);
        return 0;
    }
    return 1;
}
