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
#include <set>
#include <string>

using planx::settings;

namespace {

constexpr const char* app = xtag_default_app;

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
    resbuf* head = nullptr;
    resbuf** tail = &head;
    void add(resbuf* rb) {
        *tail = rb;
        tail = &rb->rbnext;
    }
};

double extra_real(const nlist* n) { return n->RB && n->RB->restype == RTREAL ? n->RB->resval.rreal : 0.0; }

resbuf* real_rb(double v) {
    resbuf* rb = safe_newrb(RTREAL);
    rb->resval.rreal = v;
    return rb;
}

// The first item inside the group that is the tag's value, or null when the tag is absent or its
// value is not a group. present tells whether the tag is there at all.
resbuf* group_items(resbuf* xdata, int tag, bool* present) {
    resbuf* t = xtag_find(xdata, tag, nullptr);
    *present = t != nullptr;
    if (!t || !xcur_is_open(t->rbnext)) return nullptr;
    return t->rbnext->rbnext;
}

// Every wildcard character taken literally, for a selection filter on one exact name.
std::string literal_pattern(const char* name) {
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
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

}  // namespace

void style_put_blocks(resbuf** xdata, const nlist* blocks) {
    chain old_form, groups;
    for (const nlist* b = blocks; b; b = b->NEXT) {
        old_form.add(item_text(1000, b->STR1));
        old_form.add(item_point(b->POINT[0], b->POINT[1], static_cast<double>(b->INT2)));
        old_form.add(item_int(b->INT1));
        old_form.add(item_real(1040, b->REAL));
        groups.add(item_text(1002, "{"));
        groups.add(item_text(1000, b->STR1));
        groups.add(item_point(b->POINT[0], b->POINT[1], b->POINT[2]));
        groups.add(item_int(b->INT1));
        groups.add(item_real(1040, b->REAL));
        groups.add(item_int(b->INT2));
        groups.add(item_real(1040, extra_real(b)));
        groups.add(item_text(1002, "}"));
    }
    xdata_wrap_group(&old_form.head);
    xdata_wrap_group(&groups.head);
    xtag_put(xdata, STYLE_TAG_BLOCKS_OLD, old_form.head, app);
    xtag_put(xdata, STYLE_TAG_BLOCKS, groups.head, app);
}

nlist* style_get_blocks(resbuf* xdata, const style_kind& kind) {
    nlist* list = nullptr;
    if (!style_kind_has_blocks(kind.code)) return list;
    const bool extra = kind.code == STYLE_DOOR || kind.code == STYLE_CASING;
    bool present = false;
    resbuf* cur = group_items(xdata, STYLE_TAG_BLOCKS, &present);
    if (present) {
        while (cur && xcur_is_open(cur)) {
            cur = cur->rbnext;
            std::string name;
            ads_point pt;
            int i1 = 0, i2 = 0;
            double r = 0.0, x = 0.0;
            if (xcur_string(&cur, name) && xcur_point(&cur, pt) && xcur_int(&cur, &i1) && xcur_real(&cur, &r) &&
                xcur_int(&cur, &i2) && xcur_real(&cur, &x)) {
                nlist* n = nlist_new(name.c_str(), nullptr, nullptr, i1, i2, r, pt, extra ? real_rb(x) : nullptr);
                nlist_insert(&list, n, NLIST_FIRST);
            }
            if (!xcur_is_close(cur)) break;
            cur = cur->rbnext;
        }
        return list;
    }
    cur = group_items(xdata, STYLE_TAG_BLOCKS_OLD, &present);
    for (;;) {
        std::string name;
        ads_point pt;
        int i1 = 0;
        double r = 0.0;
        if (!(xcur_string(&cur, name) && xcur_point(&cur, pt) && xcur_int(&cur, &i1) && xcur_real(&cur, &r))) break;
        // The older form kept no third size and no extra real: both follow from the second size.
        const double y = pt[1];
        ads_point p = {pt[0], y, std::sqrt(y * y - (y / 2) * (y / 2))};
        nlist* n = nlist_new(name.c_str(), nullptr, nullptr, i1, stored_int(pt[2]), r, p, real_rb(y / 2));
        nlist_insert(&list, n, NLIST_FIRST);
    }
    return list;
}

int style_attach_blocks(const style_store& styles, resbuf** xdata, const style_entry* node) {
    if (!*xdata) return 1;
    if (!node) {
        std::string name;
        if (!xtag_get_string(*xdata, STYLE_TAG_NAME, name, 1)) return 0;
        node = styles.find(name);
        if (!node) return 0;
    }
    style_put_blocks(xdata, node->blocks.get());
    return 1;
}

void style_index_blocks(style_work& rec) {
    const style_kind& kind = rec.kind;
    for (style_entry& s : rec.styles) s.blocks.reset();
    // Every anonymous block: the builders name theirs "*nrv", which the host numbers as "*NRV<n>".
    rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 2, "`**", -3, 1001, app, 0));
    ss_owner set;
    int none = 1;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none) || none) {
        if (settings().spy) ads_printf("\nSPY: No %s blocks to index ...", kind.display_name.c_str());
        return;
    }
    std::set<std::string> met;
    int32_t count = 0;
    ss_length(set.ss, &count);
    for (int32_t i = 0; i < count; ++i) {
        ads_name e;
        if (ads_ssname(set.ss, i, e) != RTNORM) continue;
        ent_insert r;
        ent_init_insert(r);
        int found = 0;
        if (!ent_read_insert(e, r, COORD_STORED, "", &found) || !found) {
            ads_relrb(r.xdata);
            continue;
        }
        rb_owner data(r.xdata);
        std::string object_kind;
        if (!xtag_get_string(data.get(), STYLE_TAG_KIND, object_kind, 0) || object_kind != kind.object_kind) continue;
        std::string block = r.block;
        if (!met.insert(upcase(block)).second) continue;
        nlist* node = nlist_new(r.block, nullptr, nullptr, 0, 0, 0.0, nullptr,
                                kind.code == STYLE_DOOR ? real_rb(0.0) : nullptr);
        if (settings().spy) ads_printf("\nSPY: Indexing block \"%s\" ...", r.block);
        if (!style_op_index_block(kind.code, data.get(), node)) {
            nlist_free(&node);
            continue;
        }
        style_entry* style = node->STR2 ? rec.styles.find(node->STR2) : nullptr;
        if (!style) {
            ads_printf("\nU_ERROR: Could not locate style for a Ublock!");
            nlist_free(&node);
            continue;
        }
        nlist_insert(slot_of(style->blocks), node, NLIST_FIRST);
    }
}

int style_update_block_lists(style_work& rec) {
    const style_kind& kind = rec.kind;
    // Walls and records keep no blocks: their vertices are left as they are.
    if (!style_kind_has_blocks(kind.code)) return 1;
    char handle[style_handle_max + 1] = "";
    style_mesh_handle_get(kind.code, handle, nullptr);
    ads_name mesh;
    ent_polyline pl;
    ent_init_polyline(pl);
    int found = 0;
    if (handle[0] == '\0' || ads_handent(handle, mesh) != RTNORM || !ent_exists(mesh) ||
        !ent_read_polyline(mesh, pl, COORD_STORED, nullptr, &found) || !found) {
        show_alert("Could not update style Ublock list.");
        return 1;
    }
    ads_name cur, next;
    ads_name_set(mesh, cur);
    while (ads_entnext(cur, next) == RTNORM) {
        ent_vertex v;
        ent_init_vertex(v);
        if (!ent_read_vertex(next, v, COORD_STORED, "", &found, pl.extrusion) || !found) {
            ads_relrb(v.xdata);
            break;
        }
        ads_name_set(next, cur);
        if (style_attach_blocks(rec.styles, &v.xdata, nullptr) && !entmake_vertex(v, ENT_MODIFY, COORD_STORED, pl.extrusion) &&
            settings().spy)
            ads_printf("\nSPY: Couldn't update a ublock list!");
        ads_relrb(v.xdata);
    }
    return 1;
}

nlist* style_block_reuse(style_entry& style, const std::function<bool(const nlist*)>& fits) {
    nlist* e = style.blocks.get();
    while (e && !fits(e)) e = e->NEXT;
    if (!e) return nullptr;
    const char* name = e->STR1 ? e->STR1 : "";
    if (!*name || !tbl_exists("BLOCK", name)) {
        if (settings().spy) style_message(-3024, name, nullptr, 0);
        nlist_delete_node(slot_of(style.blocks), e, nullptr, nullptr, 0);
        return nullptr;
    }
    if (settings().spy) style_message(-3025, name, nullptr, 0);
    return e;
}

bool style_block_look_fits(const nlist* entry) {
    if ((entry->INT1 & 1) != (settings().draw_3d ? 1 : 0)) return false;
    return settings().draw_3d || ((entry->INT1 & 2) != 0) == (settings().simple_2d != 0);
}

int style_find_equal_block(int code, const nlist* list, const nlist* node, std::string& name) {
    if (code != STYLE_WINDOW && code != STYLE_DOOR && code != STYLE_CASING) return 0;
    for (const nlist* n = list; n; n = n->NEXT) {
        if (n == node) continue;
        if (!near(n->POINT[0], node->POINT[0]) || !near(n->POINT[1], node->POINT[1]) ||
            !near(n->POINT[2], node->POINT[2]))
            continue;
        if (code != STYLE_WINDOW && (!near(extra_real(n), extra_real(node)) || n->INT2 != node->INT2)) continue;
        name = n->STR1 ? n->STR1 : "";
        return 1;
    }
    return 0;
}

void style_condense_blocks(style_work& rec) {
    const style_kind& kind = rec.kind;
    if (kind.code != STYLE_WINDOW && kind.code != STYLE_DOOR && kind.code != STYLE_CASING) return;
    for (style_entry& s : rec.styles) {
        if (!s.changed) continue;
        nlist* b = s.blocks.get();
        while (b) {
            nlist* next = b->NEXT;
            std::string other;
            // A block whose inserts could not all be moved stays listed.
            if (style_find_equal_block(kind.code, s.blocks.get(), b, other) && blk_redirect_inserts(b->STR1, other.c_str()))
                nlist_delete_node(slot_of(s.blocks), b, nullptr, nullptr, 0);
            b = next;
        }
    }
}

int blk_redirect_inserts(const char* old_block, const char* new_block) {
    std::string pattern = literal_pattern(old_block ? old_block : "");
    rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 2, pattern.c_str(), 0));
    ss_owner set;
    int none = 1;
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
        if (ads_ssname(set.ss, i, e) != RTNORM || !ent_read_insert(e, r, COORD_STORED, nullptr, &found) || !found)
            return 0;
        ent_set_text(r.block, new_block);
        if (!entmake_insert(r, ENT_MODIFY, COORD_STORED)) return 0;
    }
    return 1;
}
