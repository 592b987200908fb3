#include "core/settings.h"

#include "ads.h"
#include "core/mem.h"
#include "core/names.h"
#include "core/report.h"

#include <cctype>
#include <climits>
#include <cstdlib>

int multilvl = 0, autolayer = 1, al_freeze_auto = 1, hide_freeze = 1, draw_3d = 1, simple_2d = 0, timer = 0,
    stdtbls = 1, cmdecho = 0, spy = 0, verbose = 1, pushpop = 0, multilvl_msg = 1, dbtrans = 1, tssize = 22,
    fuzzpt = 4, fuzzreal = 8, materials = 0, record_pl = 1, attribstyle = 2, textpspace = 1, wallpface = 1,
    wallauto = 1, wallpouche = 0, wallres = 48, casingres = 24, line_caps = 1, save_in_dwg = 1, clone_props = 1,
    clone_look_thru = 1, entsel_snap = 0, sldshow_bail = 50;
int user_i1 = 0, user_i2 = 0, user_i3 = 0, user_i4 = 0, user_i5 = 0;
double user_r1 = 0.0, user_r2 = 0.0, user_r3 = 0.0, user_r4 = 0.0, user_r5 = 0.0;
std::string user_s1, user_s2, user_s3, user_s4, user_s5;

nlist* baseunits = nullptr;
nlist* baseunit = nullptr;
int metric = 0;
double fuzzpt_tol = 1e-4, fuzzreal_tol = 1e-8;

namespace {

using T = setting_type;
using R = setvar_rule;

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

const setting_def table[] = {
    flag("multilvl", &multilvl, 0, 12095),
    flag("autolayer", &autolayer, 1, 12081),
    flag("al_freeze_auto", &al_freeze_auto, 1, 12082),
    {"baseunit", T::unit, nullptr, nullptr, nullptr, 0, "in", false, 0, 0, 0, 12030, true, R::value},
    flag("draw_3d", &draw_3d, 1, 12020),
    flag("simple_2d", &simple_2d, 0, 12021),
    flag("materials", &materials, 0, 12070),
    flag("textpspace", &textpspace, 1, 12080),
    flag("wallpface", &wallpface, 1, 12092),
    flag("wallpouche", &wallpouche, 0, 12096),
    ranged("wallauto", &wallauto, 1, 0, 2, 1, 12093, R::ranged),
    ranged("wallres", &wallres, 48, 3, 3600, 48, 12073, R::ranged),
    ranged("casingres", &casingres, 24, 6, 128, 24, 0, R::ranged),
    flag("record_pl", &record_pl, 1, 12071),
    ranged("attribstyle", &attribstyle, 2, 0, 2, 2, 12072, R::ranged),
    flag("line_caps", &line_caps, 1, 12074),
    flag("hide_freeze", &hide_freeze, 1, 12083),
    flag("stdtbls", &stdtbls, 1, 12084),
    ranged("dbtrans", &dbtrans, 1, -1, 1, 1, 12091, R::ranged),
    flag("cmdecho", &cmdecho, 0, 12085),
    flag("spy", &spy, 0, 12087),
    flag("verbose", &verbose, 1, 12086),
    flag("pushpop", &pushpop, 0, 12088),
    flag("multilvl_msg", &multilvl_msg, 1, 12097),
    flag("fuzzpt", &fuzzpt, 4, 12089, R::fuzz),
    flag("fuzzreal", &fuzzreal, 8, 12090, R::fuzz),
    // The pager's page length is checked only when read from the file and is not settable.
    ranged("tssize", &tssize, 22, 0, INT_MAX, 22, 0, R::none),
    ranged("clone_props", &clone_props, 1, 0, 2, 1, 12094, R::ranged),
    flag("clone_look_thru", &clone_look_thru, 1, 0, R::plain),
    flag("entsel_snap", &entsel_snap, 0, 0, R::plain),
    flag("sldshow_bail", &sldshow_bail, 50, 0, R::plain),
    flag("save_in_dwg", &save_in_dwg, 1, 0),
    flag("user_i1", &user_i1, 0, 12904, R::plain),
    flag("user_i2", &user_i2, 0, 12904, R::plain),
    flag("user_i3", &user_i3, 0, 12904, R::plain),
    flag("user_i4", &user_i4, 0, 12904, R::plain),
    flag("user_i5", &user_i5, 0, 12904, R::plain),
    real("user_r1", &user_r1, 12905),
    real("user_r2", &user_r2, 12905),
    real("user_r3", &user_r3, 12905),
    real("user_r4", &user_r4, 12905),
    real("user_r5", &user_r5, 12905),
    text("user_s1", &user_s1, 12906),
    text("user_s2", &user_s2, 12906),
    text("user_s3", &user_s3, 12906),
    text("user_s4", &user_s4, 12906),
    text("user_s5", &user_s5, 12906),
    // Timing reports: never in the preference file or the drawing.
    {"timer", T::integer, &timer, nullptr, nullptr, 0, nullptr, false, 0, 0, 0, 0, false, R::plain},
};

settings_dir_source dir_source{};

// Decimal integer as the file readers take it: leading blanks, a sign, digits up to the first
// other character, 0 without digits; values beyond int are held at its limits.
int to_int(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

void hold_to_range(const setting_def& d) {
    if (d.ranged && (*d.i < d.lo || *d.i > d.hi)) *d.i = d.repl;
}

void set_unit(const char* abbrev) {
    baseunit = find_baseunit(abbrev, 1);
    metric_from_unit(baseunit, &metric);
}

// One decimal tolerance: 10 to the minus decimals, or the replacement when out of 1..15.
void tolerance(int& decimals, double& tol, int repl, double repl_tol) {
    if (decimals >= 1 && decimals <= 15) {
        tol = 1.0;
        for (int i = 0; i < decimals; ++i) tol /= 10.0;
    } else {
        decimals = repl;
        tol = repl_tol;
    }
}

void return_list(const nlist* list) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (; list; list = list->NEXT) {
        resbuf* rb = safe_newrb(RTSTR);
        rb->resval.rstring = safe_strdup(list->STR1 ? list->STR1 : "");
        if (tail) tail->rbnext = rb;
        else head = rb;
        tail = rb;
    }
    if (!head) {
        ads_retnil();
        return;
    }
    ads_retlist(head);
    ads_relrb(head);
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
    baseunit = find_baseunit("in", 1);
    metric = 0;
    fuzzpt_tol = 1e-4;
    fuzzreal_tol = 1e-8;
}

void settings_free() {
    for (const auto& d : table)
        if (d.type == T::text) std::string().swap(*d.s);
    baseunit = nullptr;
    nlist_free(&baseunits);
}

void pref_apply(const char* key, const char* value) {
    if (!key || !value) return;
    for (const auto& d : table) {
        if (!d.in_file || std::string_view(d.name) != key) continue;
        switch (d.type) {
        case T::integer:
            *d.i = to_int(value);
            hold_to_range(d);
            if (d.setvar == R::fuzz) tolerances_update();
            break;
        case T::unit: set_unit(value); break;
        case T::real: *d.r = std::strtod(value, nullptr); break;
        case T::text: *d.s = value; break;
        }
        return;
    }
}

nlist* find_baseunit(const char* abbrev, int ask) {
    if (abbrev)
        for (nlist* n = baseunits; n; n = n->NEXT)
            if (n->STR2 && name_icmp(n->STR2, abbrev) == 0) return n;
    if (!ask) return nullptr;
    std::string msg = "Could not find baseunit \"";
    msg += abbrev ? abbrev : "";
    msg += "\",\nswitching to \"in\" (inches).";
    show_alert(msg.c_str());
    if (nlist* in = find_baseunit("in", 0)) return in;
    nlist* in = nlist_new("inches", "in", nullptr, 0, -1, 0.0, nullptr, nullptr);
    nlist_insert(&baseunits, in, NLIST_STR1_UP);
    return in;
}

void metric_from_unit(const nlist* unit, int* flag) {
    if (flag) *flag = (unit && unit->INT1 == 1) ? 1 : 0;
}

void tolerances_update() {
    tolerance(fuzzpt, fuzzpt_tol, 4, 1e-4);
    tolerance(fuzzreal, fuzzreal_tol, 8, 1e-8);
}

void settings_set_dir_source(settings_dir_source source) { dir_source = source; }

int nrv_planx_getvar() {
    ads_retvoid();
    const resbuf* args = ads_getargs();
    if (!args) {
        report_u_error(-2025, nullptr, 0);
        ads_retnil();
        return RTNORM;
    }
    if (args->restype != RTSTR || !args->resval.rstring) {
        report_u_error(-2026, nullptr, 0);
        ads_retnil();
        return RTNORM;
    }
    const std::string name = args->resval.rstring;
    const setting_def* d = settings_find(name);
    if (d && d->setvar != R::none) {
        switch (d->type) {
        // Integers go back whole: several settings and the user integers exceed 16 bits.
        case T::integer: ads_retint(*d->i); break;
        case T::real: ads_retreal(*d->r); break;
        case T::text: ads_retstr(d->s->c_str()); break;
        case T::unit:
            if (baseunit && baseunit->STR2) ads_retstr(baseunit->STR2);
            else ads_retnil();
            break;
        }
        return RTNORM;
    }
    for (const char* dn : {"dir", "user_dir", "tmp_dir"}) {
        if (name_icmp(name, dn) != 0) continue;
        const char* t = dir_source.text ? dir_source.text(dn) : nullptr;
        ads_retstr(t ? t : "");
        return RTNORM;
    }
    for (const char* ln : {"blk_dirs", "sld_dirs", "dcl_dirs"}) {
        if (name_icmp(name, ln) != 0) continue;
        return_list(dir_source.list ? dir_source.list(ln) : nullptr);
        return RTNORM;
    }
    ads_printf("\nERROR: Unrecongnized variable \"%s\".\n", name.c_str());
    ads_retnil();
    return RTNORM;
}

int nrv_planx_setvar() {
    ads_retvoid();
    const resbuf* args = ads_getargs();
    if (!args || !args->rbnext) {
        report_u_error(-2025, nullptr, 0);
        ads_retnil();
        return RTNORM;
    }
    if (args->restype != RTSTR || !args->resval.rstring) {
        report_u_error(-2026, nullptr, 0);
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
            tolerances_update();
            break;
        default: *d->i = x; break;
        }
        break;
    }
    case T::real:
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
