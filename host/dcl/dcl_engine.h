// The dialog engine: loaded dialog files, the dialogs opened from them with each tile's value, mode,
// list, callback and image record, and the modal run that takes one user action per input line.
#pragma once

#include "adsdlg.h"
#include "host/dcl/dcl_resolve.h"
#include "host/files/sld_slide.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace planx::host::dcl {

// One recorded image call, in the tile's coordinates (origin top left, y downwards).
struct ImageOp {
    enum Kind { Fill, Vector, Slide } kind;
    int x1, y1, x2, y2;  // Fill and Slide: x, y, width, height; Vector: the two ends
    int color;           // Fill and Vector
    std::string slide;   // Slide: the reference as given
    std::vector<sld::Item> drawn;  // Slide: what the slide put into the tile
};

struct Tile {
    int index = 0;
    int parent = -1;
    std::vector<int> children;
    std::string kind;
    std::string key;
    std::map<std::string, Value> attrs;
    std::string value;
    std::vector<std::string> list;
    bool enabled = true;
    bool text_selected = false;  // mode 3 on an edit box
    bool flipped = false;        // mode 4 on an image
    CLIENTFUNC action = nullptr;
    void* client_data = nullptr;
    std::vector<ImageOp> image;

    std::string attr(const std::string& name, const std::string& fallback = "") const;
    bool flag(const std::string& name) const;
};

struct Dialog {
    uintptr_t serial = 0;
    int file_id = 0;
    std::string name;
    std::vector<std::unique_ptr<Tile>> tiles;  // tiles[0] is the dialog itself
    std::map<std::string, int> keys;
    CLIENTFUNC default_cb = nullptr;
    bool started = false;
    bool done = false;
    int status = DLGCANCEL;
    std::string focus;  // key of the tile with the focus
    int stray_lines = 0;  // lines in a row that were no dialog action

    ads_hdlg handle() const { return reinterpret_cast<ads_hdlg>(serial); }
    Tile* tile(const std::string& key);
    const Tile* tile(const std::string& key) const;
    const Tile& root() const { return *tiles.front(); }
};

// Inspection, for tests and the console.
Dialog* dcl_dialog(ads_hdlg h);     // an open dialog (running or not yet started), or nullptr
Dialog* dcl_running_dialog();       // the innermost running dialog, or nullptr
Tile* dcl_live_tile(ads_htile tile);  // a tile of an open dialog, or nullptr
int dcl_running_count();
// A line of input was taken: one taken while no dialog runs answers a prompt of the command (a
// placement between two showings of a dialog).
void dcl_note_input();
const Dialog* dcl_last_closed();    // a copy of the dialog that ended last, as it was when it ended
std::string dcl_last_load_error();  // the reason the last ads_load_dialog failed

// The value a tile answers to ads_get_tile.
std::string dcl_tile_value(const Dialog& d, const Tile& t);

// Refuses a call that cannot run while a dialog is open: sets errno 85 and answers true when one runs.
bool dcl_refuse_while_active();

// Actions as the user takes them; used by the script actions and the console.
// Runs the callback of the tile for a user action; the cancel tile without its own callback closes the
// dialog with status 0, the accept tile without any callback with status 1.
void dcl_user_fire(Dialog& d, Tile& t, int reason);
// Sets the tile as the user would (edit, toggle, pick rows, drag); false with the reason when it cannot.
bool dcl_user_set(Dialog& d, Tile& t, const std::string& value, std::string& why);
// The cancel key.
void dcl_user_cancel(Dialog& d);

// The radio cluster a radio button belongs to, or -1.
int dcl_radio_cluster(const Dialog& d, const Tile& t);
// Effective enabling: the tile and all its clusters.
bool dcl_tile_enabled(const Dialog& d, const Tile& t);

// Takes one input line while the dialog runs (dcl_script.cpp).
void dcl_apply_line(Dialog& d, const std::string& line);

// The open dialog as text for the console (dcl_text.cpp).
std::string dcl_text_form(const Dialog& d);

// Helpers shared by the call files.
int dcl_fail(const char* call, const std::string& why);
Tile* dcl_find_tile(const char* call, ads_hdlg h, const char* key, Dialog** dlg = nullptr);
void dcl_select_radio(Dialog& d, Tile& button);

}  // namespace planx::host::dcl
