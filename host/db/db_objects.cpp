/*
 * Answers questions about the drawing's objects from their groups: the root dictionary, what a
 * dictionary names, and the data of layouts and groups. Each reader checks the object's type, then
 * picks the subclass, then the group code, because one code can mean different things in different
 * subclasses. An object of another type gives an empty result, null, 0 or -1 instead of an error.
 */
#include "host/db/db_objects.h"

#include "host/db/db_records.h"

namespace planx::db {

namespace {

// Takes a null list so that callers can pass on a subclass look-up unchecked; a missing group, one
// that is not text and an unreadable handle all give 0.
Handle handle_group(const GroupList* g, int code) {
    if (g == nullptr) return 0;
    const Group* x = find_group(*g, code);
    const std::string* s = x != nullptr ? x->str() : nullptr;
    return s != nullptr ? parse_handle(*s).value_or(0) : 0;
}

}  // namespace

const GroupList* DbObject::subclass(std::string_view name) const {
    for (const auto& s : subclasses)
        if (s.name == name) return &s.groups;
    return nullptr;
}

// Walks the whole list. The pointer is into `list`, so it lasts only while that element stays in
// place.
const DbObject* Objects::find(Handle h) const {
    for (const auto& o : list)
        if (o.handle == h) return &o;
    return nullptr;
}

// A kept object is passed over because its owner stands in its tags, not in `owner`.
const DbObject* Objects::root() const {
    for (const auto& o : list)
        if (o.type == "DICTIONARY" && o.owner == 0 && !o.kept()) return &o;
    return nullptr;
}

// Looks at the root's direct entries only, not in nested dictionaries.
const DbObject* Objects::named(std::string_view name) const {
    const DbObject* r = root();
    if (r == nullptr) return nullptr;
    for (const auto& e : dictionary_entries(*r))
        if (e.name == name) return find(e.object);
    return nullptr;
}

// In the order of the entries; those whose object is not found are skipped.
std::vector<const DbObject*> Objects::in(const DbObject& dictionary) const {
    std::vector<const DbObject*> out;
    for (const auto& e : dictionary_entries(dictionary))
        if (const DbObject* o = find(e.object)) out.push_back(o);
    return out;
}

// A name (3) waits for the link that follows it: 3 "A", 350 "2B" gives the entry A with handle 2B.
std::vector<DictionaryEntry> dictionary_entries(const DbObject& o) {
    std::vector<DictionaryEntry> out;
    const GroupList* g = o.type == "DICTIONARY" ? o.subclass("AcDbDictionary") : nullptr;
    if (g == nullptr) return out;
    std::string name;
    for (const auto& x : *g) {
        const std::string* s = x.str();
        if (x.code == 3 && s != nullptr) name = *s;
        if ((x.code == 350 || x.code == 360) && s != nullptr) out.push_back({name, parse_handle(*s).value_or(0)});
    }
    return out;
}

std::string layout_name(const DbObject& o) {
    const GroupList* g = o.type == "LAYOUT" ? o.subclass("AcDbLayout") : nullptr;
    return g != nullptr ? group_str(*g, 1) : std::string();
}

// -1 also serves as the fallback for a layout without a 71.
int layout_tab(const DbObject& o) {
    const GroupList* g = o.type == "LAYOUT" ? o.subclass("AcDbLayout") : nullptr;
    return g != nullptr ? group_int(*g, 71, -1) : -1;
}

// This is the 330 under AcDbLayout, not the owner's, which comes before the first subclass.
Handle layout_block_record(const DbObject& o) {
    return handle_group(o.type == "LAYOUT" ? o.subclass("AcDbLayout") : nullptr, 330);
}

std::string group_description(const DbObject& o) {
    const GroupList* g = o.type == "GROUP" ? o.subclass("AcDbGroup") : nullptr;
    return g != nullptr ? group_str(*g, 300) : std::string();
}

// Keeps the order and any repeats; a handle that does not parse is listed as 0.
std::vector<Handle> group_members(const DbObject& o) {
    std::vector<Handle> out;
    const GroupList* g = o.type == "GROUP" ? o.subclass("AcDbGroup") : nullptr;
    if (g == nullptr) return out;
    for (const auto& x : *g)
        if (x.code == 340 && x.str() != nullptr) out.push_back(parse_handle(*x.str()).value_or(0));
    return out;
}

// A layout carries its plot settings as a subclass of its own, so both types are read alike.
const GroupList* plot_settings(const DbObject& o) {
    return o.type == "LAYOUT" || o.type == "PLOTSETTINGS" ? o.subclass("AcDbPlotSettings") : nullptr;
}

}  // namespace planx::db
