// The block index of one style: a row for every anonymous block the style's kind generated,
// with the sizes and flags that tell one block of the style from another. Rows keep their address
// while others come and go (callers hold a row while the list changes).
#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>

// Display-mode bits of style_block::mode: drawn in 3D, else in simple or full 2D. The kinds add
// their own bits above these (casings: bottom and flip).
enum {
    STYLE_BLOCK_3D = 1,
    STYLE_BLOCK_SIMPLE_2D = 2,
    STYLE_BLOCK_FULL_2D = 4,
};

struct style_block {
    std::string name;      // the generated block
    std::string style;     // the style it belongs to, as read from an insert while indexing
    double height = 0.0;   // the opening's sizes the block was drawn for
    double width = 0.0;
    double spring = 0.0;
    int mode = 0;          // display-mode bits and the kind's own flags
    int variant = 0;       // doors: percent open; casings: shape
    double frame = 0.0;    // doors and windows: frame width; casings: frame depth
    std::optional<double> extra;  // doors: second leaf width; casings: frame width

    bool operator==(const style_block&) const = default;
};

class style_block_list {
public:
    using container = std::list<style_block>;
    using iterator = container::iterator;
    using const_iterator = container::const_iterator;

    iterator begin() { return rows_.begin(); }
    iterator end() { return rows_.end(); }
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }
    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    style_block& front() { return rows_.front(); }
    const style_block& front() const { return rows_.front(); }

    style_block& push_front(style_block row) { return rows_.emplace_front(std::move(row)); }
    style_block& push_back(style_block row) { return rows_.emplace_back(std::move(row)); }
    // The first row of that block name (case-insensitive), or null.
    style_block* find(std::string_view name);
    const style_block* find(std::string_view name) const;
    // Takes out a row of the list; false when it is not one.
    bool erase(const style_block* row);
    // Takes out the first row of that block name (case-insensitive); false when there is none.
    bool erase_name(std::string_view name);
    // Every row, leaving the list empty.
    style_block_list take();
    // Puts other's rows after this list's own.
    void append(style_block_list&& other) { rows_.splice(rows_.end(), other.rows_); }
    void clear() { rows_.clear(); }

    bool operator==(const style_block_list&) const = default;

private:
    container rows_;
};
