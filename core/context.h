// The command context: what every command handler opens on entry and closes on every way out
// (UNDO group, temporary UCS, application registration, handles, the current layer, the
// pick-first set, command echo, the variable stack), and the host-state helpers it is made of.
#pragma once

#include "ads.h"
#include "core/owned.h"

#include <string>

// Bits of the flag word given to cmd_entry.
enum {
    CMD_TRANSPARENT = 0x01,  // a running host command is not cancelled
    CMD_NO_UNDO = 0x02,      // no UNDO group around the command
    CMD_SAVE_UCS = 0x04,     // the UCS is saved at entry and restored at exit
    CMD_XDATA = 0x08,        // the program's application is registered
    CMD_HANDLES = 0x10,      // entity handles are turned on
    CMD_SAVE_LAYER = 0x20,   // the current layer is set back at exit
    CMD_IMPLIED_SS = 0x40,   // the pick-first set is taken at entry
    CMD_NO_MLSTATUS = 0x80,  // no multilevel status line at entry
};

// Modes of tmp_ucs.
enum { TMP_UCS_SAVE = 301, TMP_UCS_RESTORE = 302 };

// The flag word of the open context; -1 when none is open.
extern int cmd_flags;
// The pick-first set taken at entry, and whether it still waits for the command's selection.
extern ads_name implied_ss;
extern int implied_pending;
// A filter for the pick-first set that a command sets just before cmd_entry; the context owns it.
extern rb_ptr implied_filter;
extern int saved_cmdecho;
extern std::string saved_clayer;

// Opens a context. Opened while another command's context is open (a program function called
// through ads_invoke from a running command), it is a frame of its own over the outer one: the
// outer command's flags, variable-stack entries, working record, pick-first set, command echo
// and saved layer are kept for it, and the nested one opens no UNDO group.
void cmd_entry(int flags);
// The handler's last action; gives the host no visible value. Closes only the innermost frame.
void cmd_exit();
// No context open and no pick-first set held (every load).
void cmd_context_reset();
// How many contexts are open, the innermost included (0 when none).
int cmd_nesting();

// Mode 0 opens an UNDO group, mode 1 ends it; only while UNDO is fully enabled.
int undo_mark(int mode);
// TMP_UCS_SAVE or TMP_UCS_RESTORE; 0 for any other mode.
int tmp_ucs(int mode);
// 1 when the host's APPID table already holds the name or it can be registered; otherwise the
// alert and 0.
int reg_app(const char* name);
int handles_on();
// The multilevel state on the command line and, unless quiet, in the screen menu and status line.
void multilevel_status(int quiet);
// The LISP arguments of a call, listed when spy is on.
void spy_api_args(const resbuf* args);
