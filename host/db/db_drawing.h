// The drawing database: entities, sub-entities, block definitions, symbol tables, extended data,
// handles, and what was read from a file that the program's model does not hold.
#pragma once

#include "host/db/db_group.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace planx::db {

// A group kept as read, for writing back unchanged (the DXF value text).
struct RawTag {
    int code = 0;
    std::string value;
    bool operator==(const RawTag&) const = default;
};
using RawTags = std::vector<RawTag>;

// Extended data of one registered application: the groups after its 1001 group.
struct XdataSection {
    std::string app;
    GroupList groups;
    bool operator==(const XdataSection&) const = default;
};
using Xdata = std::vector<XdataSection>;

// Groups the program's model does not hold, kept in the place they were read so that the DXF
// writer puts them back: `subclass` is the marker (100) they followed, empty for the common part.
struct KeptTags {
    std::string subclass;
    RawTags tags;
    bool operator==(const KeptTags&) const = default;
};
using Kept = std::vector<KeptTags>;

enum class RecordKind { Entity, TableEntry };

// What every entity and table entry has.
struct Record {
    explicit Record(RecordKind k) : kind(k) {}
    virtual ~Record() = default;

    RecordKind kind;
    ObjId id = 0;
    Handle handle = 0;
    std::string type;  // entity kind ("LINE") or table ("LAYER"), upper case
    GroupList groups;  // the program's view, without -1, 0, 5 and extended data
    Xdata xdata;
    bool erased = false;
    bool dead = false;  // taken out again by undo: no longer in any list, its name and handle do not resolve
    Kept kept;  // read from a file, not in the model; written back unchanged
};

struct Entity : Record {
    Entity() : Record(RecordKind::Entity) {}

    ObjId owner = 0;          // the main entity of a sub-entity (VERTEX, ATTRIB, SEQEND)
    ObjId block = 0;          // the BLOCK table entry of a block member; 0 in model or paper space
    std::vector<ObjId> subs;  // a complex entity's sub-entities in order, SEQEND last
    bool foreign = false;     // a kind the program's model does not hold: invisible to the program
};

// A block definition's parts beside its table entry.
struct BlockParts {
    std::vector<ObjId> members;  // entities of the definition in order (main entities only)
    Handle block_handle = 0;     // the BLOCK entity
    Handle endblk_handle = 0;    // the ENDBLK entity
    Handle record_handle = 0;    // the BLOCK_RECORD table entry
    Kept block_kept, endblk_kept, record_kept;
    Xdata record_xdata;
    std::string layer = "0";  // layer of the BLOCK entity
};

struct TableEntry : Record {
    TableEntry() : Record(RecordKind::TableEntry) {}

    std::string name;                   // spelling as read or made; compared without regard to case
    std::unique_ptr<BlockParts> block;  // BLOCK entries only
};

struct Table {
    std::string name;  // "LAYER", ...
    Handle handle = 0;
    std::vector<ObjId> entries;  // in creation order
    Kept kept;
    Xdata xdata;
};

// One header variable as read or set ("$CLAYER" and its groups).
struct HeaderVar {
    std::string name;
    GroupList groups;
};

// The nine symbol tables, in DXF order.
inline constexpr std::string_view kTableNames[] = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW",
                                                   "UCS",   "APPID", "DIMSTYLE", "BLOCK"};

class Drawing {
public:
    Drawing();  // an empty database: no tables, no entities (see new_drawing)
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // A new drawing as the host makes one: layer 0, linetypes CONTINUOUS, BYLAYER and BYBLOCK,
    // style STANDARD, dimension style STANDARD, application ACAD, one *ACTIVE viewport.
    static std::unique_ptr<Drawing> new_drawing();

    // Records by id and handle; null when unknown. Erased records are returned too.
    Record* record(ObjId id) const;
    Entity* entity(ObjId id) const;
    TableEntry* table_entry(ObjId id) const;
    ObjId by_handle(Handle h) const;

    // Adds a record, giving it an id and, when its handle is 0, a fresh handle.
    ObjId add(std::unique_ptr<Record> rec);

    // A fresh handle: handles are never reused.
    Handle new_handle();
    // Notes a handle read from a file, so that fresh handles stay above it.
    void note_handle(Handle h);
    Handle handseed() const { return handseed_; }

    // Tables by name ("LAYER", "layer", "BLOCK_RECORD" is not a table here).
    Table* table(std::string_view name);
    const Table* table(std::string_view name) const;
    Table& ensure_table(std::string_view name);
    TableEntry* find_entry(std::string_view table, std::string_view name) const;

    // Main entities of model and paper space in creation order (erased and foreign ones too).
    std::vector<ObjId> entities;

    std::vector<HeaderVar> header;  // in file order
    HeaderVar* header_var(std::string_view name);
    const HeaderVar* header_var(std::string_view name) const;

    std::vector<Table> tables;  // in DXF order
    RawTags classes;            // the CLASSES section as read
    RawTags objects;            // the OBJECTS section as read
    RawTags thumbnail;          // THUMBNAILIMAGE, when there was one
    std::string version = "AC1015";  // $ACADVER of the file read

    // Counter for anonymous block names *U<n>.
    int next_anonymous = 1;

    // Where the entity walk found its last entries: a few remembered places keep a whole walk
    // linear, in the drawing's list and in owners' lists by turns.
    struct WalkPlace {
        const std::vector<ObjId>* list = nullptr;
        std::size_t index = 0;
    };
    mutable std::array<WalkPlace, 4> walk_places{};
    mutable std::size_t walk_victim = 0;

    // Nonzero and unique in the process: the second half of every entity name handed out for this
    // drawing, so that a name kept from another drawing does not resolve here.
    const std::int64_t tag;

private:
    std::vector<std::unique_ptr<Record>> records_;
    std::unordered_map<Handle, ObjId> by_handle_;
    Handle handseed_ = 1;
};

// The BLOCK entries that stand for model and paper space layouts (*Model_Space, *Paper_Space,
// *Paper_Space0 ...): the drawing's own spaces, not block definitions the program sees.
bool layout_block_name(std::string_view name);

// Case-insensitive comparison of symbol-table names.
bool same_name(std::string_view a, std::string_view b);
std::string upper(std::string_view s);

}  // namespace planx::db
