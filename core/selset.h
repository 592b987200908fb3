// Selection sets: the host's selections with the program's rules (snap off while selecting when
// the user wants it, the pick-first set handed to a command's first interactive selection, a
// count of the sets held).
#pragma once

#include "ads.h"

#include <cstdint>

// The selection sets the program holds; 0 at every load.
extern int SS_count;

// Snap off around a pick or a selection when the user asks for it (the setting entsel_snap); put
// back on every way out.
struct snap_off {
    snap_off();
    ~snap_off();
    snap_off(const snap_off&) = delete;
    snap_off& operator=(const snap_off&) = delete;
    bool on;
};

// A selection set through ads_ssget (mode, points and filter as the host takes them). A pick-first
// set waiting from the command entry is handed to the first interactive selection instead (mode
// null, empty or ":..."), kept to the entities the filter passes.
int ss_get(const char* mode, const void* point1, const void* point2, const resbuf* filter, ads_name ss_out,
           int allow_none, int* none_flag);
void ss_length(const ads_name ss, int32_t* count_out);
// A name of two zero parts is ignored; the caller's name is not cleared.
void ss_free(const ads_name ss);
int ss_new(ads_name ss_out);
void ss_redraw(const ads_name ss, int mode);
void ss_add_all(const ads_name target, const ads_name source);
int ss_erase(const ads_name ss);
