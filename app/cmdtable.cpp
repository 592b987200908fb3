/*
 * Ties the names the host can call to the handlers that answer them, with a row's position in
 * cmd_table as its function code. The host is given the same entry point, dispatch, for all codes;
 * on a call, dispatch asks for the code, finds the row and runs the handler it holds at that
 * moment. cmd_register can therefore fill or clear a row before or after register_functions has
 * run, without telling the host again. A row nobody has filled holds cmd_not_available, which
 * serves both as the answer to the user and as the mark of a free row.
 */
#include "app/cmdtable.h"

#include "ads.h"
#include "app/corecmd.h"
#include "app/vars.h"
#include "core/cmd_dispatch.h"
#include "core/rundefs.h"
#include "core/settings.h"

#include <iterator>
#include <string>
#include <string_view>

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The parts of the program behind these names register their handlers when it starts; until
// then each answers that it is missing, so a typed command or a LISP call never goes unanswered.
int cmd_not_available() {
    // This one function stands in many rows, so it has to ask the host which code was called to
    // learn the name it should report.
    int code = ads_getfuncode();
    const cmd_entry* e = cmd_find(code);
    // A code outside the table still gets an answer, with "?" as its name.
    std::string name = e ? e->name : "?";
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. Code 0, "C:NRV_PLANX_NAV", is a command and is reported as NRV_PLANX_NAV, the way a
    // user types it; code 117, "NRV_PLANX_WINADD", is a LISP function and keeps its name whole.
    bool command = name.rfind("C:", 0) == 0;
    if (command) name.erase(0, 2);
    std::string line = "\n" + name + " is not available in this build.";
    ads_printf("%s", line.c_str());
    // A command returns nothing, so that no nil appears after the notice, while a LISP caller gets
    // nil as a value it can test.
    if (command) ads_retvoid();
    else ads_retnil();
    return RSRSLT;
}

// Every handler runs through the command context's dispatch, which knows when one runs inside
// another.
int dispatch() {
    // The handler is looked up on each call and not remembered, so a change made by cmd_register
    // counts from the next call on.
    const auto* e = cmd_find(ads_getfuncode());
    // An unknown code is passed on as a null handler, which leaves the answer to cmd_dispatch.
    return cmd_dispatch(e ? e->handler : nullptr);
}

}  // namespace

// The position of a row is the function code given to the host, and the number behind it repeats
// that position. A row inserted in the middle shifts the codes after it, so those numbers must be
// moved along, and cmd_table_size must grow with a new row. Commands and LISP functions are not in
// two clean halves: codes 117 to 136 are LISP functions, with commands on both sides. The kind of
// a row must therefore be read from its "C:" prefix and not from its code.
cmd_entry cmd_table[cmd_table_size] = {
    {"C:NRV_PLANX_NAV", cmd_not_available},  // 0
    {"C:NRV_PLANX_WALLS", cmd_not_available},  // 1
    {"C:NRV_PLANX_DOORS", cmd_not_available},  // 2
    {"C:NRV_PLANX_WINDOWS", cmd_not_available},  // 3
    {"C:NRV_PLANX_OPENINGS", cmd_not_available},  // 4
    {"C:NRV_PLANX_CASINGS", cmd_not_available},  // 5
    {"C:NRV_PLANX_STAIRS", cmd_not_available},  // 6
    {"C:NRV_PLANX_ROOFS", cmd_not_available},  // 7
    {"C:NRV_PLANX_COLGRID", cmd_not_available},  // 8
    {"C:NRV_PLANX_STEEL", cmd_not_available},  // 9
    {"C:NRV_PLANX_SECTSYM", cmd_not_available},  // 10
    {"C:NRV_PLANX_SECTIONS", cmd_not_available},  // 11
    {"C:NRV_PLANX_ELEVATIONS", cmd_not_available},  // 12
    {"C:NRV_PLANX_KEYNOTES", cmd_not_available},  // 13
    {"C:NRV_PLANX_LINELABEL", cmd_not_available},  // 14
    {"C:NRV_PLANX_CIRCTEXT", cmd_not_available},  // 15
    {"C:NRV_PLANX_ARRAYNUM", cmd_not_available},  // 16
    {"C:NRV_PLANX_MATCHTEXT", cmd_not_available},  // 17
    {"C:NRV_PLANX_TEXT_IMPRT", cmd_not_available},  // 18
    {"C:NRV_PLANX_TEXT_EXPRT", cmd_not_available},  // 19
    {"C:NRV_PLANX_LAYBYENT", cmd_not_available},  // 20
    {"C:NRV_PLANX_VPLAYBYENT", cmd_not_available},  // 21
    {"C:NRV_PLANX_LAYSTY_SAV", cmd_not_available},  // 22
    {"C:NRV_PLANX_LAYSTY_RST", cmd_not_available},  // 23
    {"C:NRV_PLANX_AUTOLAYER", cmd_not_available},  // 24
    {"C:NRV_PLANX_SWAP_2D", cmd_not_available},  // 25
    {"C:NRV_PLANX_SWAP_3D", cmd_not_available},  // 26
    {"C:NRV_PLANX_ISNAP_MID", cmd_not_available},  // 27
    {"C:NRV_PLANX_ISNAP_INT", cmd_not_available},  // 28
    {"C:NRV_PLANX_GLUE_LINES", cmd_not_available},  // 29
    {"C:NRV_PLANX_3DROT", cmd_not_available},  // 30
    {"C:NRV_PLANX_CP2LAY", cmd_not_available},  // 31
    {"C:NRV_PLANX_EDGEON", cmd_not_available},  // 32
    {"C:NRV_PLANX_EDGEOFF", cmd_not_available},  // 33
    {"C:NRV_PLANX_MATCH_PROP", cmd_not_available},  // 34
    {"C:NRV_PLANX_BLK_REPLAC", cmd_not_available},  // 35
    {"C:NRV_PLANX_BLK_PROPS", cmd_not_available},  // 36
    {"C:NRV_PLANX_BLK_COUNT", cmd_not_available},  // 37
    {"C:NRV_PLANX_BLK_UPDATE", cmd_not_available},  // 38
    {"C:NRV_PLANX_WBLKM", cmd_not_available},  // 39
    {"C:NRV_PLANX_BLK_INFO", cmd_not_available},  // 40
    {"C:NRV_PLANX_UCS_UTIL", cmd_not_available},  // 41
    {"C:NRV_PLANX_PVIEW", cmd_not_available},  // 42
    {"C:NRV_PLANX_STYL_MERGE", cmd_not_available},  // 43
    {"C:NRV_PLANX_ROTXHAIRS", cmd_not_available},  // 44
    {"C:NRV_PLANX_PAINT", cmd_not_available},  // 45
    {"C:NRV_PLANX_XYBOX", cmd_not_available},  // 46
    {"C:NRV_PLANX_XYLINE", cmd_not_available},  // 47
    {"C:NRV_PLANX_VARS", cmd_vars},  // 48
    {"C:NRV_PLANX_SYSVAR_SAV", cmd_not_available},  // 49
    {"C:NRV_PLANX_SYSVAR_RST", cmd_not_available},  // 50
    {"C:NRV_PLANX_SYSVAR_PRT", cmd_not_available},  // 51
    {"C:NRV_PLANX_DIMVAR_SAV", cmd_not_available},  // 52
    {"C:NRV_PLANX_DIMVAR_RST", cmd_not_available},  // 53
    {"C:NRV_PLANX_SAVEDEFS", cmd_savedefs},  // 54
    {"C:NRV_PLANX_CFG", cmd_cfg},  // 55
    {"C:NRV_PLANX_HELP", cmd_help},  // 56
    {"C:NRV_PLANX_ABOUT", cmd_about},  // 57
    {"C:NRV_PLANX_FLRDRAIN", cmd_not_available},  // 58
    {"C:NRV_PLANX_ROOFLINE", cmd_not_available},  // 59
    {"C:NRV_PLANX_PANELS", cmd_not_available},  // 60
    {"C:NRV_PLANX_PROPLINE", cmd_not_available},  // 61
    {"C:NRV_PLANX_TBLCHAIRS", cmd_not_available},  // 62
    {"C:NRV_PLANX_AREA_BUBBL", cmd_not_available},  // 63
    {"C:NRV_PLANX_PARKING", cmd_not_available},  // 64
    {"C:NRV_PLANX_PARKING_C", cmd_not_available},  // 65
    {"C:NRV_PLANX_PARKING_CT", cmd_not_available},  // 66
    {"C:NRV_PLANX_CLNG_GRID", cmd_not_available},  // 67
    {"C:NRV_PLANX_TOILETS", cmd_not_available},  // 68
    {"C:NRV_PLANX_URINALS", cmd_not_available},  // 69
    {"C:NRV_PLANX_HANDRAILS", cmd_not_available},  // 70
    {"C:NRV_PLANX_REVCLOUD", cmd_not_available},  // 71
    {"C:NRV_PLANX_DETAIL_BUB", cmd_not_available},  // 72
    {"C:NRV_PLANX_EXT_ELEV", cmd_not_available},  // 73
    {"C:NRV_PLANX_INT_ELEV", cmd_not_available},  // 74
    {"C:NRV_PLANX_ELEVPT", cmd_not_available},  // 75
    {"C:NRV_PLANX_FINISH1", cmd_not_available},  // 76
    {"C:NRV_PLANX_FINISH2", cmd_not_available},  // 77
    {"C:NRV_PLANX_BRKLINE", cmd_not_available},  // 78
    {"C:NRV_PLANX_GSCALE", cmd_not_available},  // 79
    {"C:NRV_PLANX_LDR_ARC", cmd_not_available},  // 80
    {"C:NRV_PLANX_LDR_BUBBLE", cmd_not_available},  // 81
    {"C:NRV_PLANX_LDR_LINE", cmd_not_available},  // 82
    {"C:NRV_PLANX_TBLINQ", cmd_not_available},  // 83
    {"C:NRV_PLANX_DDTEST", cmd_not_available},  // 84
    {"C:NRV_PLANX_NENTDB", cmd_not_available},  // 85
    {"C:NRV_PLANX_ENTDB", cmd_not_available},  // 86
    {"C:NRV_PLANX_ENTDB_RAW", cmd_not_available},  // 87
    {"C:NRV_PLANX_ENTCONTROL", cmd_not_available},  // 88
    {"C:NRV_PLANX_BYL_2_BYB", cmd_not_available},  // 89
    {"C:NRV_PLANX_PROJ3D2D", cmd_not_available},  // 90
    {"C:NRV_PLANX_TAGS", cmd_not_available},  // 91
    {"C:NRV_PLANX_RECORDS", cmd_not_available},  // 92
    {"C:NRV_PLANX_REPORTS", cmd_not_available},  // 93
    {"C:NRV_PLANX_AREABND", cmd_not_available},  // 94
    {"C:NRV_PLANX_ABBREV_MSG", cmd_abbrev_msg},  // 95
    {"C:NRV_PLANX_CLONE", cmd_not_available},  // 96
    {"C:NRV_PLANX_LAYF", cmd_not_available},  // 97
    {"C:NRV_PLANX_LAYT", cmd_not_available},  // 98
    {"C:NRV_PLANX_ALSET", cmd_not_available},  // 99
    {"C:NRV_PLANX_LEVEL_ED", cmd_not_available},  // 100
    {"C:NRV_PLANX_LEVEL_SET", cmd_not_available},  // 101
    {"C:NRV_PLANX_PRL_LINES", cmd_not_available},  // 102
    {"C:NRV_PLANX_MPARL", cmd_not_available},  // 103
    {"C:NRV_PLANX_PRL_CLEAN", cmd_not_available},  // 104
    {"C:NRV_PLANX_PRL_XCLEAN", cmd_not_available},  // 105
    {"C:NRV_PLANX_PRL_LCLEAN", cmd_not_available},  // 106
    {"C:NRV_PLANX_PRL_TCLEAN", cmd_not_available},  // 107
    {"C:NRV_PLANX_PRL_POUCHE", cmd_not_available},  // 108
    {"C:NRV_PLANX_GRP_CURVE", cmd_not_available},  // 109
    {"C:NRV_PLANX_GRP_JOIN", cmd_not_available},  // 110
    {"C:NRV_PLANX_CAMERAS", cmd_not_available},  // 111
    {"C:NRV_PLANX_SLDSHOW", cmd_not_available},  // 112
    {"C:NRV_PLANX_VSLDSHOW", cmd_not_available},  // 113
    {"C:NRV_PLANX_TABSURF", cmd_not_available},  // 114
    {"C:NRV_PLANX_NAV_GEN", cmd_not_available},  // 115
    {"C:NRV_PLANX_PR", cmd_not_available},  // 116
    {"NRV_PLANX_WINADD", cmd_not_available},  // 117
    {"NRV_PLANX_WINMOD", cmd_not_available},  // 118
    {"NRV_PLANX_DOORADD", cmd_not_available},  // 119
    {"NRV_PLANX_DOORMOD", cmd_not_available},  // 120
    {"NRV_PLANX_CASINGADD", cmd_not_available},  // 121
    {"NRV_PLANX_WALLADD", cmd_not_available},  // 122
    {"NRV_PLANX_WALLBREAK", cmd_not_available},  // 123
    {"NRV_PLANX_WALLGLUE", cmd_not_available},  // 124
    {"NRV_PLANX_NAVINSERT", cmd_not_available},  // 125
    {"NRV_PLANX_QDOOR", cmd_not_available},  // 126
    {"NRV_PLANX_QWINDOW", cmd_not_available},  // 127
    {"NRV_PLANX_QWALL", cmd_not_available},  // 128
    {"NRV_PLANX_WALLUPDATE", cmd_not_available},  // 129
    {"NRV_PLANX_OPENINGADD", cmd_not_available},  // 130
    {"NRV_PLANX_OPENINGMOD", cmd_not_available},  // 131
    {"NRV_PLANX_GETVAR", nrv_planx_getvar},  // 132
    {"NRV_PLANX_SETVAR", nrv_planx_setvar},  // 133
    {"NRV_PLANX_AL_RESOLVE", cmd_not_available},  // 134
    {"NRV_PLANX_AL_RESTORE", cmd_not_available},  // 135
    {"NRV_PLANX_AL_CURRENT", cmd_not_available},  // 136
    {"C:NRV_PLANX_MENULOAD", cmd_menuload},  // 137
    {"C:NRV_PLANX_MENUUNLOAD", cmd_menuunload},  // 138
    {"C:NRV_PLANX_BRAND", cmd_brand},  // 139
};

static_assert(std::size(cmd_table) == cmd_table_size);

const cmd_entry* cmd_find(int code) {
    // Valid codes run from 0 to 139, so -1 and 140 both give null. Callers have to test for that.
    if (code < 0 || code >= cmd_table_size) return nullptr;
    // The pointer leads into the live table, so its holder sees later changes of the handler.
    return &cmd_table[code];
}

int cmd_is_available(int code) {
    const cmd_entry* e = cmd_find(code);
    // A row is available when its handler is anything but the notice. As the table is first set
    // up, code 48 gives 1 and code 0 gives 0; a code outside the table gives 0 too.
    return e && e->handler != cmd_not_available;
}

reg_status cmd_register(const char* name, int (*handler)()) {
    // The name must match in full, prefix and case included: "C:NRV_PLANX_WALLS" finds row 1,
    // while "NRV_PLANX_WALLS" finds no row and is refused as unknown. A null name matches nothing
    // and ends the same way.
    for (cmd_entry& e : cmd_table)
        if (name && std::string_view(e.name) == name) {
            // Null is turned into the notice before the next test, so withdrawing a handler is not
            // taken for a conflict, and no null is stored in the row.
            if (!handler) handler = cmd_not_available;
            // A conflict needs two different real handlers. Registering the same one twice is
            // accepted, and so is filling a free row. To replace one handler with another, the row
            // must first be cleared with null. Rows filled in the table itself, such as code 48
            // with cmd_vars, are protected in the same way.
            if (e.handler != cmd_not_available && handler != cmd_not_available && e.handler != handler)
                return reg_refuse(reg_status::duplicate, "The command", quoted(name));
            e.handler = handler;
            return reg_status::ok;
        }
    return reg_refuse(reg_status::unknown, "The command", quoted(name ? name : ""));
}

int register_functions() {
    // The loop stops at the first refusal and takes nothing back: if code 5 fails, codes 0 to 4
    // stay defined and registered.
    for (int code = 0; code < cmd_table_size; ++code) {
        const cmd_entry& e = cmd_table[code];
        // The host takes the code as a short, and the highest one here, 139, fits easily.
        if (ads_defun(e.name, static_cast<short>(code)) != RTNORM) {
            ads_printf("%s", ("\nU_ERROR: Could not define function \"" + std::string(e.name) + "\" ...").c_str());
            return 0;
        }
        // Defining a name ties it to its code; this second step ties the code to dispatch. The
        // row's own handler is not given to the host.
        if (ads_regfunc(dispatch, code) != RTNORM) {
            ads_printf("%s", ("\nU_ERROR: Could not register function \"" + std::string(e.name) + "\" ...").c_str());
            return 0;
        }
    }
    return 1;
}
