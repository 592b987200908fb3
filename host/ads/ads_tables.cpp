// The table calls of the host's interface over the current drawing: ads_tblnext, ads_tblsearch,
// ads_tblobjname and ads_regapp.
#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_tables.h"
#include "host/db/db_undo.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"

#include <algorithm>
#include <map>

namespace planx::host::ads {

using namespace planx::db;

namespace {

// tblnext's place in each table of each drawing.
struct Cursor {
    // 0 when no entry is current: before the first call, and again once the table has run out.
    ObjId last = 0;
    size_t index = 0;  // where `last` was, for when it has gone
};
struct Cursors {
    // Keyed by the drawing's tag and the table's own name, so walks through different tables or
    // drawings do not disturb each other.
    std::map<std::pair<std::int64_t, std::string>, Cursor> at;
};

std::map<std::pair<std::int64_t, std::string>, Cursor>& cursors() { return session().part<Cursors>().at; }

bool visible(const Drawing& d, ObjId id) {
    const TableEntry* e = d.table_entry(id);
    return e != nullptr && !e->dead() && !e->erased && !hidden_entry(*e);
}

// A null name is answered like an unknown table, so callers need only test the result.
const Table* table_or_errno(const Drawing& d, const char* name) {
    const Table* t = name != nullptr ? d.table(name) : nullptr;
    if (t == nullptr) host::set_errno(err::kBadTable);
    return t;
}

// Sets no errno, which leaves that to the caller: ads_tblsearch just returns null, ads_tblobjname
// reports a bad argument.
const TableEntry* visible_entry(const Drawing& d, const Table& t, const char* sym) {
    if (sym == nullptr) return nullptr;
    const TableEntry* e = d.find_entry(t.name, sym);
    return e != nullptr && !hidden_entry(*e) ? e : nullptr;
}

}  // namespace

}  // namespace planx::host::ads

using namespace planx;
using namespace planx::db;
using namespace planx::host::ads;

extern "C" {

struct resbuf* ads_tblnext(const char* tblname, int rewind) {
    Drawing& d = host::drawing();
    const Table* t = table_or_errno(d, tblname);
    if (t == nullptr) return nullptr;
    const std::vector<ObjId>& entries = t->entries();
    // The first use of a table creates a cursor of zeros, which starts at the first entry.
    Cursor& c = cursors()[{d.tag, t->name}];
    size_t start = 0;
    if (!rewind && c.last != 0) {
        auto it = std::find(entries.begin(), entries.end(), c.last);
        // In A, B, C with B last given, the walk goes on at 1 + 1 = 2, which is C. If B has left
        // the list, C has moved to B's old index 1, so the stored index is where to go on.
        start = it != entries.end() ? static_cast<size_t>(it - entries.begin()) + 1 : c.index;
    } else if (!rewind && c.index != 0) {
        // Reached after the walk has ended: the index is then the old size, so further calls give
        // null until an entry is appended, and that one is given next.
        start = c.index;
    }
    for (size_t i = start; i < entries.size(); ++i) {
        if (!visible(d, entries[i])) continue;
        c.last = entries[i];
        c.index = i;
        return groups_to_resbuf(d, entry_view(d, *d.table_entry(c.last), false));
    }
    // The end is remembered, not reset, so the walk starts over only with rewind.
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
    // The place moves only when the entry was found; a failed search leaves the walk as it was.
    // The entry found becomes the last one given, so ads_tblnext continues behind it.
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
    // A bad table name has already set errno here, so it is not overwritten.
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
    // Begun only after both refusals, so a bad or duplicate name changes nothing in the drawing.
    UndoCall step(d);
    // The table must exist before the entry is placed in it.
    d.ensure_table("APPID");
    auto e = std::make_unique<TableEntry>();
    e->type = "APPID";
    // Names are stored in upper case: "myapp" becomes "MYAPP".
    e->name = upper(appname);
    e->groups() = {{70, std::int16_t{0}}};
    d.place(d.add(std::move(e)));
    return RTNORM;
}

}  // extern "C"
