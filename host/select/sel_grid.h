// A uniform grid over boxes of the plane, each kept under an id (an entity's, in the display
// plane), that finds the candidates of a window, crossing, polygon or fence selection and of a
// boundary search (the boxes meeting the picked point, or a fence from it) without looking at
// every box. Candidates come back sorted by id, so that a caller whose ids follow creation order
// keeps that order.
//
// The queries test boxes only: a box is a candidate when the entity inside it could pass the
// exact test (a window's candidates lie inside it, a crossing's meet it). Boxes count edges and
// corners as theirs; a box should cover all of its entity's shape.
//
// The grid fits its cells to the boxes it is built from. Boxes that would cover very many cells
// (a huge box, or coordinates without bound) are kept aside and tested on every query; boxes
// that hold nothing (an inverted or NaN corner) are kept but never found.
#pragma once

#include "host/geom/geom_hit_shape.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace planx::select {

class SelGrid {
public:
    using Id = std::uint64_t;
    using Item = std::pair<Id, geom::Rect>;

    SelGrid() = default;
    explicit SelGrid(const std::vector<Item>& items) { build(items); }

    // Replaces everything with `items` (a later duplicate id replaces the earlier box).
    void build(const std::vector<Item>& items);
    // Adds a box, or replaces the box of an id already there.
    void insert(Id id, const geom::Rect& box);
    void update(Id id, const geom::Rect& box) { insert(id, box); }
    // False when the id is not there.
    bool erase(Id id);
    // The box of `from` held under `to` instead, as erasing `from` and inserting its box under `to`
    // leaves the grid, without spreading the box over its cells again (an entity remade where an
    // erased one lay). False, and nothing changed, when `from` is not there or `to` is.
    bool rename(Id from, Id to);
    // Inserts each of `made` (ids not there) and erases each of `gone`, leaving the grid as those
    // one by one leave it; a made box equal to the bit to a gone one's takes its place in the
    // cells (a drawing's entities erased and made again where they lay).
    void replace(const std::vector<Item>& made, const std::vector<Id>& gone);
    bool contains(Id id) const { return slot_of(id) != kNoSlot; }
    // Whether inserting this many boxes more could fit the cells again on the way (which also
    // draws the bounds anew round the boxes then held).
    bool may_refit(std::size_t more) const { return count_ + more > 2 * fitted_ + 64; }
    std::size_t size() const { return count_; }
    // The box held for an id; null when the id is not there.
    const geom::Rect* box(Id id) const {
        const std::uint32_t slot = slot_of(id);
        return slot == kNoSlot ? nullptr : &entries_[slot].box;
    }
    // A rectangle round every bounded box held (and perhaps round some erased since); none
    // when no bounded box is held.
    std::optional<geom::Rect> bounds() const {
        if (!bounded_any_) return std::nullopt;
        return bounds_;
    }

    // Boxes wholly inside the rectangle (window) and boxes that meet it (crossing, a pick box).
    std::vector<Id> inside(const geom::Rect& r) const;
    std::vector<Id> meeting(const geom::Rect& r) const;
    // The boxes that meet it with their ids, by id: a caller that looks at the boxes found reads
    // them where the query did.
    std::vector<Item> meeting_boxes(const geom::Rect& r) const;
    // Candidates of an entity inside the polygon (a box within the polygon's extents that meets
    // it) and of one that meets it; a polygon of fewer than three points finds nothing.
    std::vector<Id> inside_polygon(const std::vector<geom::Vec2>& poly) const;
    std::vector<Id> meeting_polygon(const std::vector<geom::Vec2>& poly) const;
    // Boxes that an open chain of points crosses or touches; fewer than two points find nothing.
    std::vector<Id> crossing_fence(const std::vector<geom::Vec2>& chain) const;

private:
    // A box as the cells and the aside list hold it, so that a query reads no other memory.
    struct Held {
        geom::Rect box;
        Id id = 0;
    };
    struct Entry {
        Id id = 0;
        geom::Rect box;
        bool live = false;
        // Where place() put it: the aside list, or the cells of this span (so that taking it out
        // again need not work them out anew).
        bool aside = false;
        int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
    };

    static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

    std::uint32_t slot_of(Id id) const {
        if (id < dense_.size()) return dense_.get(id);
        auto found = sparse_.find(id);
        return found == sparse_.end() ? kNoSlot : found->second;
    }
    void set_slot(Id id, std::uint32_t slot);
    void fit(const std::vector<Item>& items);
    void place(Entry& e);
    void unplace(const Entry& e);
    // The column and row of a coordinate, the border ones for what lies beyond (NaN: the first).
    int cell_x(double x) const {
        const double v = (x - x0_) * ix_;
        if (!(v >= 0)) return 0;
        return v >= cols_ ? cols_ - 1 : static_cast<int>(v);
    }
    int cell_y(double y) const {
        const double v = (y - y0_) * iy_;
        if (!(v >= 0)) return 0;
        return v >= rows_ ? rows_ - 1 : static_cast<int>(v);
    }
    // False for a box kept aside; else its cells.
    bool span(const geom::Rect& box, int& cx0, int& cy0, int& cx1, int& cy1) const;
    // The ids, sorted, of the boxes that pass `keep`, which only boxes meeting one of the
    // rectangles may: looked for in the cells the rectangles reach (a box in the first of its
    // cells that a rectangle reaches) and in the aside list; Out is Id, or Item for the ids
    // with their boxes.
    template <class Out, class Keep>
    std::vector<Out> gather(const std::vector<geom::Rect>& reaches, Keep keep) const;

    std::vector<Entry> entries_;  // by slot; a scan of them all serves queries that reach most cells
    std::vector<std::uint32_t> free_;
    // Slots by index in pages made as the ids reach them, so that covering more copies nothing
    // held (a large drawing's table is megabytes, long out of the caches when it grows).
    class SlotPages {
    public:
        std::size_t size() const { return covered_; }
        std::uint32_t get(Id id) const { return pages_[id >> kBits][id & kMask]; }
        void set(Id id, std::uint32_t slot) { pages_[id >> kBits][id & kMask] = slot; }
        // Ids below n covered, those new without a slot.
        void cover(std::size_t n);
        // Every id covered without a slot (the pages kept).
        void clear();

    private:
        static constexpr int kBits = 12;
        static constexpr Id kMask = (Id{1} << kBits) - 1;
        std::vector<std::unique_ptr<std::uint32_t[]>> pages_;
        std::size_t covered_ = 0;  // ids, the pages' all
    };

    // The slot of each id: ids are mostly a drawing's own record numbers, small and not far apart
    // (a main entity's sub-entities lie between), so most are found by index, at 4 bytes a
    // number up to the highest; one far beyond those held goes to the map.
    SlotPages dense_;
    std::unordered_map<Id, std::uint32_t> sparse_;
    std::size_t count_ = 0;
    std::vector<std::vector<Held>> cells_ = std::vector<std::vector<Held>>(1);  // cols_ by rows_, row by row
    std::vector<Held> aside_;
    double x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1, ix_ = 1, iy_ = 1;  // origin, cell sizes and their inverses
    int cols_ = 1, rows_ = 1;
    std::size_t fitted_ = 0;  // boxes the cells were fitted to
    geom::Rect bounds_;
    bool bounded_any_ = false;
};

}  // namespace planx::select
