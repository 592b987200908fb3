/*
 * Gives the column grid command its starting values and keeps them in a defaults file.
 * colgrid_init lays down the values of the tables below, lets colgrid_load_settings replace them
 * with what the file holds, then derives what depends on both, such as size values and bubble
 * paths. When there is no file, loading turns into saving, so the built-in values become the first
 * file. The dialog's radio keys are stored as small integer codes.
 */
#include "generators/colgrid_state.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/support.h"
#include "drawing/al_props.h"
#include "drawing/props.h"
#include "platform/fs/fs_file.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <strings.h>

using planx::dirs;

namespace {

// Both defaults are stored because they are separate round figures, not conversions of each other:
// a bay is 6000 mm or 240 inches, though 240 inches would be 6096 mm.
struct size_def {
    const char* key;      // tile key
    const char* label;
    double mm, inch;
    int units, flags;
    const char* file_key;  // in colgrid.dfl; null: not kept there
};

// The rows must stand in the order of the CG_ enum, since initializing, loading and saving pair
// row i with st.sizes[i]. A row out of place would give a size the wrong key and default.
const size_def size_defs[CG_SIZES] = {
    {"edit9", "bay width", 6000, 240, -1, EB_POSITIVE | EB_VARIES, "BAY_WD"},
    {"edit3", "column diameter", 600, 24, -1, EB_POSITIVE, "COL_DIA"},
    {"edit4", "column length", 600, 24, -1, EB_POSITIVE, "COL_LEN"},
    {"edit5", "column width", 600, 24, -1, EB_POSITIVE, "COL_WD"},
    {"edit7", "column scale", 1, 1, 2, EB_POSITIVE, "COL_SCALE"},
    {"edit8", "column height", 3000, 96, -1, EB_NONNEG, "COL_THICK"},
    {"bay_lene", "bay length", 6000, 240, -1, EB_POSITIVE, nullptr},
};

// A row supplies the arguments of props_node_new; own selects which of the two mark points in
// colgrid_init goes with them.
struct component_def {
    const char* name;
    int mode;
    const char* group;
    int color;
    const char* ltype;
    double id;
    bool own;
};

const component_def component_defs[] = {
    {"*ASSEMBLY*", 0, "Column_grid", 7, "CONTINUOUS", CG_ASSEMBLY, true},
    {"Bay Lines", 2, "NONE", 0, "CENTER", CG_BAY_LINES, false},
    {"Bubble Text", 2, "NONE", 0, "CONTINUOUS", CG_BUBBLE_TEXT, false},
    {"Bubbles", 2, "NONE", 0, "CONTINUOUS", CG_BUBBLES, false},
    {"Columns", 2, "NONE", 0, "CONTINUOUS", CG_COLUMNS, false},
    {"Dimensions", 2, "NONE", 0, "CONTINUOUS", CG_DIMS, false},
};

const char* const builtin_bubbles[] = {"01psgb01", "01psgb02", "01psgb03"};

// STR4 and STR5 hold the references as written, so they can be saved unexpanded after
// expand_bubbles has put the found paths into STR2 and STR3.
nlist* bubble_node(const std::string& name, const std::string& slide, const std::string& dir) {
    nlist* n = nlist_new(name.c_str(), slide.c_str(), dir.c_str(), 0, 0, 0.0, nullptr, nullptr);
    nlist_set_str(&n->STR4, slide.c_str());
    nlist_set_str(&n->STR5, dir.c_str());
    return n;
}

void builtin_bubble_list(nlist** list) {
    const nlist_ptr previous{std::exchange(*list, nullptr)};  // the list is made anew
    for (const char* b : builtin_bubbles)
        nlist_insert(list, bubble_node(b, std::string("^/01(") + b + ")", "^/01"), NLIST_LAST);
}

// Slide and block file of every bubble block, from the references as written.
void expand_bubbles(nlist* list) {
    for (nlist* n = list; n; n = n->NEXT) {
        std::string slide, file;
        expand_path(dirs().sld_dirs.get(), n->STR4 ? n->STR4 : "", slide);
        // Folder and name are joined before the search: ^/01 and 01psgb02 are looked up as
        // ^/01/01psgb02.
        expand_path(dirs().blk_dirs.get(), std::string(n->STR5 ? n->STR5 : "") + "/" + (n->STR1 ? n->STR1 : ""), file);
        nlist_set_str(&n->STR2, slide.c_str());
        nlist_set_str(&n->STR3, file.c_str());
    }
}

// Reads a horizontal,vertical pair: 1,0 gives h = 1 and v = 0. The first character of a field
// decides, so a field that does not begin with 1 counts as 0.
void two_flags(std::string value, int& h, int& v) {
    dfl_fields<2> f;
    split_fields(value, f.f, 2, ',', 1);
    h = f.at(1)[0] == '1' ? 1 : 0;
    v = f.at(2)[0] == '1' ? 1 : 0;
}

// A start letter is one character: a longer text keeps its first.
std::string first_char(const char* text) { return *text ? std::string(1, *text) : std::string("A"); }

// A block name the state keeps is at most 31 characters.
std::string block_name(const char* text) { return std::string(text).substr(0, 31); }

}  // namespace

// An unknown key gives 0, the code of rb3, and colgrid_col_type_key answers a code outside 0 to 3
// with rb3, so a bad value ends at the same default in either direction.
int colgrid_col_type_code(const std::string& key) {
    return key == "rb4" ? 1 : key == "rb5" ? 2 : key == "rb6" ? 3 : 0;
}
std::string colgrid_col_type_key(int code) {
    static const char* const keys[] = {"rb3", "rb4", "rb5", "rb6"};
    return code >= 0 && code <= 3 ? keys[code] : "rb3";
}
int colgrid_label_type_code(const std::string& key) { return key == "rb2" ? 1 : 0; }
std::string colgrid_label_type_key(int code) { return code == 1 ? "rb2" : "rb1"; }
int colgrid_order_code(const std::string& key) { return key == "rb4" ? 1 : 0; }
std::string colgrid_order_key(int code) { return code == 1 ? "rb4" : "rb3"; }

// Must run after a change to the list or its widths, because STR1 and INDEX are derived from
// position and REAL. The third bay gets INDEX 2 and a text that starts with 3 and a tab.
void colgrid_renumber(colgrid_bays& bays) {
    int i = 0;
    for (nlist* n = bays.bays.get(); n; n = n->NEXT, ++i) {
        const std::string width = dist_text(n->REAL).substr(0, 16);
        const std::string text = std::to_string(i + 1) + "\t" + width;
        nlist_set_str(&n->STR1, text.c_str());
        n->INDEX = i;
    }
}

// The text starts empty because colgrid_renumber fills it. The whole list is renumbered since an
// insertion shifts the bays behind it.
void colgrid_add_bay(colgrid_bays& bays, double width, int pos) {
    nlist* n = nlist_new("", nullptr, nullptr, 0, 0, width, nullptr, nullptr);
    // A negative pos or an empty list appends. slot_of passes the list head itself, which an
    // insertion may have to change.
    if (pos < 0 || !bays.bays) nlist_insert(slot_of(bays.bays), n, NLIST_LAST);
    else nlist_insert_at(slot_of(bays.bays), n, pos);
    colgrid_renumber(bays);
}

void colgrid_resolve_bubble(const colgrid_state& st, colgrid_bays& bays) {
    const nlist* found = nullptr;
    for (const nlist* n = st.bubble_blocks.get(); n && !found; n = n->NEXT)
        if (n->STR1 && strcasecmp(n->STR1, bays.bubble_block.c_str()) == 0) found = n;
    if (!found) found = st.bubble_blocks.get();
    // With an empty list the name stays as it was and the path is emptied.
    if (!found) {
        bays.bubble_path.clear();
        return;
    }
    // The name is rewritten too: it takes the list's spelling, or the first block's name after the
    // fallback.
    bays.bubble_block = found->STR1 ? found->STR1 : "";
    bays.bubble_path = found->STR3 ? found->STR3 : "";
}

// The order matters: bubble list and components must exist before loading, which merges PROPS
// items into the components and writes both out if there is no file. Size values, bubble paths and
// bay widths follow because they depend on the loaded data.
void colgrid_init(colgrid_state& st) {
    for (int i = 0; i < CG_SIZES; ++i) {
        eb_dist& e = st.sizes[i];
        const size_def& d = size_defs[i];
        e.key = d.key;
        e.label = d.label;
        e.metric_default = d.mm;
        e.imperial_default = d.inch;
        e.units = d.units;
        e.flags = d.flags;
    }
    builtin_bubble_list(slot_of(st.bubble_blocks));
    st.props.reset();
    const ads_point own_marks = {0, props_style_node_mark, 777.777}, part_marks = {999.999, 0, 777.777};
    for (const component_def& c : component_defs)
        nlist_insert(slot_of(st.props),
                     props_node_new(c.name, c.mode, c.group, "0", c.color, c.ltype, "BYLAYER", c.id,
                                    c.own ? own_marks : part_marks),
                     NLIST_STR1_UP);
    colgrid_load_settings(st);
    // Runs after loading, since the file changes imperial_default and metric_default but not the
    // value itself.
    eb_dist_load_defaults(st.sizes, CG_SIZES);
    // Paths must be expanded before the two resolve calls, which copy STR3 into bubble_path.
    expand_bubbles(st.bubble_blocks.get());
    st.default_bay_width = st.horizontal.bay_width = st.vertical.bay_width = st.sizes[CG_BAY_WD].value;
    colgrid_resolve_bubble(st, st.horizontal);
    colgrid_resolve_bubble(st, st.vertical);
}

// A setting the file lacks keeps its built-in value. The order of the BUBBLE_BLK items matters, as
// the first block is the fallback of colgrid_resolve_bubble.
void colgrid_load_settings(colgrid_state& st) {
    std::string path;
    if (!dfl_read_path(colgrid_dfl_id, path)) {
        colgrid_save_settings(st, path);
        return;
    }
    colgrid_bays& h = st.horizontal;
    colgrid_bays& v = st.vertical;
    // Blocks from the file gather here and replace the built-in list as a whole at the end;
    // inserting them directly would mix the two.
    nlist_ptr bubbles;
    const int read = dfl_read_items(path, [&](const std::string& key, const std::string& item) {
        std::string value = item;
        bool sized = false;
        for (int i = 0; i < CG_SIZES && !sized; ++i) {
            if (!size_defs[i].file_key || key != size_defs[i].file_key) continue;
            sized = true;
            double a = 0.0, b = 0.0;
            // The pair is written imperial first: 240,6000 sets 240 inches and 6000 mm. An
            // unreadable pair warns and leaves both defaults alone.
            if (dfl_pair_parse(value, a, b)) {
                st.sizes[i].imperial_default = a;
                st.sizes[i].metric_default = b;
            } else {
                dfl_warn_value(key, "defaults file", path);
            }
        }
        if (sized) return;
        if (key == "DIM_BAYS") {
            two_flags(value, h.dimension, v.dimension);
        } else if (key == "INS_BUBS") {
            two_flags(value, h.bubbles, v.bubbles);
        } else if (key == "EXCLUDE_IO") {
            two_flags(value, h.labels.exclude_io, v.labels.exclude_io);
        } else if (key == "COL_TYPE") {
            strip_blanks(value);
            // Text that is no number gives 0 from atoi and thus rb3.
            st.column_type = colgrid_col_type_key(std::atoi(value.c_str()));
        } else if (key == "LABEL_TYPE" || key == "LABEL_ORDER" || key == "LABEL_NUM") {
            dfl_fields<2> f;
            split_fields(value, f.f, 2, ',', 1);
            if (key == "LABEL_TYPE") {
                h.labels.type = colgrid_label_type_key(f.integer(1));
                v.labels.type = colgrid_label_type_key(f.integer(2));
            } else if (key == "LABEL_ORDER") {
                h.labels.order = colgrid_order_key(f.integer(1));
                v.labels.order = colgrid_order_key(f.integer(2));
            } else {
                h.labels.number = f.integer(1);
                v.labels.number = f.integer(2);
            }
        } else if (key == "LABEL_LET" || key == "BUB_NAME") {
            dfl_fields<2> f;
            split_fields(value, f.f, 2, ',', 1);
            if (key == "LABEL_LET") {
                h.labels.letter = first_char(f.at(1));
                v.labels.letter = first_char(f.at(2));
            } else {
                h.bubble_block = block_name(f.at(1));
                v.bubble_block = block_name(f.at(2));
            }
        } else if (key == "PROPS") {
            char* fields[props_fields] = {};
            split_fields(value, fields, props_fields, ',', 0);
            props_merge(fields, st.props.get());
            fields_free(fields, props_fields);
        } else if (key == "BUBBLE_BLK") {
            dfl_fields<3> f;
            split_fields(value, f.f, 3, ',', 1);
            if (f.given(1)) nlist_insert(slot_of(bubbles), bubble_node(block_name(f.at(1)), f.at(2), f.at(3)), NLIST_LAST);
        }
    });
    // A failed read leaves the built-in bubble list in place, though items already handled keep
    // their effect.
    if (!read) return;
    if (bubbles) st.bubble_blocks = std::move(bubbles);
}

// Writes the keys colgrid_load_settings reads, in the formats it parses, so a key added to one
// must be added to the other. The text is complete before the file is opened.
void colgrid_save_settings(const colgrid_state& st, const std::string& path) {
    const colgrid_bays& h = st.horizontal;
    const colgrid_bays& v = st.vertical;
    auto pair = [](int a, int b) { return std::to_string(a) + "," + std::to_string(b); };
    std::ostringstream text;
    dfl_header(text);
    for (int i = 0; i < CG_SIZES; ++i)
        if (size_defs[i].file_key)
            text << dfl_item(size_defs[i].file_key,
                             dfl_pair_text(st.sizes[i].imperial_default, st.sizes[i].metric_default));
    text << dfl_item("DIM_BAYS", pair(h.dimension, v.dimension));
    text << dfl_item("INS_BUBS", pair(h.bubbles, v.bubbles));
    text << dfl_item("COL_TYPE", std::to_string(colgrid_col_type_code(st.column_type)));
    text << dfl_item("LABEL_TYPE", pair(colgrid_label_type_code(h.labels.type), colgrid_label_type_code(v.labels.type)));
    text << dfl_item("LABEL_ORDER", pair(colgrid_order_code(h.labels.order), colgrid_order_code(v.labels.order)));
    text << dfl_item("LABEL_NUM", pair(h.labels.number, v.labels.number));
    text << dfl_item("LABEL_LET", h.labels.letter + "," + v.labels.letter);
    text << dfl_item("EXCLUDE_IO", pair(h.labels.exclude_io, v.labels.exclude_io));
    text << dfl_item("BUB_NAME", h.bubble_block + "," + v.bubble_block);
    props_write(text, st.props.get());
    // STR4 and STR5 are used rather than the expanded paths, giving for example
    // 01psgb01,^/01(01psgb01),^/01.
    for (const nlist* n = st.bubble_blocks.get(); n; n = n->NEXT)
        text << dfl_item("BUBBLE_BLK", std::string(n->STR1 ? n->STR1 : "") + "," + (n->STR4 ? n->STR4 : "") + "," +
                                           (n->STR5 ? n->STR5 : ""));
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return;
    }
    out << text.str();
}
