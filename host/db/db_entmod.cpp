// Changing entities (sub-entities too) and DIMSTYLE entries as ads_entmod does.
#include "host/db/db_entcheck.h"
#include "host/db/db_entmake.h"
#include "host/db/db_errno.h"
#include "host/db/db_kinds.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/db/db_tables_key.h"
#include "host/db/db_undo.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_xdata.h"
#include "host/db/db_xdata_pack.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace planx::db {

namespace {

bool identity_code(int code) {
    return code < 0 || code == 0 || code == 5 || code == 105 || code == 100 || code == 102 || code == 330 ||
           code == 360;
}

// The stored groups with the given ones in their place: every group of a code given replaces the
// stored groups of that code in order; extra ones follow the last of them, fewer drop the rest.
GroupList merge_groups(const GroupList& stored, const GroupList& given) {
    GroupList out;
    out.reserve(stored.size() + given.size());
    std::vector<int> done;
    auto given_has = [&](int code) {
        return std::any_of(given.begin(), given.end(), [code](const Group& x) { return x.code == code; });
    };
    auto put_given = [&](int code) {
        done.push_back(code);
        for (const auto& x : given)
            if (x.code == code) out.push_back(x);
    };
    for (const auto& g : stored) {
        if (!given_has(g.code)) {
            out.push_back(g);
            continue;
        }
        if (std::find(done.begin(), done.end(), g.code) == done.end()) put_given(g.code);
    }
    for (const auto& g : given) {
        if (identity_code(g.code)) continue;
        if (find_group(stored, g.code) == nullptr && std::find(done.begin(), done.end(), g.code) == done.end())
            put_given(g.code);
    }
    return out;
}

// Whether merge_groups would give the given groups back as they are: every stored code is given,
// and the given codes run, each in one run, in the order of the stored ones, new codes after them.
// The entity's own list handed back is so.
bool merge_gives_given(const GroupList& stored, const GroupList& given) {
    std::size_t at = 0;  // where the next stored code's run must start
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const int code = stored[i].code;
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) seen = stored[j].code == code;
        if (seen) continue;
        if (at == given.size() || given[at].code != code) return false;
        while (at < given.size() && given[at].code == code) ++at;
    }
    for (std::size_t i = at; i < given.size(); ++i) {
        if (i > at && given[i - 1].code == given[i].code) continue;
        for (std::size_t j = 0; j < i; ++j)
            if (given[j].code == given[i].code) return false;
    }
    return true;
}

// A record's stored extended data as the merge reads it: the applications, and the groups of a
// section only when it is kept. Sections still packed are not decoded for that, so that the
// one an edit replaces (mostly all of them) is never decoded at all.
class StoredSections {
public:
    explicit StoredSections(const Record& r) {
        if (!r.packed_state().xdata) {
            decoded_ = &r.xdata();
            return;
        }
        scan_xdata_sections(r.packed_xdata(), [this](std::string_view app, Bytes groups) {
            packed_.push_back({app, groups});
        });
    }
    std::size_t size() const { return decoded_ != nullptr ? decoded_->size() : packed_.size(); }
    std::string_view app(std::size_t i) const { return decoded_ != nullptr ? std::string_view((*decoded_)[i].app) : packed_[i].app; }
    XdataSection section(std::size_t i) const {
        if (decoded_ != nullptr) return (*decoded_)[i];
        XdataSection s{std::string(packed_[i].app), {}};
        unpack_groups(packed_[i].groups, s.groups);
        return s;
    }
    Xdata all() const {
        Xdata out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i) out.push_back(section(i));
        return out;
    }

private:
    struct Packed {
        std::string_view app;
        Bytes groups;
    };
    const Xdata* decoded_ = nullptr;
    std::vector<Packed> packed_;
};

// The stored extended data with the given sections in their place, as merge_xdata makes it, but
// without copying what is replaced: a stored section is replaced when it is the first of an
// application given (keeping its spelling), dropped when that section is empty; new ones follow
// in the order given. Sections given twice for one application take merge_xdata itself.
Xdata merged_xdata(const StoredSections& stored, Xdata&& given) {
    Xdata out;
    for (std::size_t i = 0; i < given.size(); ++i)
        for (std::size_t j = i + 1; j < given.size(); ++j)
            if (same_name(given[i].app, given[j].app)) {
                out = stored.all();
                merge_xdata(out, std::move(given));
                return out;
            }
    auto in_given = [&](std::string_view app) {
        std::size_t i = 0;
        while (i < given.size() && !same_name(given[i].app, app)) ++i;
        return i;
    };
    auto in_stored = [&](std::size_t end, std::string_view app) {
        std::size_t i = 0;
        while (i < end && !same_name(stored.app(i), app)) ++i;
        return i;
    };
    out.reserve(stored.size() + given.size());
    for (std::size_t s = 0; s < stored.size(); ++s) {
        const std::string_view app = stored.app(s);
        const std::size_t g = in_given(app);
        if (g == given.size() || in_stored(s, app) != s) {
            out.push_back(stored.section(s));
            continue;
        }
        XdataSection& in = given[g];
        if (in.groups.empty()) continue;
        if (in.app == app)
            out.push_back(std::move(in));
        else
            out.push_back({std::string(app), std::move(in.groups)});
    }
    for (auto& in : given)
        if (!in.groups.empty() && in_stored(stored.size(), in.app) == stored.size()) out.push_back(std::move(in));
    return out;
}

// Whether two lists hold the same groups to the bit (a zero's sign counts: it is written).
bool identical(const GroupList& a, const GroupList& b) {
    if (a.size() != b.size()) return false;
    auto same_real = [](double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].code != b[i].code || a[i].value.index() != b[i].value.index()) return false;
        if (const double* x = std::get_if<double>(&a[i].value)) {
            if (!same_real(*x, std::get<double>(b[i].value))) return false;
        } else if (const Point3* p = std::get_if<Point3>(&a[i].value)) {
            const Point3& q = std::get<Point3>(b[i].value);
            if (!same_real((*p)[0], q[0]) || !same_real((*p)[1], q[1]) || !same_real((*p)[2], q[2])) return false;
        } else if (a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

Outcome modify_dimstyle(Drawing& d, const TableEntry& e, const SplitList& split) {
    GroupList given;
    for (const auto& g : split.groups)
        if (!identity_code(g.code)) given.push_back(g);
    std::string name = e.name;
    if (const Group* n = find_group(given, 2)) {
        if (n->str() == nullptr || !valid_symbol_name(*n->str())) return refused(err::kBadTableName);
        const TableEntry* other = d.find_entry("DIMSTYLE", *n->str());
        if (other != nullptr && other != &e) return refused(err::kBadTableName);
        if (!same_name(*n->str(), e.name)) name = upper(*n->str());
        erase_groups(given, 2);
    }
    Xdata x;
    if (split.has_xdata)
        if (int code = check_xdata(d, split.xdata, x)) return refused(code);
    Xdata merged = e.xdata();
    merge_xdata(merged, std::move(x));
    if (xdata_size(merged) > kXdataLimit) return refused(err::kXdataTooLarge);
    UndoCall step(d);
    GroupList groups = merge_groups(e.groups(), given);
    table_refs_to_handles(d, groups);
    TableEntry* changed = d.edit_entry(e.id);
    changed->name = name;
    changed->groups() = std::move(groups);
    changed->xdata() = std::move(merged);
    return RTNORM;
}

// What a packed section of extended data counts toward the limit, as xdata_size counts it.
std::size_t counted(std::string_view app, Bytes groups) {
    std::size_t n = 1 + app.size() + 1;
    GroupRef g;
    for (std::size_t at = 0; at < groups.size();) {
        at = read_packed_ref(groups, at, g);
        n += 1;
        if (g.code == 1002) {
            n += 1;
            continue;
        }
        switch (g.kind) {
        case value_kind<std::string>():
        case value_kind<Binary>(): n += g.bytes.size() + 1; break;
        case kRealKind: n += 8; break;
        case kPointKind:
        case packed_scan::kFlatPoint: n += 24; break;
        case kInt16Kind: n += 2; break;
        case kInt32Kind: n += 4; break;
        default: break;
        }
    }
    return n;
}

// merged_xdata of sections given packed (no application twice) over the stored ones still
// packed, packed at `out` as append_packed(Xdata) packs the merge; answers what the result
// counts toward the limit.
std::size_t merged_packed(const Record& r, const XdataPack& given, std::vector<std::byte>& out) {
    struct Part {
        std::string_view app;
        Bytes groups;
        std::size_t counted = 0;
    };
    thread_local std::vector<Part> stored, parts;
    stored.clear();
    parts.clear();
    scan_xdata_sections(r.packed_xdata(), [&](std::string_view app, Bytes groups) { stored.push_back({app, groups}); });
    const auto sections = given.sections();
    auto in_given = [&](std::string_view app) {
        std::size_t i = 0;
        while (i < sections.size() && !same_name(sections[i].app, app)) ++i;
        return i;
    };
    auto in_stored = [&](std::size_t end, std::string_view app) {
        std::size_t i = 0;
        while (i < end && !same_name(stored[i].app, app)) ++i;
        return i;
    };
    for (std::size_t s = 0; s < stored.size(); ++s) {
        const Part& st = stored[s];
        const std::size_t g = in_given(st.app);
        if (g == sections.size() || in_stored(s, st.app) != s) {
            parts.push_back({st.app, st.groups, counted(st.app, st.groups)});
            continue;
        }
        // The first stored section of a given application is replaced, keeping its spelling;
        // an empty one given drops it.
        const XdataPack::Section& in = sections[g];
        if (in.begin == in.end) continue;
        parts.push_back({st.app, given.groups(in), in.counted - in.app.size() + st.app.size()});
    }
    for (const XdataPack::Section& in : sections)
        if (in.begin != in.end && in_stored(stored.size(), in.app) == stored.size())
            parts.push_back({in.app, given.groups(in), in.counted});
    std::size_t n = 0;
    if (parts.empty()) return n;
    put_xdata_count(out, parts.size());
    for (const Part& p : parts) {
        put_xdata_section(out, p.app, p.groups);
        n += p.counted;
    }
    return n;
}

// The layer's entry, as find_entry finds it: the one found last while the tables stay as they
// were (an edit goes from entity to entity of mostly one layer).
const TableEntry* layer_entry(const Drawing& d, const std::string& name) {
    thread_local struct {
        TablesKey key;
        std::string name;
        const TableEntry* entry = nullptr;
    } last;
    if (last.key.same_as_now(d) && last.name == name) return last.entry;
    const TableEntry* e = d.find_entry("LAYER", name);
    last.key.note_now(d);
    last.name = name;
    last.entry = e;
    return e;
}

// The room a record's groups are read into, kept from call to call.
GroupList& unpacked_room() {
    thread_local GroupList unpacked;
    return unpacked;
}

// Whether merged_packed would give the given sections as they were packed: the stored ones name
// the first applications given, spelt alike, in their order, and none given is empty.
bool merge_keeps_given(const Record& r, const XdataPack& given) {
    const auto sections = given.sections();
    for (const XdataPack::Section& in : sections)
        if (in.begin == in.end) return false;
    std::size_t s = 0;
    bool alike = true;
    scan_xdata_sections(r.packed_xdata(), [&](std::string_view app, Bytes) {
        alike = alike && s < sections.size() && sections[s].app == app;
        ++s;
    });
    return alike;
}

// The extended data given, read: the program's buffers with nothing wrong in them packed from
// there (to be merged packed with stored ones still packed), others as sections. A refusal is
// kept for its turn among the entity's checks.
struct GivenXdata {
    XdataPack* pack = nullptr;  // packed there
    Xdata sections;
    int refused = 0;
};

GivenXdata read_tail_xdata(const Drawing& d, const Record& r, const XdataTail& tail) {
    thread_local XdataPack pack;
    GivenXdata x;
    if (!tail.given) return x;
    if (pack.read(d, tail.first) && (r.packed_state().xdata || !r.has_xdata())) {
        x.pack = &pack;
        return x;
    }
    GroupList xgroups;
    append_resbuf_groups(d, tail.first, xgroups);
    x.refused = check_xdata(d, std::span<Group>(xgroups), x.sections);
    return x;
}

// The entity's layer as it stands, and its entry: looked up once, it is mostly the layer the
// entity stays on.
struct OnLayer {
    std::string name;
    const TableEntry* entry = nullptr;
    bool locked() const { return entry != nullptr && (group_int(entry->groups(), 70) & 4) != 0; }
};

OnLayer on_layer(const Drawing& d, const Entity& e) {
    OnLayer l{entity_layer(e)};
    l.entry = layer_entry(d, l.name);
    return l;
}

// Both routes' end, the entity's groups checked (`groups` null: the stored ones stay): the
// extended data's refusal and merge, the layer the groups name made if it is missing, and the
// change.
Outcome finish_modify(Drawing& d, const Entity& e, const OnLayer& layer, GivenXdata& x, const GroupList& stored,
                      GroupList* groups) {
    if (x.refused != 0) return refused(x.refused);
    Xdata merged;
    thread_local std::vector<std::byte> merged_bytes;
    Bytes merged_packed_bytes;
    if (x.pack != nullptr && merge_keeps_given(e, *x.pack)) {
        // Mostly an application's own data given back changed: the merge is the given bytes.
        if (x.pack->counted() > kXdataLimit) return refused(err::kXdataTooLarge);
        merged_packed_bytes = x.pack->packed(merged_bytes);
    } else if (x.pack != nullptr) {
        merged_bytes.clear();
        if (merged_packed(e, *x.pack, merged_bytes) > kXdataLimit) return refused(err::kXdataTooLarge);
        merged_packed_bytes = Bytes(merged_bytes.data(), merged_bytes.size());
    } else {
        merged = merged_xdata(StoredSections(e), std::move(x.sections));
        if (xdata_size(merged) > kXdataLimit) return refused(err::kXdataTooLarge);
    }

    // Stored names were upper case already, the given ones are put so above: the merge is the view.
    const fs::CodePage* view = e.view_form() == &fs::ansi_code_page() ? e.view_form() : nullptr;
    UndoCall step(d);
    const Group* g8 = find_group(groups != nullptr ? *groups : stored, 8);
    const std::string* on = g8 != nullptr ? g8->str() : nullptr;
    if (on == nullptr || layer.entry == nullptr || *on != layer.name) {
        std::string name = on != nullptr ? *on : std::string();
        if (!entry_exists(d, "LAYER", name)) ensure_layer(d, name);
    }
    // Mostly only the extended data changes (an application's links): the groups stay as they
    // are, and the journal keeps no copy of them.
    if (groups != nullptr && identical(stored, *groups)) groups = nullptr;
    if (x.pack != nullptr)
        d.replace_lists(e.id, groups, merged_packed_bytes, view);
    else
        d.replace_lists(e.id, groups, std::move(merged), view);
    return RTNORM;
}

// ads_entmod of a list: the given groups merged with the stored ones.
Outcome modify_merged(Drawing& d, GroupList&& list, XdataTail tail = {}) {
    // The groups before -3 are the entity's, the extended data follows it.
    const auto mark = static_cast<std::size_t>(
        std::find_if(list.begin(), list.end(), [](const Group& g) { return g.code == -3; }) - list.begin());
    const std::span<const Group> head(list.data(), mark);
    const auto g1 = std::find_if(head.begin(), head.end(), [](const Group& g) { return g.code == -1; });
    const auto* ref = g1 != head.end() ? std::get_if<EntRef>(&g1->value) : nullptr;
    const Record* r = ref != nullptr ? live_record(d, ref->id) : nullptr;
    if (r == nullptr) return refused(err::kBadName);
    if (r->erased) return refused(err::kModifyErased);
    if (r->kind == RecordKind::TableEntry) {
        const auto& te = static_cast<const TableEntry&>(*r);
        if (!same_name(te.type, "DIMSTYLE")) return refused(err::kBadEntityType);
        take_xdata_tail(d, list, tail);
        return modify_dimstyle(d, te, split_at_xdata(std::move(list)));
    }
    // The extended data is moved from the list into its sections at once (a baseline's is long),
    // its refusal kept for its turn among the checks below; the list keeps the entity's groups.
    GivenXdata x;
    if (tail.chain)
        x = read_tail_xdata(d, *r, tail);
    else if (mark != list.size())
        x.refused = check_xdata(d, std::span<Group>(list).subspan(mark + 1), x.sections);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(mark), list.end());
    const auto& e = static_cast<const Entity&>(*r);
    if (const Group* g0 = find_group(list, 0))
        if (g0->str() == nullptr || !same_name(*g0->str(), e.type)) return refused(err::kChangeType);
    if (e.row().kind == Kind::Viewport) return refused(err::kViewport);
    const KindRow* row = kind_row(e.type);
    if (row == nullptr) return refused(err::kBadEntityType);
    const OnLayer layer = on_layer(d, e);
    if (layer.locked()) return refused(err::kLockedLayer);

    // Read without decoding the record: groups that stay as they are stay packed, and are not
    // packed again.
    const GroupList& stored = e.groups_view(unpacked_room());
    GroupList& given = list;
    std::erase_if(given, [](const Group& g) { return identity_code(g.code); });
    upper_names(*row, given);
    GroupList groups;
    // Given as they will be stored (the entity's own list, as entget gives it), the groups need
    // neither the merge nor normalizing.
    if (merge_gives_given(stored, given) && groups_normalized(*row, given))
        groups = std::move(given);
    else if (int code = normalize_groups(*row, merge_groups(stored, given), layer.name, groups))
        return refused(code);
    if (row->kind == Kind::Polyline) set_group(groups, {66, std::int16_t{1}});
    if (int code = check_entity(d, *row, groups)) return refused(code);
    return finish_modify(d, e, layer, x, stored, &groups);
}

// ads_entmod of the entity whose stored groups (`stored`, read) the list gives back as they are
// and as normalizing leaves them (modify_as_stored found so): only its extended data changes,
// the groups need no merging or packing.
Outcome modify_stored(Drawing& d, const Entity& e, const KindRow& row, const GroupList& stored, const XdataTail& tail) {
    GivenXdata x = read_tail_xdata(d, e, tail);
    const OnLayer layer = on_layer(d, e);
    if (layer.locked()) return refused(err::kLockedLayer);
    if (int code = check_entity(d, row, stored)) return refused(code);
    return finish_modify(d, e, layer, x, stored, nullptr);
}

// Whether a node's value is the packed group's to the bit, as `identical` compares them read.
bool node_is(const Drawing& d, const resbuf* rb, GroupKind kind, const GroupRef& g) {
    auto same_real = [](double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); };
    switch (kind) {
    case GroupKind::String:
        return g.kind == value_kind<std::string>() &&
               g.bytes == (rb->resval.rstring != nullptr ? std::string_view(rb->resval.rstring) : std::string_view());
    case GroupKind::Real: return g.kind == kRealKind && same_real(g.point[0], rb->resval.rreal);
    case GroupKind::Point:
        return g.kind == kPointKind && same_real(g.point[0], rb->resval.rpoint[0]) &&
               same_real(g.point[1], rb->resval.rpoint[1]) &&
               same_real(g.point[2], rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]);
    case GroupKind::Int16: return g.kind == kInt16Kind && g.integer == rb->resval.rint;
    case GroupKind::Int32: return g.kind == kInt32Kind && g.integer == rb->resval.rlong;
    case GroupKind::Int64: return g.kind == value_kind<std::int64_t>() && g.integer == rb->resval.rlname[0];
    case GroupKind::EName:
        return g.kind == value_kind<EntRef>() && g.integer == static_cast<std::int64_t>(name_id(d, rb->resval.rlname));
    case GroupKind::Binary: {
        const std::size_t n = rb->resval.rbinary.buf != nullptr && rb->resval.rbinary.clen > 0
                                  ? static_cast<std::size_t>(rb->resval.rbinary.clen)
                                  : 0;
        return g.kind == value_kind<Binary>() && g.bytes.size() == n &&
               (n == 0 || std::memcmp(g.bytes.data(), rb->resval.rbinary.buf, n) == 0);
    }
    case GroupKind::None: return false;
    }
    return false;
}

// Whether every node after the -3 has a type of a known value, or none (resbuf_to_parts' rule).
bool tail_types_known(const resbuf* rb) {
    for (; rb != nullptr; rb = rb->rbnext)
        if (resbuf_kind(rb->restype) == GroupKind::None && !resbuf_valueless(rb->restype)) return false;
    return true;
}

}  // namespace

std::optional<Outcome> modify_as_stored(Drawing& d, const resbuf* rb) {
    // The entity the first -1 names, one of the drawing's, its groups packed.
    const resbuf* at = rb;
    for (; at != nullptr && at->restype != -3 && at->restype != -1; at = at->rbnext) {}
    if (at == nullptr || at->restype != -1 || resbuf_kind(-1) != GroupKind::EName) return std::nullopt;
    const Record* r = live_record(d, name_id(d, at->resval.rlname));
    if (r == nullptr || r->erased || r->kind != RecordKind::Entity || !r->packed_state().groups) return std::nullopt;
    const auto& e = static_cast<const Entity&>(*r);
    const KindRow* row = kind_row(e.type);
    if (row == nullptr || row->kind == Kind::Polyline || e.row().kind == Kind::Viewport) return std::nullopt;
    // The nodes other than the identity's, one for one the stored groups (names upper case as
    // stored), the first 0 naming the entity's type.
    const Bytes packed = r->packed_groups();
    const std::byte* g_at = packed.data();
    const std::byte* const g_end = g_at + packed.size();
    GroupRef g;
    bool typed = false;
    for (at = rb; at != nullptr && at->restype != -3; at = at->rbnext) {
        const GroupKind kind = resbuf_kind(at->restype);
        if (kind == GroupKind::None && !resbuf_valueless(at->restype)) return std::nullopt;
        const int code = at->restype == RTDXF0 ? 0 : at->restype;
        if (code == 0 && !typed) {
            typed = true;
            if (kind != GroupKind::String || at->resval.rstring == nullptr || !same_name(at->resval.rstring, e.type))
                return std::nullopt;
        }
        if (identity_code(code)) continue;
        if (g_at == g_end) return std::nullopt;
        g_at = packed_scan::read(g_at, g_end, g);
        if (g.code != code || !node_is(d, at, kind, g)) return std::nullopt;
        if (kind == GroupKind::String && is_name_code(row, code) && !name_is_upper(g.bytes)) return std::nullopt;
    }
    if (g_at != g_end) return std::nullopt;
    const bool xdata_given = at != nullptr;
    const resbuf* xdata = xdata_given ? at->rbnext : nullptr;
    if (!tail_types_known(xdata)) return std::nullopt;
    // Stored as normalizing leaves them, the merge of the groups gives them back as they are.
    GroupList& stored = unpacked_room();
    const GroupList& read = e.groups_view(stored);
    if (!merge_gives_given(read, read) || !groups_normalized(*row, read)) return std::nullopt;
    return modify_stored(d, e, *row, read, XdataTail{true, xdata_given, xdata});
}

Outcome modify_entity(Drawing& d, const GroupList& list) { return modify_merged(d, GroupList(list)); }
Outcome modify_entity(Drawing& d, GroupList&& list) { return modify_merged(d, std::move(list)); }
Outcome modify_entity(Drawing& d, ChainParts&& parts) {
    return modify_merged(d, std::move(parts.groups), XdataTail{true, parts.has_xdata, parts.xdata});
}

}  // namespace planx::db
