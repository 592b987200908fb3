/*
 * Drives every setting from one table whose rows point into the settings structure, so defaults,
 * preference-file values and LISP access share the same names, types and ranges. pref_apply and
 * nrv_planx_setvar find a row, store the value by its type and then apply the range check or
 * derive what depends on it. The base unit and the two tolerances have derived values, so they are
 * changed through set_unit and tolerances_update and not by a plain store. Directories live in a
 * second structure, which LISP can read here but not set.
 */
#include "core/settings.h"
#include "core/dfl_num.h"

#include "ads.h"
#include "core/mem.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/report.h"

#include <cctype>
#include <climits>
#include <cstdlib>

using planx::dirs;
using planx::settings;

namespace planx {

program_dirs& dirs() {
    static program_dirs d;
    return d;
}

void reset_settings() {
    // Assigns into the existing objects, so the pointers held by the settings table stay valid.
    settings() = program_settings{};
    dirs() = program_dirs{};
}

}  // namespace planx

namespace {

using T = setting_type;
using R = setvar_rule;

// Must stand before the table: its rows take addresses through this reference while the file's
// globals are initialised in the order they are written.
planx::program_settings& values = settings();

// Also builds plain and fuzz integers: the rule passed last replaces the 0-or-1 treatment, as for
// fuzzpt with default 4. ranged is false, so hold_to_range leaves these alone.
constexpr setting_def flag(const char* name, int* v, int def, int tag, R rule = R::flag) {
    return {name, T::integer, v, nullptr, nullptr, def, nullptr, false, 0, 0, 0, tag, true, rule};
}
constexpr setting_def ranged(const char* name, int* v, int def, int lo, int hi, int repl, int tag, R rule) {
    return {name, T::integer, v, nullptr, nullptr, def, nullptr, true, lo, hi, repl, tag, true, rule};
}
constexpr setting_def real(const char* name, double* v, int tag) {
    return {name, T::real, nullptr, v, nullptr, 0, nullptr, false, 0, 0, 0, tag, true, R::value};
}
constexpr setting_def text(const char* name, std::string* v, int tag) {
    return {name, T::text, nullptr, nullptr, v, 0, "", false, 0, 0, 0, tag, true, R::value};
}

// A row fills just the pointer that fits its type and leaves the others null, so code must switch
// on type before following i, r or s. The baseunit row has none of them: its value is a list node,
// set through set_unit.
const setting_def table[] = {
    flag("multilvl", &values.multilvl, 0, 12095),
    flag("autolayer", &values.autolayer, 1, 12081),
    flag("al_freeze_auto", &values.al_freeze_auto, 1, 12082),
    {"baseunit", T::unit, nullptr, nullptr, nullptr, 0, "in", false, 0, 0, 0, 12030, true, R::value},
    flag("draw_3d", &values.draw_3d, 1, 12020),
    flag("simple_2d", &values.simple_2d, 0, 12021),
    flag("materials", &values.materials, 0, 12070),
    flag("textpspace", &values.textpspace, 1, 12080),
    flag("wallpface", &values.wallpface, 1, 12092),
    flag("wallpouche", &values.wallpouche, 0, 12096),
    ranged("wallauto", &values.wallauto, 1, 0, 2, 1, 12093, R::ranged),
    ranged("wallres", &values.wallres, 48, 3, 3600, 48, 12073, R::ranged),
    ranged("casingres", &values.casingres, 24, 6, 128, 24, 0, R::ranged),
    flag("record_pl", &values.record_pl, 1, 12071),
    ranged("attribstyle", &values.attribstyle, 2, 0, 2, 2, 12072, R::ranged),
    flag("line_caps", &values.line_caps, 1, 12074),
    flag("hide_freeze", &values.hide_freeze, 1, 12083),
    flag("stdtbls", &values.stdtbls, 1, 12084),
    ranged("dbtrans", &values.dbtrans, 1, -1, 1, 1, 12091, R::ranged),
    flag("cmdecho", &values.cmdecho, 0, 12085),
    flag("spy", &values.spy, 0, 12087),
    flag("verbose", &values.verbose, 1, 12086),
    flag("pushpop", &values.pushpop, 0, 12088),
    flag("multilvl_msg", &values.multilvl_msg, 1, 12097),
    flag("fuzzpt", &values.fuzzpt, 4, 12089, R::fuzz),
    flag("fuzzreal", &values.fuzzreal, 8, 12090, R::fuzz),
    // The pager's page length is checked only when read from the file and is not settable.
    ranged("tssize", &values.tssize, 22, 0, INT_MAX, 22, 0, R::none),
    ranged("clone_props", &values.clone_props, 1, 0, 2, 1, 12094, R::ranged),
    flag("clone_look_thru", &values.clone_look_thru, 1, 0, R::plain),
    flag("entsel_snap", &values.entsel_snap, 0, 0, R::plain),
    flag("sldshow_bail", &values.sldshow_bail, 50, 0, R::plain),
    flag("save_in_dwg", &values.save_in_dwg, 1, 0),
    flag("user_i1", &values.user_i1, 0, 12904, R::plain),
    flag("user_i2", &values.user_i2, 0, 12904, R::plain),
    flag("user_i3", &values.user_i3, 0, 12904, R::plain),
    flag("user_i4", &values.user_i4, 0, 12904, R::plain),
    flag("user_i5", &values.user_i5, 0, 12904, R::plain),
    real("user_r1", &values.user_r1, 12905),
    real("user_r2", &values.user_r2, 12905),
    real("user_r3", &values.user_r3, 12905),
    real("user_r4", &values.user_r4, 12905),
    real("user_r5", &values.user_r5, 12905),
    text("user_s1", &values.user_s1, 12906),
    text("user_s2", &values.user_s2, 12906),
    text("user_s3", &values.user_s3, 12906),
    text("user_s4", &values.user_s4, 12906),
    text("user_s5", &values.user_s5, 12906),
    // Timing reports: never in the preference file or the drawing.
    {"timer", T::integer, &values.timer, nullptr, nullptr, 0, nullptr, false, 0, 0, 0, 0, false, R::plain},
};

// Decimal integer as the file readers take it: leading blanks, a sign, digits up to the first
// other character, 0 without digits; values beyond int are held at its limits.
int to_int(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        // Held at each digit, so v cannot overflow on long input. The hold is one above INT_MAX so
        // that -2147483648 still comes out exact; 99999999999 ends as 2147483647.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

void hold_to_range(const setting_def& d) {
    // An outside value goes to repl, not to the nearer limit: wallres 5000 becomes 48, not 3600.
    if (d.ranged && (*d.i < d.lo || *d.i > d.hi)) *d.i = d.repl;
}

void set_unit(const char* abbrev) {
    // Unit and metric flag change together here. Asking with 1 makes an unknown abbreviation fall
    // back to inches, so the next line has a unit to read.
    settings().baseunit = find_baseunit(abbrev, 1);
    metric_from_unit(settings().baseunit, &settings().metric);
}

// One decimal tolerance: 10 to the minus decimals, or the replacement when out of 1..15.
void tolerance(int& decimals, double& tol, int repl, double repl_tol) {
    // With 4 decimals, 1.0 is divided by 10 four times, giving about 0.0001. With 0 or 16 both the
    // count and the tolerance are replaced, so they stay in step.
    if (decimals >= 1 && decimals <= 15) {
        tol = 1.0;
        for (int i = 0; i < decimals; ++i) tol /= 10.0;
    } else {
        decimals = repl;
        tol = repl_tol;
    }
}

void return_list(const nlist* list) {
    rb_ptr head;
    resbuf* tail = nullptr;
    for (; list; list = list->NEXT) {
        resbuf* rb = safe_newrb(RTSTR);
        rb->resval.rstring = safe_strdup(list->STR1 ? list->STR1 : "");
        // head holds the chain by its first node; tail only marks where to link the next. With an
        // empty list head stays null and LISP gets nil.
        if (tail) tail->rbnext = rb;
        else head.reset(rb);
        tail = rb;
    }
    if (!head) {
        ads_retnil();
        return;
    }
    ads_retlist(head.get());
}

bool is_int_type(int type) { return type == RTSHORT || type == RTLONG; }
int int_value(const resbuf* rb) { return rb->restype == RTLONG ? rb->resval.rlong : rb->resval.rint; }

}  // namespace

std::span<const setting_def> settings_all() { return table; }

const setting_def* settings_find(std::string_view name) {
    for (const auto& d : table)
        if (name_icmp(d.name, name) == 0) return &d;
    return nullptr;
}

void settings_defaults() {
    for (const auto& d : table) {
        switch (d.type) {
        case T::integer: *d.i = d.def_int; break;
        case T::real: *d.r = 0.0; break;
        case T::text: *d.s = d.def_text; break;
        case T::unit: break;
        }
    }
    settings().baseunit = find_baseunit("in", 1);
    settings().metric = 0;
    // Written out to match the table defaults of 4 and 8 decimals; change them together.
    settings().fuzzpt_tol = 1e-4;
    settings().fuzzreal_tol = 1e-8;
}

void settings_free() {
    // Swapping with a fresh string gives the memory back, which clear() need not do.
    for (const auto& d : table)
        if (d.type == T::text) std::string().swap(*d.s);
    // Points into baseunits, so it is cleared along with the list and is not left dangling.
    settings().baseunit = nullptr;
    settings().baseunits.reset();
}

void pref_apply(const char* key, const char* value) {
    if (!key || !value) return;
    for (const auto& d : table) {
        // The key must match in case, unlike the lookup in settings_find. Unknown keys and rows
        // not kept in the file, here timer, change nothing.
        if (!d.in_file || std::string_view(d.name) != key) continue;
        switch (d.type) {
        case T::integer:
            *d.i = to_int(value);
            hold_to_range(d);
            if (d.setvar == R::fuzz) tolerances_update();
            break;
        case T::unit: set_unit(value); break;
        case T::real:
            // A number that is none, not finite or too large keeps the setting, with a warning.
            if (!dfl_real_parse(value, *d.r)) dfl_warn_value(key, "preference file", "planxprf.dfl");
            break;
        case T::text: *d.s = value; break;
        }
        return;
    }
}

nlist* find_baseunit(const char* abbrev, int ask) {
    if (abbrev)
        for (nlist* n = settings().baseunits.get(); n; n = n->NEXT)
            if (n->STR2 && name_icmp(n->STR2, abbrev) == 0) return n;
    if (!ask) return nullptr;
    std::string msg = "Could not find baseunit \"";
    msg += abbrev ? abbrev : "";
    msg += "\",\nswitching to \"in\" (inches).";
    show_alert(msg.c_str());
    // Asks with 0 so that a table without inches gives null here instead of alerting again without
    // end.
    if (nlist* in = find_baseunit("in", 0)) return in;
    nlist* in = nlist_new("inches", "in", nullptr, 0, -1, 0.0, nullptr, nullptr);
    nlist_insert(slot_of(settings().baseunits), in, NLIST_STR1_UP);
    return in;
}

void metric_from_unit(const nlist* unit, int* flag) {
    if (flag) *flag = (unit && unit->INT1 == 1) ? 1 : 0;
}

// Has to run after a change to fuzzpt or fuzzreal, or the derived tolerances stay at their old
// values. It may also rewrite the two integers.
void tolerances_update() {
    tolerance(settings().fuzzpt, settings().fuzzpt_tol, 4, 1e-4);
    tolerance(settings().fuzzreal, settings().fuzzreal_tol, 8, 1e-8);
}

// Looks in the settings table first, then among the directory strings, then among the directory
// lists, and hands the answer back through the ads_ret calls. Errors also return RTNORM, with nil
// as the LISP value.
int nrv_planx_getvar() {
    ads_retvoid();
    const resbuf* args = ads_getargs();
    if (!args) {
        report_u_error(msg_code::lisp_few_args, nullptr, 0);
        ads_retnil();
        return RTNORM;
    }
    if (args->restype != RTSTR || !args->resval.rstring) {
        report_u_error(msg_code::lisp_bad_args, nullptr, 0);
        ads_retnil();
        return RTNORM;
    }
    const std::string name = args->resval.rstring;
    const setting_def* d = settings_find(name);
    // tssize has the rule none, so it passes by here and ends as an unrecognised name.
    if (d && d->setvar != R::none) {
        switch (d->type) {
        // Integers go back whole: several settings and the user integers exceed 16 bits.
        case T::integer: ads_retint(*d->i); break;
        case T::real: ads_retreal(*d->r); break;
        case T::text: ads_retstr(d->s->c_str()); break;
        case T::unit:
            if (settings().baseunit && settings().baseunit->STR2) ads_retstr(settings().baseunit->STR2);
            else ads_retnil();
            break;
        }
        return RTNORM;
    }
    const planx::program_dirs& where = dirs();
    for (auto [dn, text] : {std::pair{"dir", &where.dir}, {"user_dir", &where.user_dir}, {"tmp_dir", &where.tmp_dir}}) {
        if (name_icmp(name, dn) != 0) continue;
        ads_retstr(text->c_str());
        return RTNORM;
    }
    for (auto [ln, list] :
         {std::pair{"blk_dirs", where.blk_dirs.get()}, {"sld_dirs", where.sld_dirs.get()}, {"dcl_dirs", where.dcl_dirs.get()}}) {
        if (name_icmp(name, ln) != 0) continue;
        return_list(list);
        return RTNORM;
    }
    ads_printf("\nERROR: Unrecongnized variable \"%s\".\n", name.c_str());
    ads_retnil();
    return RTNORM;
}

// A successful change returns nothing to LISP. An unknown or unsettable name, or a value of the
// wrong type, is passed over silently; only missing arguments or a name that is no string give an
// error and nil.
int nrv_planx_setvar() {
    ads_retvoid();
    const resbuf* args = ads_getargs();
    if (!args || !args->rbnext) {
        report_u_error(msg_code::lisp_few_args, nullptr, 0);
        ads_retnil();
        return RTNORM;
    }
    if (args->restype != RTSTR || !args->resval.rstring) {
        report_u_error(msg_code::lisp_bad_args, nullptr, 0);
        ads_retnil();
        return RTNORM;
    }
    const setting_def* d = settings_find(args->resval.rstring);
    const resbuf* v = args->rbnext;
    if (!d || d->setvar == R::none) return RTNORM;
    switch (d->type) {
    case T::integer: {
        if (!is_int_type(v->restype)) break;
        int x = int_value(v);
        switch (d->setvar) {
        case R::flag: *d->i = x ? 1 : 0; break;
        case R::ranged:
            *d->i = x;
            hold_to_range(*d);
            break;
        case R::fuzz:
            *d->i = x;
            // Storing 20 in fuzzpt ends as 4 with a tolerance of 0.0001.
            tolerances_update();
            break;
        default: *d->i = x; break;
        }
        break;
    }
    case T::real:
        // An integer is not converted: 5 leaves user_r1 as it was, 5.0 is stored.
        if (v->restype == RTREAL) *d->r = v->resval.rreal;
        break;
    case T::text:
        if (v->restype == RTSTR) *d->s = v->resval.rstring ? v->resval.rstring : "";
        break;
    case T::unit:
        if (v->restype == RTSTR && v->resval.rstring) set_unit(v->resval.rstring);
        break;
    }
    return RTNORM;
}
