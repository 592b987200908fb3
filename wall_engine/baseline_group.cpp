/*
 * Sorts the drawing's wall entities into groups of one layer and one normal, each with its own
 * selection set, held in the current wall session. A wall command either reads everything at once
 * with baselines_scan or calls baselines_scan_begin, which only marks a read as due;
 * baseline_groups_whole then makes that read when the groups are first asked for. Reads of both
 * kinds end in groups_add, which takes an entity's key from a source already at hand where it may
 * and otherwise from the entity itself. The session must exist before a scan, and its flags
 * scan_due, local and read_once decide whether the drawing is read again.
 */
#include "wall_engine/baseline_group.h"
#include "wall_engine/baseline_key.h"

#include "app/pick.h"
#include "core/names.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/baseline_local.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

using planx::settings;

namespace {

// 1 when the marker's opening insert still exists (a handle resolves to live entities only).
int opening_alive(resbuf* xdata) {
    // A marker whose handle cannot be read from its data counts as dead too, just like one whose
    // insert is gone.
    std::string handle;
    ads_name insert;
    return xtag_get_handle(xdata, OPEN_TAG_INSERT, handle, 0) && ads_handent(handle.c_str(), insert) == RTNORM;
}

// The search runs from the head and takes the first match. Grouping asks for the exact name, so
// "Walls" and "WALLS" stay two groups; a lookup that ignores case gets whichever of them is nearer
// the head.
baseline_group* find_group(baseline_groups& groups, const std::string& layer, const ads_point normal, bool exact) {
    for (baseline_group& g : groups)
        if ((exact ? g.layer == layer : name_icmp(g.layer, layer) == 0) && normals_equal(g.normal, normal)) return &g;
    return nullptr;
}

// A new group at the head of the list, with a selection set of its own; null when none can be had.
baseline_group* new_group(baseline_groups& groups, const std::string& layer, const ads_point normal) {
    // The set is obtained before the group is added, so a failure leaves the list as it was. From
    // then on the group owns the set, and its destructor gives it back.
    ads_name ss;
    if (!ss_new(ss)) return nullptr;
    baseline_group& g = groups.emplace_front();
    g.layer = layer;
    ads_point_set(normal, g.normal);
    ads_name_set(ss, g.set);
    return &g;
}

std::string no_set_alert(const std::string& layer) {
    return "ERROR: Could not obtain a new selection set for\nbaseline layer \"" + layer + "\".";
}

}  // namespace

baseline_group::~baseline_group() { ss_free(set); }

long baseline_group::count() const {
    int32_t n = 0;
    if (!ads_name_nil(set)) ss_length(set, &n);
    return n;
}

// Closeness does not carry over: with a tolerance of 0.01, x values 0 and 0.008 agree, 0.008 and
// 0.016 agree, but 0 and 0.016 do not. A group keeps the normal of its first entity, and later
// ones are compared with that. Opposite normals (0,0,1) and (0,0,-1) differ by 2 in Z and so form
// separate groups at any tolerance below 2.
int normals_equal(const ads_point a, const ads_point b) {
    const double tol = settings().fuzzpt_tol;
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol && std::fabs(a[2] - b[2]) <= tol;
}

namespace {

// Every entity with wall data, in the drawing's order; 0 when the selection fails, none 1 when
// there is none.
int select_wall_data(ads_name all, int* none) {
    rb_owner filter(ads_buildlist(-3, 1001, wall_baseline_app, 0));
    return ss_get("_X", nullptr, nullptr, filter.get(), all, 1, none);
}

// The drawing's first entities looked at before the whole drawing is selected.
constexpr int early_entities = 64;

// The key an entity would be grouped under holds (its data read, nothing erased): a baseline, or
// a marker whose opening insert lives.
bool keyed(resbuf* list) {
    // The -3 item only heads the extended data; the data itself starts at the item after it. It
    // stays null when there is none.
    resbuf* xdata = nullptr;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == -3) xdata = rb->rbnext;
    std::string kind;
    if (!xtag_get_string(xdata, WALL_TAG_KIND, kind, 0)) return false;
    if (kind != wall_kind_baseline && !opening_alive(xdata)) return false;
    // These tests must stay in step with baseline_group_key. If this accepted an entity that
    // function turns down, walls_exist could answer 1 for a drawing whose groups come out empty.
    return ent_assoc(list, 8) && ent_assoc(list, 210);
}

// 1 when one of the drawing's first entities has wall data (with want_key, a key that holds);
// 0 when none of them has. The walk stops at the last entity (no end-of-drawing error is set).
int early_wall_data(bool want_key) {
    ads_name e, last;
    if (ads_entlast(last) != RTNORM || ads_entnext(nullptr, e) != RTNORM) return 0;
    for (int i = 0; i < early_entities; ++i) {
        resbuf* list = ads_entgetx(e, rb_owner(ads_buildlist(RTSTR, wall_baseline_app, 0)).get());
        rb_owner own(list);
        if (list && ent_assoc(list, -3) && (!want_key || keyed(list))) return 1;
        if (ads_name_equal(e, last) || ads_entnext(e, e) != RTNORM) return 0;
    }
    // After 64 entities without a hit the answer is only "not seen so far", so callers go on to
    // look at the whole drawing before they say there are no walls.
    return 0;
}

}  // namespace

int baselines_scan(int* none_found) {
    wall_session& s = *wall_current_session;
    baseline_groups_free(s.groups);
    // The current group pointed into the list just cleared, so it must not outlive it.
    s.current = nullptr;
    s.scan_due = s.local = false;
    s.read_once = true;
    *none_found = 0;
    if (settings().verbose) ads_printf("%s", "\nSearching/sorting baselines ...");
    ss_owner all;
    int none = 0;
    if (!select_wall_data(all.ss, &none)) return 0;
    if (none) {
        all.release();
        *none_found = 1;
        if (settings().verbose || settings().spy) ads_printf("%s", "\nNo existing walls found ...");
        return 1;
    }
    // Starts below any absolute scale. Inserts with x scales 2 and -3.5 leave 3.5 here; a set
    // without inserts, or one not read in full, leaves a value below 0.
    double widest = -1;
    baseline_groups_add(all.ss, s.groups, &widest);
    baselines_local_prime(widest);
    return 1;
}

int baselines_scan_begin(int* none_found) {
    wall_session& s = *wall_current_session;
    baseline_groups_free(s.groups);
    s.current = nullptr;
    s.scan_due = s.local = s.read_once = false;
    *none_found = 0;
    if (settings().verbose) ads_printf("%s", "\nSearching/sorting baselines ...");
    // Whether there are walls: the first entities usually tell; else the whole drawing does.
    if (!early_wall_data(false)) {
        ss_owner all;
        int none = 0;
        if (!select_wall_data(all.ss, &none)) return 0;
        if (none) {
            all.release();
            *none_found = 1;
            if (settings().verbose || settings().spy) ads_printf("%s", "\nNo existing walls found ...");
            return 1;
        }
    }
    // Set last, once walls are known to exist. In a drawing without walls it stays false, so
    // baseline_groups_whole returns the empty list without selecting again.
    s.scan_due = true;
    return 1;
}

namespace {

// The groups whose entities' keys are known (baseline_keys_known), null for none.
const baseline_groups* keys_known = nullptr;

// The key of an entity of the known groups: its group's. 1 when known.
int known_key(const ads_name e, std::string& layer, ads_point normal) {
    if (!keys_known) return 0;
    // Membership in a group's set stands in for reading the entity. The normal handed back is the
    // group's, which may differ from the entity's own within the tolerance.
    for (const baseline_group& g : *keys_known)
        if (!ads_name_nil(g.set) && ads_ssmemb(e, g.set) == RTNORM) {
            layer = g.layer;
            ads_point_set(g.normal, normal);
            return 1;
        }
    return 0;
}

void groups_add(const ads_name set, baseline_groups& groups, bool use_known, const baseline_key_memo* memo,
                double* widest = nullptr);

}  // namespace

int baseline_marker_alive(resbuf* xdata) { return opening_alive(xdata); }

// Instances nest: each puts back the pointer it found, so they must end in the reverse order of
// their start. The list is borrowed and has to outlive the instance.
baseline_keys_known::baseline_keys_known(const baseline_groups& groups) : before_(keys_known) { keys_known = &groups; }

baseline_keys_known::~baseline_keys_known() { keys_known = before_; }

baseline_groups& baseline_groups_whole() {
    wall_session& s = *wall_current_session;
    // While an edit's local gathering is in use its groups are returned as they are, even if a
    // whole read is due. The flag is cleared before the selection, so one due read leads to one
    // attempt. The functions here that set scan_due clear the list first, so no entity is added on
    // top of an earlier read.
    if (s.scan_due && !s.local) {
        s.scan_due = false;
        s.read_once = true;
        ss_owner all;
        int none = 0;
        double widest = -1;
        if (select_wall_data(all.ss, &none) && !none) {
            groups_add(all.ss, s.groups, true, nullptr, &widest);
            baselines_local_prime(widest);
        }
        if (none) all.release();
        keys_known = nullptr;  // the drawing may change from now on
    }
    return s.groups;
}

void baseline_groups_settle() {
    wall_session& s = *wall_current_session;
    // The read_once flag outlasts baseline_groups_local_end: a command that has read the groups
    // and then let a local gathering go has a read due again, but does not pay for it here.
    if (s.scan_due && !s.local && !s.read_once) baseline_groups_whole();
}

void baseline_groups_local_end() {
    wall_session& s = *wall_current_session;
    // Groups read from the whole drawing are kept; only a local gathering is dropped.
    if (!s.local) return;
    baseline_groups_free(s.groups);
    s.current = nullptr;
    s.local = false;
    s.scan_due = true;
}

int baseline_group_key(const ads_name entity, std::string& layer, ads_point normal, double* widest) {
    resbuf* list = nullptr;
    if (!ent_get_list(entity, wall_baseline_app, &list)) {
        // NaN sticks: std::max(*widest, x) returns its first argument when the comparison is
        // false, so with NaN there a later scale of 5 still gives NaN. With the arguments swapped
        // the 5 would win and the gap would go unnoticed. The end of groups_add turns the NaN into
        // -1.
        if (widest) *widest = std::numeric_limits<double>::quiet_NaN();  // not known
        return 0;
    }
    rb_owner own(list);
    if (widest) {
        const resbuf* type = ent_assoc(list, 0);
        if (type && type->resval.rstring && std::string(type->resval.rstring) == "INSERT") {
            // Taken before the marker test, so an insert that is turned down below still counts.
            // The size matters and not the sign: a mirrored insert with -1.5 counts as 1.5.
            const resbuf* scale = ent_assoc(list, 41);
            *widest = std::max(*widest, scale ? std::fabs(scale->resval.rreal) : 1.0);
        }
    }
    resbuf* xdata = nullptr;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == -3) xdata = rb->rbnext;
    std::string kind;
    if (!xtag_get_string(xdata, WALL_TAG_KIND, kind, 0)) return 0;
    // Any kind other than a baseline is handled as a marker, and erased when its insert is gone.
    // An entity without a kind has already left above, untouched.
    if (kind != wall_kind_baseline && !opening_alive(xdata)) {
        ads_printf("%s", "\nStale opening found, removing ...");
        ads_entdel(entity);
        return 0;
    }
    const resbuf* l = ent_assoc(list, 8);
    const resbuf* n = ent_assoc(list, 210);
    if (!l) {
        report_u_error(msg_code::dbase_access, nullptr, 8);
        return 0;
    }
    if (!n) {
        report_u_error(msg_code::dbase_access, nullptr, 210);
        return 0;
    }
    // Layer and normal are copied out here because both items belong to the list, whose ownership
    // passes to the session's index just below.
    layer = l->resval.rstring ? l->resval.rstring : "";
    ads_point_set(n->resval.rpoint, normal);
    if (wall_current_session) wall_current_session->index.hand(entity, std::move(own));
    return 1;
}

namespace {

// With widest, the widest insert of the set where every entity was read (else below 0).
void groups_add(const ads_name set, baseline_groups& groups, bool use_known, const baseline_key_memo* memo,
                double* widest) {
    int32_t n = 0;
    ss_length(set, &n);
    bool all_read = true;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        std::string layer;
        ads_point normal;
        if (ads_ssname(set, i, e) != RTNORM) {
            all_read = false;
            continue;
        }
        const bool known = (use_known && known_key(e, layer, normal)) || (memo && memo->get(e, layer, normal));
        // A key from a group or the memo comes without the insert's scale, so the widest value can
        // no longer speak for the whole set.
        if (known) all_read = false;
        // A marker the selection read (its list handed already) counts as read here.
        const wall_marker_key* marker =
            !known && use_known && keys_known && wall_current_session ? wall_current_session->index.marker_key(e) : nullptr;
        if (marker) {
            layer = marker->layer;
            ads_point_set(marker->normal, normal);
            if (widest) *widest = std::max(*widest, marker->scale);
        } else if (!known && !baseline_group_key(e, layer, normal, widest)) {
            // An entity without a key is simply left out. This does not clear all_read: if its
            // data was read its scale has been counted, and if not, the NaN tells.
            continue;
        }
        baseline_group* g = find_group(groups, layer, normal, true);
        if (!g) {
            g = new_group(groups, layer, normal);
            if (!g) {
                show_alert((no_set_alert(layer) + "\nWalls on remaining baselines will be skipped.").c_str());
                if (widest) *widest = -1;
                // Entities grouped so far stay in their groups; the rest of the set is not looked
                // at.
                return;
            }
            if (settings().spy) ads_printf("%s", ("\nSPY: Added baseline ss for \"" + layer + "\" ...").c_str());
        }
        // Source and result are the same set, so the entity is added in place; one that is already
        // a member changes nothing.
        ads_ssadd(e, g->set, g->set);
    }
    // Both signs of an incomplete read become the one value -1, so the caller has a single test to
    // make.
    if (widest && (!all_read || std::isnan(*widest))) *widest = -1;
}

}  // namespace

void baseline_groups_add(const ads_name set, baseline_groups& groups, double* widest) {
    groups_add(set, groups, false, nullptr, widest);
}

// Entities the memo does not hold are read from the drawing as usual, with the same erasing of
// stale markers.
void baseline_groups_add_keyed(const ads_name set, baseline_groups& groups, const baseline_key_memo& keys) {
    groups_add(set, groups, false, &keys);
}

// Needs a table whose size is a power of two and not zero, since the mask is size minus one: with
// 64 slots the mask is 63, and a probe at slot 63 goes on to slot 0. The loop ends because at
// least half the slots are free. Callers make sure of the size: put_listed grows the table first,
// and listed returns early when nothing is kept.
std::size_t baseline_key_memo::slot_of(const std::pair<int64_t, int64_t>& n) const {
    const std::size_t mask = listed_.size() - 1;
    std::size_t at = wall_name_slot(n.first, n.second, mask);
    while (listed_[at] != n && listed_[at] != std::pair<int64_t, int64_t>{0, 0}) at = (at + 1) & mask;
    return at;
}

void baseline_key_memo::put_listed(const ads_name e) {
    const std::pair<int64_t, int64_t> n{e[0], e[1]};
    // The nil name marks a free slot, so it cannot be stored.
    if (n == std::pair<int64_t, int64_t>{0, 0}) return;
    // The first name makes 64 slots; with 32 kept, the next call sees 2 * 33 = 66 > 64 and doubles
    // them to 128. The names are placed anew because the wider mask changes where each one
    // belongs.
    if (2 * (listed_count_ + 1) > listed_.size()) {
        std::vector<std::pair<int64_t, int64_t>> old(std::max<std::size_t>(64, 2 * listed_.size()));
        old.swap(listed_);
        for (const auto& k : old)
            if (k != std::pair<int64_t, int64_t>{0, 0}) listed_[slot_of(k)] = k;
    }
    auto& slot = listed_[slot_of(n)];
    if (slot == n) return;
    slot = n;
    ++listed_count_;
}

bool baseline_key_memo::listed(const ads_name e) const {
    if (listed_count_ == 0) return false;
    const std::pair<int64_t, int64_t> n{e[0], e[1]};
    // A nil name would stop at a free slot and compare equal to it, hence the second test.
    return listed_[slot_of(n)] == n && n != std::pair<int64_t, int64_t>{0, 0};
}

void baseline_key_memo::put(const ads_name e, const char* layer, const ads_point normal) {
    const std::string_view name = layer ? layer : "";
    // An index equal to the size means "not found yet", and is also the place a new layer gets
    // when it is appended. Layers are only ever appended here, so the indices in earlier keys stay
    // valid. A null layer is kept as the empty name.
    std::size_t at = layers_.size();
    // Most keys in a row are on the layer of the one before.
    if (!keys_.empty() && layers_[keys_.back().layer] == name) at = keys_.back().layer;
    else
        for (std::size_t i = 0; i < layers_.size(); ++i)
            if (layers_[i] == name) at = i;
    if (at == layers_.size()) layers_.emplace_back(name);
    key k;
    k.layer = at;
    ads_point_set(normal, k.normal);
    keys_.put(e, k);
}

int baseline_key_memo::get(const ads_name e, std::string& layer, ads_point normal) const {
    const key* k = keys_.find(e);
    if (!k) return 0;
    layer = layers_[k->layer];
    ads_point_set(k->normal, normal);
    return 1;
}

// May set off the due read of the whole drawing. The group found can spell the layer in another
// case than the one asked for, and the pointer holds only until the group leaves the list.
baseline_group* baseline_group_get(const std::string& layer, const ads_point normal) {
    baseline_groups& groups = baseline_groups_whole();
    if (baseline_group* g = find_group(groups, layer, normal, false)) return g;
    baseline_group* g = new_group(groups, layer, normal);
    if (!g) show_alert(no_set_alert(layer).c_str());
    return g;
}

void baseline_groups_drop_locked(baseline_groups& groups, long* count) {
    long kept = 0;
    for (auto g = groups.begin(); g != groups.end();) {
        // Counted before the erase, which frees the set. With groups of 12 and 5 entities and the
        // second one locked, the notice says 5 and count gets 12.
        const long n = g->count();
        if (layer_is_locked(g->layer.c_str())) {
            ads_printf("%s", ("\nLayer \"" + g->layer + "\" is locked, " + std::to_string(n) + " wall(s) excluded.").c_str());
            g = groups.erase(g);
            continue;
        }
        kept += n;
        ++g;
    }
    if (count) *count = kept;
}

int walls_exist() {
    // A wall among the first entities answers without reading the groups.
    if (wall_current_session->scan_due && !wall_current_session->local && early_wall_data(true)) return 1;
    // The counts are tested and not just the list, because baseline_group_get can leave an empty
    // group in it.
    for (const baseline_group& g : baseline_groups_whole())
        if (g.count() > 0) return 1;
    return 0;
}

// Clearing runs each group's destructor and so frees the sets. Pointers to the groups, such as the
// session's current one, are for the caller to reset.
void baseline_groups_free(baseline_groups& groups) { groups.clear(); }
