// What the program core registers by itself, to tell it from what a linked tool adds: the
// commands and LISP functions whose handlers are there, and the core's own names, written out.
#pragma once

#include "app/cmdtable.h"

#include <set>
#include <string>

namespace planx::test {

// The names of the command table that answer (a handler, not the "not available" notice).
inline std::set<std::string> available_commands() {
    std::set<std::string> names;
    for (int code = 0; code < cmd_table_size; ++code)
        if (cmd_is_available(code)) names.insert(cmd_find(code)->name);
    return names;
}

// The application frame's and the drawing layer's names: every one of them answers whatever tools
// are linked.
inline std::set<std::string> core_commands() {
    return {
        "C:NRV_PLANX_VARS", "C:NRV_PLANX_SAVEDEFS", "C:NRV_PLANX_CFG", "C:NRV_PLANX_HELP",
        "C:NRV_PLANX_ABOUT", "C:NRV_PLANX_ABBREV_MSG", "C:NRV_PLANX_MENULOAD", "C:NRV_PLANX_MENUUNLOAD",
        "C:NRV_PLANX_BRAND", "NRV_PLANX_GETVAR", "NRV_PLANX_SETVAR",
        // the drawing layer's
        "C:NRV_PLANX_AUTOLAYER", "C:NRV_PLANX_STYL_MERGE", "C:NRV_PLANX_ALSET", "NRV_PLANX_AL_RESOLVE",
        "NRV_PLANX_AL_RESTORE", "NRV_PLANX_AL_CURRENT",
    };
}

}  // namespace planx::test
