// Reading and writing drawings as ASCII DXF: R12 and R13 to R2018 in, R2000 out.
//
// Model and paper space are BLOCK table entries named "*Model_Space" and "*Paper_Space" (R12's
// "$MODEL_SPACE"/"$PAPER_SPACE" are read under these names). They carry the BLOCK, ENDBLK and
// BLOCK_RECORD handles and kept tags so that they are written back with the same handles, but
// they have no members: their entities are Drawing::entities (group 67 = 1 for paper space).
// Further layouts ("*Paper_Space0", ...) are entries whose members are that layout's entities.
// The program never sees these entries (see dxf_is_layout_block).
//
// What a drawing read holds (the database uses the same conventions):
// - Entity::groups() is the program's list: the common groups first (67 only when 1, then 8, 6, 62,
//   48, 60), then the kind's groups in file order; no 0, 5, 100, 330, 102 or extended data. Points
//   are one group (z 0 for 2D points). Groups the model does not hold (lineweight, true colour,
//   plot style, handles of other objects, newer groups of fixed subclasses ...) are in Entity::kept()
//   under the subclass marker they followed ("" before the first marker: reactor and extension
//   dictionary braces; an R12 file's unknown groups under the kind's name) and are written back
//   after that subclass's groups.
// - Kinds outside the program's model are foreign: all their tags (owner included) in kept, written
//   back as read. LWPOLYLINE comes in as a 2D POLYLINE with VERTEX and SEQEND sub-entities.
// - Table entries: name as spelled in the file, groups without 2, 5 (105 for DIMSTYLE), 100, 330 and
//   102. BLOCK entries hold 70, 10, 1 and 4; the BLOCK_RECORD's groups are in BlockParts::record_kept.
// - OBJECTS: dictionaries, layouts, plot settings and groups are read as objects (db_objects.h);
//   every other object, and one of those the model cannot hold exactly, is kept as raw tags.
// - CLASSES and THUMBNAILIMAGE are kept as raw tags.
// - Every record read keeps its groups, kept tags and extended data packed in the drawing's store
//   until something asks for them (db_packed.h); the writer and the whole-drawing scans read them
//   in place.
#pragma once

#include "host/db/db_drawing.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planx::dxf {

// Why a file could not be read or written; line is 0 when the fault is not tied to a line.
struct DxfError {
    std::size_t line = 0;
    std::string message;

    // "line 12: bad group code "x"" or just the message.
    std::string text() const;
};

struct DxfReadOptions {
    // Recovers what a damaged file still holds instead of refusing it: an entity with a bad value
    // is kept as read (hidden from the program, written back unchanged), what a broken structure
    // leaves unreadable is skipped, and each fault is a warning naming its line.
    bool recover = false;
};

struct DxfReadResult {
    std::unique_ptr<db::Drawing> drawing;  // null when the file was refused
    DxfError error;
    std::vector<DxfError> warnings;  // what recovering kept as read or skipped

    bool ok() const { return drawing != nullptr; }
};

// Reads a drawing file. A path ending in .DWG (any case) names the .DXF beside it; a folder or
// another kind of file that is not a regular file is refused.
// A malformed file is refused whole (no drawing, an error naming the line), unless recovering.
DxfReadResult dxf_read(const std::string& path, const DxfReadOptions& options = {});
DxfReadResult dxf_read_buffer(std::string_view data, const DxfReadOptions& options = {});

// Writes the drawing as R2000 DXF. The save goes to a temporary file beside the target that is
// renamed over it, so a failed save leaves an existing file as it was. Parts a valid file needs
// and the drawing lacks (layout blocks, standard table entries, the objects of a drawing read
// from R12, handles of new block definitions) are added to the drawing first, so that saving
// twice gives the same handles. An entity or header variable holding a number that is not
// finite is left out of the file, so that the rest is saved; `warnings` (when given) names each.
std::optional<DxfError> dxf_write(db::Drawing& d, const std::string& path, std::vector<DxfError>* warnings = nullptr);

// The same file text in memory; empty with *error set when a value cannot be written.
std::string dxf_write_string(db::Drawing& d, DxfError* error = nullptr, std::vector<DxfError>* warnings = nullptr);

// The file a drawing name denotes: NAME.DWG -> NAME.DXF (case kept: .dwg -> .dxf).
std::string dxf_file_name(const std::string& path);

// True for the BLOCK entries that stand for model and paper space layouts, which the program
// must not see in the BLOCK table.
bool dxf_is_layout_block(std::string_view name);

}  // namespace planx::dxf
