// The program's settings: single global values with fixed names, their built-in defaults and
// range checks, the values derived from them, and the LISP functions that read and set them.
#pragma once

#include "core/nlist.h"

#include <span>
#include <string>
#include <string_view>

extern int multilvl, autolayer, al_freeze_auto, hide_freeze, draw_3d, simple_2d, timer, stdtbls, cmdecho, spy,
    verbose, pushpop, multilvl_msg, dbtrans, tssize, fuzzpt, fuzzreal, materials, record_pl, attribstyle,
    textpspace, wallpface, wallauto, wallpouche, wallres, casingres, line_caps, save_in_dwg, clone_props,
    clone_look_thru, entsel_snap, sldshow_bail;
extern int user_i1, user_i2, user_i3, user_i4, user_i5;
extern double user_r1, user_r2, user_r3, user_r4, user_r5;
extern std::string user_s1, user_s2, user_s3, user_s4, user_s5;

// The base-unit table (STR1 full name, STR2 abbreviation, INT1 metric, INT2 unit format) and
// the node of it that is the drawing unit.
extern nlist* baseunits;
extern nlist* baseunit;

// Derived: 1 for a metric base unit; the point and real tolerances 10^-fuzzpt and 10^-fuzzreal.
extern int metric;
extern double fuzzpt_tol, fuzzreal_tol;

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

// Where NRV_PLANX_GETVAR finds the directories, set by the code that owns them: the texts
// "dir", "user_dir", "tmp_dir" and the search lists "blk_dirs", "sld_dirs", "dcl_dirs".
struct settings_dir_source {
    const char* (*text)(std::string_view name);
    const nlist* (*list)(std::string_view name);
};
void settings_set_dir_source(settings_dir_source source);

// The LISP-callable functions NRV_PLANX_GETVAR (name) and NRV_PLANX_SETVAR (name value).
int nrv_planx_getvar();
int nrv_planx_setvar();
