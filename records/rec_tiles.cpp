/*
 * Moves text between dialog tiles and the record code: reading a tile, filling a list, bringing a
 * typed number into its stored form and alerting with a quoted name.
 */
#include "records/rec_tiles.h"

#include "core/dfl.h"
#include "core/report.h"

#include <vector>

std::string rec_tile_text(ads_hdlg dlg, const char* key, int max) {
    // One character more than max, for the terminating zero.
    std::vector<char> buf(static_cast<std::size_t>(max) + 1, '\0');
    if (ads_get_tile(dlg, key, buf.data(), max + 1) != RTNORM) return {};
    return buf.data();
}

void rec_fill_lines(ads_hdlg dlg, const char* key, const std::vector<std::string>& lines, int select) {
    ads_start_list(dlg, key, LIST_NEW, 0);
    for (const std::string& l : lines) ads_add_list(l.c_str());
    ads_end_list();
    if (select >= 0 && select < static_cast<int>(lines.size())) ads_set_tile(dlg, key, std::to_string(select).c_str());
}

bool rec_number_text(const std::string& typed, std::string& out) {
    ads_real v = 0.0;
    // Mode -1 reads in the current units. typed is read before out is written, so both may be the
    // same string.
    if (typed.empty() || ads_distof(typed.c_str(), -1, &v) != RTNORM) return false;
    out = dfl_real(v);
    return true;
}

void rec_alert_named(const char* before, const std::string& name, const char* after) {
    const std::string text = std::string(before) + "\"" + name + "\"" + after;
    show_alert(text.c_str());
}
