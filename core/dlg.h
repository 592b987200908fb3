// The layer every dialog of the program shares: dialog files found along dcl_dirs, one run of a
// dialog from its file to its status, the Yes/No question boxes, list tiles filled from and read
// back into name lists, toggles, the numeric edit-box descriptor with its validators, unit
// conversion and image tiles. No state is kept.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Loads the dialog file from the first directory of dcl_dirs that holds it; 1, or 0 after one
// alert (the file missing everywhere, or refused by the host).
int dcl_load(const char* file, int* dcl_id);

// One tile's callback.
struct dlg_action {
    const char* key;
    CLIENTFUNC callback;
};

// One run of a dialog: the dialog file loaded for it (file) or one already loaded (dcl_id), the
// dialog's name, its tiles' callbacks, and what fills its tiles once the callbacks are bound.
struct dlg_form {
    const char* file = nullptr;  // loaded here and unloaded on every way out; null: dcl_id is open
    int dcl_id = 0;
    const char* name = "";
    std::vector<dlg_action> actions;
    std::function<void(ads_hdlg dlg)> setup;
};
// The status the dialog was closed with; 0 also when the file could not be loaded or the dialog
// opened or run (ran, when given, tells which: 1 when the dialog ran to its end).
int dlg_run(const dlg_form& form, int* ran = nullptr);

// Hangs a running dialog's working state where its callbacks find it and puts back what hung
// there before (an outer dialog's) on every way out.
template <class T>
class dlg_context {
public:
    dlg_context(T*& slot, T* state) : slot_(slot), outer_(slot) { slot_ = state; }
    ~dlg_context() { slot_ = outer_; }
    dlg_context(const dlg_context&) = delete;
    dlg_context& operator=(const dlg_context&) = delete;

private:
    T*& slot_;
    T* outer_;
};

// Alignments of text_pad.
enum { PAD_LEFT = 500, PAD_CENTER = 501, PAD_RIGHT = 502 };
// The text fitted to width: shorter texts padded in front by the alignment, longer ones cut.
// Any other alignment leaves out untouched.
void text_pad(std::string_view text, int align, int width, std::string& out);

// Question boxes of alert.dcl: 1 Yes, 2 No, 0 cancelled or not shown. Lines may be null; each is
// cut to 55 characters. align is taken for the callers' sake and does nothing.
int yes_no_box(const char* title, int def, int align, const char* l1, const char* l2, const char* l3);
// def 1 Yes, 2 No, 0 Cancel is the default button; 0 also for Cancel and any failure.
int yes_no_cancel_box(const char* title, int def, int align, const char* l1, const char* l2, const char* l3);

// List tiles. list_tile_fill numbers the nodes in INDEX and selects name (case-insensitive) or
// index (negative: none); 0 when the name is not in the list.
int list_tile_fill(ads_hdlg dlg, const char* key, nlist* list, int index, const char* name);
// STR2 of the nodes, leaving out those with INT2 1 unless show_all; left-out nodes get INDEX -1.
void list_tile_fill_visible(ads_hdlg dlg, const char* key, nlist* list, int show_all);
// Selects every item of the list, however many (core/list_tile.h reads such a selection back
// whole); out (may be null) receives the selection set.
void list_tile_select_all(ads_hdlg dlg, const char* key, const nlist* list, std::string* out);
// The same for a tile that shows count rows.
void list_tile_select_all(ads_hdlg dlg, const char* key, std::size_t count, std::string* out);
void list_tile_clear(ads_hdlg dlg, const char* key, std::string* out);

// A selection text ("0 3 4") into a list of its words in STR1 (one blank separates words).
void nlist_from_words(std::string_view text, nlist** out);
int nlist_index_2_value(nlist* list, int index, std::string& out);
int nlist_sindex_2_value(nlist* list, const char* index, std::string& out);
// Exact comparison; position 0 and result 0 when absent.
int nlist_value_2_index(const nlist* list, const char* value, int* pos);
int nlist_value_2_sindex(const nlist* list, const char* value, std::string& out);
// answer 1 when the REAL of the selected nodes differ; 0 when an index lies beyond the list.
int nlist_reals_vary(const nlist* list, const nlist* selection, int* answer);
int sel_last_index(const nlist* selection);
// 0 empty or blank, 1 one word, 2 a blank after the first word.
int word_count_class(std::string_view text);

void toggle_set(ads_hdlg dlg, const char* key, int on);
void toggle_get(ads_hdlg dlg, const char* key, int* on);
void tile_enable(ads_hdlg dlg, const char* key, int on);
// One switch for tiles that go together (an edit box and its pick button).
void tile_enable(ads_hdlg dlg, std::initializer_list<const char*> keys, int on);
// The key of the tile a callback came from; empty when it has none.
std::string callback_key(const ads_callback_packet* cpkt);

// Moving items between an "available" and a "chosen" list tile.
void list_copy_selected(const nlist* source, const nlist* selection, int pos, nlist** dest);
void list_remove_selected(nlist* source, const nlist* selection, nlist** dest);
int sel_index_skip(const nlist* a, const nlist* b, const nlist* selection, int index);
void nlist_remove_indexes(nlist** list, const nlist* indexes);

// Validation bits of eb_dist::flags; only the first of the sign and range bits set is applied.
enum {
    EB_NONNEG = 0x01,
    EB_POSITIVE = 0x02,
    EB_RANGE = 0x04,
    EB_VARIES = 0x08,
    EB_ANGLE = 0x10,
    EB_BLANK_OK = 0x40,
    EB_INTEGER = 0x80,
    EB_NONZERO = 0x200,
};

// One numeric edit box: its tile, its name in messages, its value (base unit or radians) with
// defaults in millimetres and inches, and how it is parsed and checked.
struct eb_dist {
    std::string key;
    std::string label;
    double value = 0.0;
    double metric_default = 0.0;
    double imperial_default = 0.0;
    int varies = 0;
    int blank = 0;
    int units = -1;
    int flags = 0;
    double min = 0.0;
    double max = 0.0;
};

// 1 when the box's check takes the value: within real_bound, then the first of its sign and range
// bits, as valid_eb_dist applies it. Readers of files and LISP arguments check the values they
// take with it.
int eb_dist_accepts(const eb_dist& rec, double v);
// 1 accepted, 0 refused (alert shown, focus back in the box). changed may be null.
int valid_eb_dist(ads_hdlg dlg, eb_dist* rec, int* changed);
int valid_eb_dist_all(ads_hdlg dlg, eb_dist* recs, int count, int* changed);
int valid_eb_dist_one(ads_hdlg dlg, const char* key, eb_dist* recs, int count, int* changed);
int valid_eb_int(ads_hdlg dlg, int* value, const char* key, const char* label, int min, int max, int varies_ok,
                 int* varies, int* changed);
// What the box shows: "*VARIES*", or the value in its units (an angle in the angle units).
std::string eb_dist_text(const eb_dist& rec);
void eb_dist_show(ads_hdlg dlg, const eb_dist& rec);
void eb_dist_load_defaults(eb_dist* recs, int count);
void eb_dist_save_defaults(eb_dist* recs, int count);

// Unit conversion through the host ("in", "mm", the base unit's abbreviation).
int unit_convert(const char* from, const char* to, double value, double* out);
int unit_to_dwg(double value, double* out, const char* from, int* converted);
// The base unit's abbreviation ("in" when none is set).
std::string unit_base();
// The factor from the unit system's defaults (mm when metric, else in) to the base unit, or back.
double unit_system_factor(bool to_base);
void unit_mode_check(int* mode);

// Image tiles; image_rect and image_box draw between ads_start_image and ads_end_image.
void image_rect(int x1, int y1, int x2, int y2, int color);
void image_box(int x1, int y1, int x2, int y2, int color);
void image_clear(ads_hdlg dlg, const char* key, int color);
void image_slide(ads_hdlg dlg, const char* key, const char* slide);
