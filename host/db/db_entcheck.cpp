#include "host/db/db_entcheck.h"

#include "host/db/db_errno.h"
#include "host/db/db_tables.h"
#include "host/db/db_xdata.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <array>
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
    const fs::CodePage* cp = &fs::ansi_code_page();
    for (const auto& k : known)
        if (k.drawing == d.tag && k.table_changes == d.table_changes() && k.code_page == cp && k.name == name &&
            k.table == table)
            return k.exists;
    KnownEntry& k = known[next++ % known.size()];
    k = {d.tag, d.table_changes(), cp, std::string(table), std::string(name), d.find_entry(table, name) != nullptr};
    return k.exists;
}

bool name_is_upper(std::string_view name) {
    const fs::CodePage& cp = fs::ansi_code_page();
    return std::none_of(name.begin(), name.end(), [&](char c) { return cp.is_lower(static_cast<unsigned char>(c)); });
}

void upper_name(std::string& name) {
    if (!name_is_upper(name)) name = upper(name);
}

void upper_names(const KindSpec& spec, GroupList& groups) {
    // Only text can be a name: the code is looked up for text alone.
    for (auto& g : groups)
        if (auto* s = std::get_if<std::string>(&g.value))
            if (is_name_code(&spec, g.code)) upper_name(*s);
}

namespace {

// A group's text as group_str reads it, without a copy.
const std::string& text_of(const GroupList& groups, int code, const std::string& dflt) {
    const Group* g = find_group(groups, code);
    const std::string* s = g != nullptr ? g->str() : nullptr;
    return s != nullptr ? *s : dflt;
}

const std::string kNoText;
const std::string kStandard = "STANDARD";

}  // namespace

int check_entity(const Drawing& d, const KindSpec& spec, const GroupList& groups, const std::string& defining) {
    // A layer that exists is fine whatever its name (files bring names longer or freer than ours).
    const std::string& layer = text_of(groups, 8, kNoText);
    if (!entry_exists(d, "LAYER", layer) && !valid_symbol_name(layer)) return err::kBadLayer;
    if (const Group* g = find_group(groups, 6)) {
        const std::string* lt = g->str();
        if (lt == nullptr) return err::kBadLinetype;
        if (!same_name(*lt, "BYLAYER") && !same_name(*lt, "BYBLOCK") && !entry_exists(d, "LTYPE", *lt))
            return err::kBadLinetype;
    }
    if (const Group* g = find_group(groups, 62)) {
        int c = group_int(groups, 62, -1);
        if (!std::holds_alternative<std::int16_t>(g->value) || c < 0 || c > 256) return err::kBadColor;
    }
    if (find_group(groups, 67) != nullptr) {
        int space = group_int(groups, 67, -1);
        if (space != 0 && space != 1) return err::kOutOfRange;
    }
    if (is_name_code(&spec, 7)) {
        const std::string& style = text_of(groups, 7, kStandard);
        if (!entry_exists(d, "STYLE", style)) return err::kBadStyle;
    }
    if (spec.kind == Kind::Insert) {
        const std::string& name = text_of(groups, 2, kNoText);
        if (!defining.empty() && same_name(name, defining)) return err::kBlockUse;
        // A layout block is none to insert (told by the name asked for: the entry found has it).
        if (layout_block_name(name) || !entry_exists(d, "BLOCK", name)) return err::kBadBlockName;
    }
    if (const Group* g = find_group(groups, 210)) {
        const auto* p = std::get_if<Point3>(&g->value);
        if (p == nullptr || ((*p)[0] == 0 && (*p)[1] == 0 && (*p)[2] == 0)) return err::kBadNormal;
    }
    return 0;
}

int check_xdata(const Drawing& d, GroupList xgroups, Xdata& out) {
    if (int e = parse_xdata(d, std::move(xgroups), out)) return e;
    if (xdata_size(out) > kXdataLimit) return err::kXdataTooLarge;
    return 0;
}

}  // namespace planx::db
