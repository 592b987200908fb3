// The tile calls: callbacks, values, attributes, modes, client data, lists and sizes.
#include "host/dcl/dcl_engine.h"
#include "host/dcl/dcl_hooks.h"
#include "host/dcl/dcl_kinds.h"
#include "host/session/host_session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace planx::host::dcl;

namespace {

// Copies the text into the caller's buffer of len bytes, cut to fit with its terminating zero.
int copy_out(const std::string& s, char* out, int len) {
    // Null or a length below 1 is the one failure; long text is cut and still succeeds: "hello"
    // into 4 bytes gives "hel" and the zero.
    if (!out || len <= 0) return RTERROR;
    size_t n = std::min(s.size(), static_cast<size_t>(len - 1));
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
    return RTNORM;
}

bool is_list(const Tile& t) { return t.kind == "list_box" || t.kind == "popup_list"; }

// The list being filled between ads_start_list and ads_end_list. It names the dialog by serial and
// the tile by index instead of holding a pointer, so a dialog closed in between is noticed at the
// next call.
struct ListBuild {
    uintptr_t dialog = 0;
    int tile = -1;
    int op = 0;
    size_t pos = 0;
};

// One build per session: starting another list replaces the one in progress.
ListBuild& list_build() { return planx::host::session().part<ListBuild>(); }

// Looks the tile up afresh at each call; null means no build is open or its dialog or tile is
// gone.
Tile* list_tile(ListBuild& b) {
    if (!b.dialog) return nullptr;
    Dialog* d = dcl_dialog(reinterpret_cast<ads_hdlg>(b.dialog));
    if (!d || b.tile < 0 || b.tile >= static_cast<int>(d->tiles.size())) return nullptr;
    return d->tiles[b.tile].get();
}

// Accepts just values written as numbers: a string "20" gives the fallback, unlike long_attr for
// script input, which looks at the text alone.
double number_attr(const Tile& t, const char* name, double fallback) {
    auto it = t.attrs.find(name);
    if (it == t.attrs.end() || it->second.kind != Tok::Number) return fallback;
    return std::strtod(it->second.text.c_str(), nullptr);
}

}  // namespace

extern "C" {

int ads_action_tile(ads_hdlg hdlg, const char* key, CLIENTFUNC tilefunc) {
    Tile* t = dcl_find_tile("ads_action_tile", hdlg, key);
    if (!t) return RTERROR;
    // Replaces the callback set before; a null tilefunc leaves the tile without one.
    t->action = tilefunc;
    return RTNORM;
}

// The program's way to set a value, with other rules than dcl_user_set: disabled tiles can be set,
// and list rows, slider ranges and toggle values are not checked. A null value counts as empty
// text.
int ads_set_tile(ads_hdlg hdlg, const char* key, const char* value) {
    Dialog* d = nullptr;
    Tile* t = dcl_find_tile("ads_set_tile", hdlg, key, &d);
    if (!t) return RTERROR;
    std::string v = value ? value : "";
    const KindInfo* k = dcl_kind(t->kind);
    if (k && k->cls == KindClass::RadioCluster) {
        // An empty value hands dcl_select_radio the cluster itself in place of a button.
        if (v.empty()) {
            dcl_select_radio(*d, *t);
            return RTNORM;
        }
        Tile* b = d->tile(v);
        if (!b || b->kind != "radio_button" || dcl_radio_cluster(*d, *b) != t->index)
            return dcl_fail("ads_set_tile", "\"" + v + "\" is no button of the radio cluster \"" + t->key + "\"");
        dcl_select_radio(*d, *b);
        return RTNORM;
    }
    if (t->kind == "radio_button") {
        // Choosing goes through dcl_select_radio, as it concerns the other buttons too; a value
        // other than "1" just turns this button off.
        if (v == "1") dcl_select_radio(*d, *t);
        else t->value = "0";
        return RTNORM;
    }
    if (t->kind == "edit_box") {
        // An edit box can be cut twice, first to its own edit_limit and then to TILE_STR_LIMIT
        // below.
        long limit = static_cast<long>(number_attr(*t, "edit_limit", 132));
        if (limit >= 0 && v.size() > static_cast<size_t>(limit)) v.resize(static_cast<size_t>(limit));
    }
    // A list box's value names its selected rows: cutting it would drop rows or leave half an
    // index, so it is kept whole however many rows are chosen.
    if (t->kind != "list_box" && v.size() > TILE_STR_LIMIT) v.resize(TILE_STR_LIMIT);
    t->value = std::move(v);
    return RTNORM;
}

int ads_get_tile(ads_hdlg hdlg, const char* key, char* value, int maxlen) {
    Dialog* d = nullptr;
    Tile* t = dcl_find_tile("ads_get_tile", hdlg, key, &d);
    if (!t) return RTERROR;
    // Answers through dcl_tile_value instead of reading t->value directly. A value longer than the
    // buffer is cut without an error.
    if (copy_out(dcl_tile_value(*d, *t), value, maxlen) != RTNORM) return dcl_fail("ads_get_tile", "no room for the value");
    return RTNORM;
}

int ads_get_attr(ads_hdlg hdlg, const char* key, const char* attr, char* value, int len) {
    Tile* t = dcl_find_tile("ads_get_attr", hdlg, key);
    if (!t) return RTERROR;
    // A missing attribute is an error, while one present with empty text succeeds. ads_set_tile
    // changes the tile's value and not its attributes, so this does not follow later value
    // changes.
    if (!attr || !t->attrs.count(attr))
        return dcl_fail("ads_get_attr", "the tile \"" + t->key + "\" has no attribute \"" + (attr ? attr : "") + "\"");
    if (copy_out(t->attr(attr), value, len) != RTNORM) return dcl_fail("ads_get_attr", "no room for the value");
    return RTNORM;
}

// The same answer as ads_get_attr for a caller holding a tile handle instead of a dialog and key.
int ads_get_attr_string(ads_htile tile, const char* attr, char* value, int len) {
    // Only tiles of open dialogs answer: a stale handle from a closed dialog fails.
    const Tile* t = dcl_live_tile(tile);
    if (!t) return dcl_fail("ads_get_attr_string", "no such tile");
    if (!attr || !t->attrs.count(attr))
        return dcl_fail("ads_get_attr_string",
                        "the tile \"" + t->key + "\" has no attribute \"" + (attr ? attr : "") + "\"");
    if (copy_out(t->attr(attr), value, len) != RTNORM) return dcl_fail("ads_get_attr_string", "no room for the value");
    return RTNORM;
}

int ads_mode_tile(ads_hdlg hdlg, const char* key, short mode) {
    Dialog* d = nullptr;
    Tile* t = dcl_find_tile("ads_mode_tile", hdlg, key, &d);
    if (!t) return RTERROR;
    // Focus is kept as a key on the dialog, so setting it takes it from the tile that had it.
    // Enabled and flipped belong to the tile; flipping twice restores it.
    switch (mode) {
    case MODE_ENABLE: t->enabled = true; break;
    case MODE_DISABLE: t->enabled = false; break;
    case MODE_SETFOCUS: d->focus = t->key; break;
    case MODE_SETSEL:
        d->focus = t->key;
        t->text_selected = true;
        break;
    case MODE_FLIP: t->flipped = !t->flipped; break;
    default: return dcl_fail("ads_mode_tile", "unknown mode " + std::to_string(mode));
    }
    return RTNORM;
}

int ads_client_data_tile(ads_hdlg hdlg, const char* key, void* clientdata) {
    Tile* t = dcl_find_tile("ads_client_data_tile", hdlg, key);
    if (!t) return RTERROR;
    // The pointer is stored as given: what it points at stays the caller's to keep alive and
    // release.
    t->client_data = clientdata;
    return RTNORM;
}

int ads_start_list(ads_hdlg hdlg, const char* key, short operation, short index) {
    Dialog* d = nullptr;
    Tile* t = dcl_find_tile("ads_start_list", hdlg, key, &d);
    if (!t) return RTERROR;
    if (!is_list(*t)) return dcl_fail("ads_start_list", "the tile \"" + t->key + "\" is not a list");
    ListBuild& b = list_build();
    // A refused operation or row returns before the build is touched, so a build started earlier
    // stays open.
    switch (operation) {
    case LIST_NEW:
        t->list.clear();
        // The value holds row numbers of the old list, which mean nothing once its rows are gone;
        // appending and changing leave the selection alone.
        t->value.clear();
        b.pos = 0;
        break;
    case LIST_APPEND: b.pos = t->list.size(); break;
    case LIST_CHANGE:
        if (index < 0 || static_cast<size_t>(index) >= t->list.size())
            return dcl_fail("ads_start_list", "no row " + std::to_string(index) + " in the list \"" + t->key + "\"");
        // Changing starts here and moves on a row per item: in a list of 3 rows with index 1, two
        // calls of ads_add_list replace rows 1 and 2 and a third fails.
        b.pos = static_cast<size_t>(index);
        break;
    default: return dcl_fail("ads_start_list", "unknown operation " + std::to_string(operation));
    }
    b.dialog = d->serial;
    b.tile = t->index;
    b.op = operation;
    return RTNORM;
}

// Writes straight into the tile's list, so rows are in place before ads_end_list. A null item
// gives an empty row.
int ads_add_list(const char* item) {
    ListBuild& b = list_build();
    Tile* t = list_tile(b);
    if (!t) return dcl_fail("ads_add_list", "no list started");
    std::string s = item ? item : "";
    if (b.op == LIST_CHANGE) {
        if (b.pos >= t->list.size()) return dcl_fail("ads_add_list", "no more rows to change in \"" + t->key + "\"");
        t->list[b.pos++] = std::move(s);
    } else {
        t->list.push_back(std::move(s));
        b.pos = t->list.size();
    }
    return RTNORM;
}

int ads_end_list(void) {
    ListBuild& b = list_build();
    bool open = list_tile(b) != nullptr;
    // Reset even when the dialog has gone, so no later ads_add_list can continue this build; open
    // is read first because the reset erases what it depends on.
    b = ListBuild{};
    return open ? RTNORM : dcl_fail("ads_end_list", "no list started");
}

int ads_dimensions_tile(ads_hdlg hdlg, const char* key, short* cx, short* cy) {
    Tile* t = dcl_find_tile("ads_dimensions_tile", hdlg, key);
    if (!t) return RTERROR;
    if (!cx || !cy) return dcl_fail("ads_dimensions_tile", "no place for the size");
    // A character cell is 8 by 16 dots; an aspect ratio gives the height from the width.
    double w = number_attr(*t, "width", 10);
    double ratio = number_attr(*t, "aspect_ratio", 0);
    double h = number_attr(*t, "height", 5);
    // The limits keep both sizes at one dot or more and within a short. With no attributes the
    // result is 80 by 80: 10 * 8 and 5 * 16.
    double px = std::clamp(std::round(w * 8), 1.0, 4096.0);
    // The ratio applies to the width already rounded and limited, and then height is ignored:
    // width 20 with ratio 0.5 gives 160 by 80.
    double py = std::clamp(std::round(ratio > 0 ? px * ratio : h * 16), 1.0, 4096.0);
    *cx = static_cast<short>(px);
    *cy = static_cast<short>(py);
    return RTNORM;
}

}  // extern "C"
