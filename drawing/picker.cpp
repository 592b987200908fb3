/*
 * Runs modal dialogs in which the user picks a linetype, text style, layer, block or list item,
 * and wraps the host's own colour chooser. Apart from colour, a picker builds its list, puts it
 * with its flags and starting value into a picker_state, and hands that to run_picker. Callbacks
 * reach this state through file-level pointers (picker_ctx, generic_now, layer_now, multi_now), so
 * these must be bound before the dialog starts. The accept callbacks check the entry, store the
 * result and close with status 1. The caller's output receives a choice only on that status.
 */
#include "drawing/picker.h"

#include "ads.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/list_tile.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drawing/color.h"
#include "drawing/dwgstate.h"
#include "drawing/tbl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

using planx::settings;

int props_dcl_id = -1;

namespace {

std::string upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string tile_text(ads_hdlg dlg, const char* key) {
    char buf[256] = {};
    // A tile that cannot be read gives an empty text, the same as an empty tile; the text is
    // limited by the 256-byte buffer.
    if (ads_get_tile(dlg, key, buf, sizeof buf) != RTNORM) return {};
    return buf;
}

// An empty text counts as blank too, since nothing is found in it.
bool blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string no_blanks(std::string s) {
    // Blanks inside the text go as well as those at its ends: "MY WALL" becomes "MYWALL".
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; }), s.end());
    return s;
}

// Shows the message and puts the cursor back in the entry tile. It does not end the dialog: a
// callback that returns after it leaves the user free to correct the entry. A null focus skips the
// cursor move.
void refuse(const std::string& text, const char* focus = "edit1") {
    show_alert(text.c_str());
    if (focus && picker_ctx) ads_mode_tile(picker_ctx->dlg, focus, MODE_SETFOCUS);
}

void help_topic(const char* topic) {
    std::string t = topic;
    show_help(nullptr, &t);
}

// A props.dcl dialog: the file the properties dialog holds, or one loaded for this picker.
struct props_file {
    int id = 0;
    // Set only when this object loaded the file itself; the destructor then unloads it. A file
    // borrowed through props_dcl_id stays open for the dialog that holds it.
    bool own = false;
    bool ok = false;
    props_file() {
        // Only a positive id counts as an open file, so the initial -1 leads to a load.
        if (props_dcl_id > 0) {
            id = props_dcl_id;
            ok = true;
        } else {
            ok = dcl_load("props.dcl", &id) != 0;
            own = ok;
        }
    }
    ~props_file() {
        if (own) ads_unload_dialog(id);
    }
};

// Runs a dialog of an open file (id) or of the file given, with the picker's record as
// picker_ctx; setup fills and binds it.
int run_picker(picker_state& st, int id, const char* file, const char* name, void (*setup)(picker_state&)) {
    // The setup and tile callbacks read picker_ctx, so it has to point at the record before
    // dlg_run begins. The dialog handle goes into the record first, because setup fills tiles
    // through it.
    dlg_context<picker_state> ctx(picker_ctx, &st);
    return dlg_run({.file = file, .dcl_id = id, .name = name, .setup = [&](ads_hdlg dlg) {
                        st.dlg = dlg;
                        setup(st);
                    }});
}

// --- linetypes

nlist* find_name(nlist* list, std::string_view name) {
    // Compares without regard to case and skips nodes without a name; the first match wins, and
    // null means not listed.
    for (nlist* n = list; n; n = n->NEXT)
        if (n->STR1 && upper(n->STR1) == upper(std::string(name))) return n;
    return nullptr;
}

// Matches the closed-up spelling only, in either case. "BY LAYER" with a space is recognised by
// ltype_accept_cb alone.
bool by_word(const std::string& s) {
    std::string u = upper(s);
    return u == "BYLAYER" || u == "BYBLOCK";
}

void ltype_show(const std::string& name) {
    picker_state& st = *picker_ctx;
    // The BY words have no row in the list and no dashes to draw, so only the entry and an empty
    // preview are set. The list highlight stays where it was.
    if (by_word(name)) {
        ads_set_tile(st.dlg, "edit1", upper(name).c_str());
        ltype_preview(st.dlg, "image1", nullptr);
        return;
    }
    nlist* n = find_name(st.items, name);
    // A name that is not listed leaves all the tiles as they are.
    if (!n) return;
    ads_set_tile(st.dlg, "list1", std::to_string(n->INDEX).c_str());
    ads_set_tile(st.dlg, "edit1", n->STR1);
    ltype_preview(st.dlg, "image1", n);
}

void ltype_list_cb(ads_callback_packet* p) {
    std::string v;
    if (!nlist_sindex_2_value(picker_ctx->items, p->value, v)) return;
    // Accepting reads the edit tile rather than this value, so what the user types after clicking
    // a row takes precedence.
    picker_ctx->choice = v;
    ltype_show(v);
}

void ltype_bylayer_cb(ads_callback_packet*) {
    picker_ctx->choice = "BYLAYER";
    ltype_show("BYLAYER");
}

void ltype_byblock_cb(ads_callback_packet*) {
    picker_ctx->choice = "BYBLOCK";
    ltype_show("BYBLOCK");
}

void ltype_help_cb(ads_callback_packet* p) {
    if (p->reason == CBR_SELECT) help_topic("LTYPE,Select");
}

void ltype_accept_cb(ads_callback_packet* p) {
    picker_state& st = *picker_ctx;
    std::string typed = tile_text(p->dialog, "edit1");
    std::string u = upper(typed);
    for (const char* word : {"BYLAYER", "BYBLOCK"}) {
        // Skips the first two letters of the word to build the spaced spelling: "BYLAYER" gives
        // "BY " and "LAYER", so "by layer" is accepted and stored as BYLAYER.
        std::string spaced = std::string("BY ") + (word + 2);
        if (u == word || u == spaced) {
            // Needed although ltype_setup disables the two buttons, because the words can still be
            // typed.
            if (!st.allow_by) {
                refuse("The \"" + std::string(word) + "\" designation is not allowed for this selection.");
                return;
            }
            st.choice = word;
            ads_done_dialog(p->dialog, 1);
            return;
        }
    }
    // The list holds the drawing's linetypes and those of the linetype file, so a linetype not yet
    // loaded is accepted here without a question. The choice keeps the case the user typed.
    if (find_name(st.items, typed)) {
        st.choice = typed;
        ads_done_dialog(p->dialog, 1);
        return;
    }
    if (!st.allow_unknown) {
        refuse("\"" + typed + "\" is not a valid linetype.");
        return;
    }
    // Only an unlisted name reaches this point. It loses its blanks, must be a valid symbol name
    // and then needs the user's confirmation; any answer other than 1 returns to the open dialog.
    std::string name = no_blanks(typed);
    if (!symbol_name_valid(name.c_str(), 0, nullptr)) {
        refuse("\"" + name + "\" is not a valid linetype name.");
        return;
    }
    std::string line = "Linetype \"" + name + "\" is unknown.";
    if (yes_no_box("Linetypes", 2, PAD_CENTER, line.c_str(), "Are you sure you want to use it?", nullptr) != 1) return;
    st.choice = name;
    ads_done_dialog(p->dialog, 1);
}

void ltype_setup(picker_state& st) {
    list_tile_fill(st.dlg, "list1", st.items, -1, nullptr);
    ltype_show(st.choice);
    ads_action_tile(st.dlg, "accept", ltype_accept_cb);
    ads_action_tile(st.dlg, "list1", ltype_list_cb);
    ads_action_tile(st.dlg, "button1", ltype_bylayer_cb);
    ads_action_tile(st.dlg, "button2", ltype_byblock_cb);
    ads_action_tile(st.dlg, "help", ltype_help_cb);
    if (!st.allow_by) {
        tile_enable(st.dlg, "button1", 0);
        tile_enable(st.dlg, "button2", 0);
    }
}

// --- generic

struct generic_args {
    // The arguments of get_generic that picker_state does not carry. The pointers are borrowed and
    // have to stay valid while the dialog runs.
    const char* title;
    const char* text;
    int index;
    const char* def;
};
generic_args* generic_now = nullptr;

void generic_list_cb(ads_callback_packet* p) {
    std::string v;
    if (!nlist_sindex_2_value(picker_ctx->items, p->value, v)) return;
    picker_ctx->choice = v;
    ads_set_tile(p->dialog, "edit1", v.c_str());
}

void generic_accept_cb(ads_callback_packet* p) {
    picker_state& st = *picker_ctx;
    std::string typed = tile_text(p->dialog, "edit1");
    if (blank(typed)) {
        refuse("A value must be entered.");
        return;
    }
    // With free entry the text is stored exactly as typed. Otherwise it must match a list item,
    // and the item's own spelling is stored, so typing "standard" gives "STANDARD" if the list has
    // it that way.
    if (st.free_entry) {
        st.choice = typed;
    } else {
        nlist* n = find_name(st.items, typed);
        if (!n) {
            refuse("\"" + typed + "\" is not on the list.");
            return;
        }
        st.choice = n->STR1;
    }
    ads_done_dialog(p->dialog, 1);
}

void generic_setup(picker_state& st) {
    const generic_args& a = *generic_now;
    if (a.title) ads_set_tile(st.dlg, "dbox", a.title);
    if (a.text) ads_set_tile(st.dlg, "text1", a.text);
    // A default text takes precedence over the index: when def is given the index is passed as -1
    // and the row is sought by name.
    list_tile_fill(st.dlg, "list1", st.items, a.def ? -1 : a.index, a.def);
    std::string start;
    if (a.def) start = a.def;
    else if (a.index >= 0) nlist_index_2_value(st.items, a.index, start);
    if (start == "???") start.clear();
    st.choice = start;
    ads_set_tile(st.dlg, "edit1", start.c_str());
    ads_action_tile(st.dlg, "list1", generic_list_cb);
    ads_action_tile(st.dlg, "accept", generic_accept_cb);
}

// --- layers

struct layer_args {
    // What layer_setup shows beyond the rows: the two filter texts from layer_rows and, with
    // for_al, two lines supplied by the caller. Null lines are shown as empty.
    std::string xref_text, locked_text;
    const char* line1 = nullptr;
    const char* line2 = nullptr;
    bool for_al = false;
};
layer_args* layer_now = nullptr;

std::string cut(std::string s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Highlights the named layer and makes it the choice. If it is missing or not shown, the first
// visible row takes its place: hiding frozen layers while a frozen one is chosen moves the choice
// to the top row, and showing them again does not bring it back.
void layer_select(const std::string& name) {
    picker_state& st = *picker_ctx;
    nlist* hit = nullptr;
    nlist* first = nullptr;
    for (nlist* n = st.items; n; n = n->NEXT) {
        // A negative INDEX marks a row that the visible fill left out of the list tile.
        if (n->INDEX < 0) continue;
        if (!first) first = n;
        if (!hit && upper(n->STR1) == upper(name)) hit = n;
    }
    if (!hit) hit = first;
    // No row is visible at all, so the name is only shown and the choice stays as it was.
    if (!hit) {
        ads_set_tile(st.dlg, "edit1", name.c_str());
        return;
    }
    ads_set_tile(st.dlg, "list1", std::to_string(hit->INDEX).c_str());
    // The name parameter can be a reference to st.choice itself, as layer_setup and
    // layer_toggle_cb pass it, so it must not be read after this assignment.
    st.choice = hit->STR1;
    ads_set_tile(st.dlg, "edit1", st.choice.c_str());
}

void layer_list_cb(ads_callback_packet* p) {
    // A missing value becomes -1, and the test for idx >= 0 below keeps that from matching a
    // hidden row.
    int idx = std::atoi(p->value ? p->value : "-1");
    for (nlist* n = picker_ctx->items; n; n = n->NEXT)
        if (n->INDEX == idx && idx >= 0) return layer_select(n->STR1);
}

void layer_toggle_cb(ads_callback_packet* p) {
    int on = p->value && std::string_view(p->value) == "1";
    // Refilling renumbers the rows, so the selection has to be made again afterwards from the
    // layer name, not from the old row number.
    list_tile_fill_visible(p->dialog, "list1", picker_ctx->items, on);
    layer_select(picker_ctx->choice);
}

void layer_help_cb(ads_callback_packet*) { help_topic("LAYER,Select"); }

void layer_accept_cb(ads_callback_packet* p) {
    picker_state& st = *picker_ctx;
    std::string typed = tile_text(p->dialog, "edit1");
    if (blank(typed)) {
        refuse("A value must be entered.");
        return;
    }
    std::string name = upper(typed);
    // The search covers hidden rows too, so a frozen layer can be typed while it is not shown. A
    // listed name must still pass layer_name_check with the same flags; if it fails, the dialog
    // stays open.
    if (find_name(st.items, name)) {
        if (!layer_name_check(name.c_str(), st.flags)) return;
    } else {
        // LAYER_PICK_NEW_QUIET matters only together with LAYER_PICK_NEW: flags 12 accept a new
        // name without asking, flags 4 ask first, and flags 8 alone refuse it here.
        if (!(st.flags & LAYER_PICK_NEW)) {
            refuse("\"" + name + "\" does not exist.");
            return;
        }
        name = no_blanks(name);
        if (!symbol_name_valid(name.c_str(), 0, nullptr)) {
            refuse("\"" + name + "\" is not a valid layer name.");
            return;
        }
        if (!(st.flags & LAYER_PICK_NEW_QUIET)) {
            std::string line = "Layer \"" + name + "\" is not in the current drawing.";
            if (yes_no_box("Layers", 2, PAD_CENTER, line.c_str(),
                           "Do you want the layer created for you when referenced?", nullptr) != 1)
                return;
        }
    }
    st.choice = name;
    ads_done_dialog(p->dialog, 1);
}

void layer_setup(picker_state& st) {
    const layer_args& a = *layer_now;
    std::string clayer;
    getvar_str("CLAYER", clayer);
    if (!a.for_al) ads_set_tile(st.dlg, "text1", clayer.c_str());
    ads_set_tile(st.dlg, "text2", a.xref_text.c_str());
    ads_set_tile(st.dlg, "text3", a.locked_text.c_str());
    if (a.for_al) {
        ads_set_tile(st.dlg, "text4", a.line1 ? a.line1 : "");
        ads_set_tile(st.dlg, "text5", a.line2 ? a.line2 : "");
    }
    int show_frozen = settings().hide_freeze == 0;
    // The fill must come before layer_select, which relies on the row numbers it gives.
    list_tile_fill_visible(st.dlg, "list1", st.items, show_frozen);
    toggle_set(st.dlg, "toggle1", show_frozen);
    // With no starting name the current layer is proposed.
    if (st.choice.empty()) st.choice = clayer;
    layer_select(st.choice);
    ads_action_tile(st.dlg, "accept", layer_accept_cb);
    ads_action_tile(st.dlg, "list1", layer_list_cb);
    ads_action_tile(st.dlg, "toggle1", layer_toggle_cb);
    ads_action_tile(st.dlg, "help", layer_help_cb);
}

int layer_picker(std::string& name, int flags, const char* dialog, layer_args& a) {
    picker_state st;
    nlist_ptr rows;
    layer_rows(slot_of(rows), flags, a.xref_text, a.locked_text, 0);
    // The record only borrows the rows; they belong to the local list and live until the picker
    // returns, so the choice is copied as a string.
    st.items = rows.get();
    st.flags = flags;
    st.choice = name;
    int status = 0;
    {
        props_file f;
        dlg_context<layer_args> args(layer_now, &a);
        // If the dialog file did not load, status stays 0 and the caller sees the same result as a
        // cancel.
        if (f.ok) status = run_picker(st, f.id, nullptr, dialog, layer_setup);
    }
    if (status != 1) return 0;
    name = st.choice;
    return 1;
}

}  // namespace

int color_dialog(int* color, int allow_by) {
    // The chooser is called as a host function: its name, the starting colour, then T or nil for
    // whether the BY colours are offered. The final 0 ends the argument list.
    const rb_ptr args{ads_buildlist(RTSTR, "acad_colordlg", RTSHORT, *color, allow_by ? RTT : RTNIL, 0)};
    rb_ptr result;
    const int rc = ads_invoke(args.get(), slot_of(result));
    if (rc != RTNORM) {
        show_alert("Could not load the AutoCAD Color Chooser facility.\nPerhaps the standard AutoCAD application\n"
                   "\"acadapp\" is not loaded?");
        return 0;
    }
    // A result that is no integer, such as nil, counts as no choice and leaves the caller's colour
    // unchanged.
    if (!result || (result->restype != RTSHORT && result->restype != RTLONG)) return 0;
    *color = result->restype == RTSHORT ? result->resval.rint : static_cast<int>(result->resval.rlong);
    return 1;
}

void ltype_list(nlist** list) {
    tbl_ltype r;
    for (int first = 1; tbl_read_ltype(nullptr, r, first, 1, nullptr); first = 0) {
        // Takes the extended data out of the record so that it is released on each pass and the
        // record keeps no pointer to it. The dashes are moved out in the same way, but into the
        // new node, which holds them as RB.
        rb_ptr xdata{std::exchange(r.xdata, nullptr)};
        nlist_insert(list, nlist_new(r.name, nullptr, nullptr, 0, 1, 0.0, nullptr, std::exchange(r.dashes, nullptr)),
                     NLIST_STR1_UP);
    }
    nlist_ptr lin;
    // The drawing's linetypes must be in the list first: names already there are skipped below, so
    // a linetype found in both places keeps its loaded mark and its dashes.
    ltype_list_acad_lin(slot_of(lin));
    for (nlist* n = lin.get(); n; n = n->NEXT)
        if (n->STR1 && !nlist_find_str(*list, n->STR1, 1))
            nlist_insert(list, nlist_new(n->STR1, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_STR1_UP);
}

void ltype_preview(ads_hdlg dlg, const char* key, const nlist* lt) {
    short w = 0, h = 0;
    ads_dimensions_tile(dlg, key, &w, &h);
    ads_start_image(dlg, key);
    // Without loaded dashes there is no pattern to draw, so a framed blank and a note in the error
    // tile stand in. A null linetype passes on to the normal drawing and gets an empty framed
    // image.
    if (lt && lt->INT2 != 1) {
        ads_fill_image(0, 0, w, h, -15);
        image_rect(0, 0, w, h, -16);
        ads_end_image();
        ads_set_tile(dlg, "error", "Not Loaded");
        return;
    }
    ads_fill_image(0, 0, w, h, 0);
    const int y = h / 2;
    if (lt && lt->STR1 && std::string_view(lt->STR1) == "CONTINUOUS") {
        ads_vector_image(0, static_cast<short>(y), w, static_cast<short>(y), 1);
    } else if (lt && lt->RB) {
        int x = 0;
        const resbuf* d = lt->RB;
        // Repeats the pattern across the tile at 30 pixels per unit. For dashes 0.5, -0.25, 0,
        // -0.25 the line covers pixels 0 to 14, the gap moves x from 15 to 22, a dot is drawn at
        // 22, and the next gap ends at 30, where the pattern starts over.
        while (x < w) {
            double v = d->resval.rreal;
            int len = static_cast<int>(std::trunc(v * 30));
            if (v == 0.0) {
                ads_vector_image(static_cast<short>(x), static_cast<short>(y), static_cast<short>(x),
                                 static_cast<short>(y), 1);
                x += 1;
            } else if (v > 0) {
                int end = std::min(x + len - 1, w - 1);
                if (len > 0)
                    ads_vector_image(static_cast<short>(x), static_cast<short>(y), static_cast<short>(end),
                                     static_cast<short>(y), 1);
                x += std::max(len, 1);  // a dash too short to show still moves on
            } else {
                // A gap takes at least two pixels so that it remains visible, and like the other
                // branches it moves x forward, without which the loop would not end.
                x += std::max(-len, 2);
            }
            d = d->rbnext ? d->rbnext : lt->RB;
        }
    }
    image_rect(0, 0, w, h, -16);
    ads_end_image();
    ads_set_tile(dlg, "error", "");
}

int get_ltype(std::string& name, int allow_by, int allow_unknown) {
    picker_state st;
    nlist_ptr rows;
    ltype_list(slot_of(rows));
    st.items = rows.get();
    st.allow_by = allow_by;
    st.allow_unknown = allow_unknown;
    nlist* known = find_name(st.items, name);
    // A BY word is a valid start only if allowed, and another name only if the drawing has it
    // loaded. Otherwise the current linetype is proposed, or CONTINUOUS when that is a BY word
    // that is not allowed.
    bool start_ok = by_word(name) ? allow_by != 0 : (known && known->INT2 == 1);
    st.choice = name;
    if (!start_ok) {
        getvar_str("CELTYPE", st.choice);
        if (by_word(st.choice) && !allow_by) st.choice = "CONTINUOUS";
    }
    int status = 0;
    {
        props_file f;
        if (f.ok) status = run_picker(st, f.id, nullptr, "get_ltype", ltype_setup);
    }
    if (status != 1) return 0;
    name = st.choice;
    return 1;
}

int get_generic(const char* title, nlist* items, const char* text, int free_entry, int index, const char* def,
                std::string& out) {
    picker_state st;
    // The items stay the caller's; nothing here releases them.
    st.items = items;
    st.free_entry = free_entry;
    generic_args a{title, text, index, def};
    int status = 0;
    {
        props_file f;
        dlg_context<generic_args> args(generic_now, &a);
        if (f.ok) status = run_picker(st, f.id, nullptr, "get_generic", generic_setup);
    }
    if (status != 1) return 0;
    out = st.choice;
    return 1;
}

int get_textstyle(const char* start, std::string& out) {
    nlist_ptr styles;
    tbl_style r;
    for (int first = 1; tbl_read_style(nullptr, r, first, nullptr); first = 0) {
        rb_ptr xdata{std::exchange(r.xdata, nullptr)};
        nlist_add(slot_of(styles), r.name, NLIST_STR1_UP);
    }
    std::string def = start ? start : "";
    // Only a null start falls back to the current style; an empty string is kept and opens with an
    // empty entry.
    if (!start) getvar_str("TEXTSTYLE", def);
    int ok = get_generic("Select Text Style", styles.get(), "Styles in this drawing", 0, -1, def.c_str(), out);
    // The current style changes only after an accepted choice, so a cancel leaves the drawing
    // setting alone.
    if (ok) setvar_str("TEXTSTYLE", out.c_str());
    return ok;
}

void vp_frozen_layers(nlist** list) {
    *list = nullptr;
    // Both start at 1, so if TILEMODE cannot be read the function returns an empty list, as in
    // model space.
    int tilemode = 1, cvport = 1;
    getvar_int("TILEMODE", &tilemode);
    if (tilemode == 1) return;
    getvar_int("CVPORT", &cvport);
    ent_viewport v{};
    if (!viewport_by_id(cvport, v, "ACAD")) return;
    const rb_ptr xdata{std::exchange(v.xdata, nullptr)};
    int braces = 0;
    const resbuf* rb = xdata.get();
    // Moves to the node after the second 1002 brace, where the layer names begin. In a chain 1002,
    // 1070, 1002, 1003 A, 1003 B, 1002 the result is A and B, the closing brace ending the second
    // loop. With fewer than two braces the list stays empty.
    for (; rb && braces < 2; rb = rb->rbnext)
        if (rb->restype == 1002) ++braces;
    for (; rb && rb->restype == 1003; rb = rb->rbnext)
        if (rb->resval.rstring) nlist_add(list, rb->resval.rstring, NLIST_LAST);
}

void layer_rows(nlist** list, int flags, std::string& xref_text, std::string& locked_text, int short_names) {
    nlist_ptr vp;
    vp_frozen_layers(slot_of(vp));
    int xrefs = 0, locked = 0;
    tbl_layer r;
    for (int first = 1; tbl_read_layer(nullptr, r, first, nullptr); first = 0) {
        rb_ptr xdata{std::exchange(r.xdata, nullptr)};
        // Filtered layers are counted for the texts below. One that is both xref-dependent and
        // locked is counted once, as an xref, when xrefs are excluded.
        if ((r.flags & 16) && !(flags & LAYER_PICK_XREF)) {
            ++xrefs;
            continue;
        }
        if (r.locked && !(flags & LAYER_PICK_LOCKED)) {
            ++locked;
            continue;
        }
        std::string color;
        color_to_text(r.color, color, 1);
        // Tab-separated columns: name, on, frozen, locked, frozen in the current viewport, flag
        // bit 2, colour and linetype. Only this display row is shortened; the node's STR1 keeps
        // the full name, which is what the pickers return.
        std::string row = cut(r.name, short_names ? 21 : 27) + "\t" + (r.off ? "." : "On") + "\t" +
                          (r.frozen ? "F" : ".") + "\t" + (r.locked ? "L" : ".") + "\t" +
                          (nlist_find_str(vp.get(), r.name, 1) ? "C" : ".") + "\t" + ((r.flags & 2) ? "N" : ".") + "\t" +
                          cut(color, 9) + "\t" + cut(r.ltype, 12);
        nlist* n = nlist_new(r.name, row.c_str(), nullptr, 0, r.frozen ? 1 : 0, 0.0, nullptr, nullptr);
        nlist_insert(list, n, NLIST_STR1_UP);
    }
    xref_text = (flags & LAYER_PICK_XREF) ? std::string("Xref-dependent layers are allowed.")
                                          : "Xref-dependent layers are not allowed. (" + std::to_string(xrefs) +
                                                " excluded)";
    locked_text = (flags & LAYER_PICK_LOCKED)
                      ? std::string("Locked layers are allowed.")
                      : "Locked layers are not allowed. (" + std::to_string(locked) + " excluded)";
}

int get_layer(std::string& name, int flags) {
    layer_args a;
    return layer_picker(name, flags, "get_layer", a);
}

int get_layer_for_al(std::string& name, int flags, const char* line1, const char* line2) {
    layer_args a;
    a.for_al = true;
    a.line1 = line1;
    a.line2 = line2;
    return layer_picker(name, flags, "get_layer_for_al", a);
}

namespace {

// State shared by the block dialogs and the multiple-choice dialogs. The texts t1 to t3 are filter
// notes, and picked owns the accepted names until run_multi hands them on; get_block uses only the
// texts.
struct multi_args {
    std::string t1, t2, t3;
    const char* none_text = "";
    const char* help = "";
    bool blocks = false;
    nlist_ptr picked;
};
multi_args* multi_now = nullptr;

// The host's file dialog for an external drawing; true with the path.
bool external_block(std::string& path) {
    resbuf rb{};
    // The result is used only if it is a string. That string is copied and then freed here, so the
    // caller has nothing to release.
    if (ads_getfiled("Select an External Block", "", "DWG", 0, &rb) != RTNORM || rb.restype != RTSTR) return false;
    path = rb.resval.rstring ? rb.resval.rstring : "";
    free(rb.resval.rstring);
    return !path.empty();
}

void block_list_cb(ads_callback_packet* p) {
    std::string v;
    if (!nlist_sindex_2_value(picker_ctx->items, p->value, v)) return;
    ads_set_tile(p->dialog, "edit1", v.c_str());
}

void block_file_cb(ads_callback_packet* p) {
    std::string path;
    if (!external_block(path)) return;
    // The path goes straight into the choice, without the checks of block_accept_cb, and closes
    // the dialog as accepted. A caller allowing BLK_PICK_FILE must expect either a block name or a
    // path.
    picker_ctx->choice = path;
    ads_done_dialog(p->dialog, 1);
}

void block_help_cb(ads_callback_packet*) { help_topic("BLOCK,Select"); }

void block_accept_cb(ads_callback_packet* p) {
    picker_state& st = *picker_ctx;
    std::string typed = tile_text(p->dialog, "edit1");
    if (blank(typed)) {
        refuse("A block name must be specified.");
        return;
    }
    std::string name = upper(typed);
    // BLK_PICK_TYPED lets names through that are not listed, but blk_name_check applies to these
    // and to listed names alike. The accepted name is returned in upper case.
    if (find_name(st.items, name) || (st.flags & BLK_PICK_TYPED)) {
        if (!blk_name_check(name.c_str(), st.flags)) return;
        st.choice = name;
        ads_done_dialog(p->dialog, 1);
        return;
    }
    refuse("\"" + name + "\" is not on the list.");
}

std::string selection_of(ads_hdlg dlg) { return list_tile_value(dlg, "list1", picker_ctx->items); }

// The clear button is usable only while something is selected, so this has to run after each
// change of the selection.
void multi_clear_state(ads_hdlg dlg) { tile_enable(dlg, "button2", !blank(selection_of(dlg))); }

void multi_all_cb(ads_callback_packet* p) {
    list_tile_select_all(p->dialog, "list1", picker_ctx->items, nullptr);
    multi_clear_state(p->dialog);
}

void multi_none_cb(ads_callback_packet* p) {
    list_tile_clear(p->dialog, "list1", nullptr);
    multi_clear_state(p->dialog);
}

void multi_list_cb(ads_callback_packet* p) {
    if (p->reason == CBR_SELECT) multi_clear_state(p->dialog);
}

void multi_file_cb(ads_callback_packet* p) {
    std::string path;
    if (!external_block(path)) return;
    // An external drawing replaces whatever was picked: the result is a single node with the path,
    // and the list selection is ignored.
    multi_now->picked.reset();
    nlist_add(slot_of(multi_now->picked), path.c_str(), NLIST_LAST);
    ads_done_dialog(p->dialog, 1);
}

void multi_help_cb(ads_callback_packet*) { help_topic(multi_now->help); }

void multi_accept_cb(ads_callback_packet* p) {
    nlist_ptr sel;
    // The tile's value holds one row number per word, so "0 3" gives two nodes, each then turned
    // into the name of its row.
    nlist_from_words(selection_of(p->dialog), slot_of(sel));
    if (!sel) {
        show_alert(multi_now->none_text);
        return;
    }
    nlist_ptr picked;
    for (nlist* s = sel.get(); s; s = s->NEXT) {
        std::string v;
        if (nlist_sindex_2_value(picker_ctx->items, s->STR1, v)) nlist_add(slot_of(picked), v.c_str(), NLIST_STR1_UP);
    }
    // The new list is stored only when complete; an empty selection has already returned above
    // with the dialog still open.
    multi_now->picked = std::move(picked);
    ads_done_dialog(p->dialog, 1);
}

void multi_setup(picker_state& st) {
    const multi_args& a = *multi_now;
    if (a.blocks) {
        list_tile_fill(st.dlg, "list1", st.items, -1, nullptr);
    } else {
        std::string clayer;
        getvar_str("CLAYER", clayer);
        ads_set_tile(st.dlg, "text1", clayer.c_str());
        list_tile_fill_visible(st.dlg, "list1", st.items, 1);
        // Clears the selection so that no layer starts out chosen.
        ads_set_tile(st.dlg, "list1", "");
    }
    if (a.blocks) ads_set_tile(st.dlg, "text1", a.t1.c_str());
    ads_set_tile(st.dlg, "text2", a.t2.c_str());
    ads_set_tile(st.dlg, "text3", a.t3.c_str());
    ads_action_tile(st.dlg, "button1", multi_all_cb);
    ads_action_tile(st.dlg, "button2", multi_none_cb);
    ads_action_tile(st.dlg, "list1", multi_list_cb);
    ads_action_tile(st.dlg, "accept", multi_accept_cb);
    ads_action_tile(st.dlg, "help", multi_help_cb);
    if (a.blocks) {
        ads_action_tile(st.dlg, "button3", multi_file_cb);
        tile_enable(st.dlg, "button3", (st.flags & BLK_PICK_FILE) != 0);
    }
    // Comes last because it reads the selection, which is settled only after the list has been
    // filled.
    multi_clear_state(st.dlg);
}

// Runs the dialog on the rows offered; the rows go with it.
int run_multi(picker_state& st, nlist_ptr rows, const char* dialog, multi_args& a, nlist** result) {
    *result = nullptr;
    st.items = rows.get();
    int status = 0;
    {
        dlg_context<multi_args> args(multi_now, &a);
        status = run_picker(st, 0, "generic.dcl", dialog, multi_setup);
    }
    // The rows are released on return while the record belongs to the caller, so the pointer is
    // cleared to leave nothing dangling.
    st.items = nullptr;
    if (status != 1) return 0;
    *result = a.picked.release();
    return 1;
}

std::string filter_text(bool allowed, const char* what, int excluded) {
    if (allowed) return std::string(what) + " are allowed.";
    return std::string(what) + " are not allowed. (" + std::to_string(excluded) + " excluded)";
}

void block_setup(picker_state& st) {
    const multi_args& a = *multi_now;
    ads_set_tile(st.dlg, "edit1", st.choice.c_str());
    list_tile_fill(st.dlg, "list1", st.items, -1, st.choice.c_str());
    ads_set_tile(st.dlg, "text1", a.t1.c_str());
    ads_set_tile(st.dlg, "text2", a.t2.c_str());
    ads_set_tile(st.dlg, "text3", a.t3.c_str());
    // The same flag that permits an external file enables its button, here and in multi_setup.
    tile_enable(st.dlg, "button1", (st.flags & BLK_PICK_FILE) != 0);
    ads_action_tile(st.dlg, "button1", block_file_cb);
    ads_action_tile(st.dlg, "list1", block_list_cb);
    ads_action_tile(st.dlg, "accept", block_accept_cb);
    ads_action_tile(st.dlg, "help", block_help_cb);
}

}  // namespace

void block_names(nlist** list, int flags, std::string& xref_text, std::string& dep_text, std::string& anon_text) {
    int xrefs = 0, deps = 0, anons = 0;
    tbl_block r;
    for (int first = 1; tbl_read_block(nullptr, r, first, nullptr); first = 0) {
        rb_ptr xdata{std::exchange(r.xdata, nullptr)};
        // The tests form a chain, so an excluded block is counted once, under the first filter
        // that rejects it. Flags 20 (4 and 16) count as an xref; if xrefs are allowed but
        // dependent blocks are not, the same block counts as dependent.
        if ((r.flags & 4) && !(flags & BLK_PICK_XREF)) ++xrefs;
        else if ((r.flags & 16) && !(flags & BLK_PICK_DEP)) ++deps;
        else if ((r.flags & 1) && !(flags & BLK_PICK_ANON)) ++anons;
        else nlist_add(list, r.name, NLIST_STR1_UP);
    }
    xref_text = filter_text(flags & BLK_PICK_XREF, "Xrefs", xrefs);
    dep_text = filter_text(flags & BLK_PICK_DEP, "Xref-dependent blocks", deps);
    anon_text = filter_text(flags & BLK_PICK_ANON, "Anonymous blocks", anons);
}

int get_block(std::string& name, int flags) {
    picker_state st;
    multi_args a;
    nlist_ptr rows;
    block_names(slot_of(rows), flags, a.t1, a.t2, a.t3);
    st.items = rows.get();
    st.flags = flags;
    st.choice = name;
    int status = 0;
    {
        // Bound although this is a single choice, because block_setup takes its three filter texts
        // from multi_now.
        dlg_context<multi_args> args(multi_now, &a);
        status = run_picker(st, 0, "generic.dcl", "get_block", block_setup);
    }
    if (status != 1) return 0;
    name = st.choice;
    return 1;
}

int get_block_multiple(nlist** result, int flags) {
    picker_state st;
    multi_args a;
    a.blocks = true;
    a.none_text = "No blocks have been selected.";
    a.help = "BLOCK,Select";
    nlist_ptr rows;
    block_names(slot_of(rows), flags, a.t1, a.t2, a.t3);
    st.flags = flags;
    // The rows move into run_multi, which owns them from here on, so they must not be used after
    // this call.
    return run_multi(st, std::move(rows), "get_block_multiple", a, result);
}

int px_get_layer_multiple(nlist** result, int flags) {
    picker_state st;
    multi_args a;
    a.none_text = "No layers have been selected.";
    a.help = "LAYER,Select";
    nlist_ptr rows;
    // Only t2 and t3 are filled, since multi_setup puts the current layer into the first text
    // tile. The last argument asks for the shorter names, cut at 21 characters instead of 27.
    layer_rows(slot_of(rows), flags, a.t2, a.t3, 1);
    st.flags = flags;
    // The rows are numbered by the visible fill; every row is shown here.
    return run_multi(st, std::move(rows), "px_get_layer_multiple", a, result);
}
