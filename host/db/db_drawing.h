// The drawing database: entities, sub-entities, block definitions, symbol tables, extended data,
// handles, and what was read from a file that the program's model does not hold.
#pragma once

#include "host/db/db_group.h"
#include "host/db/db_handles.h"
#include "host/db/db_objects.h"
#include "host/db/db_packed.h"
#include "host/db/db_paged.h"
#include "host/db/db_pool.h"
#include "host/db/db_raw.h"
#include "host/db/db_record_type.h"
#include "host/db/db_subs.h"
#include "host/db/db_undo.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace planx::fs {
class CodePage;
}

namespace planx::db {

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

enum class RecordKind : std::uint8_t { Entity, TableEntry };

class Drawing;
struct Construction;
struct KindRow;

// What every entity and table entry has. The drawing hands records out read-only; Drawing::edit
// is the one way to change one, so that its before-image always reaches the journal first. It
// holds no table of virtual calls (8 bytes in each of millions of records): `kind` says which
// record it is (as_entity, as_entry), and RecordDrop destroys it as that (a Record* is never
// deleted as such).
struct Record {
    explicit Record(RecordKind k) : kind(k) {}
    // A copy holds its lists decoded: it may outlive the drawing whose store the packed form is in.
    Record(const Record& o);
    Record& operator=(const Record& o);
    Record(Record&&) noexcept = default;
    Record& operator=(Record&&) noexcept = default;

    ObjId id = 0;
    Handle handle = 0;
    RecordType type;  // entity kind ("LINE") or table ("LAYER"), upper case
    RecordKind kind;
    bool erased = false;
    RecordRoom room;  // a drawing's pool or the heap

    // The program's view, without -1, 0, 5 and extended data.
    const GroupList& groups() const {
        if (groups_packed_) unpack_groups_now();
        return lists_ ? lists_->groups : no_lists().groups;
    }
    GroupList& groups() {
        if (groups_packed_) unpack_groups_now();
        view_form_ = 0;
        return lists().groups;
    }
    // Read from a file, not in the model; written back unchanged.
    const Kept& kept() const {
        if (kept_packed_) unpack_kept_now();
        return lists_ ? lists_->kept : no_lists().kept;
    }
    Kept& kept() {
        if (kept_packed_) unpack_kept_now();
        return lists().kept;
    }
    // Extended data, by application in stored order.
    const Xdata& xdata() const {
        if (xdata_packed_) unpack_xdata_now();
        return lists_ ? lists_->xdata : no_lists().xdata;
    }
    Xdata& xdata() {
        if (xdata_packed_) unpack_xdata_now();
        return lists().xdata;
    }

    // A record read from a file keeps its lists packed in its drawing's store (db_packed.h) until
    // something asks for them: the packed form while it is the record's, empty once decoded.
    Bytes packed_groups() const { return groups_packed_ ? Bytes(packed_, groups_size_) : Bytes(); }
    Bytes packed_kept() const { return kept_packed_ ? Bytes(packed_ + groups_size_, kept_size_) : Bytes(); }
    Bytes packed_xdata() const {
        return xdata_packed_ ? Bytes(packed_ + groups_size_ + kept_size_, xdata_size_) : Bytes();
    }
    // Whether its groups, or its extended data, are packed as a file had them: read, and neither
    // made nor changed since (a read that decoded them, and forgot them again, keeps them so).
    bool groups_as_read() const { return groups_packed_ && groups_as_read_; }
    bool xdata_as_read() const { return xdata_packed_ && xdata_as_read_; }
    // Whether it holds any, without decoding.
    bool has_kept() const { return kept_packed_ || (lists_ && !lists_->kept.empty()); }
    bool has_xdata() const { return xdata_packed_ || (lists_ && !lists_->xdata.empty()); }
    // The lists without decoding a packed record: its own, or the packed form read into
    // `scratch` (which a caller reuses from record to record, so that its room is kept).
    const GroupList& groups_view(GroupList& scratch) const;
    const Kept& kept_view(Kept& scratch) const;
    const Xdata& xdata_view(Xdata& scratch) const;
    // The applications of its extended data in order, read without decoding.
    void each_xdata_app(const std::function<void(std::string_view)>& each) const;
    // The first group with this code, read without decoding the list; false when there is none.
    bool find(int code, Group& out) const;
    // The text of the first group with this code, read without decoding: a view into the
    // record's own storage, valid while the record is unchanged; null when there is none or it
    // holds no text.
    std::optional<std::string_view> find_text(int code) const;
    // Visits the groups in order without decoding the list; `each` returns false to stop.
    template <class Each>
    void each_group(Each each) const {
        if (groups_packed_) return each_packed_group(packed_groups(), each);
        for (const auto& g : groups())
            if (!each(g)) return;
    }

    // Which lists are still packed only. A reader that asks many records once each (the extents
    // of a drawing) notes it first and hands it back to forget_decoded after, so that the lists
    // its reads decoded do not stay with every record.
    struct PackedState {
        bool groups = false, kept = false, xdata = false;
    };
    PackedState packed_state() const { return {groups_packed_, kept_packed_, xdata_packed_}; }
    // Drops the lists decoded since `was`, which the caller took with nothing but reads since:
    // they are packed only again.
    void forget_decoded(PackedState was) const;

    // The code page under which the groups are known to be the program's view already (complete,
    // in order, names upper case), or null: set where an entity is made or changed so, dropped by
    // any later change of its groups and not copied, so that a first read need not look again.
    const fs::CodePage* view_form() const { return view_form_ == 0 ? nullptr : view_page(view_form_); }
    void set_view_form(const fs::CodePage* cp) { view_form_ = view_number(cp); }

    // Taken out of its list again (by undo, by a redefinition or a purge): its name and handle
    // no longer resolve. Only the drawing's placements change it.
    bool dead() const { return dead_; }

private:
    friend class Drawing;
    struct Lists {
        GroupList groups;
        Kept kept;
        Xdata xdata;
    };
    static const Lists& no_lists();
    // The emptied lists of records packed lately, for the next records that make their own: a
    // drawing being read makes and packs one record after another, and so allocates lists once;
    // the parts of a complex entity hold theirs until its end, and give them back together.
    static std::vector<std::unique_ptr<Lists>>& spare_lists();
    // Emptied lists kept for another record (a few small ones, or the first whatever its room),
    // or freed.
    static void give_back_lists(std::unique_ptr<Lists>& lists);
    Lists& lists() const;
    void unpack_groups_now() const;
    void unpack_kept_now() const;
    void unpack_xdata_now() const;
    // The view form's code page by number (a byte in every record rather than a pointer): the
    // code pages named so far in the process, from 1; 0 is none.
    static std::uint8_t view_number(const fs::CodePage* cp);
    static const fs::CodePage* view_page(std::uint8_t n);

    // The fields in an order that leaves no gap: the flags fill the room after the public ones
    // (kind, erased, room), the sizes and the view form end the record, where a derived record's
    // first flag follows.
    bool dead_ : 1 = false;
    bool listed_ : 1 = false;  // in the list it belongs to (placed, not taken out again)
    // The packed groups and extended data are the reader's (see groups_as_read).
    bool groups_as_read_ : 1 = false;
    bool xdata_as_read_ : 1 = false;
    mutable bool groups_packed_ = false;
    mutable bool kept_packed_ = false;
    mutable bool xdata_packed_ = false;
    // Decoded lists, made when first asked for: a record read and not asked holds none.
    mutable std::unique_ptr<Lists> lists_;
    const std::byte* packed_ = nullptr;  // groups, kept tags and extended data, in the drawing's store
    std::uint32_t groups_size_ = 0, kept_size_ = 0, xdata_size_ = 0;
    std::uint8_t view_form_ = 0;  // see view_page
};

struct Entity : Record {
    Entity() : Record(RecordKind::Entity) {}

    bool foreign = false;     // a kind the program's model does not hold: invisible to the program
private:
    friend class Drawing;
    std::uint16_t row_ = 0;  // its kind's entry in db_kinds.h (entity_row_number); 0 before it joins

public:
    ObjId owner = 0;          // the main entity of a sub-entity (VERTEX, ATTRIB, SEQEND)
    ObjId block = 0;          // the BLOCK table entry of a block member; 0 in model or paper space
    SubList subs;             // a complex entity's sub-entities in order, SEQEND last

    // The behaviour row of its kind (db_kinds.h): given when the entity joins a drawing.
    const KindRow& row() const;
};

// A block definition's parts beside its table entry.
struct BlockParts {
    Handle block_handle = 0;   // the BLOCK entity
    Handle endblk_handle = 0;  // the ENDBLK entity
    Handle record_handle = 0;  // the BLOCK_RECORD table entry
    Kept block_kept, endblk_kept, record_kept;
    Xdata record_xdata;
    std::string layer = "0";  // layer of the BLOCK entity

    // Entities of the definition in order (main entities only); the drawing's placements keep it.
    const std::vector<ObjId>& members() const { return members_; }

private:
    friend class Drawing;
    std::vector<ObjId> members_;
};

struct TableEntry : Record {
    TableEntry() : Record(RecordKind::TableEntry) {}

    std::string name;  // spelling as read or made; compared without regard to case
    std::optional<BlockParts> block;  // BLOCK entries only
};

// The record as an entity, or as a table entry; null when it is the other kind (or null).
inline const Entity* as_entity(const Record* r) {
    return r != nullptr && r->kind == RecordKind::Entity ? static_cast<const Entity*>(r) : nullptr;
}
inline const TableEntry* as_entry(const Record* r) {
    return r != nullptr && r->kind == RecordKind::TableEntry ? static_cast<const TableEntry*>(r) : nullptr;
}

struct Table {
    std::string name;  // "LAYER", ...
    Handle handle = 0;
    Kept kept;
    Xdata xdata;

    // In creation order; the drawing's placements keep it.
    const std::vector<ObjId>& entries() const { return entries_; }

private:
    friend class Drawing;
    std::vector<ObjId> entries_;
    // The live listed entries by name, upper case, so that a lookup costs the same in a table of
    // ten entries as in one of thousands. An entry placed, taken out or edited since the last
    // lookup is filed again before the next one: every change reaches it through the drawing.
    mutable std::unordered_multimap<std::string, const TableEntry*> index_;
    mutable std::unordered_map<ObjId, std::string> filed_as_;
    mutable std::vector<ObjId> stale_;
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
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // A new drawing as the host makes one: layer 0, linetypes CONTINUOUS, BYLAYER and BYBLOCK,
    // style STANDARD, dimension style STANDARD, application ACAD, one *ACTIVE viewport.
    static std::unique_ptr<Drawing> new_drawing();

    // Records by id and handle; null when unknown. Erased and dead records are returned too.
    const Record* record(ObjId id) const;
    const Entity* entity(ObjId id) const;
    const TableEntry* table_entry(ObjId id) const;
    ObjId by_handle(Handle h) const;

    // The one way to change a record: its before-image goes to the journal first (while the
    // journal records), so that undo puts it back exactly. Null when unknown.
    Record* edit(ObjId id);
    // Replaces the record's extended data, and its groups too when given (moved from), and sets
    // its view form: the journal notes only the bytes the old lists differ in from the new ones,
    // nothing else of the record. False when unknown.
    bool replace_lists(ObjId id, GroupList* groups, Xdata&& xdata, const fs::CodePage* view);
    // The same with the extended data packed already (as append_packed packs them).
    bool replace_lists(ObjId id, GroupList* groups, Bytes xdata, const fs::CodePage* view);
    Entity* edit_entity(ObjId id);
    TableEntry* edit_entry(ObjId id);

    // Adds a record to the drawing's store, in no list yet: the next id (ids count up from 1, so a
    // complex entity's subs can be named before they are added) and, when its handle is 0, a
    // fresh handle.
    ObjId add(Owned<Record> rec);
    // An entity about to be added, of the row kind_row gives for its type (not foreign): add
    // takes that row rather than looking it up again.
    static void set_row(Entity& e, const KindRow& row);
    template <class T>
    ObjId add(std::unique_ptr<T> rec) {
        return add(Owned<Record>(owned(std::move(rec))));
    }
    // A new record in the drawing's own room, to be added to it (what the reader makes): it goes
    // with the drawing, and must not outlive it.
    template <class T>
    Owned<T> make() {
        return pool_.make<T>();
    }
    ObjId next_id() const { return records_.size() + 1; }
    // Room for this many more records (and main entities among them), so that adding a drawing's
    // worth at once grows nothing step by step; with some to spare for what the program adds
    // next, which would copy every list into fresh pages.
    void reserve(std::size_t more, std::size_t more_entities = 0);

    // Packs a record's lists into this drawing's store until something asks for them (what the
    // reader does with each record it reads); the record then belongs to this drawing.
    void pack(Record& r);
    // The same for a record made or changed in the program's view (ads_entmake's), which stays
    // known to be in it: a made entity then holds a few hundred bytes, not its decoded lists.
    void keep_packed(Record& r);
    // The same with its extended data packed already (as append_packed packs them).
    void keep_packed(Record& r, Bytes xdata);
    // The same for a record made with its groups and extended data packed already, holding no
    // lists of its own: the bytes are copied into the store as they are.
    void keep_packed(Record& r, Bytes groups, Bytes xdata);
    // The same for lists packed as they were read (the record holds no lists of its own).
    void pack(Record& r, const PackBuilder& lists);

    // Puts an added record in the list it belongs to (a main entity in the drawing's list, a
    // block member in its definition, a table entry in its table), at the end or at `at`, noted
    // so that undo takes it out again and redo puts it back. Unplace takes a placed record out
    // (dead, with its subs, members and ENDBLK), noted so that undo puts it back in its place;
    // placing it again brings it back to life (an entity moved to the end of its list).
    static constexpr std::size_t kAtEnd = static_cast<std::size_t>(-1);
    void place(ObjId id, std::size_t at = kAtEnd);
    void unplace(ObjId id);
    // Sets the erased flag of each record named, in order, passing over unknown ids (db_erase.h).
    // While the journal records, the flag each had is noted in one run (undo sets it back); the
    // record itself keeps no image, and each is logged as changed. False when none is known.
    bool set_erased(std::span<const ObjId> ids, bool erased);
    // The same for the subs of one entity (its own list): each is logged under that owner without
    // its record being read for it, so that erasing a cold mesh touches one line per vertex.
    bool set_erased_subs(const Entity& owner, bool erased);

    // Asks the processor for a record's memory ahead of a read in a walk whose next records lie
    // far apart (a mesh's vertices among others', the entities of a large plan): nothing else.
    void prefetch(ObjId id) const {
        if (id == 0 || id > records_.size()) return;
        const auto* at = reinterpret_cast<const char*>(records_[id - 1].get());
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(Entity) - 1);
    }

    // A fresh handle: handles are never reused.
    Handle new_handle();
    // Notes a handle read from a file, so that fresh handles stay above it.
    void note_handle(Handle h);
    Handle handseed() const { return handseed_; }

    // Tables by name ("LAYER", "layer"; "BLOCK_RECORD" is not a table here). A table is made on
    // demand, in DXF order, with the handle given or a fresh one; its name, handle and kept groups
    // are the file's and not undone.
    const std::vector<Table>& tables() const { return tables_; }
    const Table* table(std::string_view name) const;
    Table& ensure_table(std::string_view name, Handle handle = 0);
    // The live entry of that name (any case), or null.
    const TableEntry* find_entry(std::string_view table, std::string_view name) const;

    // The ENDBLK entity of a block definition, made the first time it is asked for.
    const Entity* block_end(ObjId block_entry);

    // Main entities of model and paper space in creation order (erased and foreign ones too).
    const std::vector<ObjId>& entities() const { return entities_; }

    // Header variables in file order; edit_header_var notes the variable's before-image and makes
    // it (at the end) when it is missing.
    const std::vector<HeaderVar>& header() const { return header_; }
    const HeaderVar* header_var(std::string_view name) const;
    HeaderVar& edit_header_var(std::string_view name);

    // Counter for anonymous block names *U<n>; setting it is noted.
    int next_anonymous() const { return next_anonymous_; }
    void set_next_anonymous(int n);

    RawTags classes;                 // the CLASSES section as read
    // A section the host does not know (ACDSDATA, an application's own), kept as read and written
    // back after the known section it followed (`after`, empty when it came before every one).
    struct OtherSection {
        std::string name;
        std::string after;
        RawTags tags;
    };
    std::vector<OtherSection> other_sections;
    Objects objects;                 // the OBJECTS section (db_objects.h)
    // An edit's changes of the objects, noted so that undo takes them back: an object added at
    // the end, one changed in place (null when no object has the handle). Reading and completing a
    // drawing for writing set `objects` themselves.
    void add_object(DbObject o);
    DbObject* edit_object(Handle h);
    RawTags thumbnail;               // THUMBNAILIMAGE, when there was one
    std::string version = "AC1015";  // $ACADVER of the file read

    // Whether the drawing changed since it was made, read or last written (its own bookkeeping,
    // done while the journal is quiet, aside): what the host asks to save before replacing it.
    bool modified() const { return modified_; }
    void set_modified(bool on) { modified_ = on; }

    // The drawing's undo journal.
    Journal& journal() { return *journal_; }
    const Journal& journal() const { return *journal_; }

    // What ads_entmake has under construction in this drawing (db_construction.h).
    Construction& construction() { return *construction_; }
    const Construction& construction() const { return *construction_; }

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

    // Every record edited, placed or taken out, in order (undo and redo included), so that an
    // index over the drawing (selection's grid) learns what changed since it last looked: a
    // reader keeps change_cursor() and asks for the ids noted after it. False when the cursor is
    // older than what the log still holds: the reader starts afresh.
    std::uint64_t change_cursor() const { return log_base_ + change_log_.size(); }
    bool changes_since(std::uint64_t cursor, std::vector<ObjId>& out) const;
    // The same ids in place, without a copy (good until the next change); none where
    // changes_since is false.
    std::optional<std::span<const ObjId>> changes_after(std::uint64_t cursor) const {
        if (cursor < log_base_ || cursor > change_cursor()) return std::nullopt;
        return std::span<const ObjId>(change_log_).subspan(static_cast<std::size_t>(cursor - log_base_));
    }
    // The same changes at the level of main entities, for readers that file only those (the
    // selection's grid and scans): a sub-entity's change is noted as its owner's, and a run of
    // changes of one entity that no reader looked between is noted once, so that a command that
    // remakes many polylines does not run past the log's reach with their vertices. Table entries
    // and block members are noted as themselves. Handing out the cursor counts as a look.
    std::uint64_t main_change_cursor() const {
        main_looked_ = main_base_ + main_log_.size();
        return main_looked_;
    }
    bool main_changes_since(std::uint64_t cursor, std::vector<ObjId>& out) const;
    // Where the change log stood when the drawing was last prepared for saving (none: never was),
    // and the next record id then: what was made after was not there to be named.
    std::optional<std::uint64_t> prepared_at;
    ObjId prepared_next_id = 0;
    // Counts the changes of table entries (the same as the change log's): a lookup by name answers
    // the same while it stays.
    std::uint64_t table_changes() const { return table_changes_; }
    // Counts the changes of header variables (set, read, undone): what is worked out of them stays
    // right while it stays.
    std::uint64_t header_changes() const { return header_changes_; }

private:
    class Image;
    class Run;
    class HeaderImage;
    class Counter;
    class ObjectImage;

    Record* mutable_record(ObjId id) const;
    static void set_packed(Record& r, const PackedLists& p);
    // Packs the lists as they stand, the view form kept; false when they stay decoded (too
    // large, or a group the packed form cannot hold).
    bool repack(Record& r);
    // The same; `Given`: with the extended data packed already in place of the lists' (which
    // hold none).
    template <bool Given>
    bool repack_lists(Record& r, Bytes xdata);
    // Repacks with the extended data packed already, decoded into the lists when they stay so.
    void repack_with(Record& r, Bytes xdata);
    // replace_lists of decoded extended data, or of packed ones.
    bool replace_lists(ObjId id, GroupList* groups, Xdata* xdata, const Bytes* packed, const fs::CodePage* view);
    std::vector<ObjId>* list_of(const Record& r);
    // Notes that the record changed (the change log) and, for a table entry, that its name or
    // liveness may have: its table files it again.
    void restale(const Record& r);
    // The same for an entity's sub of this id, its owner given: the record is not read.
    void restale_sub(ObjId id, ObjId owner);
    // The main log's entry for a change of a record under this main id.
    void note_main(ObjId main);
    void refile(const Table& t) const;
    void set_dead(ObjId id, bool dead);
    void changed();
    // The run of small changes the journal's open step ends with, or a new one noted: what is
    // placed, taken out, erased or given new lists joins it (the journal records).
    Run& open_run();

    PackStore store_;   // before the records, which point into it
    RecordPool pool_;   // and the room of most of them
    PagedArray<Owned<Record>> records_;  // by id from 1; in pages, never moved as it grows
    HandleIndex by_handle_;
    Handle handseed_ = 1;
    std::vector<ObjId> entities_;
    std::vector<HeaderVar> header_;
    std::vector<Table> tables_;
    int next_anonymous_ = 1;
    std::uint64_t table_changes_ = 0;
    std::uint64_t header_changes_ = 0;
    // The variable looked up last, until the header changes: every entity made reads $CLAYER.
    struct HeaderHint {
        bool set = false;
        std::uint64_t changes = 0;
        const void* code_page = nullptr;  // names compare by its letters
        std::string name;
        std::size_t index = 0;
        bool found = false;
    };
    mutable HeaderHint header_hint_;
    bool modified_ = false;
    std::unique_ptr<Journal> journal_;
    std::unique_ptr<Construction> construction_;
    std::vector<ObjId> change_log_;
    std::uint64_t log_base_ = 0;
    std::vector<ObjId> main_log_;
    std::uint64_t main_base_ = 0;
    mutable std::uint64_t main_looked_ = 0;  // the log's end when a reader last saw it
};

// The BLOCK entries that stand for model and paper space layouts (*Model_Space, *Paper_Space,
// *Paper_Space0 ...): the drawing's own spaces, not block definitions the program sees.
bool layout_block_name(std::string_view name);

// Case-insensitive comparison of symbol-table names.
bool same_name(std::string_view a, std::string_view b);
std::string upper(std::string_view s);

}  // namespace planx::db
