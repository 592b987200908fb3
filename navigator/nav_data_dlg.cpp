// The data dialog of one entry (its block, directory, group, swap blocks, related slides and
// description lines), the enlarged description, and C:NRV_PLANX_BLK_INFO that shows it for a
// block the navigator placed.
#include "navigator/nav_browser.h"

#include "app/lifecycle.h"
#include "app/pick.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/settings.h"
#include "core/support.h"
#include "drawing/xtag.h"
#include "navigator/nav_insert.h"
#include "navigator/nav_state.h"

#include <cstdlib>
#include <string>

using planx::dirs;

namespace {

// Fills and runs the data dialog for the nav_display held in a nav_session. The callbacks get that
// session from work_current, so it must be the current one while the dialog is up. Moving reads
// another item into s.display and fills the tiles again; the marked lines are kept as a string of
// indexes in data_selection. Copying puts those lines in nav_clipboard and closes the dialog with
// NAV_PASTE, which leaves the pasting to whoever ran it. cmd_blk_info does this in a loop, with
// the data file and tag taken from the picked block's extended data.
nav_session& cur() { return work_current<nav_session>(); }

void fill_lines(ads_hdlg dlg, const char* key, const std::vector<std::string>& lines) {
    ads_start_list(dlg, key, LIST_NEW, 0);
    for (const std::string& l : lines) ads_add_list(l.c_str());
    ads_end_list();
}

// A selection is a string of line indexes such as "0 2 5"; one of blanks alone counts as none.
bool has_selection(const std::string& sel) { return sel.find_first_not_of(' ') != std::string::npos; }

// Copying and clearing need a selection. Call this after each change of data_selection, or the two
// buttons no longer match the list.
void selection_buttons(ads_hdlg dlg, const std::string& sel) {
    tile_enable(dlg, "button4", has_selection(sel));
    tile_enable(dlg, "button7", has_selection(sel));
}

nlist_ptr lines_list(const std::vector<std::string>& lines) {
    nlist_ptr head;
    for (const std::string& l : lines) nlist_add(slot_of(head), l.c_str(), NLIST_LAST);
    return head;
}

void select_all(ads_hdlg dlg, nav_session& s) {
    // The temporary list lives until this statement ends, which is long enough for the call to
    // read it.
    list_tile_select_all(dlg, "list1", lines_list(s.display.description).get(), &s.data_selection);
}

// Runs at the start and again after each move, so each tile is either set or emptied; one left
// alone would still show the item before.
void fill_data(ads_hdlg dlg, nav_session& s) {
    const nav_display& d = s.display;
    ads_set_tile(dlg, "text13", "");
    tile_enable(dlg, "button1", 0);
    const int n = s.display_list ? static_cast<int>(s.display_list->size()) : 0;
    // With a list of three, item 0 can only go forward and item 2 only back. Without a list both
    // buttons are off.
    tile_enable(dlg, "button2", s.display_list && d.item > 0);
    tile_enable(dlg, "button3", s.display_list && d.item + 1 < n);
    ads_set_tile(dlg, "text1", d.block.c_str());
    ads_set_tile(dlg, "text2", d.block_dir.c_str());
    ads_set_tile(dlg, "text3", d.group.c_str());
    const char* swap_keys[] = {"text10", "text11", "text12"};
    // k advances only for names that are present, so the lines close up: with no 2D name, the 3D
    // one goes to text10, the quick one to text11, and text12 is emptied.
    int k = 0;
    for (const auto& [label, name] : {std::pair<const char*, const std::string*>{"2D Swap:    ", &d.swap_2d},
                                      {"3D Swap:    ", &d.swap_3d},
                                      {"Quick Swap: ", &d.swap_quick}})
        if (!name->empty()) ads_set_tile(dlg, swap_keys[k++], (label + *name).c_str());
    for (; k < 3; ++k) ads_set_tile(dlg, swap_keys[k], "");
    fill_lines(dlg, "list1", d.description);
    // The old indexes belong to the lines of the item before.
    s.data_selection.clear();
    selection_buttons(dlg, s.data_selection);
    if (!d.slide_path.empty()) {
        tile_enable(dlg, "image1", 1);
        image_slide(dlg, "image1", d.slide_path.c_str());
        ads_set_tile(dlg, "text4", s.display_title.c_str());
    } else {
        tile_enable(dlg, "image1", 0);
        ads_set_tile(dlg, "text4", "");
    }
    // The related slides go to image2 to image6 and their labels to text5 to text9, so i = 0 uses
    // image2 and text5. Slides after the fifth are not shown.
    for (int i = 0; i < 5; ++i) {
        const std::string image = "image" + std::to_string(i + 2), text = "text" + std::to_string(i + 5);
        if (i < static_cast<int>(d.related.size()) && !d.related[static_cast<std::size_t>(i)].slide_path.empty()) {
            image_slide(dlg, image.c_str(), d.related[static_cast<std::size_t>(i)].slide_path.c_str());
            ads_set_tile(dlg, text.c_str(), d.related[static_cast<std::size_t>(i)].label.c_str());
        } else {
            image_clear(dlg, image.c_str(), -15);
            ads_set_tile(dlg, text.c_str(), "");
        }
    }
}

// Serves both move buttons; the key of the pressed one gives the direction.
void move_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    if (!s.display_list) return;
    const int step = callback_key(p) == "button3" ? 1 : -1;
    const int pos = s.display.item + step;
    if (pos < 0 || pos >= static_cast<int>(s.display_list->size())) return;
    const nav_item& it = (*s.display_list)[static_cast<std::size_t>(pos)];
    // Read into a separate object, so a failed read leaves the item on show and its position as
    // they were.
    nav_display next;
    if (!nvi_read_display(next, it.data_file, it.tag, 0)) return;
    // nvi_read_display does not set these three. item must be right before fill_data, which
    // switches the move buttons by it.
    next.block = it.block;
    next.slide_path = it.slide_path;
    next.item = pos;
    s.display = std::move(next);
    fill_data(p->dialog, s);
}

void copy_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    // A copy replaces what an earlier one left, even when no index turns out valid.
    nav_clipboard.clear();
    nlist_ptr words;
    nlist_from_words(s.data_selection, slot_of(words));
    for (const nlist* w = words.get(); w; w = w->NEXT) {
        // The words are line indexes counted from 0, so "0 2" copies the first and third lines. An
        // index outside the description is skipped.
        const int i = std::atoi(w->STR1);
        if (i >= 0 && i < static_cast<int>(s.display.description.size()))
            nav_clipboard.push_back(s.display.description[static_cast<std::size_t>(i)]);
    }
    // The user has to place the text in the drawing, so the dialog closes first and its caller
    // pastes.
    ads_done_dialog(p->dialog, NAV_PASTE);
}

void list1_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    s.data_selection = p->value ? p->value : "";
    selection_buttons(p->dialog, s.data_selection);
}

void all_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    select_all(p->dialog, s);
    selection_buttons(p->dialog, s.data_selection);
}

void none_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    list_tile_clear(p->dialog, "list1", &s.data_selection);
    selection_buttons(p->dialog, s.data_selection);
}

void image1_cb(ads_callback_packet* p) {
    // A single click does nothing; a double click ends the dialog as a request to use the entry.
    if (p->reason == CBR_DOUBLE_CLICK) ads_done_dialog(p->dialog, NAV_USE_ENTRY);
}

// nav_tmagnify works on a copy of the selection, kept on accept.
std::string* tmagnify_selection = nullptr;

void tm_list_cb(ads_callback_packet* p) { *tmagnify_selection = p->value ? p->value : ""; }

void tm_all_cb(ads_callback_packet* p) {
    list_tile_select_all(p->dialog, "list1", lines_list(cur().display.description).get(), tmagnify_selection);
}

void tm_none_cb(ads_callback_packet* p) { list_tile_clear(p->dialog, "list1", tmagnify_selection); }

void tm_accept_cb(ads_callback_packet* p) { ads_done_dialog(p->dialog, 1); }

void tm_help_cb(ads_callback_packet*) {
    std::string topic = "NAVIGATOR,Text_Magnify";
    show_help(nullptr, &topic);
}

void tmagnify_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    std::string sel = s.data_selection;
    // The tm_ callbacks write through this pointer to the local sel, so they can run only while
    // this function is waiting for its dialog.
    dlg_context<std::string> hang(tmagnify_selection, &sel);
    // Without a list, as in cmd_blk_info, the box title stays empty.
    const std::string block = s.display_list ? s.display.block : "";
    const int status = dlg_run({.dcl_id = nav_dcl_id(),
                                .name = "nav_tmagnify",
                                .actions = {{"list1", tm_list_cb},
                                            {"button6", tm_all_cb},
                                            {"button7", tm_none_cb},
                                            {"accept", tm_accept_cb},
                                            {"help", tm_help_cb}},
                                .setup =
                                    [&](ads_hdlg dlg) {
                                        fill_lines(dlg, "list1", s.display.description);
                                        // The selection is set after the list is filled, since its
                                        // indexes refer to those lines.
                                        ads_set_tile(dlg, "list1", sel.c_str());
                                        ads_set_tile(dlg, "dbox", block.c_str());
                                    }});
    // Only accept closes with 1; any other way out drops sel and leaves data_selection alone.
    if (status != 1) return;
    s.data_selection = sel;
    // The marks were changed in the other dialog, so the list and buttons of this one are brought
    // into line here.
    ads_set_tile(p->dialog, "list1", sel.c_str());
    selection_buttons(p->dialog, s.data_selection);
}

}  // namespace

// s must be the current session, because the callbacks use cur() and not this argument.
int nav_data_dialog(nav_session& s, int browser) {
    std::vector<dlg_action> actions = {{"button4", copy_cb}, {"button5", tmagnify_cb}, {"button6", all_cb},
                                       {"button7", none_cb}, {"list1", list1_cb}};
    if (browser) {
        actions.push_back({"button2", move_cb});
        actions.push_back({"button3", move_cb});
        actions.push_back({"image1", image1_cb});
    }
    return dlg_run({.dcl_id = nav_dcl_id(), .name = "nav_data", .actions = actions,
                    .setup = [&](ads_hdlg dlg) { fill_data(dlg, s); }});
}

int cmd_blk_info() {
    cmd_entry(CMD_XDATA);
    nav_session s;
    // Makes s the session that cur() gives the callbacks.
    work_scope hang(s);
    for (;;) {
        ads_name ent;
        ads_point at;
        int none = 0;
        if (!pick_entity(nullptr, "\nSelect block to display data: ", ent, at, "INSERT", nullptr, 1, &none) || none)
            break;
        rb_ptr whole;
        resbuf* x = nullptr;  // inside whole
        if (!xdata_entget(ent, nullptr, slot_of(whole), &x)) break;
        std::string data_file, tag, slide, block;
        // Both strings are needed to find the section again; the slide read below is optional.
        const bool ours = x && xtag_get_string(x, NAV_TAG_DATA_FILE, data_file, 0) &&
                          xtag_get_string(x, NAV_TAG_DATA_TAG, tag, 0);
        if (x) xtag_get_string(x, NAV_TAG_SLIDE, slide, 0);
        // Group code 2 of an INSERT holds the block name.
        for (const resbuf* rb = whole.get(); rb; rb = rb->rbnext)
            if (rb->restype == 2 && rb->resval.rstring) block = rb->resval.rstring;
        // The strings have been copied out by now. x pointed into this list and must not be used
        // from here on.
        whole.reset();
        if (!ours) {
            ads_printf("%s", "\nThis block was not inserted by Navigator.");
            continue;
        }
        // nvi_read_display leaves slide_path alone, so without a new object a block that has no
        // slide would show the one of the block before.
        s.display = nav_display{};
        if (!nvi_read_display(s.display, data_file, tag, 0)) break;
        s.display.block = downcase(block);
        if (!slide.empty()) expand_path(dirs().sld_dirs.get(), slide, s.display.slide_path);
        // A null list turns the move buttons off in fill_data.
        s.display_list = nullptr;
        s.display_title = "Full 3D";
        int ran = 0;
        const int status = [&] {
            std::vector<dlg_action> actions = {{"button4", copy_cb}, {"button5", tmagnify_cb}, {"button6", all_cb},
                                               {"button7", none_cb}, {"list1", list1_cb}};
            return dlg_run({.dcl_id = nav_dcl_id(), .name = "nav_data", .actions = actions,
                            .setup = [&](ads_hdlg dlg) { fill_data(dlg, s); }},
                           &ran);
        }();
        // ran stays 0 unless dlg_run sets it, and the command then ends instead of asking for
        // another block.
        if (!ran) break;
        if (status == NAV_PASTE) nav_paste_clipboard();
    }
    // The ways out of the loop are all breaks, so a finished pick, a failed read and a dialog that
    // did not run all pass through here and reach cmd_exit.
    hang.end();
    cmd_exit();
    return RSRSLT;
}
