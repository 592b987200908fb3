// The program's settings and directories: program-wide values with fixed names in one structure
// each, their built-in defaults and range checks, the values derived from them, and the LISP
// functions that read and set them.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

#include <span>
#include <string>
#include <string_view>

namespace planx {

// The program's settings (single program-wide values with fixed names) at their built-in
// defaults, and the values derived from them.
struct program_settings {
    int multilvl = 0, autolayer = 1, al_freeze_auto = 1, hide_freeze = 1, draw_3d = 1, simple_2d = 0, timer = 0,
        stdtbls = 1, cmdecho = 0, spy = 0, verbose = 1, pushpop = 0, multilvl_msg = 1, dbtrans = 1, tssize = 22,
        fuzzpt = 4, fuzzreal = 8, materials = 0, record_pl = 1, attribstyle = 2, textpspace = 1, wallpface = 1,
        wallauto = 1, wallpouche = 0, wallres = 48, casingres = 24, line_caps = 1, save_in_dwg = 1, clone_props = 1,
        clone_look_thru = 1, entsel_snap = 0, sldshow_bail = 50;
    int user_i1 = 0, user_i2 = 0, user_i3 = 0, user_i4 = 0, user_i5 = 0;
    double user_r1 = 0.0, user_r2 = 0.0, user_r3 = 0.0, user_r4 = 0.0, user_r5 = 0.0;
    std::string user_s1, user_s2, user_s3, user_s4, user_s5;

    // The base-unit table (STR1 full name, STR2 abbreviation, INT1 metric, INT2 unit format) and
    // the node of it that is the drawing unit.
    nlist_ptr baseunits;
    nlist* baseunit = nullptr;

    // Derived: 1 for a metric base unit; the point and real tolerances 10^-fuzzpt and 10^-fuzzreal.
    int metric = 0;
    double fuzzpt_tol = 1e-4, fuzzreal_tol = 1e-8;
};

// The program's directories (dirs.h sets them at load from the program's path and the
// environment).
struct program_dirs {
    std::string dir;            // the install directory, upper case, no trailing backslash
    std::string user_dir;       // PLANXUSER when it names a directory, else dir
    int user_dir_separate = 0;  // 1 when user_dir came from PLANXUSER
    std::string tmp_dir;        // PLANXTMP when it names a directory, else dir\TMP
    nlist_ptr blk_dirs;  // search lists, STR1 one directory each, in search order
    nlist_ptr sld_dirs;
    nlist_ptr dcl_dirs;
};

// Read in the engine's inner loops (tolerances): inline, so that a read is a load and no call.
inline program_settings& settings() {
    static program_settings s;
    return s;
}
program_dirs& dirs();
// Both back to where a new start of the program finds them: what they own released, every
// value at its built-in default, no base unit and no directory.
void reset_settings();

}  // namespace planx

enum class setting_type { integer, real, text, unit };

// What NRV_PLANX_SETVAR does with a value of the right type.
enum class setvar_rule {
    none,    // not settable
    flag,    // 0 stays 0, anything else becomes 1
    ranged,  // stored, then held to its range
    plain,   // stored unchanged
    fuzz,    // stored, then the tolerances are updated
    value,   // real, text or unit stored
};

struct setting_def {
    const char* name;
    setting_type type;
    int* i;           // integer settings
    double* r;        // real settings
    std::string* s;   // text settings
    int def_int;
    const char* def_text;
    bool ranged;      // a value outside lo..hi becomes repl (the setvar_rule ranged uses it too)
    int lo, hi, repl;
    int tag;          // drawing-info tag, 0 when not stored
    bool in_file;     // read and written in the preference file
    setvar_rule setvar;
};

// Every setting, in the order of the preference file (timer, which is not written, last).
std::span<const setting_def> settings_all();
// A setting by name, compared without regard to case; null when none has it.
const setting_def* settings_find(std::string_view name);

// Built-in defaults for every setting; the base unit is looked up as "in".
void settings_defaults();
// Releases the text settings and the base-unit table (program shutdown).
void settings_free();

// Sets the setting whose name equals key exactly from a preference-file value.
void pref_apply(const char* key, const char* value);
// The unit with this abbreviation (case-insensitive). With ask set and none found, tells the
// user and falls back to inches, adding that unit when the table lacks it.
nlist* find_baseunit(const char* abbrev, int ask);
void metric_from_unit(const nlist* unit, int* flag);
void tolerances_update();

// The LISP-callable functions NRV_PLANX_GETVAR (name) and NRV_PLANX_SETVAR (name value).
int nrv_planx_getvar();
int nrv_planx_setvar();
