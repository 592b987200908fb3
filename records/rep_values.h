// An object's values as a report row is made of them, held without name lists: groups named by
// their source, each with its values {field name, value} in order. Texts are views of what
// outlives the groups (literals, the object's data while it is held, the style descriptions) or
// of texts kept in the groups' own store. The order is that of the name-list form: a group added
// for a source joins the group of that name (found without regard to case) or goes in front,
// and its values go in front; the groups of an object's record data come at the end in the
// order met, their values in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct field_value {
    std::string_view name, value;
};

class field_value_groups {
public:
    struct group {
        std::string_view source;
        std::vector<field_value> values;

        void add_front(std::string_view name, std::string_view value) { values.insert(values.begin(), {name, value}); }
        void add_back(std::string_view name, std::string_view value) { values.push_back({name, value}); }
    };

    // Empties the groups; their room is kept for the next object.
    void clear();
    bool empty() const { return order_.empty(); }
    std::size_t size() const { return order_.size(); }
    const group& operator[](std::size_t i) const { return pool_[order_[i]]; }

    // The group of that source (without regard to case), else a new one in front or at the end.
    // The reference lasts until clear.
    group& front_group(std::string_view source);
    group& back_group(std::string_view source);
    // A copy of the text that lasts until clear.
    std::string_view keep(std::string text);
    // The text of a number kept from an earlier object, or null; number_keep keeps one (while
    // there is room, else until clear). Both last as long as the groups.
    const std::string_view* number_known(double v) const;
    std::string_view number_keep(double v, std::string text);

private:
    group* find(std::string_view source);
    group& make(std::string_view source);

    std::deque<group> pool_;  // a deque: groups handed out do not move
    std::size_t used_ = 0;
    std::vector<std::size_t> order_;
    std::deque<std::string> store_;
    // Texts of numbers by their bits: the same sizes recur from object to object.
    std::vector<std::pair<std::uint64_t, std::string_view>> few_numbers_;
    std::unordered_map<std::uint64_t, std::string_view> numbers_;
    std::deque<std::string> number_texts_;
    static constexpr std::size_t max_numbers = 1 << 12;
    static constexpr std::size_t max_few_numbers = 16;
};
