/*
 * Reads and extends the drawing's symbol tables. The layer questions share one kept set of
 * answers: layer_state and any_layer_locked first go through kept_layers, which empties the set
 * once the drawing, its table change count or the code page differs. The set serves one drawing at
 * a time, so alternating between two drawings refills it at each switch. entry_view builds the
 * group list of an entry and takes a block's link to its contents from block_first.
 */
#include "host/db/db_tables.h"

#include "host/db/db_records.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace planx::db {

// The limit of 31 counts bytes, so a double-byte character uses up two of them. A lead byte at the
// very end has no partner and is checked as a single character.
bool valid_symbol_name(std::string_view name, bool allow_star) {
    if (name.empty() || name.size() > 31) return false;
    const fs::CodePage& cp = fs::ansi_code_page();
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c == 127) return false;
        // A double-byte character's second byte is its own, whatever it looks like alone.
        if (cp.is_lead(c) && i + 1 < name.size()) {
            ++i;
            continue;
        }
        // A star passes only as the first byte: with allow_star "*U12" is accepted, "U*12" is not.
        if (c == '*' && allow_star && i == 0) continue;
        if (std::string_view("<>/\\\":;?*|,=`").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

// The lookup comes before the name check, so a layer already in the table is returned even if its
// name would be refused for a new one.
const TableEntry* ensure_layer(Drawing& d, const std::string& name) {
    if (const TableEntry* e = d.find_entry("LAYER", name)) return e;
    if (!valid_symbol_name(name)) return nullptr;
    d.ensure_table("LAYER");
    auto e = std::make_unique<TableEntry>();
    e->type = "LAYER";
    e->name = upper(name);
    e->groups() = {{70, std::int16_t{0}}, {62, std::int16_t{7}}, {6, std::string{"CONTINUOUS"}}};
    // add takes ownership and gives the id; the local pointer is empty afterwards, so the entry is
    // fetched again by that id for the return.
    ObjId id = d.add(std::move(e));
    d.place(id);
    return d.table_entry(id);
}

namespace {

// Being transparent, together with std::equal_to<>, it lets by_name be searched with a string_view
// without building a std::string for each lookup.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// What is kept of the layer table's state, for one drawing until a table entry, the drawing or
// the code page changes.
struct KeptLayers {
    std::int64_t drawing = 0;  // the drawing's tag; 0 before the first
    std::uint64_t tables = 0;
    const void* code_page = nullptr;
    std::unordered_map<std::string, LayerState, NameHash, std::equal_to<>> by_name;  // as spelt
    std::optional<bool> any_locked;
    // The state asked for last, by its name as spelt: a scan asks for one layer many times in a row.
    std::string last_name;
    std::optional<LayerState> last;
};

// The returned reference is to a static that the next call may empty, so answers are handed out by
// value. last_name need not be cleared, since it counts only while last holds a state.
KeptLayers& kept_layers(const Drawing& d) {
    static KeptLayers kept;
    const void* cp = &fs::ansi_code_page();
    if (kept.drawing != d.tag || kept.tables != d.table_changes() || kept.code_page != cp) {
        kept.drawing = d.tag;
        kept.tables = d.table_changes();
        kept.code_page = cp;
        kept.by_name.clear();
        kept.any_locked.reset();
        kept.last.reset();
    }
    return kept;
}

}  // namespace

LayerState layer_state(const Drawing& d, std::string_view name) {
    KeptLayers& kept = kept_layers(d);
    if (kept.last && name == kept.last_name) return *kept.last;
    kept.last_name.assign(name);
    // Keys are kept as spelt, so two spellings of one layer take two slots, each filled by its own
    // find_entry.
    if (auto found = kept.by_name.find(name); found != kept.by_name.end()) return *(kept.last = found->second);
    LayerState state;
    if (const TableEntry* e = d.find_entry("LAYER", name)) {
        const int flags = group_int(e->groups(), 70);
        state.frozen = (flags & 1) != 0;
        state.locked = (flags & 4) != 0;
        // A missing colour reads as 7 and so counts as on; -7 means off. Flags of 5 would give
        // both frozen and locked.
        state.off = group_int(e->groups(), 62, 7) < 0;
    }
    kept.last = state;
    // A name the table lacks is kept too, with all three flags false. That stays right because
    // adding the layer later is a table change.
    return kept.by_name.emplace(std::string(name), state).first->second;
}

bool layer_locked(const Drawing& d, const std::string& name) { return layer_state(d, name).locked; }

bool any_layer_locked(const Drawing& d) {
    KeptLayers& kept = kept_layers(d);
    if (kept.any_locked) return *kept.any_locked;
    // Every entry counts, also one taken out: a locked one only sends a caller to layer_locked.
    bool any = false;
    if (const Table* t = d.table("LAYER"))
        for (ObjId id : t->entries())
            if (const TableEntry* e = d.table_entry(id); e != nullptr && (group_int(e->groups(), 70) & 4) != 0) {
                any = true;
                break;
            }
    kept.any_locked = any;
    return any;
}

// A variable that is present but holds an empty group 8 gives "0", just as a missing one does.
std::string current_layer(const Drawing& d) {
    const HeaderVar* v = d.header_var("$CLAYER");
    if (v == nullptr) return "0";
    std::string s = group_str(v->groups, 8);
    return s.empty() ? "0" : s;
}

bool hidden_entry(const TableEntry& e) { return same_name(e.type, "BLOCK") && layout_block_name(e.name); }

// Members that are no longer live or are marked erased are passed over, so the answer can change
// as entities are erased and restored.
ObjId block_first(Drawing& d, const TableEntry& block) {
    if (block.block)
        for (ObjId m : block.block->members()) {
            const Record* r = live_record(d, m);
            if (r != nullptr && !r->erased) return m;
        }
    return d.block_end(block.id)->id;
}

GroupList entry_view(Drawing& d, const TableEntry& e, bool full) {
    GroupList out;
    std::string type = upper(e.type);
    if (full) {
        out.emplace_back(-1, EntRef{e.id});
        out.emplace_back(0, type);
        out.emplace_back(type == "DIMSTYLE" ? 105 : 5, handle_text(e.handle));
    } else {
        out.emplace_back(0, type);
    }
    out.emplace_back(2, upper(e.name));
    for (const auto& g : e.groups()) {
        // Only a layer's linetype name is put in upper case here; other groups are copied as
        // stored.
        if (type == "LAYER" && g.code == 6 && g.str() != nullptr)
            out.emplace_back(6, upper(*g.str()));
        else
            out.push_back(g);
    }
    if (type == "BLOCK") out.emplace_back(-2, EntRef{block_first(d, e)});
    return out;
}

// With *U1, *U7 and *U3X in the table, the highest number is 7, because *U3X has a tail that is
// not a number. The result is *U8, or *U12 if the drawing's counter stands at 12.
std::string next_anonymous_name(const Drawing& d, std::string_view prefix) {
    int top = 0;
    if (const Table* t = d.table("BLOCK"))
        for (ObjId id : t->entries()) {
            const TableEntry* e = d.table_entry(id);
            if (e == nullptr || e->name.size() <= prefix.size() || !same_name(e->name.substr(0, prefix.size()), prefix))
                continue;
            std::string_view digits(e->name);
            digits.remove_prefix(prefix.size());
            int n = 0;
            auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            // The whole tail must parse: trailing characters, or a number too large for int, leave
            // the entry out of the count.
            if (res.ec == std::errc{} && res.ptr == digits.data() + digits.size()) top = std::max(top, n);
        }
    int n = top + 1;
    if (same_name(prefix, "*U")) n = std::max(n, d.next_anonymous());
    return upper(prefix) + std::to_string(n);
}

}  // namespace planx::db
