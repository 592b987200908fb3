/*
 * Checks style names against one character rule. The silent test holds the whole rule, and the
 * other function adds the lower-casing for imported names and the alerts, so a change to the rule
 * belongs in the silent test and its wording in the alerts.
 */
#include "drawing/style_name.h"

#include "core/names.h"
#include "core/report.h"

namespace {

// Compared by range rather than with the C library's tests, so the locale cannot let accented
// letters in.
bool name_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

int style_name_follows_rule(std::string_view name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(style_name_max)) return 0;
    for (char c : name)
        if (!name_char(c)) return 0;
    return 1;
}

int style_name_valid(std::string& name, int import_mode) {
    if (!import_mode && name.empty()) {
        show_alert("No name has been specified.");
        return 0;
    }
    // Must come before the test, which refuses capitals; the caller's name stays lower-cased even
    // when it is then refused.
    if (import_mode) downcase(name);
    if (style_name_follows_rule(name)) return 1;
    // An empty name from a file (".DOR") would make a style nobody can name, so it fails here too.
    if (import_mode) {
        std::string msg = "The style file \"" + name +
                          "\" cannot be imported.\nStyle names must be lowercase, cannot exceed 8 characters,\n"
                          "and can consist only of letters, numbers, and '_'.";
        show_alert(msg.c_str());
    } else {
        show_alert("Style names cannot exceed 8 characters and can\nconsist only of letters, numbers, and '_'.");
    }
    return 0;
}
