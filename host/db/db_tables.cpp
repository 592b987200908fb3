#include "host/db/db_tables.h"

#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_undo.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace planx::db {

bool valid_symbol_name(std::string_view name, bool allow_star) {
    if (name.empty() || name.size() > 31) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c == 127) return false;
        if (c == '*' && allow_star && i == 0) continue;
        if (std::string_view("<>/\\\":;?*|,=`").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

const TableEntry* ensure_layer(Drawing& d, const std::string& name) {
    if (const TableEntry* e = d.find_entry("LAYER", name)) return e;
    if (!valid_symbol_name(name)) return nullptr;
    d.ensure_table("LAYER");
    auto e = std::make_unique<TableEntry>();
    e->type = "LAYER";
    e->name = upper(name);
    e->groups = {{70, std::int16_t{0}}, {62, std::int16_t{7}}, {6, std::string{"CONTINUOUS"}}};
    ObjId id = d.add(std::move(e));
    d.place(id);
    return d.table_entry(id);
}

bool layer_locked(const Drawing& d, const std::string& name) {
    const TableEntry* e = d.find_entry("LAYER", name);
    return e != nullptr && (group_int(e->groups, 70) & 4) != 0;
}

std::string current_layer(const Drawing& d) {
    const HeaderVar* v = d.header_var("$CLAYER");
    if (v == nullptr) return "0";
    std::string s = group_str(v->groups, 8);
    return s.empty() ? "0" : s;
}

bool hidden_entry(const TableEntry& e) { return same_name(e.type, "BLOCK") && layout_block_name(e.name); }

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
    for (const auto& g : e.groups) {
        if (type == "LAYER" && g.code == 6 && g.str() != nullptr)
            out.emplace_back(6, upper(*g.str()));
        else
            out.push_back(g);
    }
    if (type == "BLOCK") out.emplace_back(-2, EntRef{block_first(d, e)});
    return out;
}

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
            if (res.ec == std::errc{} && res.ptr == digits.data() + digits.size()) top = std::max(top, n);
        }
    int n = top + 1;
    if (same_name(prefix, "*U")) n = std::max(n, d.next_anonymous());
    return upper(prefix) + std::to_string(n);
}

namespace {

// tblnext's place in each table of each drawing.
struct Cursor {
    ObjId last = 0;
    size_t index = 0;  // where `last` was, for when it has gone
};
struct Cursors {
    std::map<std::pair<std::int64_t, std::string>, Cursor> at;
};

std::map<std::pair<std::int64_t, std::string>, Cursor>& cursors() { return host::session().part<Cursors>().at; }

bool visible(const Drawing& d, ObjId id) {
    const TableEntry* e = d.table_entry(id);
    return e != nullptr && !e->dead() && !e->erased && !hidden_entry(*e);
}

const Table* table_or_errno(const Drawing& d, const char* name) {
    const Table* t = name != nullptr ? d.table(name) : nullptr;
    if (t == nullptr) host::set_errno(err::kBadTable);
    return t;
}

const TableEntry* visible_entry(const Drawing& d, const Table& t, const char* sym) {
    if (sym == nullptr) return nullptr;
    const TableEntry* e = d.find_entry(t.name, sym);
    return e != nullptr && !hidden_entry(*e) ? e : nullptr;
}

}  // namespace

}  // namespace planx::db

using namespace planx;
using namespace planx::db;

extern "C" {

struct resbuf* ads_tblnext(const char* tblname, int rewind) {
    Drawing& d = host::drawing();
    const Table* t = table_or_errno(d, tblname);
    if (t == nullptr) return nullptr;
    const std::vector<ObjId>& entries = t->entries();
    Cursor& c = cursors()[{d.tag, t->name}];
    size_t start = 0;
    if (!rewind && c.last != 0) {
        auto it = std::find(entries.begin(), entries.end(), c.last);
        start = it != entries.end() ? static_cast<size_t>(it - entries.begin()) + 1 : c.index;
    } else if (!rewind && c.index != 0) {
        start = c.index;
    }
    for (size_t i = start; i < entries.size(); ++i) {
        if (!visible(d, entries[i])) continue;
        c.last = entries[i];
        c.index = i;
        return groups_to_resbuf(d, entry_view(d, *d.table_entry(c.last), false));
    }
    c.last = 0;
    c.index = entries.size();
    return nullptr;
}

struct resbuf* ads_tblsearch(const char* tblname, const char* sym, int setnext) {
    Drawing& d = host::drawing();
    const Table* t = table_or_errno(d, tblname);
    if (t == nullptr) return nullptr;
    const TableEntry* e = visible_entry(d, *t, sym);
    if (e == nullptr) return nullptr;
    if (setnext) {
        Cursor& c = cursors()[{d.tag, t->name}];
        c.last = e->id;
        auto it = std::find(t->entries().begin(), t->entries().end(), e->id);
        c.index = static_cast<size_t>(it - t->entries().begin());
    }
    return groups_to_resbuf(d, entry_view(d, *e, false));
}

int ads_tblobjname(const char* tblname, const char* sym, ads_name result) {
    Drawing& d = host::drawing();
    if (result == nullptr) {
        host::set_errno(err::kNullPointer);
        return RTERROR;
    }
    const Table* t = table_or_errno(d, tblname);
    if (t == nullptr) return RTERROR;
    const TableEntry* e = visible_entry(d, *t, sym);
    if (e == nullptr) {
        host::set_errno(err::kBadArgument);
        return RTERROR;
    }
    make_name(d, e->id, result);
    return RTNORM;
}

int ads_regapp(const char* appname) {
    Drawing& d = host::drawing();
    if (appname == nullptr || !valid_symbol_name(appname)) {
        host::set_errno(err::kBadSymbol);
        return RTERROR;
    }
    if (d.find_entry("APPID", appname) != nullptr) {
        host::set_errno(err::kDuplicateApp);
        return RTERROR;
    }
    UndoCall step(d);
    d.ensure_table("APPID");
    auto e = std::make_unique<TableEntry>();
    e->type = "APPID";
    e->name = upper(appname);
    e->groups = {{70, std::int16_t{0}}};
    d.place(d.add(std::move(e)));
    return RTNORM;
}

}  // extern "C"
