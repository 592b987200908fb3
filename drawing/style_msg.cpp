/*
 * Turns a message code, up to two texts and a count into finished wording and shows it in an alert
 * box or on the command line. The counting codes are looked up first and pick their wording by the
 * count; the other codes come from the plain table, where a flag picks the place. Both ways fill
 * the place holders first and then hand over a finished string, so a percent sign inside a style
 * or file name has no effect on the print. A code in neither table is reported on the command
 * line.
 */
#include "drawing/style_msg.h"

#include "ads.h"
#include "core/path_shown.h"
#include "core/report.h"

#include <array>
#include <string>

namespace {

struct message {
    int code;
    // True sends the text to an alert box, false to the command line.
    bool alert;
    const char* text;  // "%s" takes the texts in turn, "%-31s" one padded to 31, "%ld" the count
};

// Searched from the top by code, so the order of rows is free but a code may stand here once. Keep
// the size equal to the number of rows: a larger one would add rows with code 0 and a null text,
// which code 0 would then match.
constexpr std::array<message, 29> messages{{
    {-3000, true, "ERROR: Could not update all %ss using this style."},
    {-3002, true, "ERROR: Could not modify all selected %ss."},
    {-3004, true, "ERROR: Could not create new %s block."},
    {-3005, true, "ERROR: Near point does not intersect the baseline."},
    {-3006, true, "ERROR: Schematic block insertion failed."},
    {-3007, true, "ERROR: Real block insertion failed."},
    {-3008, true, "ERROR: Could not connect real block to schematic block."},
    {-3010, false, "\nPausing the dialogue box to obtain a style ..."},
    {-3011, false, "\nPausing the dialogue box to obtain a distance ..."},
    {-3012, true, "No matching style was found in the list of current styles."},
    {-3013, true, "ERROR: Could not save %s styles in drawing."},
    {-3014, false, "\nCould not save %s style \"%s\" in the drawing."},
    {-3015, false, "\nSaving %s styles ... "},
    {-3016, false, "\nSPY: Saving %s style \"%s\" ..."},
    {-3017, true, "ERROR: Could not retrieve style polymesh to set handle."},
    {-3018, false, "\nDuplicate %s style \"%s\" found, ignored ..."},
    {-3020, false, "\nNo style %s blocks are defined."},
    {-3021, false, "\nUBLOCKS for style: %-31s --->>>"},
    {-3022, true, "This is a custom opening, it has no associated style."},
    {-3023, true, "A valid %s must be selected."},
    {-3024, false, "\nSPY: Ublock \"%s\" no longer valid, deleting ..."},
    {-3025, false, "\nSPY: Ublock already exists, using \"%s\" ..."},
    {-3026, false, "\nUpdating %ss using style \"%s\" ..."},
    {-3027, false, "\nERROR: Could not redefine style \"%s\"."},
    {-3028, false, "\nPausing the dialogue box to obtain a point ..."},
    {-3029, false, "\nUnexpected object name \"%s\" found, skipping ..."},
    {-3030, false, "\nInvalid tag \"%s\" in style file \"%s\", ignored ..."},
    {-3031, false, "\nPausing the dialogue box to obtain an angle ..."},
    {-3032, false, "\nSPY: Replacing all instances of block \"%s\" with \"%s\""},
}};

// The three counting messages: none, one, many.
struct counted {
    int code;
    // Null when the message has no wording for zero; the plural is then used, so -3003 with a
    // count of 0 prints "0 windows were modified." for the text "window".
    const char* none;
    const char* one;
    const char* many;
};

constexpr std::array<counted, 3> counts{{
    {-3001, "\nNo existing %ss were affected by the style changes.", "\n1 %s was updated to reflect the style changes.",
     "\n%ld %ss were updated to reflect the style changes."},
    {-3003, nullptr, "\n1 %s was modified.", "\n%ld %ss were modified."},
    {-3033, "\nNo existing %ss were affected by the style merge.", "\n1 %s was updated to accomplish the style merge.",
     "\n%ld %ss were updated to accomplish the style merge."},
}};

// The message with its place holders filled; texts never act as formats.
std::string fill(const char* pattern, const char* text, const char* text2, long count) {
    // A null text fills its place with nothing.
    const char* args[2] = {text ? text : "", text2 ? text2 : ""};
    int next = 0;
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        std::string_view rest(p);
        // The pattern is scanned once and the texts go straight to the output, so a "%s" inside a
        // name stays as it is. In "%ss" the second s is plain text and forms the plural: "door"
        // gives "doors".
        if (rest.starts_with("%s")) {
            out += next < 2 ? args[next++] : "";
            // Each branch skips one character less than its place holder has, because the loop
            // steps over the last one.
            ++p;
        } else if (rest.starts_with("%-31s")) {
            std::string arg = next < 2 ? args[next++] : "";
            // Pads on the right to keep the column; a longer text is kept whole.
            if (arg.size() < 31) arg.append(31 - arg.size(), ' ');
            out += arg;
            p += 4;
        } else if (rest.starts_with("%ld")) {
            out += std::to_string(count);
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

int show(bool alert, const std::string& text) {
    // Printed through "%s" because the filled text may hold percent signs of its own.
    if (!alert) return ads_printf("%s", text.c_str());
    show_alert(text.c_str());
    return RTNORM;
}

}  // namespace

int style_message(int code, const char* text, const char* text2, long count) {
    for (const counted& c : counts) {
        if (c.code != code) continue;
        // With -3001, a count of 1 takes the singular, 0 the "No existing" wording and 5 the
        // plural with "5" filled in.
        const char* pattern = count == 1 ? c.one : (count == 0 && c.none ? c.none : c.many);
        return show(false, fill(pattern, text, text2, count));
    }
    // The file of an unknown tag is named as the file system spells it.
    const std::string shown = code == -3030 && text2 ? path_shown(text2) : std::string();
    // The pointer now refers to the local string, which lives until the function returns and so
    // outlasts the search below.
    if (code == -3030 && text2) text2 = shown.c_str();
    for (const message& m : messages)
        if (m.code == code) return show(m.alert, fill(m.text, text, text2, count));
    return ads_printf("\nP_ERROR: Unknown Style message %d.", code);
}
