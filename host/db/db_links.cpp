/*
 * Follows and rewrites the handles that objects, kept tags and extended data hold as text.
 * Ownership is walked down from a set of roots, which tells what hangs below them; the remap
 * functions turn old handles into new ones through one map from original to copy. That map must be
 * complete before the first remap call, since a handle missing from it counts as not copied and
 * its link is dropped or left alone.
 */
#include "host/db/db_links.h"

#include "host/db/db_records.h"

#include <unordered_map>

namespace planx::db {

// An object's own handle (5) is not among them, so remap_object rewrites that one itself.
bool link_code(int code) {
    return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 ||
           code == 1005;
}

// Text that does not parse as a handle counts as not gone.
bool named_gone(const HandleSet& gone, std::string_view value) {
    if (gone.empty()) return false;
    auto h = parse_handle(value);
    return h && gone.contains(*h);
}

// A 330 between 102 "{..." and the closing 102 belongs to that group, and one after the first 100
// to the subclass data, so neither is taken for the owner. 0 means none was found.
Handle object_owner(const DbObject& o) {
    if (!o.kept()) return o.owner;
    bool inside = false;
    for (const auto& t : o.raw) {
        if (t.code == 102) inside = !t.value.empty() && t.value.front() == '{';
        if (t.code == 330 && !inside) return parse_handle(t.value).value_or(0);
        if (t.code == 100) break;
    }
    return 0;
}

// Indexes the objects by owner once, then walks down from the roots with a stack. With root 10, an
// object 2A owned by 10 and 2B owned by 2A, both 2A and 2B come back.
std::vector<Handle> objects_owned(const Objects& objects, const HandleSet& roots) {
    std::unordered_multimap<Handle, std::size_t> by_owner;
    for (std::size_t i = 0; i < objects.list.size(); ++i)
        if (Handle owner = object_owner(objects.list[i]); owner != 0) by_owner.emplace(owner, i);
    std::vector<bool> taken(objects.list.size(), false);
    std::vector<Handle> todo(roots.begin(), roots.end());
    while (!todo.empty()) {
        Handle h = todo.back();
        todo.pop_back();
        auto [from, to] = by_owner.equal_range(h);
        for (auto it = from; it != to; ++it) {
            // An object is walked from once only, so a ring of owners still comes to an end.
            if (taken[it->second]) continue;
            taken[it->second] = true;
            if (Handle own = objects.list[it->second].handle; own != 0 && !roots.contains(own)) todo.push_back(own);
        }
    }
    std::vector<Handle> out;
    // Going by index, not by the order of the walk, gives the list's order.
    for (std::size_t i = 0; i < taken.size(); ++i)
        if (taken[i] && objects.list[i].handle != 0) out.push_back(objects.list[i].handle);
    return out;
}

namespace {

std::optional<Handle> mapped(const HandleMap& map, std::string_view value) {
    auto h = parse_handle(value);
    if (!h) return std::nullopt;
    auto it = map.find(*h);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

// A value that is no handle or is not in the map stays untouched; the result lets the caller
// decide whether to drop it.
bool remap_value(std::string& value, const HandleMap& map) {
    if (auto to = mapped(map, value)) {
        value = handle_text(*to);
        return true;
    }
    return false;
}

// A hatch's boundary (97 count, then as many 330) follows the copies only when every one of them
// was copied too; else the copy follows none.
void remap_hatch(RawTags& tags, const HandleMap& map) {
    std::string_view subclass;
    bool whole = true;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].code == 100) subclass = tags[i].value;
        if (subclass == "AcDbHatch" && tags[i].code == 97)
            for (std::size_t j = i + 1; j < tags.size() && tags[j].code == 330; ++j)
                whole = whole && mapped(map, tags[j].value).has_value();
    }
    // All copied, or no boundary at all: the 330s are left for remap_tags to rewrite like other
    // links.
    if (whole) return;
    RawTags out;
    out.reserve(tags.size());
    // A copy and not a view, because the tag it is read from is moved away in the same pass.
    std::string in;  // the subclass
    for (std::size_t i = 0; i < tags.size(); ++i) {
        RawTag t = std::move(tags[i]);
        if (t.code == 100) in = t.value;
        if (in == "AcDbHatch") {
            if (t.code == 71) t.value = "0";
            // The count and its handles must agree: 97 "2" with two 330s becomes a single 97 "0".
            // One handle not copied, in whichever path, clears the handles of all paths.
            if (t.code == 97 && i + 1 < tags.size() && tags[i + 1].code == 330) {
                while (i + 1 < tags.size() && tags[i + 1].code == 330) ++i;
                t.value = "0";
            }
        }
        out.push_back(std::move(t));
    }
    tags = std::move(out);
}

}  // namespace

void remap_tags(RawTags& tags, const HandleMap& map, std::string_view foreign_kind) {
    // Must run before the loop below: it looks up the original handles, which the loop replaces.
    if (foreign_kind == "HATCH") remap_hatch(tags, map);
    RawTags out;
    out.reserve(tags.size());
    // The opening text of the brace group being passed through, empty outside one.
    std::string brace;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        RawTag& t = tags[i];
        if (t.code == 102) {
            if (!t.value.empty() && t.value.front() == '{') {
                // What the original's reactors and dictionary are, the copy's are only as copied.
                if (t.value == "{ACAD_REACTORS" || t.value == "{ACAD_XDICTIONARY") {
                    RawTags inside;
                    std::size_t j = i + 1;
                    for (; j < tags.size() && !(tags[j].code == 102 && tags[j].value == "}"); ++j)
                        if (remap_value(tags[j].value, map)) inside.push_back(std::move(tags[j]));
                    // A group left with no handle goes together with its braces. With 330s 1A and
                    // 1B and only 1A in the map, the copy gets the group with one 330.
                    if (!inside.empty()) {
                        out.push_back(std::move(t));
                        for (auto& x : inside) out.push_back(std::move(x));
                        out.push_back({102, "}"});
                    }
                    // `j` is at the closing brace, which the loop's own step passes; the one
                    // written above replaces it.
                    i = j;
                    continue;
                }
                brace = t.value;
            } else {
                brace.clear();
            }
        } else if (link_code(t.code) && !remap_value(t.value, map)) {
            // An image's reactor object is its original's unless it was copied.
            if (foreign_kind == "IMAGE" && brace.empty() && t.code == 360) continue;
        }
        out.push_back(std::move(t));
    }
    tags = std::move(out);
}

void remap_xdata(Xdata& x, const HandleMap& map) {
    for (auto& section : x)
        for (auto& g : section.groups)
            if (g.code == 1005)
                if (auto* s = std::get_if<std::string>(&g.value)) remap_value(*s, map);
}

// A kept object has its links, the owner's included, in its raw tags; otherwise they are spread
// over the owner field, the head and the subclass groups.
void remap_object(DbObject& o, const HandleMap& map) {
    if (o.kept()) {
        remap_tags(o.raw, map);
        if (auto it = map.find(o.handle); it != map.end()) {
            o.handle = it->second;
            // The handle stands both in the field and in the second tag, and the two must stay
            // equal.
            if (o.raw.size() > 1 && o.raw[1].code == 5) o.raw[1].value = handle_text(o.handle);
        }
        return;
    }
    if (auto it = map.find(o.handle); it != map.end()) o.handle = it->second;
    if (auto it = map.find(o.owner); it != map.end()) o.owner = it->second;
    remap_tags(o.head, map);
    for (auto& sub : o.subclasses)
        for (auto& g : sub.groups)
            if (link_code(g.code))
                if (auto* s = std::get_if<std::string>(&g.value)) remap_value(*s, map);
}

// Handles are compared as parsed, not as text. Any other 102 ends the group, and the first 100
// ends the search.
bool reactors_name(const DbObject& o, Handle h) {
    const RawTags& tags = o.kept() ? o.raw : o.head;
    bool inside = false;
    for (const auto& t : tags) {
        if (t.code == 102) inside = t.value == "{ACAD_REACTORS";
        else if (inside && t.code == 330 && parse_handle(t.value) == h) return true;
        if (t.code == 100) break;
    }
    return false;
}

// Appends at the end of the first reactors group, ahead of its closing 102. It does not look
// whether `added` is there already; reactors_name answers that.
void add_reactor(DbObject& o, Handle added) {
    RawTags& tags = o.kept() ? o.raw : o.head;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].code == 100) break;
        if (tags[i].code != 102 || tags[i].value != "{ACAD_REACTORS") continue;
        std::size_t j = i + 1;
        while (j < tags.size() && tags[j].code != 102) ++j;
        tags.insert(tags.begin() + static_cast<std::ptrdiff_t>(j), RawTag{330, handle_text(added)});
        return;
    }
    // None yet: after the handle of a kept object, first in the head of one read as an object.
    RawTags r{{102, "{ACAD_REACTORS"}, {330, handle_text(added)}, {102, "}"}};
    // The limit keeps the insertion inside a list of fewer than two tags.
    std::size_t at = o.kept() ? std::min<std::size_t>(2, tags.size()) : 0;
    tags.insert(tags.begin() + static_cast<std::ptrdiff_t>(at), r.begin(), r.end());
}

}  // namespace planx::db
