/*
 * Turns the flat tag list of the OBJECTS section into database objects and back into tags. Reading
 * cuts the list at each 0 group and tries to take the kinds it knows field by field; an object the
 * model would not give back exactly falls back to a verbatim copy of its tags. Writing follows the
 * same two ways and leaves out the objects and links that o.gone names. Both directions share
 * flat_point, so a point read without z is also written without it.
 */
#include "host/dxf/dxf_object_tags.h"

#include "host/db/db_records.h"
#include "host/dxf/dxf_lexer.h"
#include "host/dxf/dxf_value.h"

#include <optional>
#include <string_view>

namespace planx::dxf {

namespace {

bool read_as_object(std::string_view type) {
    return type == "DICTIONARY" || type == "LAYOUT" || type == "PLOTSETTINGS" || type == "GROUP";
}

// The point groups a kind holds without z: a layout's limits.
bool flat_point(std::string_view type, int code) { return type == "LAYOUT" && (code == 10 || code == 11); }

// The result only views r's text, so r must outlive it. Raw tags carry no line number, hence the
// 0.
Tag tag_of(const db::RawTag& r) { return Tag{r.code, r.value, 0}; }

// The object of tags [from, to) field by field: the head (0, 5, brace groups, 330) and then its
// subclasses. Nothing when the model cannot hold it exactly (an unexpected group in the head,
// extended data, a brace group inside a subclass, a point of an unexpected form); a bad value
// fails with ParseError.
std::optional<db::DbObject> object_of(const db::RawTags& tags, std::size_t from, std::size_t to) {
    db::DbObject o;
    o.type = tags[from].value;
    std::size_t i = from + 1;
    if (i >= to || tags[i].code != 5) return std::nullopt;
    auto handle = db::parse_handle(tags[i++].value);
    if (!handle) return std::nullopt;
    o.handle = *handle;
    // Brace groups are copied whole, from the opening 102 to the closing brace, and write_objects
    // puts them back between handle and owner.
    while (i < to && tags[i].code == 102 && tags[i].value.starts_with("{")) {
        for (;;) {
            if (i >= to) return std::nullopt;  // a brace group not closed
            o.head.push_back(tags[i]);
            if (tags[i++].value == "}") break;
        }
    }
    if (i >= to || tags[i].code != 330) return std::nullopt;
    // An owner of 0 is valid, as for the root dictionary, and is taken without asking
    // parse_handle.
    auto owner = tags[i].value == "0" ? std::optional<db::Handle>(0) : db::parse_handle(tags[i].value);
    if (!owner) return std::nullopt;
    o.owner = *owner;
    ++i;
    while (i < to) {
        if (tags[i].code != 100) return std::nullopt;
        db::ObjectSubclass sub{tags[i++].value, {}};
        for (; i < to && tags[i].code != 100; ++i) {
            const db::RawTag& t = tags[i];
            db::GroupKind kind = db::group_kind(t.code);
            if (t.code == 102 || t.code >= 1000 || kind == db::GroupKind::None || kind == db::GroupKind::EName)
                return std::nullopt;
            if (kind != db::GroupKind::Point) {
                sub.groups.emplace_back(t.code, parse_value(tag_of(t)));
                continue;
            }
            // A point is x, y and perhaps z under codes c, c + 10 and c + 20: tags 12, 22 and 32
            // become one group 12.
            if (i + 1 >= to || tags[i + 1].code != t.code + 10) return std::nullopt;
            db::Point3 p{parse_real(tag_of(t)), parse_real(tag_of(tags[i + 1])), 0};
            bool has_z = i + 2 < to && tags[i + 2].code == t.code + 20;
            // A layout's 10 and 11 must come without z and other points with it; a mismatch would
            // gain or lose a tag on writing.
            if (has_z == flat_point(o.type, t.code)) return std::nullopt;
            if (has_z) p[2] = parse_real(tag_of(tags[i + 2]));
            sub.groups.emplace_back(t.code, p);
            // The loop's own ++i makes the last step, so three tags are passed with z and two
            // without.
            i += has_z ? 2 : 1;
        }
        o.subclasses.push_back(std::move(sub));
    }
    return o;
}

db::DbObject kept_object(const db::RawTags& tags, std::size_t from, std::size_t to) {
    db::DbObject o;
    if (tags[from].code == 0) o.type = tags[from].value;
    // A missing or unreadable handle becomes 0, which write_objects does not look up in o.gone, so
    // such an object is not dropped as a whole.
    if (from + 1 < to && tags[from + 1].code == 5) o.handle = db::parse_handle(tags[from + 1].value).value_or(0);
    o.raw.assign(tags.begin() + static_cast<std::ptrdiff_t>(from), tags.begin() + static_cast<std::ptrdiff_t>(to));
    return o;
}

}  // namespace

db::Objects read_objects(const db::RawTags& tags) {
    db::Objects out;
    for (std::size_t at = 0; at < tags.size();) {
        // Starting one past the first tag gives each object at least that tag, so the outer loop
        // advances even if the list does not begin with a 0 group.
        std::size_t end = at + 1;
        while (end < tags.size() && tags[end].code != 0) ++end;
        std::optional<db::DbObject> o;
        if (tags[at].code == 0 && read_as_object(tags[at].value)) {
            try {
                o = object_of(tags, at, end);
            } catch (const ParseError&) {
                o.reset();  // a value the model cannot type: the object stays as read
            }
        }
        out.list.push_back(o ? std::move(*o) : kept_object(tags, at, end));
        at = end;
    }
    return out;
}

void write_objects(Out& o, const db::Objects& objects) {
    auto gone = [&](const db::Group& g) {
        const std::string* s = g.str();
        return o.gone != nullptr && s != nullptr && db::named_gone(*o.gone, *s);
    };
    auto out = [&](int code, std::string_view value) { o.raw(code, value); };
    for (const auto& x : objects.list) {
        if (o.gone != nullptr && x.handle != 0 && o.gone->contains(x.handle)) continue;
        if (x.kept()) {
            if (o.gone != nullptr) db::write_without(*o.gone, x.raw, x.type, out);
            else
                for (const auto& t : x.raw) o.raw(t.code, t.value);
            continue;
        }
        o.raw(0, x.type);
        o.handle(5, x.handle);
        if (o.gone != nullptr) db::write_without(*o.gone, x.head, x.type, out);
        else
            for (const auto& t : x.head) o.raw(t.code, t.value);
        o.handle(330, x.owner);
        for (const auto& sub : x.subclasses) {
            o.raw(100, sub.name);
            const auto& g = sub.groups;
            for (std::size_t i = 0; i < g.size(); ++i) {
                // A dictionary's entry and a group's member that are not written go.
                if (sub.name == "AcDbDictionary" && g[i].code == 3 && i + 1 < g.size() &&
                    (g[i + 1].code == 350 || g[i + 1].code == 360) && gone(g[i + 1])) {
                    // Together with the loop's own step this passes both the entry's name and its
                    // link; a link left alone would have no name.
                    ++i;
                    continue;
                }
                if (sub.name == "AcDbGroup" && g[i].code == 340 && gone(g[i])) continue;
                o.group(g[i], flat_point(x.type, g[i].code));
            }
        }
    }
}

}  // namespace planx::dxf
