#include "host/select/sel_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace planx::select {

using geom::geom_rect_same_bits;
using geom::Rect;
using geom::Vec2;

namespace {

// A box over more cells than this is kept aside: tested on every query, never spread over cells.
constexpr long kAsideCells = 256;
// Boxes a cell holds on the whole: fuller cells cost a query more tests, emptier ones more
// cells to visit (and memory). Never more than kMaxCells cells.
constexpr double kBoxesPerCell = 8;
constexpr double kMaxCells = 1 << 22;
// A query reaching more than this share of the cells looks at every box instead.
constexpr double kScanShare = 0.5;

// Written as a negation so that a NaN side counts as holding nothing. A box of zero width or
// height, such as a point's, still holds something.
bool holds_nothing(const Rect& r) { return !(r.x0 <= r.x1 && r.y0 <= r.y1); }

bool bounded(const Rect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

bool meets(const Rect& b, const Rect& r) { return b.x0 <= r.x1 && b.x1 >= r.x0 && b.y0 <= r.y1 && b.y1 >= r.y0; }

bool within(const Rect& b, const Rect& r) { return b.x0 >= r.x0 && b.x1 <= r.x1 && b.y0 >= r.y0 && b.y1 <= r.y1; }

bool point_in(Vec2 p, const Rect& r) { return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1; }

// Needs at least one point; the queries check their point counts before calling it.
Rect extents_of(const std::vector<Vec2>& pts) {
    Rect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (Vec2 p : pts) r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    return r;
}

// The part of a box within a query's extents: what the query can meet, and finite, so that the
// plane tests need no infinities.
Rect clip(const Rect& b, const Rect& ext) {
    return {std::max(b.x0, ext.x0), std::max(b.y0, ext.y0), std::min(b.x1, ext.x1), std::min(b.y1, ext.y1)};
}

// A segment with both ends outside can meet the box only by crossing a side, so the ends are
// tested first and then the four sides.
bool segment_meets(Vec2 a, Vec2 b, const Rect& r) {
    if (point_in(a, r) || point_in(b, r)) return true;
    Vec2 c[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    for (int i = 0; i < 4; ++i)
        if (geom::geom_segments_cross(a, b, c[i], c[(i + 1) % 4])) return true;
    return false;
}

// The corner test finds a box lying wholly inside the polygon, where no edges cross; the edge test
// finds a polygon inside the box and any partial overlap.
bool polygon_meets(const std::vector<Vec2>& poly, const Rect& r) {
    Vec2 corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    for (Vec2 c : corners)
        if (geom::geom_point_in_polygon(c, poly)) return true;
    for (std::size_t i = 0; i < poly.size(); ++i)
        if (segment_meets(poly[i], poly[(i + 1) % poly.size()], r)) return true;
    return false;
}

}  // namespace

// Sets the origin, counts and sizes of the cells and empties them. It files nothing, so the caller
// must place the boxes afterwards.
void SelGrid::fit(const std::vector<Item>& items) {
    std::vector<double> sizes, xs, ys;
    for (const auto& [id, box] : items) {
        if (holds_nothing(box) || !bounded(box)) continue;
        sizes.push_back(std::max(box.x1 - box.x0, box.y1 - box.y0));
        // Halved before adding, so that two very large coordinates do not overflow to infinity.
        xs.push_back(box.x0 / 2 + box.x1 / 2);
        ys.push_back(box.y0 / 2 + box.y1 / 2);
    }
    // The grid covers the middles of the boxes but the outer hundredth either way: a few boxes
    // far off go to the border cells rather than stretch every cell.
    auto range = [](std::vector<double>& v, double& lo, double& hi) {
        if (v.empty()) return void(lo = hi = 0);
        // Rounds down, so fewer than 100 boxes lose none. With 250 boxes k is 2, and the range
        // runs from v[2] to v[247] in sorted order.
        std::size_t k = v.size() / 100;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
        lo = v[k];
        std::nth_element(v.begin(), v.end() - 1 - static_cast<std::ptrdiff_t>(k), v.end());
        hi = v[v.size() - 1 - k];
    };
    double x1, y1;
    range(xs, x0_, x1);
    range(ys, y0_, y1);
    double w = x1 - x0_, h = y1 - y0_;
    double n = static_cast<double>(std::max<std::size_t>(sizes.size(), 1));
    // Square cells holding kBoxesPerCell boxes each if the boxes were spread evenly (over a line
    // when they all lie on one), and no smaller than a typical box, so that most boxes lie in a
    // cell or two.
    double typical = 0;
    // The median size, which a few huge boxes cannot pull up.
    if (!sizes.empty()) {
        auto mid = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
        std::nth_element(sizes.begin(), mid, sizes.end());
        typical = *mid;
    }
    double share = kBoxesPerCell / n;
    double cell = std::max({typical, std::sqrt(w * h * share), std::max(w, h) * share});
    // Zero comes from no boxes or from points all on one spot, infinity from an area that
    // overflows.
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    double cols = std::clamp(std::ceil(w / cell), 1.0, kMaxCells), rows = std::clamp(std::ceil(h / cell), 1.0, kMaxCells);
    if (cols * rows > kMaxCells) {
        // Both counts shrink by the same factor: 4194304 by 4 is four times the limit, so each is
        // halved to 2097152 by 2.
        double shrink = std::sqrt(cols * rows / kMaxCells);
        cols = std::max(1.0, std::floor(cols / shrink));
        rows = std::max(1.0, std::floor(rows / shrink));
    }
    cols_ = static_cast<int>(cols);
    rows_ = static_cast<int>(rows);
    // Worked out again from the final counts, so that the cells span the range exactly. A range of
    // zero gets size 1, which keeps the inverses below finite.
    cw_ = w > 0 ? w / cols : 1;
    ch_ = h > 0 ? h / rows : 1;
    ix_ = 1 / cw_;
    iy_ = 1 / ch_;
    cells_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), {});
    fitted_ = items.size();
}

// The cells are filled in even when the answer is false. A box over 16 by 16 cells (256) is still
// spread; one over 17 by 16 (272) is kept aside.
bool SelGrid::span(const Rect& box, int& cx0, int& cy0, int& cx1, int& cy1) const {
    cx0 = cell_x(box.x0), cx1 = cell_x(box.x1), cy0 = cell_y(box.y0), cy1 = cell_y(box.y1);
    return bounded(box) && static_cast<long>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) <= kAsideCells;
}

void SelGrid::place(Entry& e) {
    e.aside = false;
    e.cx0 = e.cy0 = 0;
    e.cx1 = e.cy1 = -1;
    if (holds_nothing(e.box)) return;
    if (bounded(e.box)) {
        bounds_ = bounded_any_ ? Rect{std::min(bounds_.x0, e.box.x0), std::min(bounds_.y0, e.box.y0),
                                      std::max(bounds_.x1, e.box.x1), std::max(bounds_.y1, e.box.y1)}
                               : e.box;
        bounded_any_ = true;
    }
    int cx0, cy0, cx1, cy1;
    if (!span(e.box, cx0, cy0, cx1, cy1)) {
        e.aside = true;
        aside_.push_back({e.box, e.id});
        return;
    }
    e.cx0 = cx0, e.cy0 = cy0, e.cx1 = cx1, e.cy1 = cy1;
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) cells_[static_cast<std::size_t>(y) * cols_ + x].push_back({e.box, e.id});
}

void SelGrid::unplace(const Entry& e) {
    auto drop = [&](std::vector<Held>& v) {
        auto it = std::find_if(v.begin(), v.end(), [&](const Held& h) { return h.id == e.id; });
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    };
    if (e.aside) {
        drop(aside_);
        return;
    }
    // (a box that holds nothing has an empty span)
    for (int y = e.cy0; y <= e.cy1; ++y)
        for (int x = e.cx0; x <= e.cx1; ++x) drop(cells_[static_cast<std::size_t>(y) * cols_ + x]);
}

void SelGrid::SlotPages::cover(std::size_t n) {
    while (size() < n) {
        pages_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t{1} << kBits));
        std::fill_n(pages_.back().get(), std::size_t{1} << kBits, kNoSlot);
        covered_ += std::size_t{1} << kBits;
    }
}

void SelGrid::SlotPages::clear() {
    for (auto& page : pages_) std::fill_n(page.get(), std::size_t{1} << kBits, kNoSlot);
}

void SelGrid::set_slot(Id id, std::uint32_t slot) {
    // (a 3D plan's main entities lie some sixty records apart, among their meshes' vertices)
    if (id >= dense_.size() && slot != kNoSlot && id < 128 * (count_ + 1) + 4096) {
        // Grown by index, and the map's ids that now fall within moved over.
        dense_.cover(static_cast<std::size_t>(id) + 1);
        for (auto it = sparse_.begin(); it != sparse_.end();) {
            if (it->first < dense_.size()) {
                dense_.set(it->first, it->second);
                it = sparse_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (id < dense_.size()) dense_.set(id, slot);
    else if (slot == kNoSlot) sparse_.erase(id);
    else sparse_[id] = slot;
}

void SelGrid::build(const std::vector<Item>& items) {
    entries_.clear();
    free_.clear();
    dense_.clear();
    sparse_.clear();
    count_ = 0;
    aside_.clear();
    bounds_ = {};
    bounded_any_ = false;
    fit(items);
    entries_.reserve(items.size());
    for (const auto& [id, box] : items) insert(id, box);
}

void SelGrid::insert(Id id, const Rect& box) {
    if (const std::uint32_t held = slot_of(id); held != kNoSlot) {
        Entry& e = entries_[held];
        // The same box to the bit (an entity changed in what it says, not where it lies): the
        // cells hold it already.
        if (geom_rect_same_bits(e.box, box)) return;
        unplace(e);
        e.box = box;
        place(e);
        return;
    }
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    entries_[slot] = Entry{};
    entries_[slot].id = id;
    entries_[slot].box = box;
    entries_[slot].live = true;
    set_slot(id, slot);
    ++count_;
    place(entries_[slot]);
    // Far more boxes than the cells were made for: fit them again.
    if (count_ > 2 * fitted_ + 64) {
        std::vector<Item> items;
        items.reserve(count_);
        for (const auto& e : entries_)
            if (e.live) items.emplace_back(e.id, e.box);
        build(items);
    }
}

bool SelGrid::erase(Id id) {
    const std::uint32_t slot = slot_of(id);
    if (slot == kNoSlot) return false;
    Entry& e = entries_[slot];
    unplace(e);
    e.live = false;
    free_.push_back(slot);
    set_slot(id, kNoSlot);
    --count_;
    return true;
}

bool SelGrid::rename(Id from, Id to) {
    const std::uint32_t slot = slot_of(from);
    if (slot == kNoSlot || from == to || slot_of(to) != kNoSlot) return false;
    Entry& e = entries_[slot];
    auto rename_in = [&](std::vector<Held>& v) {
        for (Held& h : v)
            if (h.id == from) {
                h.id = to;
                return;
            }
    };
    if (e.aside) {
        rename_in(aside_);
    } else {
        for (int y = e.cy0; y <= e.cy1; ++y)
            for (int x = e.cx0; x <= e.cx1; ++x) rename_in(cells_[static_cast<std::size_t>(y) * cols_ + x]);
    }
    e.id = to;
    // (both by index, the commonest: no growth to see to)
    if (from < dense_.size() && to < dense_.size()) {
        dense_.set(from, kNoSlot);
        dense_.set(to, slot);
        return true;
    }
    set_slot(from, kNoSlot);
    set_slot(to, slot);
    return true;
}

namespace {

// The bits of a box mixed through (a plan's coordinates are round numbers, whose low bits are
// all zero).
std::uint64_t box_hash(const Rect& r) {
    std::uint64_t h = 0;
    for (double v : {r.x0, r.y0, r.x1, r.y1}) {
        h = (h ^ std::bit_cast<std::uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 31;
    }
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

}  // namespace

void SelGrid::replace(const std::vector<Item>& made, const std::vector<Id>& gone) {
    // So many made that the cells may be fitted again on the way (which draws the bounds anew):
    // one by one, the fitting coming where it comes then.
    if (may_refit(made.size())) {
        for (const auto& [id, box] : made) insert(id, box);
        for (Id id : gone) erase(id);
        return;
    }
    // The boxes held for the gone ids. What is made again mostly comes in runs in the order it
    // was made before: a made box is first held against the gone one after the one the box before
    // took, and only when that differs looked for by its bits (open addressed, the table made at
    // the first).
    struct Gone {
        std::uint32_t slot;
        Id id;
    };
    constexpr std::uint32_t kEmpty = ~std::uint32_t{0};
    std::vector<Gone> held;
    held.reserve(gone.size());
    for (Id id : gone)
        if (const std::uint32_t slot = slot_of(id); slot != kNoSlot) held.push_back({slot, id});
    const std::size_t mask = std::bit_ceil(2 * held.size() + 1) - 1;
    std::vector<std::uint32_t> table;
    std::size_t next = 0;  // the gone one after the one taken last
    auto take = [&](std::size_t i, const Rect& box, Id id) {
        // (one taken already is no longer there under its id)
        const std::uint32_t slot = slot_of(held[i].id);
        if (slot == kNoSlot || !geom_rect_same_bits(entries_[slot].box, box) || !rename(held[i].id, id)) return false;
        next = i + 1;
        return true;
    };
    auto look_up = [&](const Rect& box, Id id) {
        if (table.empty()) {
            table.assign(mask + 1, kEmpty);
            for (std::uint32_t i = 0; i < held.size(); ++i) {
                std::size_t at = box_hash(entries_[held[i].slot].box) & mask;
                while (table[at] != kEmpty) at = (at + 1) & mask;
                table[at] = i;
            }
        }
        for (std::size_t at = box_hash(box) & mask; table[at] != kEmpty; at = (at + 1) & mask)
            if (take(table[at], box, id)) return true;
        return false;
    };
    for (const auto& [id, box] : made) {
        bool renamed = false;
        if (!held.empty() && slot_of(id) == kNoSlot) renamed = (next < held.size() && take(next, box, id)) || look_up(box, id);
        if (!renamed) insert(id, box);
    }
    // Those renamed are there no longer.
    for (Id id : gone) erase(id);
}

template <class Out, class Keep>
std::vector<Out> SelGrid::gather(const std::vector<Rect>& reaches, Keep keep) const {
    std::vector<Out> out;
    auto put = [&out](Id id, const Rect& box) {
        if constexpr (std::is_same_v<Out, Item>) out.emplace_back(id, box);
        else out.push_back(id);
    };
    double reached = 0;
    for (const Rect& r : reaches)
        reached += static_cast<double>(cell_x(r.x1) - cell_x(r.x0) + 1) * (cell_y(r.y1) - cell_y(r.y0) + 1);
    if (reached > kScanShare * static_cast<double>(cells_.size())) {
        for (const Entry& e : entries_)
            if (e.live && !holds_nothing(e.box) && keep(e.box)) put(e.id, e.box);
    } else {
        for (const Rect& r : reaches) {
            int rx0 = cell_x(r.x0), rx1 = cell_x(r.x1), ry0 = cell_y(r.y0), ry1 = cell_y(r.y1);
            for (int y = ry0; y <= ry1; ++y)
                for (int x = rx0; x <= rx1; ++x)
                    for (const Held& h : cells_[static_cast<std::size_t>(y) * cols_ + x]) {
                        if (std::max(cell_x(h.box.x0), rx0) != x || std::max(cell_y(h.box.y0), ry0) != y) continue;
                        if (keep(h.box)) put(h.id, h.box);
                    }
        }
        for (const Held& h : aside_)
            if (keep(h.box)) put(h.id, h.box);
    }
    const auto id_of = [](const Out& o) {
        if constexpr (std::is_same_v<Out, Item>) return o.first;
        else return o;
    };
    const auto by_id = [&](const Out& a, const Out& b) { return id_of(a) < id_of(b); };
    if (!std::is_sorted(out.begin(), out.end(), by_id)) std::sort(out.begin(), out.end(), by_id);
    // Rectangles side by side find a box they share once each.
    if (reaches.size() > 1)
        out.erase(std::unique(out.begin(), out.end(), [&](const Out& a, const Out& b) { return id_of(a) == id_of(b); }),
                  out.end());
    return out;
}

std::vector<SelGrid::Id> SelGrid::inside(const Rect& r) const {
    if (holds_nothing(r)) return {};
    return gather<Id>({r}, [&](const Rect& b) { return within(b, r); });
}

std::vector<SelGrid::Id> SelGrid::meeting(const Rect& r) const {
    if (holds_nothing(r)) return {};
    return gather<Id>({r}, [&](const Rect& b) { return meets(b, r); });
}

std::vector<SelGrid::Item> SelGrid::meeting_boxes(const Rect& r) const {
    if (holds_nothing(r)) return {};
    return gather<Item>({r}, [&](const Rect& b) { return meets(b, r); });
}

std::vector<SelGrid::Id> SelGrid::inside_polygon(const std::vector<Vec2>& poly) const {
    if (poly.size() < 3) return {};
    Rect ext = extents_of(poly);
    if (holds_nothing(ext)) return {};
    return gather<Id>({ext}, [&](const Rect& b) { return within(b, ext) && polygon_meets(poly, clip(b, ext)); });
}

std::vector<SelGrid::Id> SelGrid::meeting_polygon(const std::vector<Vec2>& poly) const {
    if (poly.size() < 3) return {};
    Rect ext = extents_of(poly);
    if (holds_nothing(ext)) return {};
    return gather<Id>({ext}, [&](const Rect& b) { return meets(b, ext) && polygon_meets(poly, clip(b, ext)); });
}

std::vector<SelGrid::Id> SelGrid::crossing_fence(const std::vector<Vec2>& chain) const {
    if (chain.size() < 2) return {};
    Rect ext = extents_of(chain);
    if (holds_nothing(ext)) return {};
    // Each segment reaches the cells along it: short steps of it, a cell or so each.
    std::vector<Rect> reaches;
    bool along = bounded(ext);
    double pad_x = cw_ * 1e-9, pad_y = ch_ * 1e-9;
    for (std::size_t i = 0; along && i + 1 < chain.size(); ++i) {
        Vec2 a = chain[i], b = chain[i + 1];
        double steps = std::ceil(std::max(std::fabs(b.x - a.x) / cw_, std::fabs(b.y - a.y) / ch_)) + 1;
        if (steps > static_cast<double>(cells_.size())) {
            along = false;
            break;
        }
        for (int k = 0; k < static_cast<int>(steps); ++k) {
            double s0 = k / steps, s1 = (k + 1) / steps;
            Vec2 p{a.x + (b.x - a.x) * s0, a.y + (b.y - a.y) * s0}, q{a.x + (b.x - a.x) * s1, a.y + (b.y - a.y) * s1};
            // Widened a hair, for the rounding of the steps' ends.
            reaches.push_back({std::min(p.x, q.x) - pad_x, std::min(p.y, q.y) - pad_y, std::max(p.x, q.x) + pad_x,
                               std::max(p.y, q.y) + pad_y});
        }
    }
    if (!along) reaches = {ext};
    return gather<Id>(reaches, [&](const Rect& b) {
        if (!meets(b, ext)) return false;
        Rect part = clip(b, ext);
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            if (segment_meets(chain[i], chain[i + 1], part)) return true;
        return false;
    });
}

}  // namespace planx::select
