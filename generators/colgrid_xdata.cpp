/*
 * Stores a column grid in the extended data of its insert and reads it back. colgrid_to_xdata
 * writes tagged groups through group_builder, and colgrid_from_xdata takes the items out in the
 * same order, because an item inside a group carries a type but no name. colgrid_pick ties this to
 * the drawing: it checks the kind tag of the picked insert before its settings go into the state.
 */
#include "generators/colgrid_state.h"

#include "app/pick.h"
#include "core/mem.h"
#include "core/report.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/props.h"
#include "drawing/xtag.h"

#include <cstring>
#include <strings.h>

namespace {

enum { TAG_KIND = 12000, TAG_HBAYS = 17201, TAG_VBAYS = 17202, TAG_DIMS = 17203, TAG_BUBBLES = 17204,
       TAG_SIZES = 17205, TAG_COLUMN = 17206, TAG_PROPS = 12010 };

// tail points at the link that takes the next item, at first head itself, so a copied builder
// would point into the original.
struct group_builder {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    void add(resbuf* rb) {
        *tail = rb;
        tail = &rb->rbnext;
    }
    void integer(int v) {
        resbuf* rb = safe_newrb(1070);
        rb->resval.rint = static_cast<short>(v);
        add(rb);
    }
    void real(double v) {
        resbuf* rb = safe_newrb(1040);
        rb->resval.rreal = v;
        add(rb);
    }
    void text(const std::string& v) {
        resbuf* rb = safe_newrb(1000);
        rb->resval.rstring = safe_strdup(v.c_str());
        add(rb);
    }
    // The items wrapped in braces, handed over.
    resbuf* group() {
        // head and tail are reset so the same builder can start the next group; colgrid_to_xdata
        // fills four with one.
        resbuf* g = head;
        head = nullptr;
        tail = &head;
        xdata_wrap_group(&g);
        return g;
    }
};

resbuf* widths_group(const nlist* bays) {
    group_builder g;
    for (const nlist* n = bays; n; n = n->NEXT) g.real(n->REAL);
    return g.group();
}

// The first item inside the tag's group, or null when the tag or its group is missing.
resbuf* group_items(resbuf* xdata, int tag) {
    resbuf* at = xtag_find(xdata, tag, nullptr);
    // For an empty group the item returned is the one that closes it, so callers must check the
    // type before using a value.
    if (!at || !at->rbnext || !xcur_is_open(at->rbnext)) return nullptr;
    return at->rbnext->rbnext;
}

void read_widths(resbuf* xdata, int tag, colgrid_bays& bays) {
    // Stops at the first item that is neither a real nor a distance, normally the closing brace.
    // Bays are appended to those already in the list.
    for (resbuf* rb = group_items(xdata, tag); rb && (rb->restype == 1040 || rb->restype == 1041); rb = rb->rbnext)
        colgrid_add_bay(bays, rb->resval.rreal, -1);
}

// Reads the items of a group one by one; the first miss warns once and stops the group.
struct group_reader {
    resbuf* cur;
    int tag;
    bool ok;
    // A missing group warns at once and clears ok, so the reads that follow stay silent and leave
    // integers and texts as they were.
    group_reader(resbuf* xdata, int t) : cur(group_items(xdata, t)), tag(t), ok(cur != nullptr) {
        if (!ok) report_warning(msg_code::xdata_format, nullptr, tag);
    }
    void fail() {
        if (ok) report_warning(msg_code::xdata_format, nullptr, tag);
        ok = false;
    }
    void integer(int& out) {
        int v = 0;
        if (ok && xcur_int(&cur, &v)) out = v;
        else fail();
    }
    void text(std::string& out) {
        std::string v;
        if (ok && xcur_string(&cur, v)) out = v;
        else fail();
    }
    // A code read into a key; a code not read counts as 0.
    void key(std::string& out, std::string (*to_key)(int)) {
        int v = 0;
        // v stays 0 on a miss, so unlike the other readers this one changes its target even then:
        // a label type becomes rb1, an order rb3.
        integer(v);
        out = to_key(v);
    }
};

}  // namespace

// The kind tag is written for a new grid; an edited one already has it, as colgrid_pick accepts no
// insert without it.
void colgrid_to_xdata(resbuf** chain, const colgrid_state& st, int new_grid) {
    const colgrid_bays& h = st.horizontal;
    const colgrid_bays& v = st.vertical;
    if (new_grid) xtag_set_string(chain, TAG_KIND, colgrid_kind, nullptr);
    xtag_put(chain, TAG_HBAYS, widths_group(h.bays.get()), nullptr);
    xtag_put(chain, TAG_VBAYS, widths_group(v.bays.get()), nullptr);
    group_builder g;
    g.integer(h.dimension);
    g.integer(v.dimension);
    xtag_put(chain, TAG_DIMS, g.group(), nullptr);
    // Horizontal comes before vertical for each setting. The order must match the TAG_BUBBLES
    // reads in colgrid_from_xdata item for item.
    g.integer(h.bubbles);
    g.integer(v.bubbles);
    g.text(h.bubble_block);
    g.text(v.bubble_block);
    g.integer(colgrid_label_type_code(h.labels.type));
    g.integer(colgrid_label_type_code(v.labels.type));
    g.text(h.labels.letter);
    g.text(v.labels.letter);
    g.integer(h.labels.number);
    g.integer(v.labels.number);
    g.integer(h.labels.exclude_io);
    g.integer(v.labels.exclude_io);
    g.integer(colgrid_order_code(h.labels.order));
    g.integer(colgrid_order_code(v.labels.order));
    xtag_put(chain, TAG_BUBBLES, g.group(), nullptr);
    for (const eb_dist& e : st.sizes) g.real(e.value);
    xtag_put(chain, TAG_SIZES, g.group(), nullptr);
    g.text(st.user_block);
    g.integer(colgrid_col_type_code(st.column_type));
    xtag_put(chain, TAG_COLUMN, g.group(), nullptr);
    resbuf* props = nullptr;
    props_to_xdata(&props, -1, st.props.get());
    xtag_put(chain, TAG_PROPS, props, nullptr);
}

void colgrid_from_xdata(colgrid_state& st, resbuf* xdata, const ads_point corner) {
    colgrid_bays& h = st.horizontal;
    colgrid_bays& v = st.vertical;
    ads_point_set(corner, st.corner);
    read_widths(xdata, TAG_HBAYS, h);
    read_widths(xdata, TAG_VBAYS, v);
    {
        group_reader r(xdata, TAG_DIMS);
        r.integer(h.dimension);
        r.integer(v.dimension);
    }
    {
        group_reader r(xdata, TAG_BUBBLES);
        r.integer(h.bubbles);
        r.integer(v.bubbles);
        r.text(h.bubble_block);
        r.text(v.bubble_block);
        r.key(h.labels.type, colgrid_label_type_key);
        r.key(v.labels.type, colgrid_label_type_key);
        r.text(h.labels.letter);
        r.text(v.labels.letter);
        r.integer(h.labels.number);
        r.integer(v.labels.number);
        r.integer(h.labels.exclude_io);
        r.integer(v.labels.exclude_io);
        r.key(h.labels.order, colgrid_order_key);
        r.key(v.labels.order, colgrid_order_key);
        // Stored text is brought to the limits of the state: 31 characters for a block name, one
        // for a letter, and A when the letter is empty.
        for (colgrid_bays* b : {&h, &v}) {
            b->bubble_block = b->bubble_block.substr(0, 31);
            b->labels.letter = b->labels.letter.empty() ? "A" : b->labels.letter.substr(0, 1);
        }
    }
    // Sizes are matched by position. A shorter group, say four reals, sets the first four sizes
    // and leaves the other three.
    int i = 0;
    for (resbuf* it = group_items(xdata, TAG_SIZES); it && i < CG_SIZES && it->restype == 1040; it = it->rbnext)
        st.sizes[i++].value = it->resval.rreal;
    {
        group_reader r(xdata, TAG_COLUMN);
        r.text(st.user_block);
        r.key(st.column_type, colgrid_col_type_key);
    }
    props_from_xdata(xdata, TAG_PROPS, slot_of(st.props), 1);
    // Waits until the names are read and cut, since the lookup replaces a name not in the list and
    // sets the path.
    colgrid_resolve_bubble(st, h);
    colgrid_resolve_bubble(st, v);
}

int colgrid_pick(colgrid_state& st, int match) {
    // Cleared first, so after RETURN or a match editing stays null; the result 1 alone does not
    // tell whether there is a grid to edit.
    ads_name_clear(st.editing);
    const char* prompt = match ? "\nPick Column Grid to match: " : "\nPick Column Grid to edit or RETURN to create one: ";
    for (;;) {
        ads_name picked = {0, 0};
        int none = 0;
        if (!pick_entity(nullptr, prompt, picked, nullptr, nullptr, nullptr, 1, &none)) return 0;
        if (none) return 1;
        insert_rec owned;
        const ent_insert& rec = owned.r;
        int found = 0;
        if (!ent_read_insert(picked, owned.r, COORD_UCS, "_NRV_PLANX", &found)) return 0;
        std::string kind;
        if (found) xtag_get_string(rec.xdata, TAG_KIND, kind, 0);
        if (!found || strcasecmp(kind.c_str(), colgrid_kind) != 0) {
            ads_printf("%s", "\nThe entity selected is not a Column Grid Object.");
            continue;
        }
        if (!match) ads_name_set(picked, st.editing);
        colgrid_from_xdata(st, rec.xdata, rec.point);
        return 1;
    }
}
