// Picking values from a standards table: the dialogs stdtbl1..stdtbl3 of the navigator's dialog
// file, reopened after each pick on the screen, and the command-line form.
#include "core/stdtbl.h"

#include "adsdlg.h"
#include "app/lifecycle.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/prompt.h"
#include "core/settings.h"

#include <cstdlib>

using planx::settings;

namespace {

// Closing statuses of the dialog beyond OK and cancel.
enum { ST_PICK1 = 102, ST_PICK2 = 103, ST_PICK3 = 104, ST_RAW = 105 };

// Values asked on the command line must be positive and not zero (the boxes' check).
constexpr int dist_bits = 6;

// In these arrays index i stands for the same value throughout, matching box[i] and the table's
// titles[i + 1]; titles[0] is the heading of the dialog.
const char* const list_keys[] = {"list1", "list2", "list3"};
const char* const edit_keys[] = {"edit1", "edit2", "edit3"};
const char* const button_keys[] = {"button1", "button2", "button3"};
const char* const title_keys[] = {"text2", "text4", "text6"};
const char* const label_keys[] = {"text3", "text5", "text7"};

// Outlives the single dialog runs, so that values, selections and switches survive while the
// dialog is closed for a pick on the screen.
struct stdtbl_state {
    stdtbl_data* data = nullptr;
    std::string path, tag;
    int count = 1;             // values asked: 1 to 3
    int metric_lists = 0;      // the metric lists are shown
    int raw = 0;               // "toggle1": values on the command line
    // from_in and from_mm are the sizes of one inch and one millimetre in the drawing's base unit;
    // factor is the one that fits the list shown.
    double from_in = 1.0, from_mm = 1.0, factor = 1.0;
    eb_dist box[3];
    // A box not yet filled is shown blank when the dialog opens again, instead of showing its
    // stored number.
    bool filled[3] = {false, false, false};
    std::string selection[3] = {"0", "0", "0"};
    // BAD_DIALOG while no dialog is open, which keeps fill_box from writing to a tile.
    ads_hdlg dlg = BAD_DIALOG;
};

// The running pick, for the tile callbacks.
stdtbl_state* stdtbl_ctx = nullptr;

nlist* shown_list(const stdtbl_state& st, int i) { return st.metric_lists ? st.data->vm[i].get() : st.data->vi[i].get(); }

// The list choice and the factor change together here; setting one alone would scale the table's
// items by the wrong unit.
void show_units(stdtbl_state& st, int metric_lists) {
    st.metric_lists = metric_lists;
    st.factor = metric_lists ? st.from_mm : st.from_in;
}

// The box takes the chosen item's value in the units in use; 12 units when the list lacks it.
void fill_box(stdtbl_state& st, int i, const char* index) {
    st.selection[i] = index && *index ? index : "0";
    int n = std::atoi(st.selection[i].c_str());
    nlist* item = n >= 0 ? nlist_nth(shown_list(st, i), n) : nullptr;
    // The box holds drawing units, not table units. With the inch as base unit, a metric item of
    // 254 is multiplied by about 0.03937 and gives 10.
    st.box[i].value = st.factor * (item ? item->REAL : 12.0);
    st.filled[i] = true;
    if (st.dlg != BAD_DIALOG) ads_set_tile(st.dlg, edit_keys[i], dist_text(st.box[i].value).c_str());
}

void fill_list(stdtbl_state& st, int i) {
    list_tile_fill(st.dlg, list_keys[i], shown_list(st, i), -1, nullptr);
    ads_set_tile(st.dlg, list_keys[i], st.selection[i].c_str());
}

void accept_cb(ads_callback_packet* p) {
    stdtbl_state& st = *stdtbl_ctx;
    // In raw mode the edit boxes are disabled, so they are not checked; stdtbl_pick asks for the
    // values once the dialog has closed.
    if (st.raw) {
        ads_done_dialog(p->dialog, ST_RAW);
        return;
    }
    // The first box that fails its check returns without closing, so the user stays in the dialog.
    for (int i = 0; i < st.count; ++i)
        if (!valid_eb_dist(p->dialog, &st.box[i], nullptr)) return;
    ads_done_dialog(p->dialog, DLGOK);
}

void units_cb(ads_callback_packet* p) {
    stdtbl_state& st = *stdtbl_ctx;
    show_units(st, std::string(p->value ? p->value : "") == "rb2");
    for (int i = 0; i < st.count; ++i) {
        // A position in one list means nothing in the other, so the choice goes back to the first
        // item. The boxes keep their values, which are in drawing units and do not depend on the
        // list shown.
        st.selection[i] = "0";
        fill_list(st, i);
    }
}

void raw_cb(ads_callback_packet* p) {
    stdtbl_state& st = *stdtbl_ctx;
    toggle_get(p->dialog, "toggle1", &st.raw);
    // The lists stay enabled; the edit boxes, pick buttons and labels are switched off while raw
    // input is on.
    for (int i = 0; i < st.count; ++i)
        for (const char* key : {edit_keys[i], button_keys[i], label_keys[i]}) tile_enable(p->dialog, key, !st.raw);
}

template <int I>
void pick_cb(ads_callback_packet* p) {
    // A screen pick needs the dialog closed, so the button ends it with a status that names the
    // box: the second button has I = 1 and gives 103.
    ads_done_dialog(p->dialog, ST_PICK1 + I);
}

template <int I>
void list_cb(ads_callback_packet* p) {
    fill_box(*stdtbl_ctx, I, p->value);
}

template <int I>
void edit_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    stdtbl_state& st = *stdtbl_ctx;
    // A box counts as filled only after its text passes the check.
    if (valid_eb_dist_one(p->dialog, edit_keys[I], st.box, st.count, nullptr)) st.filled[I] = true;
}

// One instance per box, since the callback is given no box number; run_dialog picks them by index.
constexpr CLIENTFUNC pick_cbs[] = {pick_cb<0>, pick_cb<1>, pick_cb<2>};
constexpr CLIENTFUNC list_cbs[] = {list_cb<0>, list_cb<1>, list_cb<2>};
constexpr CLIENTFUNC edit_cbs[] = {edit_cb<0>, edit_cb<1>, edit_cb<2>};

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "STANDARDS_TABLES";
    show_help(nullptr, &topic);
}

// Opens the dialog once and gives its closing status (0 when it cannot be opened).
int run_dialog(stdtbl_state& st, bool first) {
    // The dialog is chosen by the number of values, so a count of 2 opens stdtbl2.
    static const char* const names[] = {"stdtbl1", "stdtbl2", "stdtbl3"};
    dlg_form form{.dcl_id = nav_dcl_id(),
                  .name = names[st.count - 1],
                  .actions = {{"accept", accept_cb}, {"rrow1", units_cb}, {"toggle1", raw_cb}, {"help", help_cb}}};
    for (int i = 0; i < st.count; ++i) {
        form.actions.push_back({list_keys[i], list_cbs[i]});
        form.actions.push_back({edit_keys[i], edit_cbs[i]});
        form.actions.push_back({button_keys[i], pick_cbs[i]});
    }
    form.setup = [&](ads_hdlg dlg) {
        // Stored before the tiles are filled, because fill_list and fill_box take the handle from
        // the state.
        st.dlg = dlg;
        ads_set_tile(dlg, "dbox", st.data->titles[0].c_str());
        ads_set_tile(dlg, "text1", ("Table: " + st.path + " -- " + st.tag).c_str());
        toggle_set(dlg, "toggle1", st.raw);
        ads_set_tile(dlg, "rrow1", st.metric_lists ? "rb2" : "rb1");
        for (int i = 0; i < st.count; ++i) {
            fill_list(st, i);
            ads_set_tile(dlg, title_keys[i], st.data->titles[i + 1].c_str());
            ads_set_tile(dlg, label_keys[i], (st.data->titles[i + 1] + ": ").c_str());
            // Only the first opening takes values from the lists. Later ones show the stored boxes
            // again, or a value just picked on the screen would be overwritten.
            if (first) fill_box(st, i, st.selection[i].c_str());
            else ads_set_tile(dlg, edit_keys[i], st.filled[i] ? dist_text(st.box[i].value).c_str() : "");
        }
        ads_mode_tile(dlg, "list1", MODE_SETFOCUS);
    };
    int status = dlg_run(form);
    st.dlg = BAD_DIALOG;
    return status;
}

// One value on the command line into its box; RETURN keeps the box as it is. 0 on cancel.
int ask_box(stdtbl_state& st, int i) {
    // The present value goes in as the default, and the box is written only when a new answer
    // comes back.
    double v = st.box[i].value;
    int none = 0;
    std::string prompt = "\n" + st.data->titles[i + 1] + ": ";
    if (!prompt_dist(dist_bits, nullptr, nullptr, prompt.c_str(), &v, nullptr, &none, nullptr)) return 0;
    if (!none) {
        st.box[i].value = v;
        st.filled[i] = true;
    }
    return 1;
}

// The values the dialog offers first: each list's first item in the drawing's unit system.
void first_values(const stdtbl_data& data, int count, ads_point values) {
    double f = 1.0;
    unit_convert(settings().metric ? "mm" : "in", unit_base().c_str(), 1.0, &f);
    for (int i = 0; i < count; ++i) {
        const nlist* item = settings().metric ? data.vm[i].get() : data.vi[i].get();
        values[i] = f * (item ? item->REAL : 12.0);
    }
}

}  // namespace

// values holds both the defaults and the results. Answers given before a cancel stay written
// although the return is 0, so a caller that needs all or nothing passes a copy, as stdtbl_pick
// does.
int stdtbl_raw_input(int count_code, ads_point values, const std::string& title1, const std::string& title2,
                     const std::string& title3) {
    if (settings().spy) ads_printf("%s", "\nSPY: Standards Tables turned off, using raw input ...");
    const std::string* titles[] = {&title1, &title2, &title3};
    int count = count_code - STDTBL_ONE + 1;
    // The limit of 3 keeps the index inside titles when count_code is too large.
    for (int i = 0; i < count && i < 3; ++i) {
        std::string prompt = "\n" + *titles[i] + ": ";
        double v = values[i];
        int none = 0;
        if (!prompt_dist(dist_bits, nullptr, nullptr, prompt.c_str(), &v, nullptr, &none, nullptr)) return 0;
        if (!none) values[i] = v;
    }
    return 1;
}

// Reads the table and then either asks on the command line, when tables are switched off, or runs
// the dialog until it ends with OK, cancel or raw input. values changes only on a return of 1.
int stdtbl_pick(const char* reference, const char* tag, int count_code, ads_point values) {
    if (count_code < STDTBL_ONE || count_code > STDTBL_THREE) return 0;
    stdtbl_data data;
    std::string path = reference ? reference : "";
    if (!stdtbl_read(path, tag, data)) return 0;
    int count = count_code - STDTBL_ONE + 1;
    if (!settings().stdtbls) {
        // The caller's values change only with an answer.
        ads_point asked = {0.0, 0.0, 0.0};
        first_values(data, count, asked);
        if (!stdtbl_raw_input(count_code, asked, data.titles[1], data.titles[2], data.titles[3])) return 0;
        // All three coordinates are copied, so when one value is asked the other two become 0.
        ads_point_set(asked, values);
        return 1;
    }

    stdtbl_state st;
    st.data = &data;
    st.path = path;
    st.tag = tag ? tag : "";
    st.count = count;
    std::string base = unit_base();
    unit_convert("in", base.c_str(), 1.0, &st.from_in);
    unit_convert("mm", base.c_str(), 1.0, &st.from_mm);
    show_units(st, settings().metric);
    for (int i = 0; i < 3; ++i) {
        // The key ties each box to its edit tile, which is how edit_cb's check is told the box it
        // is dealing with.
        st.box[i].key = edit_keys[i];
        st.box[i].label = data.titles[i + 1];
        st.box[i].units = -1;
        st.box[i].flags = EB_POSITIVE;
    }

    dlg_context<stdtbl_state> ctx(stdtbl_ctx, &st);
    int result = 0;
    // first is true for the opening run alone. Each continue after a screen pick clears it, so the
    // next run keeps the boxes.
    for (bool first = true;; first = false) {
        int status = run_dialog(st, first);
        if (status >= ST_PICK1 && status <= ST_PICK3) {
            // A cancelled pick on the screen leaves the box as it was.
            ask_box(st, status - ST_PICK1);
            continue;
        }
        if (status == ST_RAW) {
            result = 1;
            // The first cancelled question stops the loop and turns the whole result to 0, even if
            // earlier boxes were answered.
            for (int i = 0; i < st.count && result; ++i) result = ask_box(st, i);
        } else {
            result = status == DLGOK ? 1 : 0;
        }
        break;
    }
    if (result)
        for (int i = 0; i < 3; ++i) values[i] = st.box[i].value;
    return result;
}
