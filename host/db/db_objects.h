// The OBJECTS section as the host models it. Dictionaries, layouts, plot settings and groups are
// read as objects: each subclass with its groups typed (handles as hex text), the head's brace
// groups (reactors, extension dictionary) kept as read. Every other object, and one of those
// kinds the model cannot hold exactly, is kept whole as read and written back unchanged.
#pragma once

#include "host/db/db_group.h"
#include "host/db/db_raw.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planx::db {

struct ObjectSubclass {
    std::string name;  // the 100 marker ("AcDbDictionary")
    GroupList groups;
    bool operator==(const ObjectSubclass&) const = default;
};

struct DbObject {
    std::string type;  // the DXF name ("DICTIONARY", "LAYOUT", "XRECORD" ...)
    Handle handle = 0;
    Handle owner = 0;   // group 330 of the head; 0 for the root dictionary
    RawTags head;       // brace groups after the handle, as read
    std::vector<ObjectSubclass> subclasses;
    RawTags raw;  // a kept object: every tag from its 0 group on
    bool operator==(const DbObject&) const = default;

    bool kept() const { return !raw.empty(); }
    // The groups of a subclass, or null.
    const GroupList* subclass(std::string_view name) const;
};

// One name of a dictionary and the object it names (350, or 360 for one it owns hard).
struct DictionaryEntry {
    std::string name;
    Handle object = 0;
    bool operator==(const DictionaryEntry&) const = default;
};

struct Objects {
    std::vector<DbObject> list;  // in file order
    bool operator==(const Objects&) const = default;

    bool empty() const { return list.empty(); }
    const DbObject* find(Handle h) const;
    // The root dictionary: the first dictionary owned by no other object.
    const DbObject* root() const;
    // The object the root dictionary names ("ACAD_LAYOUT", "ACAD_GROUP" ...), or null.
    const DbObject* named(std::string_view name) const;
    // The objects a dictionary names, in its order (missing ones left out).
    std::vector<const DbObject*> in(const DbObject& dictionary) const;
};

// A dictionary's names in order; empty for any other object.
std::vector<DictionaryEntry> dictionary_entries(const DbObject& o);

// A layout's name (AcDbLayout group 1), tab order (71) and block record (330); empty, -1 and 0
// for any other object.
std::string layout_name(const DbObject& o);
int layout_tab(const DbObject& o);
Handle layout_block_record(const DbObject& o);

// A group's description (300) and members (340) in order.
std::string group_description(const DbObject& o);
std::vector<Handle> group_members(const DbObject& o);

// The page setup of a layout or of a PLOTSETTINGS object (AcDbPlotSettings), or null.
const GroupList* plot_settings(const DbObject& o);

}  // namespace planx::db
