// Add of C:NRV_PLANX_KEYNOTES: the keynotes of the keynote file by division in the dialog
// "knotes_add", one keynote shown whole in "knotes_magnify", and the chosen keynote placed as a
// symbol or as text at the end of a leader, until the dialog is left.
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/support.h"
#include "drafting/dr_state.h"
#include "drafting/keynote_cmd.h"
#include "drafting/keynote_file.h"
#include "drafting/keynote_place.h"
#include "drawing/owned_rec.h"
#include "platform/fs/fs_file.h"
#include "core/owned.h"

#include <memory>
#include <string>
#include <utility>

namespace {

// Runs a pick-and-place loop: keynote_add shows the dialog, places what was chosen, and shows it
// again until it ends with another status. The callbacks reach the shared keynote_dialog through
// dialog(), which relies on the work_scope set up in keynote_add. That record owns the list of
// divisions, while division, selected and magnified are plain pointers into it. They hold only as
// long as that list is not replaced, which is what file_cb does.
constexpr int place_text = 200;
constexpr int place_symbol = 201;

keynote_dialog& dialog() { return work_current<keynote_dialog>(); }

std::string tile_value(ads_hdlg dlg, const char* key) {
    char buf[256] = {};
    ads_get_tile(dlg, key, buf, sizeof buf);
    return buf;
}

// Empty text, text that does not start with a number and a number too big for int all give -1,
// which the callers treat as no row.
int as_index(const std::string& text) {
    try {
        return text.empty() ? -1 : std::stoi(text);
    } catch (...) {
        return -1;
    }
}

// Without a division or with a negative index, such as the -1 from as_index, the result is null,
// so callers test the keynote and not the index.
nlist* keynote_at(const keynote_dialog& d, int index) {
    return d.division && index >= 0 ? nlist_nth(d.division->NESTED, index) : nullptr;
}

void show_line_count(ads_hdlg dlg, const nlist* keynote) {
    const int n = keynote ? nlist_count(keynote->NESTED) : 0;
    const std::string text = n == 1 ? "Keynote contains 1 line of text." :
                                      "Keynote contains " + std::to_string(n) + " lines of text.";
    ads_set_tile(dlg, "error", text.c_str());
}

// The keynotes of the division shown, each "id<TAB>first line".
void fill_keynotes(ads_hdlg dlg, keynote_dialog& d) {
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    int i = 0;
    for (nlist* k = d.division ? d.division->NESTED : nullptr; k; k = k->NEXT) {
        // INDEX is set to the row in the list box; magnify_cb later reads it to find the row of
        // the keynote last shown.
        k->INDEX = i++;
        const std::string item =
            std::string(k->STR1 ? k->STR1 : "") + "\t" + (k->NESTED && k->NESTED->STR1 ? k->NESTED->STR1 : "");
        ads_add_list(item.c_str());
    }
    ads_end_list();
    if (!d.division) {
        ads_set_tile(dlg, "list1", "");
        return;
    }
    ads_set_tile(dlg, "list1", std::to_string(d.keynote_index).c_str());
    show_line_count(dlg, keynote_at(d, d.keynote_index));
}

// Serves both as the setup of the dialog and as the redraw after file_cb has put in another file,
// so it depends only on the shared record. The lists are still emptied when there are no
// divisions.
void fill(ads_hdlg dlg) {
    keynote_dialog& d = dialog();
    ads_set_tile(dlg, "error", "Displaying Keynotes ...");
    ads_set_tile(dlg, "text1", path_abbrev(d.path, 50).c_str());
    if (!d.divisions) {
        fill_keynotes(dlg, d);
        show_alert("There are no tags to display.");
        return;
    }
    list_tile_fill(dlg, "list2", d.divisions.get(), d.division_index, nullptr);
    if (!d.division) show_alert("There is no division to display.");
    fill_keynotes(dlg, d);
}

void division_cb(ads_callback_packet* p) {
    keynote_dialog& d = dialog();
    d.division_index = as_index(p->value ? p->value : "");
    // The old row belongs to the previous division, so the new one starts at its first keynote.
    d.keynote_index = 0;
    d.division = d.division_index >= 0 ? nlist_nth(d.divisions.get(), d.division_index) : nullptr;
    fill_keynotes(p->dialog, d);
}

void keynote_cb(ads_callback_packet* p) {
    keynote_dialog& d = dialog();
    d.keynote_index = as_index(p->value ? p->value : "");
    show_line_count(p->dialog, keynote_at(d, d.keynote_index));
}

void file_cb(ads_callback_packet* p) {
    keynote_dialog& d = dialog();
    std::string chosen;
    if (!file_dialog("Select Keynote File", d.path.c_str(), "KEY", chosen, 0, 1, 0)) return;
    ads_set_tile(p->dialog, "error", "Reading Keynote File ...");
    // Read into a separate list first, so a failed read leaves the shown divisions and path as
    // they were.
    nlist_ptr read;
    if (!keynote_read_file(chosen.c_str(), slot_of(read))) {
        ads_set_tile(p->dialog, "error", "");
        return;
    }
    // The move drops the old list, which selected and division may still point into; both are
    // reset before fill uses the record.
    d.divisions = std::move(read);
    d.path = chosen;
    d.selected = nullptr;
    d.division_index = d.keynote_index = 0;
    d.division = d.divisions.get();
    fill(p->dialog);
}

void show_magnified(ads_hdlg dlg) {
    const nlist* magnified = dialog().magnified;
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (const nlist* l = magnified ? magnified->NESTED : nullptr; l; l = l->NEXT) ads_add_list(l->STR1);
    ads_end_list();
    ads_set_tile(dlg, "list1", "");
    ads_set_tile(dlg, "dbox", ("Keynote " + std::string(magnified && magnified->STR1 ? magnified->STR1 : "")).c_str());
    tile_enable(dlg, "button2", magnified && magnified->PREV ? 1 : 0);
    tile_enable(dlg, "button3", magnified && magnified->NEXT ? 1 : 0);
}

void previous_cb(ads_callback_packet* p) {
    // A reference, so that stepping changes the shared record, from which show_magnified then
    // draws.
    nlist*& magnified = dialog().magnified;
    if (magnified && magnified->PREV) magnified = magnified->PREV;
    show_magnified(p->dialog);
}

void next_cb(ads_callback_packet* p) {
    nlist*& magnified = dialog().magnified;
    if (magnified && magnified->NEXT) magnified = magnified->NEXT;
    show_magnified(p->dialog);
}

void magnify_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    keynote_dialog& d = dialog();
    nlist* k = keynote_at(d, as_index(tile_value(p->dialog, "list1")));
    if (!k) return;
    d.selected = k;
    d.magnified = k;
    dlg_form form;
    form.dcl_id = d.dcl_id;
    form.name = "knotes_magnify";
    form.actions = {{"button2", previous_cb}, {"button3", next_cb}};
    form.setup = show_magnified;
    dlg_run(form);
    // Stepping may have moved on, and the list follows: opened on row 2 and stepped forward twice,
    // magnified has INDEX 4, which becomes the selected row.
    if (d.magnified) d.keynote_index = d.magnified->INDEX;
    d.magnified = nullptr;
    ads_set_tile(p->dialog, "list1", std::to_string(d.keynote_index).c_str());
    show_line_count(p->dialog, keynote_at(d, d.keynote_index));
}

// The dialog closes only when the row gives a keynote; otherwise it stays open. selected is set
// before ads_done_dialog because keynote_add reads it once dlg_run returns. The statuses 200 and
// 201 stay clear of 0 and 1, the host's cancel and OK.
void place(ads_callback_packet* p, int status) {
    keynote_dialog& d = dialog();
    nlist* k = keynote_at(d, as_index(tile_value(p->dialog, "list1")));
    if (!k) return;
    d.selected = k;
    ads_done_dialog(p->dialog, status);
}

void accept_cb(ads_callback_packet* p) { place(p, place_symbol); }
void text_cb(ads_callback_packet* p) { place(p, place_text); }

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "KEYNOTES,Add";
    show_help(nullptr, &topic);
}

// The keynote file to show: the one kept, else the default; empty when neither is there.
void choose_file() {
    // A kept name whose file has gone is cleared after the alert, so the code below can fall back
    // to the default.
    if (!keynote_file_name.empty() && !planx::fs::is_file(keynote_file_name)) {
        show_alert(("Could not find previously used keynote file\n\"" + keynote_file_name + "\".").c_str());
        keynote_file_name.clear();
    }
    if (!keynote_file_name.empty()) return;
    std::string path;
    if (support_file("defaults", "planx.key", path, 0)) keynote_file_name = upcase(path);
}

// Made only after dcl_load has succeeded, so that id names a loaded dialog file, which is unloaded
// on leaving keynote_add.
struct dialog_file {
    int id;
    ~dialog_file() { ads_unload_dialog(id); }
};

// The dialog "knotes_add" run once on the record hung; its end status.
int keynote_add_dialog(keynote_dialog& d) {
    dlg_form form;
    form.dcl_id = d.dcl_id;
    form.name = "knotes_add";
    form.actions = {{"list2", division_cb}, {"list1", keynote_cb}, {"button2", file_cb},
                    {"button3", magnify_cb}, {"accept", accept_cb}, {"button1", text_cb},
                    {"help", help_cb}};
    form.setup = fill;
    return dlg_run(form);
}

}  // namespace

int keynote_add(const char* tag) {
    keynote_dialog d;
    work_scope hang(d);
    choose_file();
    insert_rec ins;
    line_rec line;
    owned_rec<ent_text, ent_init_text> text;
    std::string arrow, symbol;
    int fixed = 0;
    if (!keynote_setup(ins.r, line.r, text.r, arrow, symbol, &fixed)) return 1;
    if (!dcl_load("keynotes.dcl", &d.dcl_id)) return 1;
    dialog_file loaded{d.dcl_id};
    ads_printf("%s", "\nReading Keynote File ...");
    // path is set only after a successful read. Otherwise the dialog still opens, with no
    // divisions, and another file can be chosen there.
    if (!keynote_file_name.empty() && keynote_read_file(keynote_file_name.c_str(), slot_of(d.divisions))) d.path = keynote_file_name;
    d.division = d.divisions.get();
    // One node serves repeated symbol placements: the tag is given once here, and STR2 is replaced
    // with the id of the chosen keynote each time.
    nlist_ptr prefill(nlist_new(tag, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
    // d lives outside the loop, so the dialog comes back with the same file, division and row
    // after a placement.
    for (;;) {
        const int status = keynote_add_dialog(d);
        if (status == place_text && d.selected) {
            // The name is kept only once something is placed from the file; choosing a file and
            // then leaving does not change it.
            keynote_file_name = d.path;
            keynote_text_leader(ins.r, line.r, text.r, arrow, d.selected->NESTED, d.selected->STR1, fixed);
        } else if (status == place_symbol && d.selected) {
            nlist_set_str(&prefill->STR2, d.selected->STR1);
            keynote_file_name = d.path;
            keynote_symbol_leader(ins.r, line.r, text.r, arrow, symbol, prefill.get());
        } else {
            break;
        }
    }
    return 1;
}
