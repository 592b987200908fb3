// Reading and writing drawings as ASCII DXF: R12 and R13 to R2018 in, R2000 out.
//
// Model and paper space are BLOCK table entries named "*Model_Space" and "*Paper_Space" (R12's
// "$MODEL_SPACE"/"$PAPER_SPACE" are read under these names). They carry the BLOCK, ENDBLK and
// BLOCK_RECORD handles and kept tags so that they are written back with the same handles, but
// they have no members: their entities are Drawing::entities (group 67 = 1 for paper space).
// Further layouts ("*Paper_Space0", ...) are entries whose members are that layout's entities.
// The program never sees these entries (see dxf_is_layout_block).
#pragma once

#include "host/db/db_drawing.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace planx::dxf {

// Why a file could not be read or written; line is 0 when the fault is not tied to a line.
struct DxfError {
    std::size_t line = 0;
    std::string message;

    // "line 12: bad group code "x"" or just the message.
    std::string text() const;
};

struct DxfReadResult {
    std::unique_ptr<db::Drawing> drawing;  // null when the file was refused
    DxfError error;

    bool ok() const { return drawing != nullptr; }
};

// Reads a drawing file. A path ending in .DWG (any case) names the .DXF beside it.
// A malformed file is refused whole: no drawing, an error naming the line.
DxfReadResult dxf_read(const std::string& path);
DxfReadResult dxf_read_buffer(std::string_view data);

// Writes the drawing as R2000 DXF. The save goes to a temporary file beside the target that is
// renamed over it, so a failed save leaves an existing file as it was. Parts a valid file needs
// and the drawing lacks (layout blocks, standard table entries, the objects of a drawing read
// from R12, handles of new block definitions) are added to the drawing first, so that saving
// twice gives the same handles.
std::optional<DxfError> dxf_write(db::Drawing& d, const std::string& path);

// The same file text in memory; empty with *error set when a value cannot be written.
std::string dxf_write_string(db::Drawing& d, DxfError* error = nullptr);

// The file a drawing name denotes: NAME.DWG -> NAME.DXF (case kept: .dwg -> .dxf).
std::string dxf_file_name(const std::string& path);

// True for the BLOCK entries that stand for model and paper space layouts, which the program
// must not see in the BLOCK table.
bool dxf_is_layout_block(std::string_view name);

}  // namespace planx::dxf
