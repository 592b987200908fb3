#include "host/db/db_entcheck.h"

#include "host/db/db_errno.h"
#include "host/db/db_tables.h"
#include "host/db/db_xdata.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace planx::db {

namespace {

struct KnownEntry {
    std::int64_t drawing = 0;  // the drawing's tag; 0 for a free slot
    std::uint64_t table_changes = 0;
    const fs::CodePage* code_page = nullptr;  // names compare by its letters
    std::string table, name;
    bool exists = false;
};

}  // namespace

bool entry_exists(const Drawing& d, std::string_view table, std::string_view name) {
    static std::array<KnownEntry, 8> known;
    static std::size_t next = 0;
    // The answer each table gave last is tried first: the entities of a mesh ask for a layer and
    // a linetype in turn, each the one it asked for before. Tables by their first two letters
    // (LAYER, LTYPE, STYLE, BLOCK and APPID each have a place of their own); an answer kept
    // there is checked as any other, and may have been replaced since.
    static std::array<const KnownEntry*, 8> last{};
    const fs::CodePage* cp = &fs::ansi_code_page();
    auto same = [&](const KnownEntry& k) {
        return k.drawing == d.tag && k.table_changes == d.table_changes() && k.code_page == cp && k.name == name &&
               k.table == table;
    };
    const KnownEntry*& mine = last[table.size() < 2 ? 0 : static_cast<unsigned char>(table[0] + table[1]) % last.size()];
    if (mine != nullptr && same(*mine)) return mine->exists;
    for (const auto& k : known)
        if (same(k)) {
            mine = &k;
            return k.exists;
        }
    KnownEntry& k = known[next++ % known.size()];
    k = {d.tag, d.table_changes(), cp, std::string(table), std::string(name), d.find_entry(table, name) != nullptr};
    mine = &k;
    return k.exists;
}

bool name_is_upper(std::string_view name) {
    const fs::CodePage& cp = fs::ansi_code_page();
    return std::none_of(name.begin(), name.end(), [&](char c) { return cp.is_lower(static_cast<unsigned char>(c)); });
}

void upper_name(std::string& name) {
    if (!name_is_upper(name)) name = upper(name);
}

void upper_names(const KindRow& row, GroupList& groups) { upper_names(row, std::span<Group>(groups)); }

void upper_names(const KindRow& row, std::span<Group> groups) {
    // Only text can be a name: the code is looked up for text alone (the type is none).
    for (auto& g : groups)
        if (auto* s = std::get_if<std::string>(&g.value))
            if (g.code != 0 && is_name_code(&row, g.code)) upper_name(*s);
}

namespace {

const std::string kNoText;
const std::string kStandard = "STANDARD";

bool finite_value(const Value& v) {
    if (const auto* r = std::get_if<double>(&v)) return std::isfinite(*r);
    if (const auto* p = std::get_if<Point3>(&v)) return std::isfinite((*p)[0]) && std::isfinite((*p)[1]) && std::isfinite((*p)[2]);
    return true;
}

// The size limit and the numbers of parsed extended data.
int check_parsed(const Xdata& x) {
    if (xdata_size(x) > kXdataLimit) return err::kXdataTooLarge;
    for (const auto& section : x)
        for (const auto& g : section.groups)
            if (!finite_value(g.value)) return err::kOutOfRange;
    return 0;
}

// The first group of each code the checks read, found in one pass.
struct Checked {
    const Group *layer = nullptr, *linetype = nullptr, *color = nullptr, *space = nullptr, *style = nullptr,
                *block = nullptr, *normal = nullptr, *radius = nullptr;
    bool finite = true;  // every real and point of the list

    explicit Checked(const GroupList& groups) {
        auto first = [](const Group*& at, const Group& g) {
            if (at == nullptr) at = &g;
        };
        for (const auto& g : groups) {
            finite = finite && finite_value(g.value);
            switch (g.code) {
            case 8: first(layer, g); break;
            case 6: first(linetype, g); break;
            case 62: first(color, g); break;
            case 67: first(space, g); break;
            case 7: first(style, g); break;
            case 2: first(block, g); break;
            case 210: first(normal, g); break;
            case 40: first(radius, g); break;
            default: break;
            }
        }
    }

    // A group's text as group_str reads it, without a copy.
    static const std::string& text(const Group* g, const std::string& dflt) {
        const std::string* s = g != nullptr ? g->str() : nullptr;
        return s != nullptr ? *s : dflt;
    }
    // A group's integer as group_int reads it.
    static int integer(const Group* g, int dflt) {
        if (const auto* i = std::get_if<std::int16_t>(&g->value)) return *i;
        if (const auto* l = std::get_if<std::int32_t>(&g->value)) return *l;
        return dflt;
    }
};

}  // namespace

int check_entity(const Drawing& d, const KindRow& row, const GroupList& groups, const std::string& defining) {
    bool layer_exists = false;
    return check_entity(d, row, groups, defining, layer_exists);
}

int check_entity(const Drawing& d, const KindRow& row, const GroupList& groups, const std::string& defining,
                 bool& layer_exists) {
    const Checked at(groups);
    // A layer that exists is fine whatever its name (files bring names longer or freer than ours).
    const std::string& layer = Checked::text(at.layer, kNoText);
    layer_exists = entry_exists(d, "LAYER", layer);
    if (!layer_exists && !valid_symbol_name(layer)) return err::kBadLayer;
    if (const Group* g = at.linetype) {
        const std::string* lt = g->str();
        if (lt == nullptr) return err::kBadLinetype;
        if (!same_name(*lt, "BYLAYER") && !same_name(*lt, "BYBLOCK") && !entry_exists(d, "LTYPE", *lt))
            return err::kBadLinetype;
    }
    if (const Group* g = at.color) {
        int c = Checked::integer(g, -1);
        if (!std::holds_alternative<std::int16_t>(g->value) || c < 0 || c > 256) return err::kBadColor;
    }
    if (const Group* g = at.space) {
        int space = Checked::integer(g, -1);
        if (space != 0 && space != 1) return err::kOutOfRange;
    }
    if (is_name_code(&row, 7)) {
        const std::string& style = Checked::text(at.style, kStandard);
        if (!entry_exists(d, "STYLE", style)) return err::kBadStyle;
    }
    if (row.kind == Kind::Insert) {
        const std::string& name = Checked::text(at.block, kNoText);
        if (!defining.empty() && same_name(name, defining)) return err::kBlockUse;
        // A layout block is none to insert (told by the name asked for: the entry found has it).
        if (layout_block_name(name) || !entry_exists(d, "BLOCK", name)) return err::kBadBlockName;
    }
    if (const Group* g = at.normal) {
        const auto* p = std::get_if<Point3>(&g->value);
        if (p == nullptr || ((*p)[0] == 0 && (*p)[1] == 0 && (*p)[2] == 0)) return err::kBadNormal;
    }
    // An infinity or a NaN could never be saved; nor is a circle without a positive radius one.
    if (!at.finite) return err::kOutOfRange;
    if ((row.kind == Kind::Circle || row.kind == Kind::Arc) && at.radius != nullptr) {
        const auto* r = std::get_if<double>(&at.radius->value);
        if (r != nullptr && !(*r > 0)) return err::kOutOfRange;
    }
    return 0;
}

int check_xdata(const Drawing& d, GroupList xgroups, Xdata& out) {
    if (int e = parse_xdata(d, std::move(xgroups), out)) return e;
    return check_parsed(out);
}

int check_xdata(const Drawing& d, std::span<Group> xgroups, Xdata& out) {
    if (int e = parse_xdata(d, xgroups, out)) return e;
    return check_parsed(out);
}

}  // namespace planx::db
