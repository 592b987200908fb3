/*
 * Builds the description and style lines of the size dialogs, with the marker "*VARIES*" standing
 * for a mixed selection in both functions.
 */
#include "doors_windows/dw_dialog.h"


namespace {

constexpr const char* varies = "*VARIES*";

}  // namespace

// A text of 70 characters stays whole; one of 71 becomes its first 68 plus ">", 69 in all, not
// counting the prefix.
std::string dw_description_line(const std::string& description, const std::string& style) {
    if (description.empty() || style == varies) return {};
    std::string text = description;
    if (text.size() > 70) text = text.substr(0, 68) + ">";
    return "Description: " + text;
}

// The marker is appended only when absent, so repeated calls add no duplicate. With three styles
// loaded it lands at index 3 and list_pos becomes "3". When style_varies is 0, the current style
// and position stay untouched and only the tile is written.
void dw_modify_style_fill(ads_hdlg dlg, int style_varies, std::string& current_style, style_work& rec,
                          const std::string& selection_style) {
    if (style_varies) {
        if (!rec.styles.find(varies)) rec.styles.push_back(style_entry(varies));
        current_style = varies;
        int at = 0;
        for (const style_entry& s : rec.styles) {
            if (current_style == s.name) break;
            ++at;
        }
        rec.kind.list_pos = std::to_string(at);
    }
    const std::string line = selection_style == varies ? std::string("Various styles in selection set.")
                                                       : "Style from selection set: \"" + selection_style + "\"";
    ads_set_tile(dlg, "error", line.c_str());
}
