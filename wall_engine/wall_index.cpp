#include "wall_engine/wall_index.h"

#include "app/pick.h"
#include "core/names.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/wall_tags.h"
#include "opening_model/wall_ucs.h"
#include "wall_engine/opening_jambs.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

using planx::settings;

int wall_index_reads_kept = 1;
long wall_index_reads_taken = 0;

namespace {

// An entry or a query over more cells than this is not spread over the grid.
constexpr long large_cells = 4096;

// The two points may be opposite corners in any order, so a wall drawn right to left gives the
// same box.
void box_of(const ads_point a, const ads_point b, double box[4]) {
    box[0] = std::min(a[0], b[0]);
    box[1] = std::min(a[1], b[1]);
    box[2] = std::max(a[0], b[0]);
    box[3] = std::max(a[1], b[1]);
}

int is_marker_kind(const std::string& kind) {
    return kind == marker_kind_window || kind == marker_kind_door || kind == marker_kind_custom;
}

// A baseline's entry from its line: its ends, heights and box.
void baseline_entry(wall_index_entry& x, const ent_line& l) {
    x.kind = wall_index_entry::BASELINE;
    ads_point_set(l.start, x.a);
    ads_point_set(l.end, x.b);
    x.has_start_height = xtag_get_real(l.xdata, WALL_TAG_START_HT, &x.start_height, 0);
    x.has_end_height = xtag_get_real(l.xdata, WALL_TAG_END_HT, &x.end_height, 0);
    box_of(x.a, x.b, x.box);
}

// What a marker's entry takes of its insert: the point (in the system the entries are read in),
// rotation, X scale and extended data.
struct marker_values {
    ads_point point = {0, 0, 0};
    double rotation = 0.0, xscale = 1.0;
    resbuf* xdata = nullptr;
};

// A marker's entry from its insert (none for an insert of another kind). With keep, its link.
void marker_entry(wall_index_entry& x, const ads_name e, const marker_values& m, int coord_mode, bool keep) {
    std::string kind;
    if (!xtag_get_string(m.xdata, WALL_TAG_KIND, kind, 0) || !is_marker_kind(kind)) return;
    x.kind = wall_index_entry::MARKER;
    ads_point_set(m.point, x.a);
    ads_point_set(m.point, x.b);
    // The rotation is kept in the marker's own plane; the scans want it in the system the
    // entries are read in.
    ads_point dir = {std::cos(m.rotation), std::sin(m.rotation), 0.0}, in_ucs;
    const int system = coord_mode == COORD_WCS ? CS_WCS : CS_UCS;
    x.rotation = pt_trans(dir, in_ucs, CS_ENTITY, system, 1, e, nullptr) ? std::atan2(in_ucs[1], in_ucs[0]) : m.rotation;
    x.width = m.xscale;
    if (keep) {
        x.link_kept = 1;
        x.has_link = xtag_get_handle(m.xdata, OPEN_TAG_INSERT, x.insert_link, 0);
    }
    ads_point from, to;
    ads_polar(m.point, x.rotation, -x.width / 2, from);
    ads_polar(from, x.rotation, x.width, to);
    box_of(from, to, x.box);
}

void marker_entry(wall_index_entry& x, const ads_name e, const ent_insert& m, int coord_mode, bool keep) {
    marker_values v;
    ads_point_set(m.point, v.point);
    v.rotation = m.rotation;
    v.xscale = m.xscale;
    v.xdata = m.xdata;
    marker_entry(x, e, v, coord_mode, keep);
}

// Whether a text item fits a record's name field whole, as the record reader asks.
bool fits_name(const resbuf* rb) { return !rb->resval.rstring || std::strlen(rb->resval.rstring) <= ent_name_max; }

// An insert's marker values read from its list as the record reader reads them into an ent_insert
// (the last group of a code before the extended data, the point from the insert's own system),
// without the record of some 2 kB set up for it. 0, the list left as it was, where the reader
// would refuse it (a name too long) or where it names another kind.
int marker_values_read(rb_ptr& list, int coord_mode, marker_values& v, rb_ptr& xdata) {
    ads_point extrusion = {0, 0, 1};
    resbuf* marker = nullptr;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        switch (rb->restype) {
        case -3: marker = rb; break;
        case 0:
            if (!rb->resval.rstring || std::strcmp(rb->resval.rstring, "INSERT") != 0) return 0;
            break;
        case 2: case 5: case 6: case 8:
            if (!fits_name(rb)) return 0;
            break;
        case 10: ads_point_set(rb->resval.rpoint, v.point); break;
        case 41: v.xscale = rb->resval.rreal; break;
        case 50: v.rotation = rb->resval.rreal; break;
        case 210: ads_point_set(rb->resval.rpoint, extrusion); break;
        default: break;
        }
        if (marker) break;
    }
    if (marker) {
        xdata.reset(marker->rbnext);
        marker->rbnext = nullptr;
    }
    list.reset();
    v.xdata = xdata.get();
    if (coord_mode == COORD_UCS) pt_ecs_to_ucs(v.point, v.point, extrusion);
    else if (coord_mode != COORD_STORED) pt_ecs_to_wcs(v.point, v.point, extrusion);
    return 1;
}

// The entry of an entity whose list was handed, read as read_entry reads it but straight into
// a record of its kind (a record of any kind is some 8 kB to set up): a line into the record kept.
// 0 when the list is of another kind, left as it was.
int read_handed_kept(wall_index_entry& x, const ads_name e, int coord_mode, rb_ptr& list) {
    const resbuf* type = ent_assoc(list.get(), 0);
    if (!type || !type->resval.rstring) return 0;
    if (std::strcmp(type->resval.rstring, "LINE") == 0) {
        line_rec line;
        if (!ent_read_line_list(list.release(), line.r, coord_mode, nullptr)) return 1;
        baseline_entry(x, line.r);
        x.record = std::make_unique<baseline_kept>();
        baseline_kept_of(line.r, *x.record);
        return 1;
    }
    if (std::strcmp(type->resval.rstring, "INSERT") == 0) {
        marker_values v;
        rb_ptr xdata;
        if (marker_values_read(list, coord_mode, v, xdata)) {
            marker_entry(x, e, v, coord_mode, true);
            return 1;
        }
        insert_rec m;
        if (ent_read_insert_list(list.release(), m.r, coord_mode, nullptr)) marker_entry(x, e, m.r, coord_mode, true);
        return 1;
    }
    return 0;
}

// The entry of one entity of the group, as the scans read it; from its list when one is given.
// With keep, the baseline's record or the marker's link is kept in it.
wall_index_entry read_entry(const ads_name e, int coord_mode, rb_ptr handed, bool keep) {
    wall_index_entry x;
    ads_name_set(e, x.entity);
    if (handed && keep && wall_index_reads_kept && read_handed_kept(x, e, coord_mode, handed)) {
        ++wall_index_reads_taken;
        return x;
    }
    ent_any any;
    const int read = handed ? ent_read_any_list(handed.release(), any, coord_mode)
                            : ent_read_any(e, any, coord_mode, wall_baseline_app);
    if (!read) return x;
    if (any.type == ET_LINE) {
        baseline_entry(x, any.store.line);
        if (keep && wall_index_reads_kept) {
            x.record = std::make_unique<baseline_kept>();
            baseline_kept_of(any.store.line, *x.record);
        }
    } else if (any.type == ET_INSERT) {
        marker_entry(x, e, any.store.insert, coord_mode, keep);
    }
    ent_any_free(any);
    ent_free_parts(any);
    return x;
}

}  // namespace

double wall_index_extent(const double box[4]) {
    double size = 0.0;
    for (int i = 0; i < 4; ++i) size = std::max(size, std::fabs(box[i]));
    return size;
}

double wall_index_margin_of(double extent) { return 4 * settings().fuzzpt_tol + 1e-9 * extent; }

double wall_index_margin(const double box[4]) { return wall_index_margin_of(wall_index_extent(box)); }

void wall_index::clear() {
    entries.clear();
    run_end_.clear();
    joints.clear();
    joint_points_.clear();
    kept_.clear();
    cells_.clear();
    large_.clear();
    seen_.clear();
    spots_.clear();
    set_[0] = set_[1] = 0;
    size_ = -1;
}

void wall_index::use(const ads_name set) {
    int32_t n = 0;
    ss_length(set, &n);
    if (size_ == n && set_[0] == set[0] && set_[1] == set[1]) return;
    clear();
    set_[0] = set[0];
    set_[1] = set[1];
    size_ = n;
    entries.reserve(static_cast<std::size_t>(n));
    const int coord_mode = wall_read_mode();
    const bool keep = wall_current_session->regenerating;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(set, i, e) != RTNORM) continue;
        // An entry made of a list handed, in the world's coordinates, unless the read is in the
        // UCS's.
        if (wall_index_entry* handed = coord_mode == COORD_WCS ? take_handed(e) : nullptr) {
            entries.push_back(std::move(*handed));
            if (!keep) {
                entries.back().record.reset();
                entries.back().link_kept = entries.back().has_link = 0;
            }
        } else {
            entries.push_back(read_entry(e, coord_mode, nullptr, keep));
        }
        if (entries.back().record || entries.back().link_kept)
            kept_.emplace_back(e[0], static_cast<int>(entries.size() - 1));
    }
    end_handing();
    std::sort(kept_.begin(), kept_.end());
    gather_joints();
    build();
}

namespace {

// Whether a section's name is the application's, in any case: mostly written as the program
// writes it, and names of another length are others.
bool is_app(std::string_view name, std::string_view app) {
    return name.size() == app.size() && (name == app || name_icmp(name, app) == 0);
}

// The list without the extended data of other applications than the baseline's, as a read that
// asks for the baseline's data alone gives it (no "-3" item when none is left).
rb_ptr baseline_data_only(rb_ptr taken) {
    resbuf* list = taken.release();
    resbuf** link = &list;
    while (*link && (*link)->restype != -3) link = &(*link)->rbnext;
    if (!*link) return rb_ptr(list);
    resbuf* marker = *link;
    // Each section from its 1001 item to the next; the baseline's kept, the others released.
    resbuf* kept = nullptr;
    resbuf** kept_end = &kept;
    resbuf* rb = marker->rbnext;
    marker->rbnext = nullptr;
    while (rb) {
        resbuf* next = rb->rbnext;
        while (next && next->restype != 1001) next = next->rbnext;
        resbuf* last = rb;
        while (last->rbnext != next) last = last->rbnext;
        last->rbnext = nullptr;
        const bool ours = rb->restype == 1001 && rb->resval.rstring && is_app(rb->resval.rstring, wall_baseline_app);
        if (ours) {
            *kept_end = rb;
            kept_end = &last->rbnext;
        } else {
            ads_relrb(rb);
        }
        rb = next;
    }
    if (kept) {
        marker->rbnext = kept;
    } else {
        *link = nullptr;
        ads_relrb(marker);
    }
    return rb_ptr(list);
}

// Whether the list holds data of the application.
bool has_app_data(const resbuf* list, const char* app) {
    while (list && list->restype != -3) list = list->rbnext;
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == 1001 && rb->resval.rstring && is_app(rb->resval.rstring, app)) return true;
    return false;
}

}  // namespace

void wall_index::hand_insert(const ads_name e, const resbuf* list) {
    if (!handing_ || !list || !wall_index_reads_kept || has_app_data(list, wall_baseline_app)) return;
    opening_insert_read r;
    if (!opening_insert_read_list(list, r)) return;
    inserts_.put(e, std::move(r));
}

int wall_index::take_insert(const ads_name e, opening_insert_read& out) {
    const opening_insert_read* r = inserts_.find(e);
    if (!r) return 0;
    out = *r;
    ++wall_index_reads_taken;
    return 1;
}

void wall_index::hand(const ads_name e, rb_ptr list) {
    if (!handing_ || !list) return;
    // Only the kinds the index reads without a word on the command line.
    const resbuf* type = ent_assoc(list.get(), 0);
    if (!type || type->restype != 0 || !type->resval.rstring ||
        (std::strcmp(type->resval.rstring, "LINE") != 0 && std::strcmp(type->resval.rstring, "INSERT") != 0))
        return;
    handed_.put(e, read_entry(e, COORD_WCS, baseline_data_only(std::move(list)), true));
}

void wall_index::forget(const ads_name e) {
    handed_.erase(e);
    marker_keys_.erase(e);
}

// The last list handed of an entity is the one taken.
wall_index_entry* wall_index::take_handed(const ads_name e) { return handed_.find(e); }

void wall_index::end_handing() {
    handing_ = false;
    handed_.clear();
    marker_keys_.clear();
}

void wall_index::hand_marker_key(const ads_name e, wall_marker_key key) {
    if (handing_) marker_keys_.put(e, std::move(key));
}

const wall_marker_key* wall_index::marker_key(const ads_name e) const {
    return handing_ && !marker_keys_.empty() ? marker_keys_.find(e) : nullptr;
}

wall_index_handing::wall_index_handing() {
    if (wall_current_session) wall_current_session->index.handing_ = true;
}

wall_index_handing::~wall_index_handing() {
    if (!wall_current_session) return;
    wall_current_session->index.end_handing();
    wall_current_session->index.inserts_.clear();
}

namespace {

// A plan point as a key: the bits of x and y, a zero of either sign alike.
std::pair<uint64_t, uint64_t> point_key(const ads_point p) {
    // 0.0 and -0.0 compare equal but differ in their bits. No tolerance applies here: ends that
    // differ in the last bit are different points.
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v == 0.0 ? 0.0 : v); };
    return {bits(p[0]), bits(p[1])};
}

}  // namespace

void wall_index::gather_joints() {
    // Every baseline end with both heights, by its exact point; points of enough ends are joints.
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, std::pair<int, int>>> ends;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const wall_index_entry& x = entries[k];
        if (x.kind != wall_index_entry::BASELINE || !x.has_start_height || !x.has_end_height) continue;
        // A baseline without plan extent would count as two ends at one point.
        if (point_key(x.a) == point_key(x.b)) continue;
        ends.push_back({point_key(x.a), {static_cast<int>(k), WALL_AT_START}});
        ends.push_back({point_key(x.b), {static_cast<int>(k), WALL_AT_END}});
    }
    // Sorting puts equal points next to each other and, within a point, keeps the members in entry
    // order.
    std::sort(ends.begin(), ends.end());
    for (std::size_t i = 0; i < ends.size();) {
        std::size_t j = i;
        while (j < ends.size() && ends[j].first == ends[i].first) ++j;
        if (j - i >= wall_joint_min_ends) {
            std::vector<wall_joint_member> members;
            members.reserve(j - i);
            for (std::size_t e = i; e < j; ++e) {
                const auto [k, end] = ends[e].second;
                const wall_index_entry& x = entries[static_cast<std::size_t>(k)];
                wall_joint_member m;
                ads_name_set(x.entity, m.entity);
                ads_point_set(x.a, m.a);
                ads_point_set(x.b, m.b);
                m.start_height = x.start_height;
                m.end_height = x.end_height;
                m.entry = k;
                m.end = end;
                members.push_back(m);
            }
            const wall_index_entry& first = entries[static_cast<std::size_t>(ends[i].second.first)];
            const int id = static_cast<int>(joints.size());
            // The key leaves out z, so where the ends differ in height the joint takes the z of
            // its first member.
            joints.push_back(wall_joint_make(ends[i].second.second == WALL_AT_START ? first.a : first.b, std::move(members)));
            // The runs are met in ascending key order, so this list comes out sorted, as joint_at
            // needs.
            joint_points_.push_back({ends[i].first, id});
            for (std::size_t e = i; e < j; ++e) {
                const auto [k, end] = ends[e].second;
                entries[static_cast<std::size_t>(k)].joint[end == WALL_AT_START ? 0 : 1] = id;
            }
        }
        i = j;
    }
}

int wall_index::joint_at(const ads_point p) const {
    const auto key = point_key(p);
    // INT_MIN sorts before every joint number, so the search lands on the first pair with this
    // key, if there is one.
    auto at = std::lower_bound(joint_points_.begin(), joint_points_.end(), std::pair{key, INT_MIN});
    return at != joint_points_.end() && at->first == key ? at->second : -1;
}

void wall_index::build() {
    // Cells about twice the mean extent of an entry, so that a wall lies in few cells.
    double sum = 0.0, x_low = 0.0, y_low = 0.0;
    int counted = 0;
    for (const auto& x : entries) {
        if (x.kind == wall_index_entry::OTHER) continue;
        sum += std::max(x.box[2] - x.box[0], x.box[3] - x.box[1]);
        x_low = counted ? std::min(x_low, x.box[0]) : x.box[0];
        y_low = counted ? std::min(y_low, x.box[1]) : x.box[1];
        ++counted;
    }
    cell_ = counted && sum > 0.0 ? 2.0 * sum / counted : 1.0;
    x0_ = x_low;
    y0_ = y_low;
    seen_.assign(entries.size(), 0);
    spots_.resize(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const auto& x = entries[k];
        spot& s = spots_[k];
        std::copy(x.box, x.box + 4, s.box);
        s.extent = wall_index_extent(x.box);
        s.joint[0] = x.joint[0];
        s.joint[1] = x.joint[1];
        if (x.kind == wall_index_entry::OTHER) continue;
        const double m = wall_index_margin_of(s.extent);
        const long i0 = std::lround(std::floor((x.box[0] - m - x0_) / cell_));
        const long i1 = std::lround(std::floor((x.box[2] + m - x0_) / cell_));
        const long j0 = std::lround(std::floor((x.box[1] - m - y0_) / cell_));
        const long j1 = std::lround(std::floor((x.box[3] + m - y0_) / cell_));
        if ((i1 - i0 + 1) * (j1 - j0 + 1) > large_cells) {
            large_.push_back(static_cast<int>(k));
            continue;
        }
        for (long i = i0; i <= i1; ++i)
            for (long j = j0; j <= j1; ++j) cells_.emplace_back(key(i, j), static_cast<int>(k));
    }
    // In a cell, the members of one joint lie together: a scan from a wall at that joint passes
    // over them at once.
    auto group = [&](int k) {
        const int* j = entries[static_cast<std::size_t>(k)].joint;
        return j[0] >= 0 ? j[0] : j[1];
    };
    std::sort(cells_.begin(), cells_.end(), [&](const std::pair<int64_t, int>& a, const std::pair<int64_t, int>& b) {
        if (a.first != b.first) return a.first < b.first;
        const int ga = group(a.second), gb = group(b.second);
        return ga != gb ? ga < gb : a.second < b.second;
    });
    run_end_.assign(cells_.size(), 0);
    for (std::size_t p = cells_.size(); p-- > 0;) {
        const bool same = p + 1 < cells_.size() && cells_[p + 1].first == cells_[p].first &&
                          group(cells_[p + 1].second) == group(cells_[p].second);
        run_end_[p] = same ? run_end_[p + 1] : static_cast<int>(p + 1);
    }
}

// The second pointer is one past the last match, and both are equal when nothing matches. They
// hold until kept_ changes.
std::pair<const std::pair<int64_t, int>*, const std::pair<int64_t, int>*> wall_index::kept_of(int64_t first) const {
    auto lower = std::lower_bound(kept_.begin(), kept_.end(), std::pair<int64_t, int>(first, INT_MIN));
    auto upper = lower;
    while (upper != kept_.end() && upper->first == first) ++upper;
    return {kept_.data() + (lower - kept_.begin()), kept_.data() + (upper - kept_.begin())};
}

std::unique_ptr<baseline_kept> wall_index::take_record(const ads_name e) {
    auto [from, to] = kept_of(e[0]);
    for (auto at = from; at != to; ++at) {
        wall_index_entry& x = entries[static_cast<std::size_t>(at->second)];
        if (x.record && ads_name_equal(x.entity, e)) return std::move(x.record);
    }
    return nullptr;
}

int wall_index::kept_link(const ads_name marker, int* has_link, std::string& handle) const {
    auto [from, to] = kept_of(marker[0]);
    for (auto at = from; at != to; ++at) {
        const wall_index_entry& x = entries[static_cast<std::size_t>(at->second)];
        if (!x.link_kept || !ads_name_equal(x.entity, marker)) continue;
        *has_link = x.has_link;
        // The handle is left untouched when the marker is known to have no link.
        if (x.has_link) handle = x.insert_link;
        return 1;
    }
    return 0;
}

void wall_index::drop_records() {
    // Mostly taken already: an entry is written only where something is left, not dirtied.
    for (const auto& [first, k] : kept_) {
        wall_index_entry& x = entries[static_cast<std::size_t>(k)];
        if (x.record) x.record.reset();
        if (x.link_kept) x.link_kept = 0;
    }
    kept_.clear();
}

const std::vector<int>& wall_index::candidates(const double box[4], int skip_a, int skip_b) {
    found_.clear();
    auto skipped = [&](std::size_t k) {
        const int* j = entries[k].joint;
        return (skip_a >= 0 && (j[0] == skip_a || j[1] == skip_a)) || (skip_b >= 0 && (j[0] == skip_b || j[1] == skip_b));
    };
    if (!enabled) {
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (entries[k].kind != wall_index_entry::OTHER && !skipped(k)) found_.push_back(static_cast<int>(k));
        return found_;
    }
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    const double m = wall_index_margin(box);
    const double tolerance = 4 * settings().fuzzpt_tol;  // wall_index_margin_of's, taken once
    auto consider = [&](int k) {
        if (seen_[static_cast<std::size_t>(k)] == stamp_) return;
        seen_[static_cast<std::size_t>(k)] = stamp_;
        const spot& s = spots_[static_cast<std::size_t>(k)];
        const int* j = s.joint;
        if ((skip_a >= 0 && (j[0] == skip_a || j[1] == skip_a)) || (skip_b >= 0 && (j[0] == skip_b || j[1] == skip_b))) return;
        const double* b = s.box;
        const double mb = std::max(m, tolerance + 1e-9 * s.extent);
        if (b[0] - mb <= box[2] + mb && b[2] + mb >= box[0] - mb && b[1] - mb <= box[3] + mb && b[3] + mb >= box[1] - mb)
            found_.push_back(k);
    };
    const long i0 = std::lround(std::floor((box[0] - m - x0_) / cell_));
    const long i1 = std::lround(std::floor((box[2] + m - x0_) / cell_));
    const long j0 = std::lround(std::floor((box[1] - m - y0_) / cell_));
    const long j1 = std::lround(std::floor((box[3] + m - y0_) / cell_));
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > large_cells) {
        // A query over most of the plan: every entry is looked at once.
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (entries[k].kind != wall_index_entry::OTHER) consider(static_cast<int>(k));
    } else {
        for (long i = i0; i <= i1; ++i)
            for (long j = j0; j <= j1; ++j) {
                const int64_t c = key(i, j);
                auto at = std::lower_bound(cells_.begin(), cells_.end(), c,
                                           [](const std::pair<int64_t, int>& x, int64_t key) { return x.first < key; });
                for (std::size_t p = static_cast<std::size_t>(at - cells_.begin()); p < cells_.size() && cells_[p].first == c;) {
                    const int k = cells_[p].second;
                    const int* j = spots_[static_cast<std::size_t>(k)].joint;
                    const int g = j[0] >= 0 ? j[0] : j[1];
                    if (g >= 0 && (g == skip_a || g == skip_b)) {
                        p = static_cast<std::size_t>(run_end_[p]);
                        continue;
                    }
                    consider(k);
                    ++p;
                }
            }
        for (int k : large_) consider(k);
    }
    std::sort(found_.begin(), found_.end());
    return found_;
}
