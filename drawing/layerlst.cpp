/*
 * Reads, converts and writes layer listings, held as a tree of nlist nodes in three levels:
 * divisions, the groups in a division's NESTED, and the layer designations in a group's NESTED. A
 * designation keeps the layer in STR1, linetype in STR2, material in STR3 and colour in INT2.
 * al_read_listing tries the current format first; when the first significant line shows the old
 * one, it can convert the listing after asking, back up the file and save the new form through the
 * saver. Parsing appends to the tree it is given, and al_listing_write produces the text that
 * al_listing_parse reads.
 */
#include "drawing/layerlst.h"

#include "core/dfl.h"
#include "core/dlg.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/tables.h"
#include "drawing/color.h"
#include "platform/fs/fs_file.h"

#include <cctype>
#include <fstream>
#include <ostream>
#include <string_view>

namespace fs = planx::fs;

namespace {

// Used only to save a converted listing; a caller can replace it through al_set_listing_saver.
al_listing_saver saver = al_listing_write_file;

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The next significant line (line feed dropped); false at the end.
bool next_line(std::istream& in, std::string& line) {
    while (dfl_read_line(in, line)) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
        // A line counts as empty only without any character; one made of blanks is passed on.
        if (line.empty() || line[0] == '#') continue;
        return true;
    }
    return false;
}

// Gives null for an empty list, which the parsers take as no division or group yet.
nlist* last_node(nlist* list) {
    while (list && list->NEXT) list = list->NEXT;
    return list;
}

nlist* append_named(nlist** head, const std::string& name) {
    nlist* n = nlist_new(name.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    n->INT1 = 0;
    nlist_insert(head, n, NLIST_LAST);
    return n;
}

struct fields_holder {
    // All 16 slots start null, so the destructor can release the whole array even when a line
    // filled only four.
    char* f[16] = {};
    ~fields_holder() { fields_free(f, 16); }
};

void current_line(const std::string& line, nlist** tree, nlist*& division, nlist*& group) {
    if (line[0] == '!') {
        if (!group) return;  // a designation with no group to own it
        fields_holder h;
        // The leading mark is cut off first: !WALL!3!HIDDEN!BRICK gives layer WALL, colour text 3,
        // linetype HIDDEN and material BRICK. Fields left empty get their defaults in
        // al_color_value and al_layer_node_new.
        split_fields(std::string_view(line).substr(1), h.f, 4, '!', 1);
        nlist* d = al_layer_node_new(h.f[0], al_color_value(h.f[1]), h.f[2], h.f[3]);
        nlist_insert(&group->NESTED, d, NLIST_LAST);
        return;
    }
    // Only the first colon separates, so a name may contain others. Lines without a colon, with an
    // empty value or with an unknown key are skipped.
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) return;
    std::string_view key = std::string_view(line).substr(0, colon);
    std::string value = line.substr(colon + 1);
    if (value.empty()) return;
    if (iequal(key, "DIV")) {
        division = append_named(tree, value);
        // A new division has no group yet; without this reset its first designations would land in
        // the last group of the division before.
        group = nullptr;
    } else if (iequal(key, "GRP") && division) {
        group = append_named(&division->NESTED, value);
    }
}

void old_line(const std::string& line, nlist** tree, nlist*& division) {
    // In the old format a percent sign opens a division, and each other line is a group followed
    // by its layers, separated by commas.
    if (line[0] == '%') {
        division = append_named(tree, line.substr(1));
        return;
    }
    if (!division) return;
    fields_holder h;
    split_fields(line, h.f, 16, ',', 1);
    if (!h.f[0] || !*h.f[0]) return;
    // DOORS,A-DOOR,A-GLAZ gives group DOORS with two layers. The first empty field ends the list,
    // and 15 layers fit on a line. The old format has no properties, so each layer gets colour 7
    // and the default linetype and material.
    nlist* group = append_named(&division->NESTED, h.f[0]);
    for (int i = 1; i < 16 && h.f[i] && *h.f[i]; ++i)
        nlist_insert(&group->NESTED, al_layer_node_new(h.f[i], 7, "", ""), NLIST_LAST);
}

}  // namespace

// Null and empty texts are treated alike, so a node from here always has a linetype and a material
// to write out.
nlist* al_layer_node_new(const char* layer, int color, const char* ltype, const char* material) {
    nlist* n = nlist_new(layer ? layer : "", (ltype && *ltype) ? ltype : "CONTINUOUS",
                         (material && *material) ? material : "NONE", 0, color, 0.0, nullptr, nullptr);
    n->INT1 = 0;
    return n;
}

// Missing and unreadable colours both give 7, so a bad field never stops the reading of a listing.
int al_color_value(const char* text) {
    if (!text || !*text) return 7;
    int c = 7;
    if (!color_from_text(text, &c)) return 7;
    return c;
}

int al_listing_parse(std::istream& in, nlist** tree, std::string* old_first) {
    std::string line;
    // Reading goes on where the tree ends: with a filled tree, designations before any DIV or GRP
    // line join its last group.
    nlist* division = last_node(*tree);
    nlist* group = division ? last_node(division->NESTED) : nullptr;
    bool first = true;
    while (next_line(in, line)) {
        // Only the first significant line decides the format. It has already been taken from the
        // stream, so it is handed back for al_listing_parse_old; the tree is still unchanged at
        // this point.
        if (first && line[0] == '%') {
            if (old_first) *old_first = line;
            return 0;
        }
        first = false;
        current_line(line, tree, division, group);
    }
    return 1;
}

void al_listing_parse_old(std::istream& in, const std::string& first, nlist** tree) {
    nlist* division = last_node(*tree);
    std::string line = first;
    // The line read ahead by al_listing_parse is handled before the stream goes on. An empty one
    // or a comment is skipped, so a caller that has read nothing ahead can pass an empty string.
    bool have = !line.empty() && line[0] != '#';
    do {
        if (have) old_line(line, tree, division);
        have = true;
    } while (next_line(in, line));
}

int al_convert_old_listing(std::istream& in, const std::string& first, nlist** tree) {
    // Only a plain Yes converts: a box that could not be shown is no consent.
    if (yes_no_box("Convert Old Autolayer Format?", 1, PAD_CENTER, "This layer listing appears to be in an",
                   "old Autolayer format. Convert this file", "to the new format?") != 1)
        return 0;
    al_listing_parse_old(in, first, tree);
    return 1;
}

int al_read_listing(const std::string& path, nlist_ptr& tree, int convert) {
    // Whatever the caller held is released first, so each failure below leaves an empty tree.
    tree.reset();
    std::ifstream in = fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    std::string first;
    // Gives 1 for the current format, and also for a file without significant lines, which yields
    // an empty tree.
    if (al_listing_parse(in, slot_of(tree), &first)) return 1;
    if (!convert) {
        show_alert(("Layer listing \"" + path + "\" is in an old format.").c_str());
        return 0;
    }
    if (!al_convert_old_listing(in, first, slot_of(tree))) {
        tree.reset();
        show_alert(("Could not convert layer listing\n\"" + path + "\".").c_str());
        return 0;
    }
    // The input is closed first because the same path is copied and then written again below.
    in.close();
    // The old file is kept beside the converted one before it is overwritten.
    std::string backup = path;
    fname_set_ext(backup, "OLD");
    file_copy(path.c_str(), backup.c_str());
    saver(path, tree.get());
    return 1;
}

void al_listing_write(std::ostream& out, const nlist* tree) {
    dfl_header(out);
    for (const nlist* d = tree; d; d = d->NEXT) {
        out << "\nDIV:" << (d->STR1 ? d->STR1 : "");
        for (const nlist* g = d->NESTED; g; g = g->NEXT) {
            out << "\nGRP:" << (g->STR1 ? g->STR1 : "");
            // An empty group gets a placeholder, so when read back it holds one * designation
            // instead of none.
            if (!g->NESTED) out << "\n!*!!!";
            for (const nlist* l = g->NESTED; l; l = l->NEXT) {
                std::string_view layer = l->STR1 ? l->STR1 : "";
                // These two marks are written without properties; reading them back gives colour
                // 7, CONTINUOUS and NONE, whatever the node held.
                if (layer == "*" || layer == "?") out << "\n!" << layer << "!!!";
                else
                    out << "\n!" << layer << "!" << l->INT2 << "!" << (l->STR2 ? l->STR2 : "") << "!"
                        << (l->STR3 ? l->STR3 : "");
            }
        }
    }
}

// Lays the same tree out for people, with a rule before each division and one at the end. The
// parsers do not understand this form.
void al_listing_print(std::ostream& out, const nlist* tree) {
    const std::string rule(50, '~');
    for (const nlist* d = tree; d; d = d->NEXT) {
        out << "\n\n" << rule << "\n\nDIVISION: " << (d->STR1 ? d->STR1 : "");
        for (const nlist* g = d->NESTED; g; g = g->NEXT) {
            out << "\n\tGROUP: " << (g->STR1 ? g->STR1 : "");
            for (const nlist* l = g->NESTED; l; l = l->NEXT)
                out << "\n\t\t\tLAYER:    " << (l->STR1 ? l->STR1 : "") << "\n\t\t\tCOLOR:    " << l->INT2
                    << "\n\t\t\tLINETYPE: " << (l->STR2 ? l->STR2 : "") << "\n\t\t\tMATERIAL: "
                    << (l->STR3 ? l->STR3 : "");
        }
    }
    out << "\n\n" << rule;
}

namespace {

// Shared by both file forms: w is the function that puts the tree on the stream. Gives 1, or 0
// after a warning.
template <class Writer>
int write_to(const std::string& path, const nlist* tree, Writer w) {
    std::ofstream out = fs::open_out(path, true);
    if (out.is_open()) {
        w(out, tree);
        // Without the flush, an error on the last buffered data, such as a full disk, would appear
        // only when the stream closes, after the test below.
        out.flush();
    }
    if (!out.is_open() || !out) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    return 1;
}

}  // namespace

int al_listing_write_file(const std::string& path, const nlist* tree) { return write_to(path, tree, al_listing_write); }

int al_listing_print_file(const std::string& path, const nlist* tree) {
    // The writer has already warned on failure, so the message with the path appears only for a
    // finished file.
    if (!write_to(path, tree, al_listing_print)) return 0;
    show_alert(("Human-readable layer listing saved to\n\"" + path + "\".").c_str());
    return 1;
}

// Null brings back the plain file writer, so saver can always be called.
void al_set_listing_saver(al_listing_saver s) { saver = s ? s : al_listing_write_file; }
