// What a memo of table lookups was made under: the drawing, the changes of its tables and the
// code page names are compared by. While all three stay, what was found in the tables stands.
#pragma once

#include "host/db/db_drawing.h"
#include "platform/fs/fs_codepage.h"

#include <cstdint>

namespace planx::db {

struct TablesKey {
    std::int64_t drawing = 0;  // the drawing's tag; 0 (no drawing's) before the first note
    std::uint64_t table_changes = 0;
    const void* code_page = nullptr;

    bool same_as_now(const Drawing& d) const {
        return drawing == d.tag && table_changes == d.table_changes() && code_page == &fs::ansi_code_page();
    }
    void note_now(const Drawing& d) {
        drawing = d.tag;
        table_changes = d.table_changes();
        code_page = &fs::ansi_code_page();
    }
    // Matches no drawing until the next note.
    void forget() { drawing = 0; }
};

}  // namespace planx::db
