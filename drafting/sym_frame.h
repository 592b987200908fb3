// Drafting symbols: the frame the six symbol commands share. A symbol block of the library, sized
// by a plotted size of the defaults database, is dragged into place on its command's layer, read
// back for its centre and final scale, and then given its second element by the command.
#pragma once

#include "ads.h"
#include "core/work_record.h"
#include "drawing/owned_rec.h"

#include <string>

// What names one symbol command.
struct symbol_kind {
    const char* block;        // the symbol
    int size_tag;             // its size in misc.dfl
    int att_tag;              // its key of attstyle.dfl
    int group_tag;            // its automatic-layering group
    const char* description;  // given to the resolver
};

// The run data of one symbol command.
struct symbol_work : work_record {
    insert_rec ins;     // the symbol and second inserts; its header holds the resolved properties
    line_rec line;      // leader lines, with the same properties
    double size = 1.0;  // the symbol's plotted size
    int att_flag = 0;   // BLKINS_ATT_STYLE or 0
};

// The symbol just placed: its insert, its centre (UCS) and its scale (the size times the drawing
// scale).
struct symbol_placed {
    ads_name ent = {0, 0};
    ads_point centre = {0, 0, 0};
    double scale = 1.0;
};

// Once per command, after cmd_entry: the symbol block (and another block, when named) found or
// defined, the layer resolved, the size and the attribute flag read. 1, or 0 to end the command.
int symbol_begin(symbol_work& w, const symbol_kind& kind, const char* second_block);
// Drags the next symbol into place with these insert flags (the attribute flag added) and reads it
// back. 1, or 0 to end the command (cancel, RETURN or a failure).
int symbol_place(symbol_work& w, const symbol_kind& kind, int flags, symbol_placed& out);
// A LINE from a to b on the symbol's layer; 1 or 0.
int symbol_line(symbol_work& w, const ads_point a, const ads_point b);

// The commands.
int cmd_detail_bub();
int cmd_ext_elev();
int cmd_int_elev();
int cmd_elevpt();
int cmd_finish1();
int cmd_finish2();
