// The template editor "mparll_ed": the lines of a multiple-line template by offset, added,
// removed, moved and given their properties, the template opened and saved, and two ways out to
// the command line (an offset typed, the lines of a drawing taken from a baseline).
#include "app/objprops.h"
#include "app/pick.h"
#include "core/dfl.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "drafting/dr_state.h"
#include "drafting/mparl_record.h"
#include "drafting/prl_lines.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/props.h"
#include "drawing/style_guard.h"
#include "platform/fs/fs_file.h"

#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>

namespace {

// The two statuses with which the dialog closes for a prompt at the command line.
// mparl_template_editor runs the prompt and opens the dialog again, so they must differ from each
// other and from DLGOK.
constexpr int status_offset = 200;
constexpr int status_baseline = 201;

mparl_record& rec() { return mparl_current(); }

// Turns the list tile's text into a usable index. Text that is no number, or a negative one, gives
// 0, and a value past the end gives the last line: "7" with three lines gives 2. An empty template
// also gives 0, so callers must test for lines before they index with it.
int selected_index(const mparl_record& r) {
    int i = 0;
    if (std::sscanf(r.selected.c_str(), "%d", &i) != 1 || i < 0) i = 0;
    return r.lines.empty() ? 0 : std::min(i, static_cast<int>(r.lines.size()) - 1);
}

void show_edited(ads_hdlg dlg) { ads_set_tile(dlg, "text3", rec().edited ? "(edited)" : ""); }

void fill_list(ads_hdlg dlg, int selection) {
    mparl_record& r = rec();
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    // Lines are numbered from 1 on screen, while the tile's value and r.selected count from 0.
    for (std::size_t i = 0; i < r.lines.size(); ++i)
        ads_add_list((std::to_string(i + 1) + "\t" + dist_text(r.lines[i].offset, r.offset_box.units)).c_str());
    ads_end_list();
    ads_set_tile(dlg, "list1", std::to_string(selection).c_str());
    // The selection is read back from the tile, so the record follows what the dialog really
    // shows. When the tile gives nothing, the index asked for is kept.
    char value[51] = {};
    ads_get_tile(dlg, "list1", value, sizeof value);
    r.selected = value[0] ? value : std::to_string(selection);
    tile_enable(dlg, "button8", r.lines.empty() ? 0 : 1);
}

// With no lines the box keeps its last value, which Add then offers for the first line.
void show_offset(ads_hdlg dlg) {
    mparl_record& r = rec();
    if (!r.lines.empty()) r.offset_box.value = r.lines[static_cast<std::size_t>(selected_index(r))].offset;
    eb_dist_show(dlg, r.offset_box);
}

// Takes the description from the tile and marks the template edited only when the text differs, so
// calling it again does no harm.
void read_description(ads_hdlg dlg) {
    char buf[mparl_description_max + 1] = {};
    ads_get_tile(dlg, "edit1", buf, sizeof buf);
    if (rec().description != buf) {
        rec().description = buf;
        rec().edited = 1;
    }
}

// Takes the selected line out and puts it back in offset order; its new position is selected.
void resort_selected(mparl_record& r) {
    // There must be at least one line. The line is moved out before the erase, which would destroy
    // its component. Changing the first of 0, 4, 8 to 6 leaves 4, 8, puts the line back between
    // them and selects position 1.
    const auto at = r.lines.begin() + selected_index(r);
    mparl_line line = std::move(*at);
    r.lines.erase(at);
    r.selected = std::to_string(mparl_insert_line(r, std::move(line)));
}

std::string file_name(const std::string& path) {
    std::string p = path, dir, name;
    path_split(p, dir, name);
    return name;
}

void fill(ads_hdlg dlg) {
    mparl_record& r = rec();
    // While the dialog is open, mparl_template_write uses this handle to read the description and
    // to update the tiles.
    r.dlg = dlg;
    fill_list(dlg, selected_index(r));
    show_offset(dlg);
    show_edited(dlg);
    ads_set_tile(dlg, "text1", path_abbrev(r.folder, 30).c_str());
    ads_set_tile(dlg, "text2", r.path == mparl_unnamed ? r.path.c_str() : file_name(r.path).c_str());
    ads_set_tile(dlg, "edit1", r.description.c_str());
}

void description_cb(ads_callback_packet* p) {
    // Text typed but not yet entered is not taken here; accept_cb, leave_with and
    // mparl_template_write read the tile themselves.
    if (p->reason != CBR_SELECT) return;
    read_description(p->dialog);
    show_edited(p->dialog);
}

void list_cb(ads_callback_packet* p) {
    rec().selected = p->value ? p->value : "0";
    show_offset(p->dialog);
}

void offset_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    mparl_record& r = rec();
    int changed = 0;
    if (!valid_eb_dist(p->dialog, &r.offset_box, &changed)) return;
    if (changed) r.edited = 1;
    // The box edits the selected line, which may change its position, so the list is filled again.
    // Without lines only the box's value changes.
    if (!r.lines.empty()) {
        r.lines[static_cast<std::size_t>(selected_index(r))].offset = r.offset_box.value;
        resort_selected(r);
        fill_list(p->dialog, selected_index(r));
    }
    show_edited(p->dialog);
}

void open_cb(ads_callback_packet* p) {
    mparl_record& r = rec();
    // Saving comes first because reading another template replaces the lines. The argument is 1
    // for an unnamed template, which has no file to go back to.
    if (!mparl_save_changes(r.path == mparl_unnamed ? 1 : 0)) return;
    std::string chosen;
    if (!get_restricted_file("Open Parallel Line Template", r.folder, "MLT", nullptr, 0, 1, chosen)) return;
    // The file is tried before the template is touched, so one that cannot be opened leaves the
    // current template and its path as they were.
    if (!planx::fs::open_in(chosen, true).is_open()) {
        report_warning(msg_code::file_read, chosen.c_str(), 0);
        return;
    }
    if (!mparl_template_read(chosen)) {
        r.path = mparl_unnamed;
        return;
    }
    r.path = chosen;
    r.edited = 0;
    std::string name = file_name(chosen);
    mparl_last_template = name;
    ads_set_tile(p->dialog, "text2", path_upper(name).c_str());
    ads_set_tile(p->dialog, "edit1", r.description.c_str());
    fill_list(p->dialog, 0);
    show_offset(p->dialog);
    show_edited(p->dialog);
}

// The lines' components in line order, each named by its line, edited on a copy.
void properties_cb(ads_callback_packet* p) {
    mparl_record& r = rec();
    if (r.lines.empty()) {
        show_alert("There are no lines to set properties for.");
        return;
    }
    nlist_ptr list;
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        // A line without a component gets a default one in the list, so that nodes and lines match
        // one to one.
        nlist* c = r.lines[i].component ? nlist_copy_node(r.lines[i].component.get())
                                        : mparl_default_component().release();
        nlist_set_str(&c->STR1, ("LINE " + std::to_string(i + 1)).c_str());
        c->REAL = static_cast<double>(i);
        nlist_insert(slot_of(list), c, NLIST_LAST);
    }
    // The lines change only when object_props reports success; otherwise the copies are freed and
    // nothing else happens.
    if (object_props("Parallel Lines", list.get())) {
        r.edited = 1;
        const nlist* c = list.get();
        for (mparl_line& line : r.lines) {
            // Each line takes its own copy, since the list is freed on return. Should the list be
            // shorter than the lines, its last node serves the rest: with two nodes and three
            // lines, the third line takes the second node.
            if (c) line.component.reset(nlist_copy_node(c));
            if (c && c->NEXT) c = c->NEXT;
        }
        show_edited(p->dialog);
    }
}

void save_cb(ads_callback_packet*) { mparl_template_write(0); }
void save_as_cb(ads_callback_packet*) { mparl_template_write(1); }

// Reads the description and the selection while the tiles still exist, then closes the dialog with
// the given status. The record carries both over until the dialog opens again.
void leave_with(ads_callback_packet* p, int status) {
    read_description(p->dialog);
    char value[51] = {};
    ads_get_tile(p->dialog, "list1", value, sizeof value);
    if (value[0]) rec().selected = value;
    ads_done_dialog(p->dialog, status);
}

void baseline_cb(ads_callback_packet* p) { leave_with(p, status_baseline); }
void offset_prompt_cb(ads_callback_packet* p) { leave_with(p, status_offset); }

void add_cb(ads_callback_packet* p) {
    mparl_record& r = rec();
    if (!valid_eb_dist(p->dialog, &r.offset_box, nullptr)) return;
    // A new line changes the template whatever the box shows.
    r.edited = 1;
    // The new line is selected at the position it was sorted into, so the box and the list agree
    // without a call to show_offset.
    const int at = mparl_insert_line(r, {r.offset_box.value, mparl_default_component()});
    fill_list(p->dialog, at);
    show_edited(p->dialog);
}

void remove_cb(ads_callback_packet* p) {
    mparl_record& r = rec();
    if (r.lines.empty()) return;
    const int at = selected_index(r);
    r.lines.erase(r.lines.begin() + at);
    r.edited = 1;
    // The selection stays at the same position, now held by the following line, or moves to the
    // new last line: removing index 2 of three lines selects index 1.
    fill_list(p->dialog, r.lines.empty() ? 0 : std::min(at, static_cast<int>(r.lines.size()) - 1));
    show_offset(p->dialog);
    show_edited(p->dialog);
}

void accept_cb(ads_callback_packet* p) {
    read_description(p->dialog);
    show_edited(p->dialog);
    // The dialog stays open when the save question is cancelled or the write fails. Answering no
    // closes it without writing.
    if (mparl_save_changes(rec().path == mparl_unnamed ? 1 : 0)) ads_done_dialog(p->dialog, DLGOK);
}

void help_cb(ads_callback_packet*) {
    std::string topic = "MULTILINES,Editor";
    show_help(nullptr, &topic);
}

void offset_prompt() {
    mparl_record& r = rec();
    double v = r.offset_box.value;
    // A cancelled prompt leaves the template as it was.
    if (!prompt_dist_default(6, nullptr, nullptr, "\nOffset distance ", r.offset_box.value, r.offset_box.units, -1, &v,
                             nullptr, nullptr))
        return;
    // Without lines the answer goes into the box for the next Add. With lines the box needs no
    // update here, because fill shows the selected line's offset when the dialog opens again.
    if (r.lines.empty()) {
        r.offset_box.value = v;
        return;
    }
    mparl_line& line = r.lines[static_cast<std::size_t>(selected_index(r))];
    if (line.offset != v) {
        line.offset = v;
        r.edited = 1;
        resort_selected(r);
    }
}

// The lines of a drawing taken as a template: each selected line parallel to the baseline at its
// distance from it, with its own layer, colour and linetype.
void pick_baseline() {
    ads_name base;
    int none = 0;
    if (!pick_entity(nullptr, "\nSelect baseline: ", base, nullptr, "LINE", nullptr, 1, &none) || none) return;
    line_rec b;
    if (!prl_read_line(base, b.r, nullptr)) return;
    const double angle = prl_line_angle(b.r);
    ads_printf("%s", "\nSelect lines to be used: ");
    rb_owner filter(ads_buildlist(RTDXF0, "LINE", 0));
    ss_owner ss;
    if (!ss_get(nullptr, nullptr, nullptr, filter.get(), ss.ss, 0, nullptr)) return;
    int32_t n = 0;
    ss_length(ss.ss, &n);
    // The lines are gathered in a separate record, so the current template survives when the
    // selection yields nothing.
    mparl_record taken;
    long skipped = 0;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        line_rec l;
        if (ads_ssname(ss.ss, i, e) != RTNORM || !prl_read_line(e, l.r, nullptr)) continue;
        double offset = 0.0;
        // The baseline itself may be among the selected lines and then keeps offset 0.
        if (!ads_name_equal(e, base)) {
            const double a = prl_line_angle(l.r);
            ads_point foot;
            // A line drawn in the opposite direction to the baseline is parallel too, hence the
            // second test with half a turn added.
            if ((!prl_same_angle(a, angle) && !prl_same_angle(a + std::numbers::pi, angle)) ||
                !perp_foot_3d(l.r.start, b.r.start, b.r.end, foot)) {
                ++skipped;
                continue;
            }
            offset = ads_distance(foot, l.r.start);
            // The distance has no side, so the direction from the foot to the line decides the
            // sign. For a baseline from (0,0) to (10,0), a line starting at (2,3) has its foot at
            // (2,0) and gets 3, and one starting at (2,-3) gets -3. At distance 0 there is no
            // direction to compare.
            if (offset > 0 && !prl_same_angle(ads_angle(foot, l.r.start), angle + std::numbers::pi / 2)) offset = -offset;
        }
        const bool by_layer = name_icmp(l.r.h.ltype, "BYLAYER") == 0 && l.r.h.color == 256;
        component_ptr c(props_node_new(nullptr, by_layer ? 1 : 2, "NONE", l.r.h.layer, l.r.h.color,
                                       l.r.h.ltype[0] ? l.r.h.ltype : "BYLAYER", "NONE", 0.0, nullptr));
        mparl_insert_line(taken, {offset, std::move(c)});
    }
    if (skipped) ads_printf("%s", ("\n" + std::to_string(skipped) + " line(s) were not parallel to the baseline.").c_str());
    if (taken.lines.empty()) return;
    mparl_record& r = rec();
    // Only the lines are replaced; path and description stay, so a later save goes to the same
    // template file.
    r.lines = std::move(taken.lines);
    r.edited = 1;
    r.selected = "0";
}

// The template named last, read when its file is there.
int prepare() {
    mparl_record& r = rec();
    if (!mparl_find_folder(r.folder)) return 0;
    std::string name = mparl_last_template;
    fname_set_ext(name, "MLT");
    r.path = path_join(r.folder, name);
    path_upper(r.path);
    r.lines.clear();
    // A missing file is no error: the editor then starts with an empty, unnamed template. Only a
    // missing folder makes prepare fail.
    if (!path_exists(r.path) || !mparl_template_read(r.path)) {
        r.edited = 0;
        r.description.clear();
        r.path = mparl_unnamed;
    }
    return 1;
}

}  // namespace

void mparl_template_editor() {
    int dcl_id = 0;
    if (!dcl_load("parll.dcl", &dcl_id)) return;
    if (prepare()) {
        dlg_form form{.file = nullptr,
                      .dcl_id = dcl_id,
                      .name = "mparll_ed",
                      .actions = {{"edit1", description_cb},
                                  {"list1", list_cb},
                                  {"edit2", offset_cb},
                                  {"button1", open_cb},
                                  {"button2", properties_cb},
                                  {"button3", save_cb},
                                  {"button4", save_as_cb},
                                  {"button5", baseline_cb},
                                  {"button6", offset_prompt_cb},
                                  {"button7", add_cb},
                                  {"button8", remove_cb},
                                  {"accept", accept_cb},
                                  {"help", help_cb}},
                      .setup = fill};
        // The dialog runs again after each of the two command line prompts; any other status ends
        // the editor.
        for (;;) {
            int ran = 0;
            const int status = dlg_run(form, &ran);
            // The dialog is gone by now, and a null handle keeps later writes away from its tiles.
            rec().dlg = nullptr;
            if (!ran) break;
            if (status == status_offset) offset_prompt();
            else if (status == status_baseline) pick_baseline();
            else break;
        }
    }
    // Reached as well when prepare failed, because the dialog file was loaded before it.
    ads_unload_dialog(dcl_id);
    mparl_free_lists();
}
