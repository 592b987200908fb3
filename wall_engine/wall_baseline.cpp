#include "wall_engine/wall_baseline.h"
#include "wall_engine/baseline_group.h"
#include "wall_engine/baseline_key.h"

#include "core/names.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xitems.h"
#include "drawing/xtag.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <utility>

using planx::settings;

namespace {

// An exact 0 is replaced by the minimum height; other values pass unchanged, negative ones
// included.
double kept_height(double h) { return h == 0.0 ? wall_min_height : h; }

// A direction of the record's coordinate system in the world.
void direction_to_wcs(const ads_point v, int coord_mode, ads_point out) {
    ads_point_set(v, out);
    // The 1 marks v as a displacement, so the UCS origin is not added to it.
    if (coord_mode == COORD_UCS) pt_trans(v, out, CS_UCS, CS_WCS, 1, nullptr, nullptr);
}

}  // namespace

int wall_baseline_read(const ads_name e, wall_baseline& b, int coord_mode) {
    // Emptied first, so a failed read does not leave the data of an entity read earlier.
    b.line.set_xdata(nullptr);
    int found = 0;
    if (!ent_read_line(e, b.line.r, coord_mode, wall_baseline_app, &found) || !found) return 0;
    wall_baseline_decode(b);
    return 1;
}

// Fills the xdata, style and heights without decoding the geometry or the other tags, which keep
// whatever b held before. Entities other than a LINE are refused.
int wall_baseline_read_data(const ads_name e, wall_baseline& b) {
    b.line.set_xdata(nullptr);
    resbuf* list = nullptr;
    if (!ent_get_list(e, wall_baseline_app, &list)) return 0;
    rb_owner own(list);
    const resbuf* type = ent_assoc(list, 0);
    if (!type || !type->resval.rstring || std::strcmp(type->resval.rstring, "LINE") != 0) return 0;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == -3) {
            b.line.set_xdata(rb->rbnext);
            // The data now belongs to b. Cutting the link keeps the list's owner from freeing it
            // on return.
            rb->rbnext = nullptr;
            break;
        }
    wall_baseline_decode_style(b);
    return 1;
}

void wall_baseline_decode_style(wall_baseline& b) {
    resbuf* x = b.line.r.xdata;
    b.has_style = xtag_get_string(x, WALL_TAG_STYLE, b.style, 0);
    downcase(b.style);
    b.has_start_height = xtag_get_real(x, WALL_TAG_START_HT, &b.start_height, 0);
    b.has_end_height = xtag_get_real(x, WALL_TAG_END_HT, &b.end_height, 0);
}

namespace {

// The tags of the baseline data found in one walk, each read as its getter reads it.
enum { tag_kind, tag_style, tag_start_height, tag_end_height, tag_layer, tag_own, tag_generated, tag_count };
constexpr int baseline_tags[tag_count] = {WALL_TAG_KIND,  WALL_TAG_STYLE,    WALL_TAG_START_HT, WALL_TAG_END_HT,
                                          WALL_TAG_LAYER, WALL_TAG_BASELINE, WALL_TAG_GENERATED};

}  // namespace

void wall_baseline_decode(wall_baseline& b) {
    resbuf* x = b.line.r.xdata;
    resbuf* at[tag_count];
    xtag_find_each(x, baseline_tags, tag_count, at);
    b.has_kind = xtag_get_string_at(at[tag_kind], WALL_TAG_KIND, b.kind, 0);
    b.has_style = xtag_get_string_at(at[tag_style], WALL_TAG_STYLE, b.style, 0);
    downcase(b.style);
    b.has_start_height = xtag_get_real_at(at[tag_start_height], WALL_TAG_START_HT, &b.start_height, 0);
    b.has_end_height = xtag_get_real_at(at[tag_end_height], WALL_TAG_END_HT, &b.end_height, 0);
    b.has_layer = xtag_get_string_at(at[tag_layer], WALL_TAG_LAYER, b.layer, 0);
    if (!xtag_get_handle_at(at[tag_own], WALL_TAG_BASELINE, b.handle, 0)) b.handle.clear();
    b.has_ucs = wall_ucs_read(x, b.ucs);
    generated_handles_read_at(at[tag_generated], b.generated);
}

void baseline_kept_of(const ent_line& line, baseline_kept& k) {
    ads_point_set(line.start, k.start);
    ads_point_set(line.end, k.end);
    k.plan_length = wall_baseline_plan_length(line);
    k.line_handle = line.h.handle;
    resbuf* at[tag_count];
    xtag_find_each(line.xdata, baseline_tags, tag_count, at);
    k.has_kind = xtag_get_string_at(at[tag_kind], WALL_TAG_KIND, k.kind, 0);
    xtag_get_string_at(at[tag_style], WALL_TAG_STYLE, k.style, 0);
    downcase(k.style);
    k.has_start_height = xtag_get_real_at(at[tag_start_height], WALL_TAG_START_HT, &k.start_height, 0);
    k.has_end_height = xtag_get_real_at(at[tag_end_height], WALL_TAG_END_HT, &k.end_height, 0);
    k.has_layer = xtag_get_string_at(at[tag_layer], WALL_TAG_LAYER, k.layer, 0);
    if (!xtag_get_handle_at(at[tag_own], WALL_TAG_BASELINE, k.handle, 0)) k.handle.clear();
    // Whether generated_handles_read_at would read a handle.
    const resbuf* tag = at[tag_generated];
    const resbuf* first = tag && xcur_is_open(tag->rbnext) ? tag->rbnext->rbnext : nullptr;
    k.lists_any = first && first->restype == 1005;
}

// Changes b as well as the xdata: the kind is set, style and layer change case, and zero heights
// are replaced. An empty handle is not written, so a handle tag already in the xdata stays.
void wall_baseline_put(wall_baseline& b) {
    resbuf** x = &b.line.r.xdata;
    const char* app = wall_baseline_app;
    b.kind = wall_kind_baseline;
    downcase(b.style);
    upcase(b.layer);
    b.start_height = kept_height(b.start_height);
    b.end_height = kept_height(b.end_height);
    xtag_set_string(x, WALL_TAG_KIND, b.kind.c_str(), app);
    xtag_set_string(x, WALL_TAG_STYLE, b.style.c_str(), app);
    xtag_set_real(x, WALL_TAG_START_HT, b.start_height, app);
    xtag_set_real(x, WALL_TAG_END_HT, b.end_height, app);
    xtag_set_string(x, WALL_TAG_LAYER, b.layer.c_str(), app);
    wall_ucs_write(x, b.ucs, app);
    if (!b.handle.empty()) xtag_set_handle(x, WALL_TAG_BASELINE, b.handle.c_str(), app);
    generated_handles_write(x, b.generated);
}

// The length of the line as seen along its extrusion, measured in the world: the part along the
// normal is taken out of the full length. For the direction (3,4,12) and the normal (0,0,1) that
// is sqrt(169 - 144) = 5, and a line parallel to the normal gives 0.
double wall_baseline_plan_length(const ent_line& line) {
    ads_point d = {line.end[0] - line.start[0], line.end[1] - line.start[1], line.end[2] - line.start[2]};
    ads_point w;
    direction_to_wcs(d, line.h.coord_mode, w);
    ads_point n;
    // A line in UCS coordinates with no entity name has not been made yet, so the current UCS Z
    // axis stands in for its extrusion.
    if (line.h.coord_mode == COORD_UCS && line.h.ename[0] == 0 && line.h.ename[1] == 0) ucs_z_axis(n);
    else ads_point_set(line.extrusion, n);
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len < 1e-12) {
        n[0] = n[1] = 0.0;
        n[2] = len = 1.0;
    }
    double along = (w[0] * n[0] + w[1] * n[1] + w[2] * n[2]) / len;
    double total = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    // Rounding can bring the difference just below 0 for a line along the normal, and the root of
    // that would not be a number.
    return std::sqrt(std::max(0.0, total - along * along));
}

namespace {

struct name_hash {
    std::size_t operator()(const std::pair<int64_t, int64_t>& n) const {
        // The second half is multiplied before the XOR; otherwise a name with two equal halves
        // would hash to 0 and swapped halves would collide.
        return std::hash<int64_t>()(n.first) ^ (std::hash<int64_t>()(n.second) * 0x9e3779b97f4a7c15ULL);
    }
};

}  // namespace

int wall_baseline_write(wall_baseline& b, int mode, int coord_mode) {
    b.line.r.h.coord_mode = coord_mode;
    // Cleared before the length test, which uses the empty name to recognise a line not made yet.
    if (mode == ENT_MAKE) b.line.r.h.ename[0] = b.line.r.h.ename[1] = 0;
    // Tested before the fields are put, so a refused line keeps its xdata as it was.
    if (wall_baseline_plan_length(b.line.r) < settings().fuzzpt_tol) {
        show_error("\nERROR: A wall baseline of zero length was refused.");
        return 0;
    }
    wall_baseline_put(b);
    if (!entmake_line(b.line.r, mode, coord_mode)) return 0;
    ads_name made;
    // The last entity of the drawing is the new baseline just after the make, so its name has to
    // be taken here, before anything else is created.
    if (mode == ENT_MAKE && ads_entlast(made) == RTNORM) wall_baseline_made(made);
    return 1;
}

namespace {

// The baselines this run made, by entity name (a name holds its drawing: another drawing's
// entities never match).
std::unordered_set<std::pair<int64_t, int64_t>, name_hash>& made_here() {
    static std::unordered_set<std::pair<int64_t, int64_t>, name_hash> made;
    return made;
}

}  // namespace

void wall_baseline_made(const ads_name baseline) { made_here().insert({baseline[0], baseline[1]}); }

int wall_baseline_made_here(const ads_name baseline) { return made_here().count({baseline[0], baseline[1]}) ? 1 : 0; }

namespace {

// The section of one application in an entity's extended data (from its 1001 item), or null.
resbuf* app_section(resbuf* list, const char* app) {
    while (list && list->restype != -3) list = list->rbnext;
    return list ? xdata_find_app(list->rbnext, app) : nullptr;
}

// The live entities of a baseline's list, when its own handle (13000) is its handle; the items of
// those two tags found already (null when missing).
void put_listed(resbuf* list, resbuf* own_tag, resbuf* generated_tag, baseline_key_memo& keys) {
    const resbuf* own = ent_assoc(list, 5);
    std::string named;
    if (!own || !own->resval.rstring || !xtag_get_handle_at(own_tag, WALL_TAG_BASELINE, named, 0) ||
        named != own->resval.rstring)
        return;
    // The handles as generated_handles_read reads them, without copies.
    resbuf* first = generated_tag && xcur_is_open(generated_tag->rbnext) ? generated_tag->rbnext->rbnext : nullptr;
    for (resbuf* rb = first; rb && rb->restype == 1005; rb = rb->rbnext) {
        ads_name e;
        if (rb->resval.rstring && ads_handent(rb->resval.rstring, e) == RTNORM) keys.put_listed(e);
    }
}

// A marker's list handed to the index with its key, as baseline_group_key would read them from
// a read of the program's data alone: only a live marker whose data is one section. False, the
// list left, when it is not handed.
bool hand_marker(const ads_name entity, rb_ptr& list) {
    wall_index& index = wall_current_session->index;
    if (!index.handing() || !wall_index_reads_kept) return false;
    resbuf* data = nullptr;
    resbuf* xdata = nullptr;
    const resbuf* type = nullptr;
    const resbuf* layer = nullptr;
    const resbuf* normal = nullptr;
    const resbuf* scale = nullptr;
    const std::string_view app = wall_baseline_app;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        if (xdata) {
            // The program's own sections named in any case (a name of another length is another's):
            // one, named as the program names it.
            if (rb->restype != 1001 || !rb->resval.rstring) continue;
            const std::string_view name = rb->resval.rstring;
            if (name.size() != app.size() || (name != app && name_icmp(name, app) != 0)) continue;
            if (data || name != app) return false;
            data = rb;
            continue;
        }
        switch (rb->restype) {
        case -3: xdata = rb; break;
        case 0: if (!type) type = rb; break;
        case 8: if (!layer) layer = rb; break;
        case 41: if (!scale) scale = rb; break;
        case 210: if (!normal) normal = rb; break;
        default: break;
        }
    }
    std::string kind;
    if (!data || !layer || !normal || !type || !type->resval.rstring || std::strcmp(type->resval.rstring, "INSERT") != 0 ||
        !xtag_get_string(data, WALL_TAG_KIND, kind, 0) || kind == wall_kind_baseline || !baseline_marker_alive(data))
        return false;
    wall_marker_key key;
    key.layer = layer->resval.rstring ? layer->resval.rstring : "";
    ads_point_set(normal->resval.rpoint, key.normal);
    key.scale = scale ? std::fabs(scale->resval.rreal) : 1.0;
    index.hand_marker_key(entity, std::move(key));
    index.hand(entity, std::move(list));
    return true;
}

int get_baseline(const ads_name entity, ads_name baseline_out, baseline_key_memo* keys) {
    // Both applications' data in one read: most entities asked about are wall entities, which
    // name their baseline in the program's own data.
    resbuf apps[2]{};
    apps[0].restype = apps[1].restype = RTSTR;
    apps[0].resval.rstring = const_cast<char*>(wall_baseline_app);
    apps[1].resval.rstring = const_cast<char*>(xtag_default_app);
    apps[0].rbnext = &apps[1];
    if (rb_ptr list{ads_entgetx(entity, apps)}) {
        if (resbuf* data = app_section(list.get(), wall_baseline_app)) {
            std::string kind;
            if (xtag_get_string(data, WALL_TAG_KIND, kind, 0) && kind == wall_kind_baseline) {
                // The two tags read of a baseline besides, found in one walk.
                enum { own_tag, generated_tag, count };
                static constexpr int tags[count] = {WALL_TAG_BASELINE, WALL_TAG_GENERATED};
                resbuf* at[count] = {};
                if (keys) xtag_find_each(data, tags, count, at);
                // Its key as baseline_group_key reads it (one without both groups is read there).
                const resbuf* l = keys ? ent_assoc(list.get(), 8) : nullptr;
                const resbuf* n = l ? ent_assoc(list.get(), 210) : nullptr;
                if (n) keys->put(entity, l->resval.rstring, n->resval.rpoint);
                if (keys) put_listed(list.get(), at[own_tag], at[generated_tag], *keys);
                ads_name_set(entity, baseline_out);
                // A selection's read serves the walls' first read too.
                if (keys && wall_current_session) wall_current_session->index.hand(entity, std::move(list));
                return 1;
            }
        }
        resbuf* own = app_section(list.get(), xtag_default_app);
        resbuf* t = own ? xtag_find(own, WALL_TAG_BASELINE, nullptr) : nullptr;
        int found = 0;
        // A handle resolves to live entities only.
        ads_name e;
        if (t && t->rbnext && (t->rbnext->restype == 1005 || t->rbnext->restype == 1000) && t->rbnext->resval.rstring &&
            ads_handent(t->rbnext->resval.rstring, e) == RTNORM) {
            ads_name_set(e, baseline_out);
            found = 1;
        }
        // The selection's read of an opening insert serves its cut; a marker's, the whole read's key.
        if (keys && wall_current_session && !hand_marker(entity, list)) wall_current_session->index.hand_insert(entity, list.get());
        return found;
    }
    // An entity that cannot be read: reported as each read reports it.
    rb_ptr data;
    if (xdata_get(entity, wall_baseline_app, slot_of(data))) {
        std::string kind;
        int is_baseline = xtag_get_string(data.get(), WALL_TAG_KIND, kind, 0) && kind == wall_kind_baseline;
        if (is_baseline) {
            ads_name_set(entity, baseline_out);
            return 1;
        }
    }
    return xtag_entity(entity, WALL_TAG_BASELINE, baseline_out, nullptr);
}

}  // namespace

int wall_get_baseline(const ads_name entity, ads_name baseline_out) { return get_baseline(entity, baseline_out, nullptr); }

int wall_get_baseline_keyed(const ads_name entity, ads_name baseline_out, baseline_key_memo& keys) {
    return get_baseline(entity, baseline_out, &keys);
}

// The layer is read from the baseline's data, not from the entity's, so a generated part gives the
// layer of its wall.
int wall_baseline_layer(const ads_name entity, std::string& layer_out) {
    ads_name baseline;
    rb_ptr data;
    if (!wall_get_baseline(entity, baseline) || !xdata_get(baseline, wall_baseline_app, slot_of(data))) return 0;
    int found = xtag_get_string(data.get(), WALL_TAG_LAYER, layer_out, 0);
    return found;
}
