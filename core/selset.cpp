/*
 * Wraps the host's selection calls so that failures are reported and SS_count follows the sets
 * taken and freed. ss_get first offers a waiting pick-first set, then asks the host with snap held
 * off. Sets from ss_get and ss_new are meant to go back through ss_free, which lowers the count;
 * freeing one directly through the host would leave the count too high.
 */
#include "core/selset.h"

#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"

using planx::settings;

int SS_count = 0;

snap_off::snap_off() : on(settings().entsel_snap != 0) {
    if (on) var_push_int("snapmode", 0);
}

snap_off::~snap_off() {
    // Tests the flag stored at construction, not the setting, so the pop matches the push even if
    // entsel_snap changes in between.
    if (on) var_pop("snapmode");
}

namespace {

// "_:S" and "" count as interactive, "_X" does not: one leading underscore is skipped before the
// test.
bool interactive_mode(const char* mode) {
    if (!mode) return true;
    const char* m = mode[0] == '_' ? mode + 1 : mode;
    return m[0] == '\0' || m[0] == ':';
}

// Keeps in ss only the entities the filter passes; 1 when any remain.
int ss_keep_filtered(const ads_name ss, const resbuf* filter) {
    ads_name all;
    // The host filters the whole drawing, and membership in that result decides what stays in ss.
    // A failed search counts as nothing passing, and ss is then left as it was.
    if (ads_ssget("_X", nullptr, nullptr, filter, all) != RTNORM) {
        setvar_int("errno", 0);
        return 0;
    }
    int32_t n = 0;
    ads_sslength(ss, &n);
    // Runs from the end because a deletion shifts the entities behind it: removing index 2 of 5
    // leaves 0 and 1 in place.
    for (int32_t i = n - 1; i >= 0; --i) {
        ads_name e;
        if (ads_ssname(ss, i, e) == RTNORM && ads_ssmemb(e, all) != RTNORM) ads_ssdel(e, ss);
    }
    ads_ssfree(all);
    n = 0;
    ads_sslength(ss, &n);
    return n > 0;
}

// The pick-first set waiting from the command entry, for the command's first interactive
// selection. 1 when handed over; 0 when the filter leaves nothing (the set is freed then).
int take_implied(const resbuf* filter, ads_name ss_out, int* none_flag) {
    // Cleared before the filter is tried, so the pick-first set gets one chance and a later ss_get
    // asks the user.
    implied_pending = 0;
    implied_filter.reset();
    if (filter && !ss_keep_filtered(implied_ss, filter)) {
        ss_free(implied_ss);
        ads_name_clear(implied_ss);
        return 0;
    }
    ads_name_set(implied_ss, ss_out);
    ads_name_clear(implied_ss);
    ads_printf("%s", "\nUsing implied selection set ... ");
    ss_redraw(ss_out, 3);
    if (none_flag) *none_flag = 0;
    return 1;
}

}  // namespace

int ss_get(const char* mode, const void* point1, const void* point2, const resbuf* filter, ads_name ss_out,
           int allow_none, int* none_flag) {
    // A rejected pick-first set falls through to an ordinary selection.
    if (implied_pending && interactive_mode(mode) && take_implied(filter, ss_out, none_flag)) return 1;
    if (settings().spy && filter) {
        ads_printf("%s", "\nSPY: Filtering in effect ...");
        if (!dialog_active(0)) rb_print(filter);
    }
    setvar_int("errno", 0);
    int rc;
    {
        snap_off snap;
        rc = ads_ssget(mode, point1, point2, filter, ss_out);
    }
    if (rc == RTNORM) {
        ++SS_count;
        if (settings().spy) ads_printf("\nSPY: SS_count++ (%d) ", SS_count);
        if (none_flag) *none_flag = 0;
        return 1;
    }
    // A cancel ends quietly, with none_flag untouched, even when allow_none is set.
    if (rc == RTCAN) return 0;
    report_ads_errno();
    // The 1 returned here comes without a selected set, so the caller must look at none_flag
    // before using ss_out.
    if (allow_none) {
        if (none_flag) *none_flag = 1;
        return 1;
    }
    show_error("\nNo entities were selected.");
    return 0;
}

void ss_length(const ads_name ss, int32_t* count_out) {
    int32_t n = 0;
    if (ads_sslength(ss, &n) != RTNORM) {
        report_ads_errno();
        show_alert("ERROR: Invalid Selection Set!");
        n = 0;
    }
    if (count_out) *count_out = n;
}

void ss_free(const ads_name ss) {
    if (!ss || ads_name_nil(ss)) return;
    if (ads_ssfree(ss) != RTNORM) {
        report_ads_errno();
        return;
    }
    --SS_count;
    if (settings().spy) ads_printf("\nSPY: SS_count-- (%d) ", SS_count);
}

int ss_new(ads_name ss_out) {
    if (ads_ssadd(nullptr, nullptr, ss_out) != RTNORM) {
        report_ads_errno();
        show_alert("ERROR: Could not obtain new selection set!");
        return 0;
    }
    ++SS_count;
    if (settings().spy) ads_printf("\nSPY: SS_count++ (%d) ", SS_count);
    return 1;
}

void ss_redraw(const ads_name ss, int mode) {
    int32_t n = 0;
    if (ads_sslength(ss, &n) != RTNORM) return;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) == RTNORM) ads_redraw(e, mode);
    }
}

void ss_add_all(const ads_name target, const ads_name source) {
    int32_t n = 0;
    if (ads_sslength(source, &n) != RTNORM) return;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e, result;
        if (ads_ssname(source, i, e) == RTNORM) ads_ssadd(e, target, result);
    }
}

// A failure is reported and the loop goes on; the result is 1 either way, and the set itself is
// still the caller's to free.
int ss_erase(const ads_name ss) {
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM || ads_entdel(e) != RTNORM) report_ads_errno();
    }
    return 1;
}

