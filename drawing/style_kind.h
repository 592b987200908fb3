// The styled kinds (window, door, wall, stair, record, casing): the descriptor each tool keeps in
// its working record, with the loaded styles of the kind.
#pragma once

#include "core/nlist.h"
#include "core/work_record.h"

#include <string>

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

// The loaded styles of one kind, in ascending name order (case-insensitive), each name once.
// Node: STR1 the name, RB the style's extended data, NESTED its generated blocks, INT2 1 when it
// changed and must be saved, INDEX its position in a dialog list. Freed with the store.
struct style_store {
    nlist* list = nullptr;
    // 1 when the last style_ensure_standard had to create "standard".
    int standard_created = 0;

    style_store() = default;
    style_store(const style_store&) = delete;
    style_store& operator=(const style_store&) = delete;
    ~style_store() { clear(); }

    // The loaded style of that name (case-insensitive), or null.
    nlist* find(const char* name) const;
    // Links a node in, in name order.
    void insert(nlist* node);
    void clear();
};

// The working record of a tool that owns a styled kind: the kind's descriptor and its loaded
// styles. The style manager works on it and hands it to the kind's operations.
struct style_work : work_record {
    style_kind kind;
    style_store styles;
};
