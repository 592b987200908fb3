/*
 * Holds the settings side of the elevations command and the arithmetic of its paper layout.
 * elev_defaults fills one elev_settings record, elev_dialog lets the user edit it in place through
 * callbacks that reach it by work_current, and the remaining functions compute from that record or
 * from plain sizes. Directions arrive in ELEV_ order while flags and scale boxes follow the
 * dialog's order, so box_of has to stand between the two. elev_defaults must run before the
 * dialog, since it gives each box its tile key and label.
 */
#include "views/elev.h"

#include "adsdlg.h"
#include "core/help.h"
#include "core/settings.h"
#include "core/varstack.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using planx::settings;

namespace {

// The dialog's tiles in the order of the scale boxes: South, East, West, North.
struct side_tiles {
    const char* toggle;
    const char* edit;
    const char* label;
};
// The tile numbers do not follow the box index: West is box 2 with toggle4, North is box 3 with
// toggle3. Code must go through this table rather than build a key from the index.
constexpr side_tiles tiles[4] = {{"toggle1", "edit1", "south scale"},
                                 {"toggle2", "edit2", "east scale"},
                                 {"toggle4", "edit4", "west scale"},
                                 {"toggle3", "edit3", "north scale"}};

// The scale box of a direction.
int box_of(int direction) {
    // ELEV_NORTH is 2 but its box is 3, and ELEV_WEST is 3 but its box is 2. Any value outside the
    // enum also lands on the North box.
    switch (direction) {
    case ELEV_SOUTH: return 0;
    case ELEV_EAST: return 1;
    case ELEV_WEST: return 2;
    default: return 3;
    }
}

int* flag_of(elev_settings& s, int box) {
    // The pointers are listed in box order, so the index must come from box_of or a loop over
    // tiles, not from an ELEV_ value.
    int* flags[4] = {&s.south_on, &s.east_on, &s.west_on, &s.north_on};
    return flags[box];
}

void toggle_cb(ads_callback_packet* p) {
    elev_settings& s = work_current<elev_settings>();
    char key[64] = {};
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    const int value = p->value ? std::atoi(p->value) : 0;
    // One callback serves the four toggles; the key of the tile that fired selects the box.
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(key, tiles[i].toggle) != 0) continue;
        *flag_of(s, i) = value;
        ads_mode_tile(p->dialog, tiles[i].edit, value == 1 ? MODE_ENABLE : MODE_DISABLE);
    }
}

void edit_cb(ads_callback_packet* p) {
    // Only a real selection is checked, so other callback reasons leave the box's value alone.
    if (p->reason != CBR_SELECT) return;
    elev_settings& s = work_current<elev_settings>();
    char key[64] = {};
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    valid_eb_dist_one(p->dialog, key, s.scales, 4, nullptr);
}

void accept_cb(ads_callback_packet* p) {
    elev_settings& s = work_current<elev_settings>();
    const int order[4] = {ELEV_SOUTH, ELEV_EAST, ELEV_WEST, ELEV_NORTH};
    for (int direction : order) {
        const int box = box_of(direction);
        // A side that is off is skipped, so a bad entry in its disabled box cannot block OK. The
        // first enabled box that fails returns before ads_done_dialog, which keeps the dialog
        // open.
        if (*flag_of(s, box) == 1 && !valid_eb_dist(p->dialog, &s.scales[box], nullptr)) return;
    }
    ads_done_dialog(p->dialog, 1);
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "ELEVATIONS";
    show_help(nullptr, &topic);
}

// Up to six significant digits, without trailing zeros.
std::string short_number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace

void elev_defaults(elev_settings& s) {
    s.south_on = s.east_on = s.west_on = s.north_on = 1;
    double dimscale = 0.0;
    getvar_real("DIMSCALE", &dimscale);
    for (int i = 0; i < 4; ++i) {
        eb_dist& b = s.scales[i];
        b = eb_dist{};
        b.key = tiles[i].edit;
        b.label = tiles[i].label;
        // DIMSCALE may be 0, and elev_viewport_sizes divides by this value, so 0 becomes 1.0.
        b.value = dimscale == 0.0 ? 1.0 : dimscale;
        b.units = -1;
        b.flags = EB_POSITIVE;
    }
}

int elev_dialog(elev_settings& s) {
    // Makes s the record that work_current hands to the callbacks; it has to be in place before
    // dlg_run starts.
    work_scope hang(s);
    const int status = dlg_run({.file = "elev.dcl",
                                .name = "elev",
                                .actions = {{"toggle1", toggle_cb},
                                            {"toggle2", toggle_cb},
                                            {"toggle3", toggle_cb},
                                            {"toggle4", toggle_cb},
                                            {"edit1", edit_cb},
                                            {"edit2", edit_cb},
                                            {"edit3", edit_cb},
                                            {"edit4", edit_cb},
                                            {"accept", accept_cb},
                                            {"help", help_cb}},
                                .setup =
                                    [&s](ads_hdlg dlg) {
                                        for (int i = 0; i < 4; ++i) {
                                            const int on = *flag_of(s, i);
                                            ads_set_tile(dlg, tiles[i].toggle, on == 1 ? "1" : "0");
                                            eb_dist_show(dlg, s.scales[i]);
                                            ads_mode_tile(dlg, tiles[i].edit, on == 1 ? MODE_ENABLE : MODE_DISABLE);
                                        }
                                    }});
    return status == 1 ? 1 : 0;
}

int elev_on(const elev_settings& s, int direction) {
    // Box order again, to match box_of.
    const int flags[4] = {s.south_on, s.east_on, s.west_on, s.north_on};
    return flags[box_of(direction)] == 1;
}

double elev_scale(const elev_settings& s, int direction) { return s.scales[box_of(direction)].value; }

void elev_viewport_sizes(const ads_point ext, const elev_settings& s, elev_size out[4]) {
    for (int d = 0; d < 4; ++d) {
        // South and North look along Y and see the model's X size; East and West see its Y size.
        // The factor 1.1 leaves a tenth of extra room: 480 units across at scale 48 give 10 * 1.1
        // = 11 paper units.
        const double across = d == ELEV_SOUTH || d == ELEV_NORTH ? ext[X] : ext[Y];
        const double scale = elev_scale(s, d);
        out[d].w = across / scale * 1.1;
        out[d].h = ext[Z] / scale * 1.1;
    }
}

void elev_corner_for(double width, double height, const ads_point pmin, const ads_point pmax, ads_point corner) {
    // Each axis is decided alone. With pmin 0 and pmax 12, a width of 20 gives 20, while a width
    // of 8 keeps 12.
    corner[X] = pmax[X] - pmin[X] > width ? pmax[X] : pmin[X] + width;
    corner[Y] = pmax[Y] - pmin[Y] > height ? pmax[Y] : pmin[Y] + height;
    corner[Z] = 0.0;
}

void elev_zoom_corner(const elev_size sizes[4], const int on[4], const ads_point pmin, const ads_point pmax,
                      ads_point corner) {
    // a and b keep the two largest widths, c and d the two largest heights, chosen independently
    // of each other. Widths 11, 6, 11, 6 end as a = 11 and b = 11, a window 22 wide. With a single
    // enabled side b and d stay 0.
    double a = 0, b = 0, c = 0, d = 0;
    for (int i = 0; i < 4; ++i) {
        if (!on[i]) continue;
        const double w = sizes[i].w, h = sizes[i].h;
        if (w > a) {
            b = a;
            a = w;
        } else if (w > b) {
            b = w;
        }
        if (h > c) {
            d = c;
            c = h;
        } else if (h > d) {
            d = h;
        }
    }
    elev_corner_for(a + b, c + d, pmin, pmax, corner);
}

// Scales below a foot to the inch read as paper inches to the foot, so that no label ever
// divides by the integer part 0.
std::string elev_scale_text(double s, int lunits) {
    if (lunits != 4) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "1.0 = %lf", s);
        return buf;
    }
    const long n = static_cast<long>(s / 12.0);
    // Tested before the fractions, so 240 reads 1" = 20' while 48 falls through to 1/4" = 1'-0". A
    // scale of 6 has n = 0 and becomes 2" = 1'-0".
    if (s > 192.0) return "1\" = " + std::to_string(n) + "'";
    if (n < 1) return short_number(12.0 / s) + "\" = 1'-0\"";
    return "1/" + std::to_string(n) + "\" = 1'-0\"";
}
