/*
 * Keeps each style's list of generated blocks in step between the style's extended data, the
 * drawing's inserts and the mesh vertices that store the styles. Lists are read from extended data
 * or rebuilt by scanning inserts, and are written back in two stored forms. Reuse looks a row up
 * by a caller's test and drops it when its block has gone. Condensing moves the inserts of equal
 * blocks onto one block before a row is dropped, so no insert loses its listed block.
 */
#include "drawing/style_blocks.h"

#include "core/mem.h"
#include "core/names.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/style_msg.h"
#include "drawing/style_ops.h"
#include "drawing/style_ref.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <string>

using planx::settings;

namespace {

constexpr const char* app = xtag_default_app;

// The item gets its own copy of the text, so the caller's string may go away afterwards.
resbuf* item_text(int code, const char* text) {
    resbuf* rb = safe_newrb(code);
    rb->resval.rstring = safe_strdup(text ? text : "");
    return rb;
}
resbuf* item_real(int code, double v) {
    resbuf* rb = safe_newrb(code);
    rb->resval.rreal = v;
    return rb;
}
resbuf* item_int(int v) {
    resbuf* rb = safe_newrb(1070);
    rb->resval.rint = static_cast<short>(v);
    return rb;
}
resbuf* item_point(double x, double y, double z) {
    resbuf* rb = safe_newrb(1010);
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = z;
    return rb;
}

// Appends to a chain through its tail slot.
struct chain {
    // tail starts out pointing at this object's own head, so a chain must not be copied or moved:
    // the copy's tail would still write into the original.
    resbuf* head = nullptr;
    resbuf** tail = &head;
    void add(resbuf* rb) {
        *tail = rb;
        // The tail moves to this one item's link, so add takes single items; the rest of a longer
        // chain would be cut off by the next add.
        tail = &rb->rbnext;
    }
};

// The first item inside the group that is the tag's value, or null when the tag is absent or its
// value is not a group. present tells whether the tag is there at all.
resbuf* group_items(resbuf* xdata, int tag, bool* present) {
    // An absent tag and a tag without a group both give null; style_get_blocks needs present to
    // decide whether to fall back on the older form.
    resbuf* t = xtag_find(xdata, tag, nullptr);
    *present = t != nullptr;
    if (!t || !xcur_is_open(t->rbnext)) return nullptr;
    return t->rbnext->rbnext;
}

// Every wildcard character taken literally, for a selection filter on one exact name.
std::string literal_pattern(const char* name) {
    // Anonymous block names begin with "*", which a filter would take as "any text". "*NRV12"
    // becomes "`*NRV12" and matches that block alone.
    std::string out;
    for (const char* p = name; *p; ++p) {
        if (std::string_view("#@.*?~[]-,`").find(*p) != std::string_view::npos) out += '`';
        out += *p;
    }
    return out;
}

bool near(double a, double b) { return std::fabs(a - b) <= settings().fuzzreal_tol; }

// The older form keeps an integer as a real: truncated and held to what a 1070 item holds, so a
// damaged value cannot overflow the conversion.
int stored_int(double v) {
    // NaN passes through clamp unchanged and has no defined conversion to int, so it is caught
    // first. Other values are cut and limited: 90.7 gives 90 and 1e9 gives 32767.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

}  // namespace

void style_put_blocks(resbuf** xdata, const style_block_list* blocks) {
    // Both forms are built in one pass so that they describe the same rows in the same order. The
    // older one is a flat run of four items a row; the newer one puts each row in its own braces.
    chain old_form, groups;
    if (blocks)
        for (const style_block& b : *blocks) {
            old_form.add(item_text(1000, b.name.c_str()));
            // The older form has no item for the variant, so it takes the third coordinate, where
            // the newer form keeps the spring. A door of height 80 and width 36, 90 percent open,
            // gives (80, 36, 90) here.
            old_form.add(item_point(b.height, b.width, static_cast<double>(b.variant)));
            old_form.add(item_int(b.mode));
            old_form.add(item_real(1040, b.frame));
            groups.add(item_text(1002, "{"));
            groups.add(item_text(1000, b.name.c_str()));
            groups.add(item_point(b.height, b.width, b.spring));
            groups.add(item_int(b.mode));
            groups.add(item_real(1040, b.frame));
            groups.add(item_int(b.variant));
            // A missing extra is written as 0.0, so each group has the same six items between its
            // braces.
            groups.add(item_real(1040, b.extra.value_or(0.0)));
            groups.add(item_text(1002, "}"));
        }
    xdata_wrap_group(&old_form.head);
    xdata_wrap_group(&groups.head);
    xtag_put(xdata, STYLE_TAG_BLOCKS_OLD, old_form.head, app);
    xtag_put(xdata, STYLE_TAG_BLOCKS, groups.head, app);
}

namespace {

// The point holds height, width and spring in that order, matching what style_put_blocks writes in
// the newer form.
style_block row_of(std::string name, const ads_point size, int mode, int variant, double frame,
                   std::optional<double> extra) {
    style_block b;
    b.name = std::move(name);
    b.height = size[0];
    b.width = size[1];
    b.spring = size[2];
    b.mode = mode;
    b.variant = variant;
    b.frame = frame;
    b.extra = extra;
    return b;
}

}  // namespace

style_block_list style_get_blocks(resbuf* xdata, const style_kind& kind) {
    style_block_list list;
    if (!style_kind_has_blocks(kind.code)) return list;
    const bool extra = kind.code == STYLE_DOOR || kind.code == STYLE_CASING;
    bool present = false;
    resbuf* cur = group_items(xdata, STYLE_TAG_BLOCKS, &present);
    // The newer tag wins whenever it is there, even if its list is empty or unreadable; the older
    // tag is read only when the newer one is absent.
    if (present) {
        while (cur && xcur_is_open(cur)) {
            cur = cur->rbnext;
            std::string name;
            ads_point pt;
            int i1 = 0, i2 = 0;
            double r = 0.0, x = 0.0;
            // The reads follow the order in which style_put_blocks adds the items; a row is added
            // only when all six succeed.
            if (xcur_string(&cur, name) && xcur_point(&cur, pt) && xcur_int(&cur, &i1) && xcur_real(&cur, &r) &&
                xcur_int(&cur, &i2) && xcur_real(&cur, &x))
                list.push_front(row_of(std::move(name), pt, i1, i2, r, extra ? std::optional<double>(x) : std::nullopt));
            // After the six items the cursor must stand on the closing brace. If it does not, the
            // place of the next group is unknown, so reading stops and keeps the rows found so
            // far.
            if (!xcur_is_close(cur)) break;
            cur = cur->rbnext;
        }
        return list;
    }
    cur = group_items(xdata, STYLE_TAG_BLOCKS_OLD, &present);
    // Rows have no braces here, so the first read that fails marks the end of the list.
    for (;;) {
        std::string name;
        ads_point pt;
        int i1 = 0;
        double r = 0.0;
        if (!(xcur_string(&cur, name) && xcur_point(&cur, pt) && xcur_int(&cur, &i1) && xcur_real(&cur, &r))) break;
        // The older form kept no third size and no extra real: both follow from the second size.
        const double y = pt[1];
        // A width of 36 gives a spring of 31.18 and an extra of 18. The stored third coordinate is
        // not a size but the variant, which is why it goes through stored_int.
        ads_point p = {pt[0], y, std::sqrt(y * y - (y / 2) * (y / 2))};
        list.push_front(row_of(std::move(name), p, i1, stored_int(pt[2]), r, y / 2));
    }
    return list;
}

int style_attach_blocks(const style_store& styles, resbuf** xdata, const style_entry* node) {
    if (!*xdata) return 1;
    // style_update_block_lists passes no node, because each mesh vertex names its own style in its
    // data.
    if (!node) {
        std::string name;
        if (!xtag_get_string(*xdata, STYLE_TAG_NAME, name, 1)) return 0;
        node = styles.find(name);
        if (!node) return 0;
    }
    style_put_blocks(xdata, &node->blocks);
    return 1;
}

void style_index_blocks(style_work& rec) {
    const style_kind& kind = rec.kind;
    // Cleared before the search, so a drawing without such inserts ends with empty lists rather
    // than old rows.
    for (style_entry& s : rec.styles) s.blocks.clear();
    // Every anonymous block: the builders name theirs "*nrv", which the host numbers as "*NRV<n>".
    rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 2, "`**", -3, 1001, app, 0));
    ss_owner set;
    int none = 1;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none) || none) {
        if (settings().spy) ads_printf("\nSPY: No %s blocks to index ...", kind.display_name.c_str());
        return;
    }
    // Many inserts may share one block, but the block gets a single row. Names are kept in upper
    // case so that spelling does not split them.
    std::set<std::string> met;
    int32_t count = 0;
    ss_length(set.ss, &count);
    for (int32_t i = 0; i < count; ++i) {
        ads_name e;
        if (ads_ssname(set.ss, i, e) != RTNORM) continue;
        ent_insert r;
        ent_init_insert(r);
        int found = 0;
        const int read = ent_read_insert(e, r, COORD_STORED, "", &found);
        // Takes over the extended data at once, so that each continue below frees it.
        const rb_ptr data(r.xdata);
        if (!read || !found) continue;
        std::string object_kind;
        // The filter lets through inserts of every kind, so the kind is checked here. It comes
        // before the block is marked as met: an insert without usable kind data must not hide a
        // later one that has it.
        if (!xtag_get_string(data.get(), STYLE_TAG_KIND, object_kind, 0) || object_kind != kind.object_kind) continue;
        std::string block = r.block;
        if (!met.insert(upcase(block)).second) continue;
        style_block row;
        row.name = block;
        // An empty optional and 0.0 are unequal when rows are compared, so a door starts with a
        // value even if the indexing step sets none.
        if (kind.code == STYLE_DOOR) row.extra = 0.0;
        if (settings().spy) ads_printf("\nSPY: Indexing block \"%s\" ...", r.block);
        if (!style_op_index_block(kind.code, data.get(), row)) continue;
        // The style name was put in the row by the indexing step, from the insert's own data.
        style_entry* style = rec.styles.find(row.style);
        if (!style) {
            ads_printf("\nU_ERROR: Could not locate style for a Ublock!");
            continue;
        }
        style->blocks.push_front(std::move(row));
    }
}

int style_update_block_lists(style_work& rec) {
    const style_kind& kind = rec.kind;
    // Walls and records keep no blocks: their vertices are left as they are.
    if (!style_kind_has_blocks(kind.code)) return 1;
    // One more than the longest handle, for the ending null.
    char handle[style_handle_max + 1] = "";
    style_mesh_handle_get(kind.code, handle, nullptr);
    ads_name mesh;
    ent_polyline pl;
    ent_init_polyline(pl);
    int found = 0;
    // The tests build on each other: a handle must be remembered, lead to an entity that still
    // exists, and read as a polyline before its vertices can be walked. A failure alerts but still
    // returns 1.
    if (handle[0] == '\0' || ads_handent(handle, mesh) != RTNORM || !ent_exists(mesh) ||
        !ent_read_polyline(mesh, pl, COORD_STORED, nullptr, &found) || !found) {
        show_alert("Could not update style Ublock list.");
        return 1;
    }
    ads_name cur, next;
    ads_name_set(mesh, cur);
    // The vertices follow their polyline in entity order. The first entity that does not read as a
    // vertex, such as the closing SEQEND, ends the walk.
    while (ads_entnext(cur, next) == RTNORM) {
        ent_vertex v;
        ent_init_vertex(v);
        const int read = ent_read_vertex(next, v, COORD_STORED, "", &found, pl.extrusion);
        // The data is owned here, since attaching the list works through this pointer's slot and
        // may change the head of the chain.
        rb_ptr xdata(v.xdata);
        if (!read || !found) break;
        ads_name_set(next, cur);
        const int attached = style_attach_blocks(rec.styles, slot_of(xdata), nullptr);
        // v still holds the pointer from before the attach, so it is given the current head before
        // the vertex is written.
        v.xdata = xdata.get();
        // A vertex whose style is not loaded is left as it is. The polyline's extrusion is passed
        // as it was for reading, so the coordinates go back in the same system.
        if (attached && !entmake_vertex(v, ENT_MODIFY, COORD_STORED, pl.extrusion) && settings().spy)
            ads_printf("\nSPY: Couldn't update a ublock list!");
    }
    return 1;
}

const style_block* style_block_reuse(style_entry& style, const std::function<bool(const style_block&)>& fits) {
    style_block* e = nullptr;
    // Only the first fitting row is considered; if its block has gone, later rows are not tried in
    // this call.
    for (style_block& b : style.blocks)
        if (fits(b)) {
            e = &b;
            break;
        }
    if (!e) return nullptr;
    if (e->name.empty() || !tbl_exists("BLOCK", e->name.c_str())) {
        // The message must come before the erase, which destroys the row and the name it prints.
        if (settings().spy) style_message(-3024, e->name.c_str(), nullptr, 0);
        style.blocks.erase(e);
        return nullptr;
    }
    if (settings().spy) style_message(-3025, e->name.c_str(), nullptr, 0);
    // Points into the style's own list, so it is valid only while that row stays there.
    return e;
}

bool style_block_look_fits(const style_block& row) {
    // In 3D only the 3D bit has to agree. In 2D the simple bit must also match the setting: with
    // simple 2D on, mode 2 fits and mode 4 does not. The kinds' own higher bits play no part, so
    // mode 10 (8 + 2) fits as well.
    if ((row.mode & STYLE_BLOCK_3D) != (settings().draw_3d ? STYLE_BLOCK_3D : 0)) return false;
    return settings().draw_3d || ((row.mode & STYLE_BLOCK_SIMPLE_2D) != 0) == (settings().simple_2d != 0);
}

int style_find_equal_block(int code, const style_block_list& list, const style_block& row, std::string& name) {
    if (code != STYLE_WINDOW && code != STYLE_DOOR && code != STYLE_CASING) return 0;
    for (const style_block& n : list) {
        // Told apart by address, so a caller checking a row of the list must pass the row itself;
        // a copy would find its own original.
        if (&n == &row) continue;
        if (!near(n.height, row.height) || !near(n.width, row.width) || !near(n.spring, row.spring)) continue;
        // Doors and casings must also agree in extra and variant, while windows skip this test. A
        // missing extra counts as 0.0.
        if (code != STYLE_WINDOW && (!near(n.extra.value_or(0.0), row.extra.value_or(0.0)) || n.variant != row.variant))
            continue;
        name = n.name;
        return 1;
    }
    return 0;
}

void style_condense_blocks(style_work& rec) {
    const style_kind& kind = rec.kind;
    if (kind.code != STYLE_WINDOW && kind.code != STYLE_DOOR && kind.code != STYLE_CASING) return;
    for (style_entry& s : rec.styles) {
        if (!s.changed) continue;
        // Each row moves onto the first other equal one, so the last of a set survives. With equal
        // A, B and C, the inserts of A go to B, then those of B to C, and C finds no equal and
        // stays.
        for (auto b = s.blocks.begin(); b != s.blocks.end();) {
            // Taken before the erase, which invalidates b but no other iterator of the list.
            const auto next = std::next(b);
            std::string other;
            // A block whose inserts could not all be moved stays listed.
            if (style_find_equal_block(kind.code, s.blocks, *b, other) && blk_redirect_inserts(b->name.c_str(), other.c_str()))
                s.blocks.erase(&*b);
            b = next;
        }
    }
}

int blk_redirect_inserts(const char* old_block, const char* new_block) {
    std::string pattern = literal_pattern(old_block ? old_block : "");
    rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 2, pattern.c_str(), 0));
    ss_owner set;
    int none = 1;
    // A failed selection gives 0, so the caller keeps the row. An empty one gives 1: no insert
    // needs the old block, and its row may go.
    if (!ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none)) return 0;
    if (none) return 1;
    if (settings().spy)
        ads_printf("\nSPY: Condensing duplicate blocks: (%s, %s) --> %s ...", new_block, old_block, new_block);
    int32_t count = 0;
    ss_length(set.ss, &count);
    for (int32_t i = 0; i < count; ++i) {
        ads_name e;
        ent_insert r;
        ent_init_insert(r);
        int found = 0;
        // Stops at the first failure. Inserts changed before it stay on the new block, and the
        // rest still use the old one.
        if (ads_ssname(set.ss, i, e) != RTNORM || !ent_read_insert(e, r, COORD_STORED, nullptr, &found) || !found)
            return 0;
        ent_set_text(r.block, new_block);
        if (!entmake_insert(r, ENT_MODIFY, COORD_STORED)) return 0;
    }
    return 1;
}
