/*
 * Turns names into live records and reads handles, layers and spaces. A name becomes an id through
 * name_id, then meets live_record's test for dead and foreign records. Layer and space come from
 * kept data for foreign entities, from the record's groups otherwise.
 */
#include "host/db/db_records.h"

#include "host/db/db_kept.h"
#include "host/db/db_resbuf.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace planx::db {

const Record* live_record(const Drawing& d, ObjId id) {
    const Record* r = d.record(id);
    if (r == nullptr || r->dead()) return nullptr;
    if (r->kind == RecordKind::Entity && static_cast<const Entity*>(r)->foreign) return nullptr;
    return r;
}

const Record* resolve(const Drawing& d, const ads_name name) { return live_record(d, name_id(d, name)); }

std::string handle_text(Handle h) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::string s(buf, res.ptr);
    // to_chars writes lower-case digits: 255 comes out as "ff" and leaves as "FF".
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::optional<Handle> parse_handle(std::string_view text) {
    if (text.empty() || text.size() > 16) return std::nullopt;
    Handle h = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), h, 16);
    // The whole text must be hex: "1G" stops at the G and is refused, as is "0"; "ff" gives 255.
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size() || h == 0) return std::nullopt;
    return h;
}

const std::vector<ObjId>* container_of(const Drawing& d, const Entity& e) {
    // The owner wins over the block when both are set; one that cannot be found gives null, not
    // the main list.
    if (e.owner != 0) {
        const Entity* o = d.entity(e.owner);
        return o == nullptr ? nullptr : &o->subs.ids();
    }
    if (e.block != 0) {
        const TableEntry* b = d.table_entry(e.block);
        return b == nullptr || !b->block ? nullptr : &b->block->members();
    }
    return &d.entities();
}

std::string entity_layer(const Entity& e) {
    if (e.foreign) {
        auto t = kept_common(e, 8);
        return t ? t->value : "0";
    }
    return std::string(e.find_text(8).value_or("0"));
}

bool entity_in_paper_space(const Entity& e) {
    if (e.foreign) {
        auto t = kept_common(e, 67);
        return t && kept_real(*t).value_or(0) == 1;
    }
    return record_int(e, 67) != 0;
}

int record_int(const Record& r, int code, int dflt) {
    Group g;
    if (!r.find(code, g)) return dflt;
    // Only 16- and 32-bit values count; a group of another type gives dflt, as a missing one does.
    if (const auto* i = std::get_if<std::int16_t>(&g.value)) return *i;
    if (const auto* l = std::get_if<std::int32_t>(&g.value)) return *l;
    return dflt;
}

}  // namespace planx::db
