// The column grid dialogs: cg_main with its bay list and column settings, cg_bub for the bubbles
// of one direction, cg_bay_h and cg_bay_v that ask for the missing direction, and the pauses on
// the command line that cg_main hands over to.
#include "generators/colgrid_state.h"

#include "app/objprops.h"
#include "core/help.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Statuses that close cg_main for a pause on the command line. The buttons send them through
// on_pick, except ST_BAY_LEN, which on_accept sends when only one direction has bays. They must
// differ from DLGOK and DLGCANCEL, which colgrid_main tests first.
enum { ST_CORNER = 100, ST_BAY_WD = 101, ST_COL_DIA = 102, ST_COL_LEN = 103, ST_COL_WD = 104, ST_COL_SCALE = 105,
       ST_COL_HT = 106, ST_BAY_LEN = 107, ST_MATCH = 109 };

// The callbacks get only a packet, so they fetch the state of the running command here.
colgrid_state& cur() { return work_current<colgrid_state>(); }

// Lets a handler act on a click or double click and ignore other reasons, such as an edit box
// losing the focus.
bool selected(const ads_callback_packet* p) { return p->reason == CBR_SELECT || p->reason == CBR_DOUBLE_CLICK; }

std::string key_of(const ads_callback_packet* p) { return callback_key(p); }

void help(const char* topic) {
    std::string t = topic;
    show_help(nullptr, &t);
}

// The selected bays as list positions.
struct selection_words {
    nlist_ptr words;
    // Splits the value of the list box, for example "0 2 3", into one position per node, held as
    // text in STR1. Callers take null words as no selection.
    explicit selection_words(const std::string& text) { nlist_from_words(text, slot_of(words)); }
};

// What the bay width box shows for the selection: the first selected bay's width, *VARIES*, or
// the first bay's width without a selection.
void width_follows_selection(colgrid_state& st, ads_hdlg dlg) {
    colgrid_bays& b = *st.current;
    eb_dist& e = st.sizes[CG_BAY_WD];
    selection_words sel(b.selection);
    int varies = 0;
    nlist_reals_vary(b.bays.get(), sel.words.get(), &varies);
    // Positions count from 0 and the first selected one stands for the rest. With no bays at all,
    // first is null and the stored width stays as it was.
    const nlist* first = sel.words ? nlist_nth(b.bays.get(), std::atoi(sel.words->STR1 ? sel.words->STR1 : "0")) : b.bays.get();
    // Both copies of the width change together, because on_size compares them to tell a real edit
    // from an untouched box.
    if (first) e.value = b.bay_width = first->REAL;
    b.varies = varies;
    e.varies = varies;
    eb_dist_show(dlg, e);
    tile_enable(dlg, {"button11", "button13"}, sel.words ? 1 : 0);
}

void fill_bay_list(colgrid_state& st, ads_hdlg dlg) {
    colgrid_bays& b = *st.current;
    list_tile_fill(dlg, "list1", b.bays.get(), -1, nullptr);
    // Puts the highlight back after the refill. The positions refer to the rows just written, so
    // this has to come second.
    if (!b.selection.empty()) ads_set_tile(dlg, "list1", b.selection.c_str());
}

void show_bay_tiles(colgrid_state& st, ads_hdlg dlg) {
    colgrid_bays& b = *st.current;
    fill_bay_list(st, dlg);
    // The sizes have a single bay width entry for both directions, so it is loaded from the
    // current direction here. Without this the box would show the width of the other direction
    // after a switch.
    eb_dist& e = st.sizes[CG_BAY_WD];
    e.value = b.bay_width;
    e.varies = b.varies;
    eb_dist_show(dlg, e);
    toggle_set(dlg, "toggle1", b.dimension);
    toggle_set(dlg, "toggle2", b.bubbles);
    tile_enable(dlg, "button14", b.bubbles);
    const int any = b.bays ? 1 : 0;
    tile_enable(dlg, {"text2", "text3", "list1", "button12"}, any);
    tile_enable(dlg, {"button11", "button13"}, any && !b.selection.empty() ? 1 : 0);
}

// The type decides which boxes are open: rb3 takes a diameter, rb4 a length and a width, rb5 a
// block name and a scale. The height is open for every type but rb6.
void enable_column_tiles(const colgrid_state& st, ads_hdlg dlg) {
    const std::string& t = st.column_type;
    tile_enable(dlg, {"button3", "edit3"}, t == "rb3");
    tile_enable(dlg, {"button4", "edit4", "button5", "edit5"}, t == "rb4");
    tile_enable(dlg, {"button6", "edit6", "button7", "edit7"}, t == "rb5");
    tile_enable(dlg, {"button8", "edit8"}, t != "rb6");
}

// Runs each time cg_main opens, also after a pause on the command line, so whatever the user must
// find again has to be restored from the state here.
void setup_main(colgrid_state& st, ads_hdlg dlg) {
    st.main_dlg = dlg;
    const std::string corner = dist_text(st.corner[0]) + ", " + dist_text(st.corner[1]) + ", " + dist_text(st.corner[2]);
    ads_set_tile(dlg, "text1", corner.c_str());
    ads_set_tile(dlg, "rrow1", st.shown.c_str());
    ads_set_tile(dlg, "rrow2", st.column_type.c_str());
    if (!st.user_block.empty()) ads_set_tile(dlg, "edit6", st.user_block.c_str());
    // Depends on the order of the size constants: the loop stops before CG_BAY_LEN, which
    // pause_for asks for on the command line, and the bay width is left to show_bay_tiles.
    for (int i = CG_COL_DIA; i < CG_BAY_LEN; ++i) eb_dist_show(dlg, st.sizes[i]);
    show_bay_tiles(st, dlg);
    enable_column_tiles(st, dlg);
}

void on_direction(ads_callback_packet* p) {
    colgrid_state& st = cur();
    const std::string v = p->value ? p->value : "";
    if (v == st.shown || (v != "rb1" && v != "rb2")) return;
    st.shown = v;
    st.horizontal_shown = v == "rb1";
    // The new direction is stored before the pointer is taken, so that shown_bays() can go by it.
    // Nothing has to be saved for the old direction, as the handlers write straight into its bays.
    st.current = &st.shown_bays();
    show_bay_tiles(st, p->dialog);
}

void on_list(ads_callback_packet* p) {
    colgrid_state& st = cur();
    st.current->selection = p->value ? p->value : "";
    width_follows_selection(st, p->dialog);
}

void on_size(ads_callback_packet* p) {
    if (!selected(p)) return;
    colgrid_state& st = cur();
    const std::string key = key_of(p);
    // The other boxes only update their entry in the sizes, while a new bay width must also reach
    // the bays.
    if (key != "edit9") {
        valid_eb_dist_one(p->dialog, key.c_str(), st.sizes, CG_SIZES, nullptr);
        return;
    }
    colgrid_bays& b = *st.current;
    if (!valid_eb_dist_one(p->dialog, "edit9", st.sizes, CG_SIZES, nullptr)) return;
    const eb_dist& e = st.sizes[CG_BAY_WD];
    // An untouched box must not level the bays: with widths of 10 and 20 selected, both stay as
    // they are while varies is set.
    if (e.varies || e.value == b.bay_width) return;
    b.bay_width = e.value;
    b.varies = 0;
    // Without a selection the loop does nothing, and the new width only serves the next bay that
    // on_add makes.
    selection_words sel(b.selection);
    for (const nlist* s = sel.words.get(); s; s = s->NEXT)
        if (nlist* n = nlist_nth(b.bays.get(), std::atoi(s->STR1 ? s->STR1 : "0")); n && s->STR1) n->REAL = e.value;
    colgrid_renumber(b);
    fill_bay_list(st, p->dialog);
}

void on_add(ads_callback_packet* p) {
    if (!selected(p)) return;
    colgrid_state& st = cur();
    colgrid_bays& b = *st.current;
    selection_words sel(b.selection);
    // Without a selection the new bay goes after the last one.
    colgrid_add_bay(b, b.bay_width, sel.words ? sel_last_index(sel.words.get()) : -1);
    // The stored selection still fits, because the new bay goes in behind the last selected one:
    // with 0 and 2 selected it becomes position 3.
    fill_bay_list(st, p->dialog);
    tile_enable(p->dialog, {"text2", "text3", "list1", "button12"}, 1);
}

void on_delete(ads_callback_packet* p) {
    if (!selected(p)) return;
    colgrid_state& st = cur();
    colgrid_bays& b = *st.current;
    selection_words sel(b.selection);
    if (!sel.words) {
        show_alert("No bays are currently selected.");
        return;
    }
    // The words are positions in the old list, so the removal comes first. The selection is then
    // cleared before the refill, or fill_bay_list would highlight bays that have moved into the
    // deleted places.
    nlist_remove_indexes(slot_of(b.bays), sel.words.get());
    colgrid_renumber(b);
    b.selection.clear();
    fill_bay_list(st, p->dialog);
    tile_enable(p->dialog, {"button11", "button13"}, 0);
    // Falls back to the first bay left, or to the default width once the list is empty, so that
    // on_add still has a width to use.
    b.bay_width = b.bays ? b.bays->REAL : st.default_bay_width;
    b.varies = 0;
    if (!b.bays) tile_enable(p->dialog, {"text2", "text3", "list1", "button12"}, 0);
    eb_dist& e = st.sizes[CG_BAY_WD];
    e.value = b.bay_width;
    e.varies = 0;
    eb_dist_show(p->dialog, e);
}

void on_select_all(ads_callback_packet* p) {
    if (!selected(p)) return;
    colgrid_state& st = cur();
    list_tile_select_all(p->dialog, "list1", st.current->bays.get(), &st.current->selection);
    // The tile was changed by the program and not by a click, so on_list does not run and the
    // width box is updated here.
    width_follows_selection(st, p->dialog);
}

void on_clear(ads_callback_packet* p) {
    if (!selected(p)) return;
    colgrid_state& st = cur();
    list_tile_clear(p->dialog, "list1", &st.current->selection);
    // With the selection now empty, this shows the width of the first bay and turns off button11
    // and button13.
    width_follows_selection(st, p->dialog);
}

void on_toggle(ads_callback_packet* p) {
    colgrid_state& st = cur();
    const int on = p->value && std::strcmp(p->value, "1") == 0;
    if (key_of(p) == "toggle1") {
        st.current->dimension = on;
    } else {
        st.current->bubbles = on;
        tile_enable(p->dialog, "button14", on);
    }
}

void on_column_type(ads_callback_packet* p) {
    colgrid_state& st = cur();
    const std::string v = p->value ? p->value : "";
    if (v != "rb3" && v != "rb4" && v != "rb5" && v != "rb6") return;
    st.column_type = v;
    enable_column_tiles(st, p->dialog);
}

// On 0 the callers leave st.user_block as it was, and the focus goes back to the box so that the
// name can be corrected.
int user_block_known(ads_hdlg dlg, const std::string& name) {
    if (tbl_exists("BLOCK", name.c_str())) return 1;
    show_alert(("User block \"" + name + "\" does not exist.").c_str());
    ads_mode_tile(dlg, "edit6", MODE_SETFOCUS);
    return 0;
}

void on_block_pick(ads_callback_packet* p) {
    if (!selected(p)) return;
    colgrid_state& st = cur();
    // The pick works on a copy, so one that fails leaves the stored name alone.
    std::string name = st.user_block;
    if (!get_block(name, 0)) return;
    st.user_block = name;
    ads_set_tile(p->dialog, "edit6", name.c_str());
}

void on_block_name(ads_callback_packet* p) {
    if (!selected(p)) return;
    colgrid_state& st = cur();
    const std::string name = p->value ? p->value : "";
    if (user_block_known(p->dialog, name)) st.user_block = name;
}

void on_props(ads_callback_packet* p) {
    if (!selected(p)) return;
    object_props_edit("Column Grid", slot_of(cur().props));
}

// A point or distance cannot be asked for on the command line while the dialog is up. The button
// therefore closes it with a status, pause_for does the asking, and colgrid_main opens the dialog
// again.
void on_pick(ads_callback_packet* p) {
    if (!selected(p)) return;
    static const struct {
        const char* key;
        int status;
    } picks[] = {{"button1", ST_CORNER}, {"button9", ST_BAY_WD},    {"button3", ST_COL_DIA}, {"button4", ST_COL_LEN},
                 {"button5", ST_COL_WD}, {"button7", ST_COL_SCALE}, {"button8", ST_COL_HT},  {"button15", ST_MATCH}};
    const std::string key = key_of(p);
    for (const auto& k : picks)
        if (key == k.key) ads_done_dialog(p->dialog, k.status);
}

// cg_bub.

void show_bubble_images(const colgrid_state& st, ads_hdlg dlg) {
    const nlist* n = st.bubble_blocks.get();
    // The blocks fill the images in list order, and images beyond the end of the list are cleared:
    // with four blocks, image5 and image6 stay blank.
    for (int i = 1; i <= 6; ++i) {
        const std::string key = "image" + std::to_string(i);
        if (n) {
            image_slide(dlg, key.c_str(), n->STR2 ? n->STR2 : "");
            n = n->NEXT;
        } else {
            image_clear(dlg, key.c_str(), -15);
        }
    }
}

void enable_label_tiles(const colgrid_state& st, ads_hdlg dlg) {
    // Any type but rb2 counts as letters, the same test that colgrid_label_sequence makes. The two
    // must agree, or the open box would not be the one that sets the first label.
    const int letters = st.bub_labels.type != "rb2";
    tile_enable(dlg, {"edit1", "toggle1"}, letters);
    tile_enable(dlg, "edit2", !letters);
}

int letter_ok(ads_hdlg dlg, const std::string& text, std::string& out) {
    // The cast matters where char is signed: isalpha is undefined for negative values other than
    // EOF, which accented letters could produce.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        show_alert("An alphabetic character must be\nentered for the starting letter.");
        ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
        return 0;
    }
    // Only the first character counts, so "AB" gives "A". A rejected entry never gets this far and
    // leaves out unchanged.
    out = text.substr(0, 1);
    return 1;
}

// The start number is a whole number, blanks around it allowed.
int number_ok(ads_hdlg dlg, const std::string& text, int& out) {
    const char* s = text.c_str();
    char* end = nullptr;
    // strtol reports an overflow through errno and does not reset it on success, so an old error
    // has to be cleared first.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    while (end && *end == ' ') ++end;
    // end == s means that no digits were found. Text left after the trailing blanks is refused as
    // well, so "12 " passes and "12a" does not. On failure out keeps its old value.
    if (end == s || !end || *end != '\0' || errno == ERANGE || v < -32768 || v > 32767) {
        show_alert("The starting number is not in the proper format.");
        ads_mode_tile(dlg, "edit2", MODE_SETFOCUS);
        return 0;
    }
    out = static_cast<int>(v);
    return 1;
}

std::string tile_text(ads_hdlg dlg, const char* key) {
    // Starts as an empty string, so a read that writes nothing gives empty text.
    char buf[256] = "";
    ads_get_tile(dlg, key, buf, sizeof buf);
    return buf;
}

void on_bub_image(ads_callback_packet* p) {
    if (!selected(p)) return;
    colgrid_state& st = cur();
    const std::string key = key_of(p);
    // The number after the five letters of "image" counts from 1 and the list from 0, so image3
    // means position 2.
    const int pos = std::atoi(key.c_str() + 5) - 1;
    const nlist* n = pos >= 0 ? nlist_nth(st.bubble_blocks.get(), pos) : nullptr;
    // An image without a block behind it can still be clicked, and must then leave the choice as
    // it is.
    if (!n || nlist_count(st.bubble_blocks.get()) <= pos) return;
    st.bub_name = n->STR1 ? n->STR1 : "";
    st.bub_path = n->STR3 ? n->STR3 : "";
    ads_set_tile(p->dialog, "text1", st.bub_name.c_str());
}

void on_bub_tile(ads_callback_packet* p) {
    colgrid_state& st = cur();
    const std::string key = key_of(p);
    const std::string v = p->value ? p->value : "";
    if (key == "rrow1") {
        // Values other than rb2 fall back to rb1, so the type is one of the two that the label
        // code expects.
        st.bub_labels.type = v == "rb2" ? "rb2" : "rb1";
        enable_label_tiles(st, p->dialog);
    } else if (key == "rrow2") {
        st.bub_labels.order = v == "rb4" ? "rb4" : "rb3";
    } else if (key == "toggle1") {
        st.bub_labels.exclude_io = v == "1";
    } else if (key == "edit1" && selected(p)) {
        // The results of both checks are dropped here, because on_bub_accept repeats them before
        // the dialog may close.
        letter_ok(p->dialog, v, st.bub_labels.letter);
    } else if (key == "edit2" && selected(p)) {
        number_ok(p->dialog, v, st.bub_labels.number);
    }
}

void on_bub_accept(ads_callback_packet* p) {
    colgrid_state& st = cur();
    // Reads the boxes again, as text may have been typed without an edit callback that stored it.
    // Both must be valid, including the one that is disabled for the present label type.
    if (!letter_ok(p->dialog, tile_text(p->dialog, "edit1"), st.bub_labels.letter)) return;
    if (!number_ok(p->dialog, tile_text(p->dialog, "edit2"), st.bub_labels.number)) return;
    ads_done_dialog(p->dialog, DLGOK);
}

// The handlers change the bub_ fields, a working copy of the current direction's bubble settings.
// They are copied back only on DLGOK, so cancelling leaves the bays as they were.
void bubble_dialog(colgrid_state& st) {
    colgrid_bays& b = *st.current;
    st.bub_name = b.bubble_block;
    st.bub_path = b.bubble_path;
    st.bub_labels = b.labels;
    std::vector<dlg_action> actions = {{"rrow1", on_bub_tile},  {"rrow2", on_bub_tile},  {"toggle1", on_bub_tile},
                                       {"edit1", on_bub_tile},  {"edit2", on_bub_tile},  {"accept", on_bub_accept},
                                       {"help", [](ads_callback_packet* p) {
                                            if (selected(p)) help("COLUMN_GRID,Bubbles");
                                        }}};
    for (const char* k : {"image1", "image2", "image3", "image4", "image5", "image6"}) actions.push_back({k, on_bub_image});
    const int status = dlg_run({.dcl_id = st.dcl_id,
                                .name = "cg_bub",
                                .actions = actions,
                                .setup = [&](ads_hdlg dlg) {
                                    ads_set_tile(dlg, "dbox", st.horizontal_shown ? "Horizontal Bay Bubbles"
                                                                                  : "Vertical Bay Bubbles");
                                    ads_set_tile(dlg, "text1", st.bub_name.c_str());
                                    ads_set_tile(dlg, "rrow1", st.bub_labels.type.c_str());
                                    ads_set_tile(dlg, "edit1", st.bub_labels.letter.c_str());
                                    ads_set_tile(dlg, "edit2", std::to_string(st.bub_labels.number).c_str());
                                    ads_set_tile(dlg, "rrow2", st.bub_labels.order.c_str());
                                    toggle_set(dlg, "toggle1", st.bub_labels.exclude_io);
                                    show_bubble_images(st, dlg);
                                    enable_label_tiles(st, dlg);
                                }});
    if (status != DLGOK) return;
    b.bubble_block = st.bub_name;
    b.bubble_path = st.bub_path;
    b.labels = st.bub_labels;
}

void on_bubbles(ads_callback_packet* p) {
    if (selected(p)) bubble_dialog(cur());
}

void on_accept(ads_callback_packet* p) {
    colgrid_state& st = cur();
    colgrid_bays& h = st.horizontal;
    colgrid_bays& v = st.vertical;
    if (!h.bays && !v.bays) {
        show_alert("No bays have been specified.\nYou must specify at least one bay.");
        ads_mode_tile(p->dialog, "button10", MODE_SETFOCUS);
        return;
    }
    // A missing bubble does not hold up the grid; it only turns the bubbles off for that
    // direction. A direction without bays gives no message, since it has nothing to label.
    if (h.bubbles && h.bays && h.bubble_path.empty()) {
        show_alert("No bubble was specified for the horizontal bays.");
        h.bubbles = 0;
    }
    if (v.bubbles && v.bays && v.bubble_path.empty()) {
        show_alert("No bubble was specified for the vertical bays.");
        v.bubbles = 0;
    }
    if (st.column_type == "rb5") {
        // Taken from the box itself, so that a name typed but not yet passed to on_block_name
        // counts too. The cut comes before the test, so the name checked is the one stored.
        const std::string name = tile_text(p->dialog, "edit6").substr(0, 39);
        if (name.empty()) {
            show_alert("No column block name has been specified.\nEither enter a column name or select a different "
                       "column option.");
            return;
        }
        if (!user_block_known(p->dialog, name)) return;
        st.user_block = name;
    }
    if (h.bays && v.bays) {
        ads_done_dialog(p->dialog, DLGOK);
        return;
    }
    int ran = 0;
    // One direction has no bays here, and the dialog asks about that one. DLGOK leaves cg_main
    // open so that bays can be added, while another answer closes it to ask for a bay length. If
    // the question could not be shown, ran is 0 and cg_main also stays open.
    const int status = dlg_run({.dcl_id = st.dcl_id, .name = h.bays ? "cg_bay_v" : "cg_bay_h"}, &ran);
    if (ran && status != DLGOK) ads_done_dialog(p->dialog, ST_BAY_LEN);
}

// The pause a status of cg_main asks for; 0 when the loop is to end without a grid.
int pause_for(colgrid_state& st, int status) {
    if (status == ST_CORNER) {
        ads_printf("%s", "\nPausing the dialogue box to obtain a point ...");
        ads_point p;
        // The prompt starts from a copy of the present corner, and st.corner changes only when a
        // point was given.
        ads_point_set(st.corner, p);
        if (prompt_point(0, nullptr, nullptr, "\nLower left corner: ", p, nullptr, nullptr, nullptr))
            ads_point_set(p, st.corner);
        return 1;
    }
    if (status == ST_MATCH) {
        colgrid_pick(st, 1);
        return 1;
    }
    // One row for each size that can be asked for, with its prompt and prompt arguments. A new
    // pick button for a size needs a status, an entry in the table of on_pick and a row here.
    static const struct {
        int status, size, bits, units;
        const char* prompt;
    } asks[] = {{ST_BAY_WD, CG_BAY_WD, 6, -1, "\nBay width "},       {ST_COL_DIA, CG_COL_DIA, 6, -1, "\nColumn diameter "},
                {ST_COL_LEN, CG_COL_LEN, 6, -1, "\nColumn length "},  {ST_COL_WD, CG_COL_WD, 6, -1, "\nColumn width "},
                {ST_COL_SCALE, CG_COL_SCALE, 6, 2, "\nColumn scale "}, {ST_COL_HT, CG_COL_HT, 4, -1, "\nColumn height "},
                {ST_BAY_LEN, CG_BAY_LEN, 6, -1, "\nBay length "}};
    for (const auto& a : asks) {
        if (a.status != status) continue;
        ads_printf("%s", "\nPausing the dialogue box to obtain a distance ...");
        eb_dist& e = st.sizes[a.size];
        double v = e.value;
        const int got = prompt_dist_default(a.bits, nullptr, nullptr, a.prompt, e.value, a.units, -1, &v, nullptr, nullptr);
        // Handled apart from the rest because the answer decides whether a grid is built at all:
        // colgrid_main reads bay_length_given right after this call.
        if (status == ST_BAY_LEN) {
            st.bay_length_given = got;
            if (got) e.value = v;
            return 1;
        }
        // Without an answer the old value stays, and the dialog comes back showing it.
        if (!got) return 1;
        e.value = v;
        e.varies = 0;
        if (status == ST_BAY_WD) {
            // Follows on_size in giving the width to the selected bays. No tiles are touched, as
            // the dialog is closed at this point and setup_main shows the result when it opens
            // again.
            colgrid_bays& b = *st.current;
            b.bay_width = v;
            b.varies = 0;
            selection_words sel(b.selection);
            for (const nlist* s = sel.words.get(); s; s = s->NEXT)
                if (nlist* n = nlist_nth(b.bays.get(), std::atoi(s->STR1 ? s->STR1 : "0"))) n->REAL = v;
            colgrid_renumber(b);
        }
        return 1;
    }
    return 1;
}

// Unloads the dialog file on every way out of colgrid_main. The id is a reference, so st.dcl_id is
// reset too and does not keep a handle that is no longer valid.
struct dcl_file {
    int& id;
    ~dcl_file() {
        if (id >= 0) ads_unload_dialog(id);
        id = -1;
    }
};

}  // namespace

// Returns 1 when a grid is to be built, which is after DLGOK or once a bay length was given for
// the missing direction. A failed load, a failed first pick, a cancel or a dialog that did not run
// gives 0.
int colgrid_main(colgrid_state& st) {
    colgrid_init(st);
    if (!dcl_load("colgrids.dcl", &st.dcl_id)) return 0;
    // Created only after the load has worked, and before the pick, so that a failed pick unloads
    // the file as well.
    dcl_file unload{st.dcl_id};
    if (!colgrid_pick(st, 0)) return 0;
    std::vector<dlg_action> actions = {
        {"accept", on_accept},      {"rrow1", on_direction},  {"list1", on_list},        {"button10", on_add},
        {"button11", on_delete},    {"button12", on_select_all}, {"button13", on_clear}, {"toggle1", on_toggle},
        {"toggle2", on_toggle},     {"button14", on_bubbles}, {"rrow2", on_column_type}, {"button6", on_block_pick},
        {"edit6", on_block_name},   {"button2", on_props},
        {"help", [](ads_callback_packet* p) {
             if (selected(p)) help("COLUMN_GRID");
         }}};
    for (const char* k : {"edit9", "edit3", "edit4", "edit5", "edit7", "edit8"}) actions.push_back({k, on_size});
    for (const char* k : {"button1", "button9", "button3", "button4", "button5", "button7", "button8", "button15"})
        actions.push_back({k, on_pick});
    for (;;) {
        // Must be set before the dialog opens, because setup_main and the bay handlers go through
        // st.current.
        st.current = &st.shown_bays();
        int ran = 0;
        const int status = dlg_run({.dcl_id = st.dcl_id,
                                    .name = "cg_main",
                                    .actions = actions,
                                    .setup = [&](ads_hdlg dlg) { setup_main(st, dlg); }},
                                   &ran);
        // The handle is of no use once the dialog has closed, so it is dropped before any pause
        // runs.
        st.main_dlg = nullptr;
        if (!ran) return 0;
        if (status == DLGOK) return 1;
        if (status == DLGCANCEL) return 0;
        // Cleared before each pause, so that only an answer from this pass can count as a given
        // bay length.
        st.bay_length_given = 0;
        pause_for(st, status);
        // This pause ends the loop either way, while the others go round again and reopen cg_main
        // with the changed state.
        if (status == ST_BAY_LEN) {
            if (st.bay_length_given) return 1;
            show_alert("A bay length was not specified, so the grid cannot be built.");
            return 0;
        }
    }
}
