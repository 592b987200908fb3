/*
 * Moves values between the stair dialogs' tiles and the edit boxes held in tables, finds a box by
 * its tile key and opens the help topic that matches the record's stair_mode.
 */
#include "stairs/stair_tiles.h"

#include "core/help.h"
#include "core/settings.h"
#include "stairs/stair_text.h"
#include "stairs/stair_work.h"

#include <climits>
#include <cmath>

std::string stair_tile_key(const ads_callback_packet* cpkt) {
    char key[TILE_STR_LIMIT + 1] = "";
    if (cpkt && cpkt->tile) ads_get_attr_string(cpkt->tile, "key", key, sizeof key);
    return key;
}

std::string stair_box_text(const eb_dist& box) {
    // The mark wins over the value, for angles and distances alike.
    if (box.varies) return "*VARIES*";
    return (box.flags & EB_ANGLE) ? stair_angtos(box.value) : stair_rtos(box.value, box.units);
}

void stair_show_box(ads_hdlg dlg, const eb_dist& box) {
    ads_set_tile(dlg, box.key.c_str(), stair_box_text(box).c_str());
}

void stair_set_tile(ads_hdlg dlg, const char* key, const std::string& text) { ads_set_tile(dlg, key, text.c_str()); }

void stair_cb_help(ads_callback_packet*) {
    std::string topic;
    switch (stair_rec().stair_mode) {
    case STAIR_MODE_STYLES: topic = "STAIRWAYS,Styles"; break;
    case STAIR_MODE_STRINGERS: topic = "STAIRWAYS,Stringers"; break;
    case STAIR_MODE_ADD: topic = "STAIRWAYS,Add"; break;
    case STAIR_MODE_MODIFY: topic = "STAIRWAYS,Modify"; break;
    default: topic = "STAIRWAYS,Items"; break;
    }
    show_help(nullptr, &topic);
}

eb_dist* stair_box(eb_dist* table, int count, const std::string& key) {
    for (int i = 0; i < count; ++i)
        if (table[i].key == key) return &table[i];
    return nullptr;
}

// A half rounds towards plus infinity: 2.5 gives 3 and -2.5 gives -2.
int stair_round(double x) {
    // A half that the arithmetic left a hair short still rounds up.
    double r = std::floor(x + 0.5 + planx::settings().fuzzreal_tol);
    // Written so that a NaN fails the test too and gives 0, like a result at or beyond the limits
    // of int.
    if (!(r > INT_MIN) || !(r < INT_MAX)) return 0;
    return static_cast<int>(r);
}
