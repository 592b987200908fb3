// An anonymous block definition under construction ("*nrv", the host numbers it on ENDBLK) that
// is abandoned unless it was closed, so that a failed build leaves nothing open behind it.
#pragma once

#include "drawing/entmake.h"
#include "drawing/tbl.h"

#include <string>

class open_block {
public:
    open_block() = default;
    open_block(const open_block&) = delete;
    open_block& operator=(const open_block&) = delete;
    // 1 when the definition was opened.
    int open() {
        tbl_block b;
        tbl_init_block(b);
        return start(b);
    }
    // The same, with the block's base point.
    int open(const ads_point base) {
        tbl_block b;
        tbl_init_block(b);
        ads_point_set(base, b.base);
        return start(b);
    }
    // Closes it; 1 with the host's name of the block.
    int close(std::string& name) {
        char text[ent_name_max + 1] = "";
        if (!entmake_endblk(text, sizeof text)) return 0;
        open_ = false;
        name = text;
        return 1;
    }
    ~open_block() {
        if (open_) entmake_cancel();
    }

private:
    int start(tbl_block& b) {
        ent_set_text(b.name, "*nrv");
        b.flags = BLK_ANONYMOUS;
        open_ = entmake_block(b, ENT_MAKE, COORD_WCS) != 0;
        return open_;
    }
    bool open_ = false;
};
