/*
 * Runs the report template editor on the current report definition. rep_ed_run loads the last used
 * template, then hands the dialog a table of callbacks that change the definition in place and
 * refresh the tiles from it. The edited flag ties them together: changes set it through
 * rep_ed_set_edited, and New, Open and OK go through rep_ed_save_changes before they discard or
 * leave the work. The field list is rebuilt as a whole by rep_ed_fill_list, which also renumbers
 * the fields and their columns.
 */
#include "records/rep_ed.h"

#include "core/dlg.h"
#include "core/help.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "platform/fs/fs_file.h"
#include "records/rec_objects.h"
#include "records/rec_state.h"
#include "records/rep_add_del.h"
#include "records/rep_fspec.h"
#include "records/rep_props.h"
#include "records/rep_sort.h"
#include "records/rep_template.h"

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace {

// The buffer starts empty, so a read that stores nothing yields an empty string.
std::string tile(ads_hdlg dlg, const char* key) {
    char value[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, key, value, sizeof value);
    return value;
}

std::string upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
    // which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string file_name(const std::string& path) {
    if (path.empty() || path == "*UNNAMED*") return "*UNNAMED*";
    std::string copy = path, dir, name;
    path_split(copy, dir, name);
    return name;
}

// Callers pass this on as save_as, so a definition without a file is written by way of Save As.
bool unnamed(const report_def& def) { return def.template_path.empty() || name_icmp(def.template_path, "*UNNAMED*") == 0; }

void show_texts(report_def& def, ads_hdlg dlg) {
    ads_set_tile(dlg, "text2", upper(file_name(def.template_path)).c_str());
    ads_set_tile(dlg, "edit1", def.title.c_str());
    ads_set_tile(dlg, "edit2", def.description.c_str());
    toggle_set(dlg, "toggle1", def.draw_title);
    toggle_set(dlg, "toggle2", def.draw_headings);
}

// The texts of the two edit boxes into the definition; the definition is edited when one differs.
void take_texts(report_def& def, ads_hdlg dlg) {
    const std::string title = tile(dlg, "edit1"), description = tile(dlg, "edit2");
    // Comparing first keeps a box that was left unchanged from marking the definition edited.
    if (title != def.title) {
        def.title = title;
        rep_ed_set_edited(def, dlg, 1);
    }
    if (description != def.description) {
        def.description = description;
        rep_ed_set_edited(def, dlg, 1);
    }
}

// Callbacks receive only the dialog packet, so they reach the definition through the current work
// record, which must be a report_def while the editor runs.
report_def& def_of() { return work_current<report_def>(); }

void edit_cb(ads_callback_packet* p) { take_texts(def_of(), p->dialog); }

void switch_take(ads_hdlg dlg, const char* key, int report_def::*member) {
    report_def& def = def_of();
    int on = 0;
    toggle_get(dlg, key, &on);
    def.*member = on;
    rep_ed_set_edited(def, dlg, 1);
}

void title_switch_cb(ads_callback_packet* p) { switch_take(p->dialog, "toggle1", &report_def::draw_title); }
void headings_switch_cb(ads_callback_packet* p) { switch_take(p->dialog, "toggle2", &report_def::draw_headings); }

void new_cb(ads_callback_packet* p) {
    report_def& def = def_of();
    // Cancel, or a write that fails, stops here with the definition untouched. The clearing below
    // must come after this question, or there would be nothing left to save.
    if (!rep_ed_save_changes(def, unnamed(def))) return;
    def.fields.clear();
    def.title.clear();
    def.description.clear();
    def.template_path = "*UNNAMED*";
    rep_ed_set_edited(def, p->dialog, 0);
    show_texts(def, p->dialog);
    rep_ed_fill_list(def, p->dialog, 0);
}

void open_cb(ads_callback_packet* p) {
    report_def& def = def_of();
    if (!rep_ed_save_changes(def, unnamed(def))) return;
    std::string path;
    if (!get_restricted_file("Open Report Template", def.templates_dir, "RPT", nullptr, 0, 0, path)) return;
    // Tried before anything is changed, so a file that cannot be read leaves the current
    // definition in place.
    if (!planx::fs::open_in(path, true).is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return;
    }
    def.template_path = path;
    if (report_template_read(def, path)) {
        rep_ed_set_edited(def, p->dialog, 0);
        std::string name = file_name(path);
        // Kept without folder and extension; rep_ed_load_last adds both again, so the next run of
        // the editor starts with this template.
        report_last_template = fname_strip_ext(name);
        show_texts(def, p->dialog);
        rep_ed_fill_list(def, p->dialog, 0);
    } else {
        def.template_path = "*UNNAMED*";
        rep_ed_set_edited(def, p->dialog, 0);
        show_texts(def, p->dialog);
    }
}

void save(ads_hdlg dlg, int save_as) {
    report_def& def = def_of();
    // Takes what is in the edit boxes before the write, so the file gets the texts as shown.
    take_texts(def, dlg);
    if (!report_template_write(def, save_as)) return;
    // What is on disk is what is shown: a later OK has nothing to ask.
    rep_ed_set_edited(def, dlg, 0);
    ads_set_tile(dlg, "text2", upper(file_name(def.template_path)).c_str());
}

void save_cb(ads_callback_packet* p) { save(p->dialog, 0); }
void save_as_cb(ads_callback_packet* p) { save(p->dialog, 1); }

void fields_cb(ads_callback_packet* p) { rep_add_del_run(p->dialog); }
void fspec_cb(ads_callback_packet* p) { rep_fspec_run(p->dialog); }
void sort_cb(ads_callback_packet* p) { rep_sort_dialog(p->dialog); }
void concat_cb(ads_callback_packet* p) { rep_concat_dialog(p->dialog); }

// The dialog changes the components in place; anything but OK puts the copy back.
void props_cb(ads_callback_packet* p) {
    report_def& def = def_of();
    // A deep copy, since the dialog works on the live nodes. Putting it back frees the changed
    // list, so pointers into the components must not be kept across this call.
    nlist_ptr kept{nlist_copy(def.components.get())};
    if (rep_props_dialog())
        rep_ed_set_edited(def, p->dialog, 1);
    else
        def.components = std::move(kept);
}

void accept_cb(ads_callback_packet* p) {
    report_def& def = def_of();
    take_texts(def, p->dialog);
    // The dialog closes after a save, after No, or when nothing was edited; Cancel or a failed
    // write keeps it open.
    if (rep_ed_save_changes(def, unnamed(def))) ads_done_dialog(p->dialog, 1);
}

void help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,Editor";
    show_help(nullptr, &topic);
}

void list_cb(ads_callback_packet* p) { def_of().field_selection = tile(p->dialog, "list1"); }

}  // namespace

// Builds one tab-separated list row and settles the field's role and column on the way. Column and
// in_concat carry over from row to row, so the caller starts them at 0 and false and goes through
// the fields in order. A member with no open group before it becomes a plain field: head, member,
// plain, member gives columns 1, 0, 2, 3, and the last one loses its member role.
std::string rep_ed_row(report_field& f, int& column, bool& in_concat) {
    if (f.role == REP_CONCAT_HEAD) in_concat = true;
    else if (f.role == REP_CONCAT_NONE) in_concat = false;
    else if (!in_concat) f.role = REP_CONCAT_NONE;
    std::string col = " ";
    if (f.role == REP_CONCAT_MEMBER) f.column = 0;
    else {
        f.column = ++column;
        col = std::to_string(f.column);
    }
    const report_field_spec& s = f.spec;
    std::string row = col + "\t" + (f.role == REP_CONCAT_NONE ? " " : "+") + "\t" + f.type + "\t" +
                      (s.invisible ? "I" : "-") + "\t";
    // An invisible field still takes a column number. Its four layout cells are blank rather than
    // left out, so the sort cells stay under their tab stops.
    if (s.invisible) row += " \t \t \t \t";
    else {
        row += std::fabs(s.heading_rotation) > planx::settings().fuzzreal_tol ? "R\t" : "-\t";
        row += s.auto_width ? "A\t" : "-\t";
        row += s.totals ? "T\t" : "-\t";
        row += s.body_just == REP_JUST_RIGHT ? "R\t" : s.body_just == REP_JUST_CENTER ? "C\t" : "L\t";
    }
    if (s.sort_on)
        row += std::to_string(s.sort_priority) + "\t" + (s.ascending ? "A" : "D") + "\t" + (s.subtotals ? "S" : "-") + "\t";
    else row += "-\t-\t-\t";
    return row + f.source + ":" + f.name;
}

void rep_ed_fill_list(report_def& def, ads_hdlg dlg, int position) {
    int column = 0;
    bool in_concat = false;
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        report_field& f = def.fields[i];
        f.index = static_cast<int>(i);
        ads_add_list(rep_ed_row(f, column, in_concat).c_str());
    }
    ads_end_list();
    ads_set_tile(dlg, "list1", std::to_string(position).c_str());
    // Read back from the tile, so the stored selection is the one the list really shows.
    def.field_selection = tile(dlg, "list1");
    def.has_fields = def.fields.empty() ? 0 : 1;
    // Joined fields do not count: a head, its member and a plain field make 2.
    def.last_column = column;
    tile_enable(dlg, {"button7", "button9", "button10"}, def.has_fields);
}

void rep_ed_set_edited(report_def& def, ads_hdlg dlg, int flag) {
    // Any nonzero flag is stored as 1. The dialog may be null, and then only the definition
    // changes.
    def.edited = flag ? 1 : 0;
    if (dlg) ads_set_tile(dlg, "text4", flag ? "(edited)" : "");
}

// Returns 1 when the caller may go on: nothing edited, changes written, or No chosen. Returns 0 on
// Cancel or when the write fails. No leaves the edited flag set, so a caller that drops the
// changes clears it itself.
int rep_ed_save_changes(report_def& def, int save_as) {
    if (!def.edited) return 1;
    switch (yes_no_cancel_box("Save", 1, 1, "Save changes to existing file?", nullptr, nullptr)) {
        case 1: return report_template_write(def, save_as) ? 1 : 0;
        case 2: return 1;
        default: return 0;
    }
}

void rep_ed_load_last(report_def& def) {
    std::string name = report_last_template;
    // Works on a copy, so report_last_template keeps its form without the extension.
    fname_set_ext(name, "RPT");
    const std::string path = upper(path_join(def.templates_dir, name));
    def.fields.clear();
    def.title.clear();
    def.description.clear();
    def.draw_title = def.draw_headings = 1;
    def.edited = 0;
    def.template_path = path;
    // The tests run in this order so that the read is tried only for a remembered name whose file
    // exists; if one fails, the definition counts as unnamed.
    if (report_last_template.empty() || !planx::fs::is_file(path) || !report_template_read(def, path))
        def.template_path = "*UNNAMED*";
}

void rep_ed_run() {
    report_def& def = def_of();
    def.catalogue.reset();
    // The catalogue is filled before the dialog opens and freed once it has closed, so it lives
    // only as long as the editor.
    rec_field_catalogue(slot_of(def.catalogue));
    rep_ed_load_last(def);
    dlg_run({.dcl_id = def.dcl_id,
             .name = "rep_ed",
             .actions = {{"edit1", edit_cb},
                         {"edit2", edit_cb},
                         {"toggle1", title_switch_cb},
                         {"toggle2", headings_switch_cb},
                         {"list1", list_cb},
                         {"button1", new_cb},
                         {"button2", open_cb},
                         {"button3", save_cb},
                         {"button4", save_as_cb},
                         {"button5", props_cb},
                         {"button6", fields_cb},
                         {"button7", sort_cb},
                         {"button9", concat_cb},
                         {"button10", fspec_cb},
                         {"accept", accept_cb},
                         {"help", help_cb}},
             .setup = [&def](ads_hdlg dlg) {
                 // field_selection is text; atoi takes its leading number as the row to select,
                 // and an empty string gives row 0.
                 rep_ed_fill_list(def, dlg, std::atoi(def.field_selection.c_str()));
                 rep_ed_set_edited(def, dlg, def.edited);
                 ads_set_tile(dlg, "text1", path_abbrev(def.templates_dir, 27).c_str());
                 show_texts(def, dlg);
             }});
    def.catalogue.reset();
}
