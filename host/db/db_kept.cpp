/*
 * Finds, replaces, inserts and removes raw tags by group code in the parts a record keeps, and
 * converts their number text. kept_common and set_kept_common look only in the first part, before
 * its second 100 tag, so an equal code in later subclass data is left alone.
 */
#include "host/db/db_kept.h"

#include <algorithm>
#include <charconv>

namespace planx::db {

namespace {

// The end of the entity part in the tags of an entity kept as read: its second subclass marker.
std::size_t entity_part_end(const RawTags& tags) {
    int markers = 0;
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].code == 100 && ++markers == 2) return i;
    // With fewer than two markers the whole list counts.
    return tags.size();
}

bool colour_code(int code) { return code == 420 || code == 430; }

void drop_colour(RawTags& tags, std::size_t end) {
    auto last = tags.begin() + static_cast<std::ptrdiff_t>(end);
    tags.erase(std::remove_if(tags.begin(), last, [](const RawTag& t) { return colour_code(t.code); }), last);
}

}  // namespace

std::optional<RawTag> kept_common(const Entity& e, int code) {
    // Scratch space for kept_view; the tag is returned as a copy, so a later call cannot change
    // it.
    thread_local Kept read;
    const Kept& kept = e.kept_view(read);
    if (kept.empty()) return std::nullopt;
    const RawTags& tags = kept.front().tags;
    std::size_t end = entity_part_end(tags);
    for (std::size_t i = 0; i < end; ++i)
        if (tags[i].code == code) return tags[i];
    return std::nullopt;
}

void set_kept_common(Entity& e, int code, std::string value) {
    if (e.kept().empty()) e.kept().push_back({});
    RawTags& tags = e.kept().front().tags;
    std::size_t end = entity_part_end(tags);
    for (std::size_t i = 0; i < end; ++i)
        if (tags[i].code == code) {
            tags[i].value = std::move(value);
            return;
        }
    // New common groups go after the layer, or after the marker when there is no layer.
    std::size_t at = end;
    // Tags 100, 8, 62 give at = 1, then 2; with neither 100 nor 8 it stays at end.
    for (std::size_t i = 0; i < end; ++i)
        if (tags[i].code == 8 || (tags[i].code == 100 && at == end)) at = i + 1;
    tags.insert(tags.begin() + static_cast<std::ptrdiff_t>(at), RawTag{code, std::move(value)});
}

void drop_true_colour(Record& r) {
    // Tested first, since the cast below holds only for entities.
    if (r.kind == RecordKind::TableEntry) {
        for (auto& k : r.kept()) drop_colour(k.tags, k.tags.size());
        return;
    }
    if (static_cast<const Entity&>(r).foreign) {
        if (!r.kept().empty()) drop_colour(r.kept().front().tags, entity_part_end(r.kept().front().tags));
        return;
    }
    for (auto& k : r.kept())
        if (k.subclass == "AcDbEntity") drop_colour(k.tags, k.tags.size());
}

std::optional<double> kept_real(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: " 2.5 " gives 2.5, while "2.5x" and blank text give none.
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string kept_real_text(double v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, static_cast<std::size_t>(p - buf));
    // 3 becomes "3.0"; the n leaves inf and nan without a suffix.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

}  // namespace planx::db
