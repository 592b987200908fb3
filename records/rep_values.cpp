/*
 * Collects the values of one report row in named groups, kept in slots that are reused from object
 * to object. A group is looked up by source and made only when absent. order_ holds slot numbers
 * in row order, so putting a group in front moves no group. Number texts are stored apart from the
 * other kept texts and survive clear.
 */
#include "records/rep_values.h"

#include "core/names.h"

#include <cstring>
#include <utility>

void field_value_groups::clear() {
    used_ = 0;
    order_.clear();
    store_.clear();
}

field_value_groups::group* field_value_groups::find(std::string_view source) {
    for (std::size_t i : order_)
        if (pool_[i].source.size() == source.size() && name_icmp(pool_[i].source, source) == 0) return &pool_[i];
    return nullptr;
}

field_value_groups::group& field_value_groups::make(std::string_view source) {
    if (used_ == pool_.size()) pool_.emplace_back();
    group& g = pool_[used_++];
    g.source = source;
    // A reused slot still holds an earlier object's values, so they are emptied here and not in
    // clear.
    g.values.clear();
    return g;
}

field_value_groups::group& field_value_groups::front_group(std::string_view source) {
    if (group* g = find(source)) return *g;
    group& g = make(source);
    order_.insert(order_.begin(), used_ - 1);
    return g;
}

field_value_groups::group& field_value_groups::back_group(std::string_view source) {
    if (group* g = find(source)) return *g;
    group& g = make(source);
    order_.push_back(used_ - 1);
    return g;
}

std::string_view field_value_groups::keep(std::string text) { return store_.emplace_back(std::move(text)); }

namespace {

// Comparing bits makes the match exact: 0.0 and -0.0 are two entries, and a NaN can be found
// again.
std::uint64_t bits_of(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

const std::string_view* field_value_groups::number_known(double v) const {
    const std::uint64_t b = bits_of(v);
    // The first few numbers met (most schedules have no more sizes) are looked through in order.
    for (const auto& [bits, text] : few_numbers_)
        if (bits == b) return &text;
    auto it = numbers_.find(b);
    return it == numbers_.end() ? nullptr : &it->second;
}

std::string_view field_value_groups::number_keep(double v, std::string text) {
    // With 4096 numbers held, the text goes to store_ and lasts only until clear, so it is not
    // remembered.
    if (few_numbers_.size() + numbers_.size() >= max_numbers) return keep(std::move(text));
    const std::string_view kept = number_texts_.emplace_back(std::move(text));
    if (few_numbers_.size() < max_few_numbers) {
        few_numbers_.reserve(max_few_numbers);  // never moves: number_known's answer stays good
        return few_numbers_.emplace_back(bits_of(v), kept).second;
    }
    return numbers_.emplace(bits_of(v), kept).first->second;
}
