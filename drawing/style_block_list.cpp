/*
 * Searches and edits a style's block rows, by name without regard to case or by address.
 */
#include "drawing/style_block_list.h"

#include "core/names.h"

style_block* style_block_list::find(std::string_view name) {
    for (style_block& row : rows_)
        if (name_icmp(row.name, name) == 0) return &row;
    return nullptr;
}

const style_block* style_block_list::find(std::string_view name) const {
    // The cast is sound: the other find changes nothing, and its result becomes const again.
    return const_cast<style_block_list*>(this)->find(name);
}

bool style_block_list::erase(const style_block* row) {
    // Compares addresses, so an equal row elsewhere is not taken.
    for (auto it = rows_.begin(); it != rows_.end(); ++it)
        if (&*it == row) {
            rows_.erase(it);
            return true;
        }
    return false;
}

bool style_block_list::erase_name(std::string_view name) {
    for (auto it = rows_.begin(); it != rows_.end(); ++it)
        if (name_icmp(it->name, name) == 0) {
            rows_.erase(it);
            return true;
        }
    return false;
}

style_block_list style_block_list::take() {
    style_block_list out;
    // Swapping moves the list nodes themselves, so pointers to rows stay valid.
    out.rows_.swap(rows_);
    return out;
}
