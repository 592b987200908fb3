// Input lines while a dialog runs: each is one user action.
//   key=value [~N]   set the tile as the user would, then its callback with reason N (default 1)
//   !key [~N]        press a button, toggle or radio button (~4: double-click)
//   [name]           the open dialog must be name; otherwise it is cancelled
//   ^C               the cancel key
//   (empty line)     RETURN: the default button
#include "host/dcl/dcl_engine.h"
#include "host/dcl/dcl_hooks.h"
#include "host/dcl/dcl_kinds.h"

#include <cerrno>
#include <cstdlib>
#include <set>

namespace planx::host::dcl {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Takes the whole text or fails: "12" gives 12, while "12x", "4.5", empty text and a number too
// large for long are refused. Blanks before the number pass, as strtol skips them.
bool parse_int(const std::string& s, long& v) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// An attribute that is no whole number counts as missing, so "4.5" gives the fallback.
long long_attr(const Tile& t, const char* name, long fallback) {
    long v;
    return parse_int(t.attr(name), v) ? v : fallback;
}

void error(const Dialog& d, const std::string& why) { dcl_log("** dialog \"" + d.name + "\": " + why); }

// "0 3 4": row numbers of the list, each once, in range; a single row unless multiple selection is on.
bool parse_rows(const Tile& t, const std::string& v, std::string& norm, std::string& why) {
    // Remembers the rows already taken, so that "3 03 3" counts as one row and passes on a
    // single-selection list.
    std::set<long> rows;
    size_t i = 0;
    norm.clear();
    while (i < v.size()) {
        while (i < v.size() && v[i] == ' ') ++i;
        size_t b = i;
        while (i < v.size() && v[i] != ' ') ++i;
        // Reached when blanks end the text. Empty input therefore succeeds with an empty norm,
        // which clears the selection.
        if (b == i) break;
        long r;
        if (!parse_int(v.substr(b, i - b), r) || r < 0 || r >= static_cast<long>(t.list.size())) {
            why = "\"" + v.substr(b, i - b) + "\" is no row of the list \"" + t.key + "\" (" +
                  std::to_string(t.list.size()) + " rows)";
            return false;
        }
        // norm keeps the order typed and drops repeats: "4 0 4" becomes "4 0".
        if (!rows.insert(r).second) continue;
        if (!norm.empty()) norm += ' ';
        norm += std::to_string(r);
    }
    if (rows.size() > 1 && (t.kind == "popup_list" || !t.flag("multiple_select"))) {
        why = "the list \"" + t.key + "\" takes one row only";
        return false;
    }
    return true;
}

}  // namespace

// Changes the dialog's state but runs no callback; the caller fires it afterwards. On false the
// value is unchanged and why holds the reason.
bool dcl_user_set(Dialog& d, Tile& t, const std::string& value, std::string& why) {
    if (!dcl_tile_enabled(d, t)) {
        why = "the tile \"" + t.key + "\" is disabled";
        return false;
    }
    const KindInfo* k = dcl_kind(t.kind);
    if (t.kind == "edit_box") {
        long limit = long_attr(t, "edit_limit", 132);
        // Text beyond the limit is cut, not refused: with edit_limit 5, "abcdefg" becomes "abcde".
        // A negative limit keeps the whole text.
        t.value = value.substr(0, limit >= 0 ? static_cast<size_t>(limit) : value.size());
        t.text_selected = false;
        d.focus = t.key;
        return true;
    }
    if (t.kind == "toggle") {
        if (value != "0" && value != "1") {
            why = "the toggle \"" + t.key + "\" takes 0 or 1";
            return false;
        }
        t.value = value;
        return true;
    }
    if (t.kind == "radio_button") {
        if (value != "1") {
            why = "the radio button \"" + t.key + "\" can only be chosen (1)";
            return false;
        }
        dcl_select_radio(d, t);
        return true;
    }
    // The value of a radio cluster is the key of one of its buttons. The index comparison refuses
    // a button that belongs to another cluster.
    if (k && k->cls == KindClass::RadioCluster) {
        Tile* b = d.tile(value);
        if (!b || b->kind != "radio_button" || dcl_radio_cluster(d, *b) != t.index) {
            why = "\"" + value + "\" is no button of the radio cluster \"" + t.key + "\"";
            return false;
        }
        // The check at the top covered the cluster; the chosen button can be disabled by itself.
        if (!dcl_tile_enabled(d, *b)) {
            why = "the tile \"" + b->key + "\" is disabled";
            return false;
        }
        dcl_select_radio(d, *b);
        return true;
    }
    if (t.kind == "list_box" || t.kind == "popup_list") {
        std::string norm;
        if (!parse_rows(t, value, norm, why)) return false;
        t.value = norm;
        return true;
    }
    if (t.kind == "slider") {
        long v, lo = long_attr(t, "min_value", 0), hi = long_attr(t, "max_value", 10000);
        // Limits given in reverse order still describe a range: min_value 100 with max_value 0
        // accepts 0 to 100.
        if (lo > hi) std::swap(lo, hi);
        if (!parse_int(value, v) || v < lo || v > hi) {
            why = "the slider \"" + t.key + "\" takes a whole number from " + std::to_string(lo) + " to " +
                  std::to_string(hi);
            return false;
        }
        // Stored from the parsed number, so "+07" is kept as "7".
        t.value = std::to_string(v);
        return true;
    }
    why = "the " + t.kind + " \"" + t.key + "\" takes no value";
    return false;
}

// The order of the tests matters: comment, ^C, empty line and [name] are settled before a reason
// is cut off, and !key is tried before a '=' is looked for.
void dcl_apply_line(Dialog& d, const std::string& raw) {
    std::string line = trim(raw);
    dcl_trace("[" + d.name + "] " + line);
    const int stray = d.stray_lines;
    // Assumes the line is an action and clears the count; the comment branch puts it back and the
    // unrecognized branch raises it, so stray lines add up while no other line comes between them.
    d.stray_lines = 0;
    if (!line.empty() && line[0] == ';') {
        d.stray_lines = stray;  // a comment is no line of either kind
        return;
    }
    if (line == "^C") return dcl_user_cancel(d);
    if (line.empty()) {
        // The first enabled default in tile order is pressed; a disabled one is passed over.
        for (auto& t : d.tiles)
            if (t->flag("is_default") && dcl_tile_enabled(d, *t)) return dcl_user_fire(d, *t, CBR_SELECT);
        return error(d, "RETURN: the dialog has no default button");
    }
    if (line.front() == '[' && line.back() == ']') {
        std::string want = trim(line.substr(1, line.size() - 2));
        if (want == d.name) return;
        error(d, "the script expects the dialog \"" + want + "\"; this one is cancelled");
        // Ends the dialog directly with DLGCANCEL, without firing a tile.
        d.done = true;
        d.status = DLGCANCEL;
        return;
    }
    int reason = CBR_SELECT;
    // The blank before '~' tells a reason from text: "size=5 ~2" gives the value "5" and reason 2,
    // while "path=A~1" keeps its tilde. The trimmed line starts with a non-blank, so something is
    // left after the cut and line.front() below is valid.
    if (auto tilde = line.rfind('~'); tilde != std::string::npos && tilde > 0 &&
                                      (line[tilde - 1] == ' ' || line[tilde - 1] == '\t')) {
        long r;
        std::string num = line.substr(tilde + 1);
        if (!parse_int(num, r) || r < CBR_SELECT || r > CBR_DOUBLE_CLICK)
            return error(d, "\"~" + num + "\" is no callback reason (1 to 4)");
        reason = static_cast<int>(r);
        line = line.substr(0, tilde);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    }
    if (line.front() == '!') {
        std::string key = trim(line.substr(1));
        Tile* t = d.tile(key);
        if (!t) return error(d, "no tile \"" + key + "\"");
        if (!dcl_tile_enabled(d, *t)) return error(d, "the tile \"" + key + "\" is disabled");
        // The state changes before dcl_user_fire, so the callback meets the new value. A toggle
        // whose value is not "1", even an empty one, becomes "1".
        if (t->kind == "toggle") {
            t->value = t->value == "1" ? "0" : "1";
        } else if (t->kind == "radio_button") {
            dcl_select_radio(d, *t);
        } else if (t->kind != "button" && t->kind != "image_button" &&
                   !((t->kind == "list_box" || t->kind == "popup_list") && reason == CBR_DOUBLE_CLICK)) {
            return error(d, "the " + t->kind + " \"" + key + "\" cannot be pressed");
        }
        return dcl_user_fire(d, *t, reason);
    }
    // Splits at the first '=', so "f=a=b" sets f to "a=b".
    auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0) {
        // The hint comes at the second stray line in a row, when the count equals 2, and is not
        // repeated at the third.
        error(d, "\"" + line + "\" is not a dialog action");
        // A script out of step gives its command lines to the dialog: say once what it waits for.
        if ((d.stray_lines = stray + 1) == 2)
            dcl_say("** dialog \"" + d.name + "\" waits for a dialog action: key=value, !key, [name], ^C or RETURN");
        return;
    }
    std::string key = trim(line.substr(0, eq));
    Tile* t = d.tile(key);
    if (!t) return error(d, "no tile \"" + key + "\"");
    std::string why;
    // The key is trimmed but the value keeps its leading blanks, so "name = Bob" sets " Bob". A
    // refused value ends here and no callback runs.
    if (!dcl_user_set(d, *t, line.substr(eq + 1), why)) return error(d, why);
    dcl_user_fire(d, *t, reason);
}

}  // namespace planx::host::dcl
