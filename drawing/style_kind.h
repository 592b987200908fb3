// The styled kinds (window, door, wall, stair, record, casing): the descriptor each tool keeps in
// its working record, with the loaded styles of the kind.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/work_record.h"
#include "drawing/style_block_list.h"

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <utility>

// Kind codes.
enum {
    STYLE_WINDOW = 10,
    STYLE_DOOR = 11,
    STYLE_WALL = 12,
    STYLE_STAIR = 13,
    STYLE_RECORD = 14,
    STYLE_CASING = 15,
};

// Tags of a style's extended data.
enum {
    STYLE_TAG_NAME = 10001,        // the style name, first in every style
    STYLE_TAG_BLOCKS_OLD = 10002,  // generated blocks, the older flat form
    STYLE_TAG_DWGNAME = 10003,     // on a mesh: the drawing it was saved in
    STYLE_TAG_BLOCKS = 10004,      // generated blocks, one group per block
    STYLE_TAG_KIND = 12000,        // on a mesh: its kind name; on an insert: its object kind
    STYLE_TAG_DESCRIPTION = 12001,
    STYLE_TAG_PROPS = 12010,
    STYLE_TAG_UNIT = 12030,
};

// The layer every mesh lives on.
inline constexpr const char* style_control_layer = "_NRV_CONTROL";

// The descriptor of a styled kind, filled by style_kind_init and kept in the owning tool's
// working record.
struct style_kind {
    int code = 0;
    std::string display_name;  // "Door"
    std::string object_kind;   // tag 12000 of the kind's block inserts; empty for walls and records
    std::string folder;        // under "styles"
    std::string extension;     // "DOR"
    std::string list_pos;      // position of the current style in the list, as decimal text
    int flag1 = 0;             // the two flags belong to the owning tool
    int flag2 = 0;
};

// Stores the code, the position "0" and both flags 0; for codes 10 to 15 fills the texts and
// gives 1, for any other code leaves them and gives 0.
int style_kind_init(int code, style_kind& kind);
// The mesh's kind name ("DOORSTYLE"), empty for an unknown code.
const char* style_mesh_kind_name(int code);
// 1 for the kinds whose styles keep generated blocks (window, door, stair, casing).
int style_kind_has_blocks(int code);

// One loaded style.
struct style_entry {
    std::string name;
    rb_ptr xdata;             // its extended data, tag 10001 the name first
    style_block_list blocks;  // its generated blocks
    bool changed = false;     // must be saved
    int index = 0;            // its position in a dialog list, set by style_list_fill

    style_entry() = default;
    explicit style_entry(std::string n, rb_ptr data = {}) : name(std::move(n)), xdata(std::move(data)) {}
};

// The loaded styles of one kind, in ascending name order (case-insensitive), each name once; a
// dialog may add the "*VARIES*" entry at the end. Entries keep their address while others come
// and go.
class style_store {
public:
    using container = std::list<style_entry>;
    using iterator = container::iterator;
    using const_iterator = container::const_iterator;

    // 1 when the last style_ensure_standard had to create "standard".
    int standard_created = 0;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    style_entry& front() { return entries_.front(); }

    // The loaded style of that name (case-insensitive), or null.
    style_entry* find(std::string_view name);
    const style_entry* find(std::string_view name) const;
    style_entry* find(const char* name) { return name ? find(std::string_view(name)) : nullptr; }
    const style_entry* find(const char* name) const { return name ? find(std::string_view(name)) : nullptr; }
    // Takes an entry in, in name order (an equal name goes after the first entry but before any
    // later one, as the name lists always did); the entry as stored.
    style_entry& insert(style_entry entry);
    // Takes an entry in at the end, out of order.
    style_entry& push_back(style_entry entry);
    // The entry at 0-based position n (the first for n <= 0), null beyond the last.
    style_entry* at(int n);
    // The entry whose dialog index is v, or null.
    style_entry* find_index(int v);
    // The 0-based position of an entry of the store (the count when it is not one).
    int position(const style_entry* entry) const;
    // The position of the entry named exactly value (byte order) as decimal text, "0" when none;
    // 1 when found.
    int position_text(const char* value, std::string& out) const;
    // Takes the entry out and frees it; false when it is not in the store.
    bool erase(const style_entry* entry);
    void clear() { entries_.clear(); }

private:
    container entries_;
};

// The working record of a tool that owns a styled kind: the kind's descriptor and its loaded
// styles. The style manager works on it and hands it to the kind's operations.
struct style_work : work_record {
    style_kind kind;
    style_store styles;
};

// Fills a dialog's list tile with the store's names, numbering the entries' index, and selects
// name (case-insensitive) or index (negative: none); 0 when the name is not in the store.
int style_list_fill(ads_hdlg dlg, const char* key, style_store& styles, int index, const char* name);
