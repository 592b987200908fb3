/*
 * Runs a two-sided dialog that copies styles between a record's loaded list and the style files of
 * its kind, and removes styles from either side. style_imp_exp builds the state on its stack,
 * lists the directory and binds the state to imp_exp_now before the dialog starts, because the
 * setup step and the callbacks work through that pointer. An action callback turns the selected
 * rows into names, acts by name, and has the changed list filled again so that rows and state stay
 * in step. The two sides share one set of helpers, chosen by a SIDE_ value.
 */
#include "drawing/style_impexp.h"

#include "adsdlg.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/list_tile.h"
#include "core/nlist.h"
#include "core/report.h"
#include "drawing/style_file.h"
#include "drawing/style_purge.h"
#include "platform/fs/fs_file.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum { SIDE_DRAWING = 0, SIDE_DISK = 1 };

// The dialog's state while it runs; the callbacks reach it through imp_exp_now.
struct imp_exp_state {
    // Borrowed from the caller of style_imp_exp, like kind below; imports and purges change it
    // directly.
    style_work* rec = nullptr;
    style_kind* kind = nullptr;
    // Owned chain of file style names in STR1; a node's place in the chain is its row in list2.
    nlist_ptr disk;
    // Handed over empty to the first style_list_files call; later the callbacks build their file
    // paths from it.
    std::string directory;
    // Whether each button is disabled now (-1: not sent yet), so a mode goes out only on a change.
    std::array<int, 8> disabled{-1, -1, -1, -1, -1, -1, -1, -1};
};
// The callbacks use this without a null test, so they may run only while style_imp_exp has its
// state bound here.
imp_exp_state* imp_exp_now = nullptr;

const char* list_key(int side) { return side == SIDE_DRAWING ? "list1" : "list2"; }
// The names a side's list shows, in list order.
std::vector<std::string> side_names(const imp_exp_state& st, int side) {
    std::vector<std::string> names;
    if (side == SIDE_DRAWING) {
        for (const style_entry& s : st.rec->styles) names.push_back(s.name);
    } else {
        // A node without a name still adds an empty string, because skipping it would shift every
        // later name away from its list row.
        for (const nlist* n = st.disk.get(); n; n = n->NEXT) names.emplace_back(n->STR1 ? n->STR1 : "");
    }
    return names;
}

// Must agree with the size of side_names, as both describe the rows of the same list.
std::size_t side_count(const imp_exp_state& st, int side) {
    return side == SIDE_DRAWING ? st.rec->styles.size() : static_cast<std::size_t>(nlist_count(st.disk.get()));
}

void button_set(ads_hdlg dlg, int number, bool enabled) {
    // Button numbers 1 to 8 map to slots 0 to 7; there is no range check, so callers must stay
    // within them.
    int& now = imp_exp_now->disabled[static_cast<std::size_t>(number - 1)];
    const int disabled = enabled ? 0 : 1;
    // The initial -1 matches neither 0 nor 1, so the first call for a button always reaches the
    // host.
    if (now == disabled) return;
    now = disabled;
    std::string key = "button" + std::to_string(number);
    ads_mode_tile(dlg, key.c_str(), enabled ? MODE_ENABLE : MODE_DISABLE);
}

// Select none, export and purge for the drawing side; select none, import and delete for the disk.
void side_buttons(ads_hdlg dlg, int side, bool selected) {
    // The drawing side covers buttons 2, 3 and 4, the disk side 6, 7 and 8; the action table in
    // style_imp_exp must keep this numbering.
    const int first = side == SIDE_DRAWING ? 2 : 6;
    for (int b = first; b < first + 3; ++b) button_set(dlg, b, selected);
}

// The two select-all buttons depend on whether their list has rows, not on the selection, so
// refill updates them after a list changes.
void select_all_buttons(ads_hdlg dlg) {
    button_set(dlg, 1, !imp_exp_now->rec->styles.empty());
    button_set(dlg, 5, imp_exp_now->disk != nullptr);
}

// The selection text of a side's list, whole however many rows are chosen.
std::string selection_text(ads_hdlg dlg, int side) {
    return list_tile_value(dlg, list_key(side), side_count(*imp_exp_now, side));
}

// Text made up only of spaces counts as no selection.
bool has_selection(ads_hdlg dlg, int side) {
    return selection_text(dlg, side).find_first_not_of(' ') != std::string::npos;
}

// The names at the selected positions of a side's list, in list order of the selection.
std::vector<std::string> selected_names(ads_hdlg dlg, int side) {
    std::vector<std::string> names;
    nlist_ptr words;
    nlist_from_words(selection_text(dlg, side), slot_of(words));
    // Positions are looked up in the state as it is now, so a change to a list must be followed by
    // refill before the selection is read again. The names are copies and outlive changes to the
    // lists.
    const std::vector<std::string> shown = side_names(*imp_exp_now, side);
    const long count = static_cast<long>(shown.size());
    for (const nlist* w = words.get(); w; w = w->NEXT) {
        char* end = nullptr;
        const long pos = std::strtol(w->STR1 ? w->STR1 : "", &end, 10);
        // With 4 rows, the word "2" gives the third name, while "7" is out of range and "x" leaves
        // end at its start; both of those are dropped.
        if (!w->STR1 || end == w->STR1 || pos < 0 || pos >= count) continue;
        names.push_back(shown[static_cast<std::size_t>(pos)]);
    }
    return names;
}

// Keeps the selection on one side at a time, so that the enabled action buttons belong to a single
// list.
void clear_other(ads_hdlg dlg, int side) {
    const int other = side == SIDE_DRAWING ? SIDE_DISK : SIDE_DRAWING;
    if (!has_selection(dlg, other)) return;
    list_tile_clear(dlg, list_key(other), nullptr);
    side_buttons(dlg, other, false);
}

// Both fills pass -1 and no name, which leaves no row selected; that is why the side's action
// buttons are disabled afterwards.
void refill(ads_hdlg dlg, int side) {
    if (side == SIDE_DRAWING) style_list_fill(dlg, list_key(side), imp_exp_now->rec->styles, -1, nullptr);
    else list_tile_fill(dlg, list_key(side), imp_exp_now->disk.get(), -1, nullptr);
    side_buttons(dlg, side, false);
    select_all_buttons(dlg);
}

// Lists the directory again instead of patching the chain, so the rows show what is on disk after
// an export or deletion.
void reread_disk(ads_hdlg dlg) {
    style_list_files(imp_exp_now->disk, *imp_exp_now->kind, imp_exp_now->directory, 0);
    refill(dlg, SIDE_DISK);
}

// The callbacks first send an empty text, which removes the result of the previous action.
void message(ads_hdlg dlg, const std::string& text) { ads_set_tile(dlg, "error", text.c_str()); }

// For a door style Oak, "Could not export" becomes: Could not export Door style "Oak".
void alert_style(const char* what, const std::string& name) {
    std::string msg = std::string(what) + " " + imp_exp_now->kind->display_name + " style \"" + name + "\".";
    show_alert(msg.c_str());
}

// 1 Yes, 2 No, 0 stop: asked only when some of the selected styles would be overwritten.
int overwrite_answer(const char* title, int count, const char* line1_tail, const char* line2) {
    // With nothing to overwrite, the answer is Yes without a box, and the callers' loops need no
    // special case.
    if (count == 0) return 1;
    std::string line1 = std::to_string(count) + line1_tail;
    return yes_no_cancel_box(title, 0, PAD_CENTER, line1.c_str(), line2, nullptr);
}

void selection_cb(ads_hdlg dlg, int side, const char* value, int reason) {
    message(dlg, "");
    if (reason != CBR_SELECT && reason != CBR_DOUBLE_CLICK) return;
    // A null value is treated like a blank one and disables this side's buttons.
    const bool selected = value && std::string(value).find_first_not_of(' ') != std::string::npos;
    side_buttons(dlg, side, selected);
    clear_other(dlg, side);
}
void list1_cb(ads_callback_packet* p) { selection_cb(p->dialog, SIDE_DRAWING, p->value, p->reason); }
void list2_cb(ads_callback_packet* p) { selection_cb(p->dialog, SIDE_DISK, p->value, p->reason); }

void select_all(ads_hdlg dlg, int side) {
    message(dlg, "");
    list_tile_select_all(dlg, list_key(side), side_count(*imp_exp_now, side), nullptr);
    // Enabled without reading the selection back: button 1 or 5 can be pressed only while its list
    // has rows.
    side_buttons(dlg, side, true);
    clear_other(dlg, side);
}
void all1_cb(ads_callback_packet* p) { select_all(p->dialog, SIDE_DRAWING); }
void all2_cb(ads_callback_packet* p) { select_all(p->dialog, SIDE_DISK); }

void select_none(ads_hdlg dlg, int side) {
    message(dlg, "");
    list_tile_clear(dlg, list_key(side), nullptr);
    side_buttons(dlg, side, false);
}
void none1_cb(ads_callback_packet* p) { select_none(p->dialog, SIDE_DRAWING); }
void none2_cb(ads_callback_packet* p) { select_none(p->dialog, SIDE_DISK); }

void export_cb(ads_callback_packet* p) {
    ads_hdlg dlg = p->dialog;
    message(dlg, "");
    imp_exp_state& st = *imp_exp_now;
    const std::vector<std::string> names = selected_names(dlg, SIDE_DRAWING);
    int existing = 0;
    std::string path;
    // The first pass only counts existing files, so the question comes once and before anything is
    // written.
    for (const std::string& n : names)
        if (style_file_path(st.directory, n, *st.kind, path) && planx::fs::exists(path)) ++existing;
    const int answer = overwrite_answer("Style Export", existing, " of the selected styles already exist(s) on disk.",
                                        "Overwrite existing styles?");
    if (answer == 0) return;
    int exported = 0;
    for (const std::string& n : names) {
        const bool named = style_file_path(st.directory, n, *st.kind, path) != 0;
        // Answer No skips an existing file without an alert and without counting it: of 3 names
        // with 1 on disk, at most 2 are exported.
        if (named && answer == 2 && planx::fs::exists(path)) continue;
        const style_entry* style = imp_exp_now->rec->styles.find(n);
        if (named && style && style_export_one(*style, *st.rec, path)) ++exported;
        else alert_style("Could not export", n);
    }
    message(dlg, std::to_string(exported) + " style(s) exported.");
    // The list is read again only if a file was written; this leaves the message tile alone, so
    // the count stays visible.
    if (exported) reread_disk(dlg);
}

void import_cb(ads_callback_packet* p) {
    ads_hdlg dlg = p->dialog;
    message(dlg, "");
    imp_exp_state& st = *imp_exp_now;
    const std::vector<std::string> names = selected_names(dlg, SIDE_DISK);
    int loaded = 0;
    for (const std::string& n : names)
        if (imp_exp_now->rec->styles.find(n.c_str())) ++loaded;
    const int answer = overwrite_answer("Style Import", loaded, " of the selected styles already exist(s) in this",
                                        "drawing. Overwrite existing styles?");
    if (answer == 0) return;
    int imported = 0;
    std::string path;
    for (const std::string& n : names) {
        // The store is asked again for each name, so a style added earlier in this loop counts as
        // present too.
        if (answer == 2 && imp_exp_now->rec->styles.find(n.c_str())) continue;
        if (style_file_path(st.directory, n, *st.kind, path) && style_import_file(n, *st.rec, path)) ++imported;
        else alert_style("Could not import", n);
    }
    refill(dlg, SIDE_DRAWING);
    message(dlg, std::to_string(imported) + " style(s) imported.");
}

void purge_cb(ads_callback_packet* p) {
    ads_hdlg dlg = p->dialog;
    message(dlg, "");
    if (yes_no_box("Are you sure?", 2, PAD_CENTER, "Purge the selected styles?", nullptr, nullptr) != 1) return;
    int purged = 0;
    // The names are collected once before the loop, so erasing entries does not shift the
    // remaining ones.
    for (const std::string& n : selected_names(dlg, SIDE_DRAWING)) {
        message(dlg, "Searching for references to style \"" + n + "\" ...");
        const style_entry* style = imp_exp_now->rec->styles.find(n);
        // A name not in the store gives -1, which matches neither branch below and passes without
        // an alert.
        const int unused = style ? style_unused(*imp_exp_now->kind, style) : -1;
        if (unused == 1) {
            // This frees the entry, so style must not be used afterwards; the texts use n instead.
            imp_exp_now->rec->styles.erase(style);
            ++purged;
        } else if (unused == 0) {
            std::string msg = "Style \"" + n + "\" is still referenced and cannot be purged.";
            show_alert(msg.c_str());
        }
        message(dlg, "");
    }
    if (purged) refill(dlg, SIDE_DRAWING);
}

void delete_cb(ads_callback_packet* p) {
    ads_hdlg dlg = p->dialog;
    message(dlg, "");
    if (yes_no_box("Are you sure?", 2, PAD_CENTER, "Delete the selected files?", nullptr, nullptr) != 1) return;
    imp_exp_state& st = *imp_exp_now;
    int removed = 0;
    std::string path;
    for (const std::string& n : selected_names(dlg, SIDE_DISK)) {
        // A name that yields no path is reported just like a file that could not be removed.
        if (style_file_path(st.directory, n, *st.kind, path) && planx::fs::remove_file(path)) {
            ++removed;
        } else {
            std::string msg = "Could not delete style \"" + n + "\".";
            show_alert(msg.c_str());
        }
    }
    if (removed) reread_disk(dlg);
}

void help_cb(ads_callback_packet* p) {
    message(p->dialog, "");
    if (p->reason != CBR_SELECT) return;
    std::string topic = "STYLES,Import/Export";
    show_help(nullptr, &topic);
}

}  // namespace

void style_imp_exp(style_work& rec) {
    style_kind& kind = rec.kind;
    imp_exp_state st;
    st.rec = &rec;
    st.kind = &kind;
    // If the first listing fails, no dialog opens and the record stays unchanged.
    if (!style_list_files(st.disk, kind, st.directory, 1)) return;
    // Must precede dlg_run, since refill in the setup step already reads imp_exp_now; st has to
    // outlive the dialog.
    dlg_context<imp_exp_state> ctx(imp_exp_now, &st);
    dlg_run({.file = "styles.dcl",
             .name = "style_imp_exp",
             .actions = {{"list1", list1_cb},
                         {"list2", list2_cb},
                         {"button1", all1_cb},
                         {"button5", all2_cb},
                         {"button2", none1_cb},
                         {"button6", none2_cb},
                         {"button3", export_cb},
                         {"button4", purge_cb},
                         {"button7", import_cb},
                         {"button8", delete_cb},
                         {"help", help_cb}},
             .setup = [&](ads_hdlg dlg) {
                 std::string title = "Import/Export " + kind.display_name + " Styles";
                 ads_set_tile(dlg, "dbox", title.c_str());
                 refill(dlg, SIDE_DRAWING);
                 refill(dlg, SIDE_DISK);
             }});
}
