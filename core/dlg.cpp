/*
 * Runs the program's dialogs and moves values between their tiles and the program's records and
 * lists. dlg_run carries a dialog from its file to its closing status, and the question boxes are
 * built on it. List tiles speak in row numbers held as text, which the list helpers turn back into
 * nodes by position or by INDEX, so the fill functions must have numbered a list before INDEX is
 * relied on. The edit-box validators read a tile, check it, store the value and write the tidy
 * text back, refusing with an alert and the focus returned. Lengths pass through one base unit
 * taken from the settings.
 */
#include "core/dlg.h"

#include "core/dfl_num.h"

#include "core/dirs.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using planx::settings;
using planx::dirs;

namespace {

// The length test comes first, so the loop can index both texts with one counter. The casts matter
// because toupper is undefined for negative char values.
bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The buffer has one byte more than max for the terminator. A failed read gives an empty text,
// which the validators then treat as a blank box.
std::string get_tile(ads_hdlg dlg, const char* key, int max) {
    std::vector<char> buf(static_cast<std::size_t>(max) + 1, '\0');
    if (ads_get_tile(dlg, key, buf.data(), max + 1) != RTNORM) return {};
    return std::string(buf.data());
}

// An empty text counts as blank too, since the loop finds nothing to object to.
bool blank_text(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// Only shows the message and moves the focus; the validator itself must still return 0 to keep its
// caller from going on.
void refuse(ads_hdlg dlg, const char* key, const std::string& text) {
    show_alert(text.c_str());
    ads_mode_tile(dlg, key, MODE_SETFOCUS);
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The number given to ads_done_dialog comes back as the status from dlg_run, so these three
// callbacks fix the meaning of the question boxes' results.
void done_1(ads_callback_packet* p) { ads_done_dialog(p->dialog, 1); }
void done_2(ads_callback_packet* p) { ads_done_dialog(p->dialog, 2); }
void done_0(ads_callback_packet* p) { ads_done_dialog(p->dialog, 0); }

int question_box(const char* dialog, int buttons, const char* title, const char* l1, const char* l2, const char* l3) {
    // The first two buttons are bound for both kinds of box; the cancel tile is bound only for the
    // three-button dialogs.
    dlg_form form{.file = "alert.dcl", .name = dialog, .actions = {{"button1", done_1}, {"button2", done_2}}};
    if (buttons == 3) form.actions.push_back({"cancel", done_0});
    // Capturing by reference works because dlg_run calls setup before this function returns, while
    // the title and the lines still exist.
    form.setup = [&](ads_hdlg h) {
        if (title) ads_set_tile(h, "dbox", title);
        const char* lines[] = {l1, l2, l3};
        const char* keys[] = {"text1", "text2", "text3"};
        for (int i = 0; i < 3; ++i) {
            // A null line leaves its tile with whatever the dialog file put there.
            if (!lines[i]) continue;
            std::string padded;
            text_pad(lines[i], PAD_LEFT, 55, padded);
            ads_set_tile(h, keys[i], padded.c_str());
        }
    };
    return dlg_run(form);
}

// EB_ANGLE wins over EB_INTEGER. For lengths EB_INTEGER asks for no decimals, and otherwise -1
// takes the current precision.
std::string format_value(const eb_dist& r, double v) {
    char buf[ADS_MAXFMT + 1] = {};
    if (r.flags & EB_ANGLE) ads_angtos(v, -1, -1, buf);
    else ads_rtos(v, r.units, (r.flags & EB_INTEGER) ? 0 : -1, buf);
    return buf;
}

bool is_varies(std::string_view s) { return iequal(s, "*VARIES*") || iequal(s, "VARIES"); }

}  // namespace

// Directories are tried in list order and the first that holds the file decides. If the host
// refuses that file the search stops there, so a copy in a later directory does not stand in for a
// broken one.
int dcl_load(const char* file, int* dcl_id) {
    for (const nlist* d = dirs().dcl_dirs.get(); d; d = d->NEXT) {
        std::string path = path_join(d->STR1 ? d->STR1 : "", file);
        if (!path_exists(path)) continue;
        if (ads_load_dialog(path.c_str(), dcl_id) == RTNORM) return 1;
        show_alert(("Could not load DCL file\n" + quoted(path) + ".").c_str());
        return 0;
    }
    // The first directory is worded apart from the rest, so the alert lists the places in the
    // order they were searched.
    std::string text = "The DCL file " + quoted(file) + " was not found in\nthe directory ";
    text += quoted(dirs().dcl_dirs.get() && dirs().dcl_dirs->STR1 ? dirs().dcl_dirs->STR1 : "");
    if (dirs().dcl_dirs.get())
        for (const nlist* d = dirs().dcl_dirs->NEXT; d; d = d->NEXT)
            text += "\nor in " + quoted(d->STR1 ? d->STR1 : "");
    show_alert(text.c_str());
    return 0;
}

// The order is fixed: load the file, open the dialog, bind callbacks, fill tiles, then start. Each
// early return after loading still passes through the destructor of the local file object.
int dlg_run(const dlg_form& form, int* ran) {
    if (ran) *ran = 0;
    int id = form.dcl_id;
    if (form.file && !dcl_load(form.file, &id)) return 0;
    // The file loaded here goes again however the run ends.
    struct loaded_file {
        int id;
        bool own;
        ~loaded_file() {
            // A dialog file the caller passed by id is not owned here and stays loaded for its
            // next use.
            if (own) ads_unload_dialog(id);
        }
    } file{id, form.file != nullptr};
    // Starting from BAD_DIALOG lets the test below catch a handle that was not set as well as an
    // error code.
    ads_hdlg h = BAD_DIALOG;
    if (ads_new_dialog(form.name, id, NULLCB, &h) != RTNORM || h == BAD_DIALOG) return 0;
    for (const dlg_action& a : form.actions) ads_action_tile(h, a.key, a.callback);
    if (form.setup) form.setup(h);
    int status = 0;
    if (ads_start_dialog(h, &status) != RTNORM) return 0;
    // Set only after the dialog ended normally, so a caller can tell status 0 from a cancel apart
    // from status 0 for a dialog that did not run.
    if (ran) *ran = 1;
    return status;
}

// A negative width counts as 0 and gives an empty text. With "abcd" and width 10 there is room for
// 6 blanks: PAD_CENTER puts 3 in front, PAD_RIGHT puts 6, and PAD_LEFT adds none. No blanks are
// added behind the text.
void text_pad(std::string_view text, int align, int width, std::string& out) {
    if (width < 0) width = 0;
    auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) {
        out = std::string(text.substr(0, w));
        return;
    }
    std::size_t room = w - text.size();
    switch (align) {
    case PAD_LEFT: out = std::string(text); break;
    case PAD_CENTER: out = std::string(room / 2, ' ') + std::string(text); break;
    case PAD_RIGHT: out = std::string(room, ' ') + std::string(text); break;
    default: break;
    }
}

// A def other than 1 makes No the default button.
int yes_no_box(const char* title, int def, int, const char* l1, const char* l2, const char* l3) {
    return question_box(def == 1 ? "px_yesd_no" : "px_yes_nod", 2, title, l1, l2, l3);
}

int yes_no_cancel_box(const char* title, int def, int, const char* l1, const char* l2, const char* l3) {
    // A def other than 1 or 2 falls to the dialog with Cancel as default.
    const char* name = def == 1 ? "px_yesd_no_cancel" : def == 2 ? "px_yes_nod_cancel" : "px_yes_no_canceld";
    return question_box(name, 3, title, l1, l2, l3);
}

// Rows and INDEX are numbered together from 0, so a found node's INDEX is the row to select. A
// name takes precedence over index; when it is not found the tile is filled but no selection is
// set here.
int list_tile_fill(ads_hdlg dlg, const char* key, nlist* list, int index, const char* name) {
    int rc = ads_start_list(dlg, key, LIST_NEW, 0);
    int i = 0;
    for (nlist* n = list; n; n = n->NEXT) {
        n->INDEX = i++;
        // A node without text still gets an empty row; skipping it would shift the later rows
        // against their INDEX.
        ads_add_list(n->STR1 ? n->STR1 : "");
    }
    rc = ads_end_list();
    if (!list) return ads_set_tile(dlg, key, "");
    if (name) {
        nlist* hit = nlist_find_str(list, name, 1);
        if (!hit) return 0;
        return ads_set_tile(dlg, key, std::to_string(hit->INDEX).c_str());
    }
    if (index >= 0) return ads_set_tile(dlg, key, std::to_string(index).c_str());
    rc = ads_set_tile(dlg, key, "");
    return rc;
}

// Rows count only the shown nodes. With three nodes and the second hidden, INDEX becomes 0, -1, 1,
// so row 1 is the third node. A row of such a tile must be looked up by INDEX, not by position in
// the list.
void list_tile_fill_visible(ads_hdlg dlg, const char* key, nlist* list, int show_all) {
    ads_start_list(dlg, key, LIST_NEW, 0);
    int i = 0;
    for (nlist* n = list; n; n = n->NEXT) {
        if (n->INT2 == 1 && !show_all) {
            n->INDEX = -1;
            continue;
        }
        n->INDEX = i++;
        ads_add_list(n->STR2 ? n->STR2 : "");
    }
    ads_end_list();
}

void list_tile_select_all(ads_hdlg dlg, const char* key, const nlist* list, std::string* out) {
    list_tile_select_all(dlg, key, static_cast<std::size_t>(nlist_count(list)), out);
}

void list_tile_select_all(ads_hdlg dlg, const char* key, std::size_t count, std::string* out) {
    std::string text;
    // Three rows give "0 1 2 ", and the last blank is dropped below. With no rows the text stays
    // empty, which clears the selection.
    for (std::size_t i = 0; i < count; ++i) text += std::to_string(i) + " ";
    if (!text.empty()) text.pop_back();
    ads_set_tile(dlg, key, text.c_str());
    if (out) *out = text;
}

void list_tile_clear(ads_hdlg dlg, const char* key, std::string* out) {
    ads_set_tile(dlg, key, "");
    if (out) out->clear();
}

// The old value of out is overwritten without being released, so a list it held must be freed by
// the caller first. Leading blanks are skipped, and a blank text gives a null list. Words are cut
// to 255 characters.
void nlist_from_words(std::string_view text, nlist** out) {
    *out = nullptr;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    while (i < text.size()) {
        // The search starts one past i, so each pass moves forward. A second blank in a row
        // becomes the head of the next word: "0  3" gives "0" and " 3", which atoi still reads as
        // 3.
        std::size_t j = text.find(' ', i + 1);
        if (j == std::string_view::npos) j = text.size();
        std::string word(text.substr(i, std::min<std::size_t>(j - i, 255)));
        nlist_add(out, word.c_str(), NLIST_LAST);
        i = j + 1;
    }
}

int nlist_index_2_value(nlist* list, int index, std::string& out) {
    nlist* n = index >= 0 ? nlist_nth(list, index) : nullptr;
    if (n) {
        out = n->STR1 ? n->STR1 : "";
        return 1;
    }
    out = "???";
    if (settings().spy) ads_printf("%s", "\nSPY: nlist_index_2_value(), never found specified index!");
    return 0;
}

// Only the first number counts, so the selection "3 4" looks up row 3. Null or text without a
// number becomes -1 and takes the not-found path.
int nlist_sindex_2_value(nlist* list, const char* index, std::string& out) {
    char* end = nullptr;
    long v = index ? std::strtol(index, &end, 10) : -1;
    if (!index || end == index) v = -1;
    return nlist_index_2_value(list, static_cast<int>(v), out);
}

// Position 0 is also what a hit on the first node gives, so only the return value tells a match
// from a miss.
int nlist_value_2_index(const nlist* list, const char* value, int* pos) {
    int i = 0;
    for (const nlist* n = list; n; n = n->NEXT, ++i)
        if (value && n->STR1 && std::string_view(n->STR1) == value) {
            *pos = i;
            return 1;
        }
    *pos = 0;
    if (settings().spy) ads_printf("%s", "\nSPY: nlist_value_2_index(), never found specified value!");
    return 0;
}

int nlist_value_2_sindex(const nlist* list, const char* value, std::string& out) {
    int pos = 0;
    int rc = nlist_value_2_index(list, value, &pos);
    out = std::to_string(pos);
    return rc;
}

// Walks the list once alongside the selection, keeping its place between indexes, so an ascending
// selection costs a single pass. Values are compared exactly, with no tolerance. The first
// difference ends the walk with answer 1, and indexes after it are not checked. An empty selection
// returns 1 with answer 0.
int nlist_reals_vary(const nlist* list, const nlist* selection, int* answer) {
    *answer = 0;
    const nlist* at = list;
    int at_pos = 0;
    bool have_first = false;
    double first = 0.0;
    for (const nlist* s = selection; s; s = s->NEXT) {
        int want = s->STR1 ? std::atoi(s->STR1) : 0;
        if (want < at_pos) {  // out of order: start over
            at = list;
            at_pos = 0;
        }
        while (at && at_pos < want) {
            at = at->NEXT;
            ++at_pos;
        }
        if (!at) {
            *answer = 0;
            return 0;
        }
        if (!have_first) {
            first = at->REAL;
            have_first = true;
        } else if (at->REAL != first) {
            *answer = 1;
            return 1;
        }
    }
    return 1;
}

// Gives the last entry in selection order, which is the highest row only if the selection is
// ascending. An empty selection gives -1.
int sel_last_index(const nlist* selection) {
    if (!selection) return -1;
    while (selection->NEXT) selection = selection->NEXT;
    return selection->STR1 ? std::atoi(selection->STR1) : -1;
}

// Leading blanks are ignored but trailing ones are not: "abc" gives 1, while "abc " already gives
// 2.
int word_count_class(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return 0;
    return text.find(' ', i) == std::string_view::npos ? 1 : 2;
}

void toggle_set(ads_hdlg dlg, const char* key, int on) { ads_set_tile(dlg, key, on ? "1" : "0"); }

// Any reading other than exactly "1", a failed one included, sets on to 0.
void toggle_get(ads_hdlg dlg, const char* key, int* on) { *on = get_tile(dlg, key, 19) == "1" ? 1 : 0; }

void tile_enable(ads_hdlg dlg, const char* key, int on) { ads_mode_tile(dlg, key, on ? MODE_ENABLE : MODE_DISABLE); }

void tile_enable(ads_hdlg dlg, std::initializer_list<const char*> keys, int on) {
    for (const char* key : keys) tile_enable(dlg, key, on);
}

// The buffer starts empty, so a callback without a tile yields an empty key rather than stray
// characters.
std::string callback_key(const ads_callback_packet* cpkt) {
    char key[TILE_STR_LIMIT + 1] = "";
    if (cpkt && cpkt->tile) ads_get_attr_string(cpkt->tile, "key", key, sizeof key);
    return key;
}

// Rows are matched to INDEX, so source must have been numbered by a fill function, and hidden
// nodes do not disturb the match. Only STR1 and STR2 are carried into the new nodes. Since pos
// advances only after an insertion, the copies stand next to each other in selection order even
// when a row is not found.
void list_copy_selected(const nlist* source, const nlist* selection, int pos, nlist** dest) {
    for (const nlist* s = selection; s; s = s->NEXT) {
        int want = s->STR1 ? std::atoi(s->STR1) : -1;
        const nlist* src = source;
        while (src && src->INDEX != want) src = src->NEXT;
        if (!src) continue;
        nlist* node = nlist_new(src->STR1, src->STR2, nullptr, 0, 0, 0.0, nullptr, nullptr);
        nlist_insert_at(dest, node, pos++);
    }
}

// Rows are positions in source, but the removal from dest goes by name, so the two lists need not
// share an order.
void list_remove_selected(nlist* source, const nlist* selection, nlist** dest) {
    for (const nlist* s = selection; s; s = s->NEXT) {
        nlist* src = nlist_nth(source, s->STR1 ? std::atoi(s->STR1) : -1);
        if (!src || (s->STR1 && std::atoi(s->STR1) < 0)) continue;
        // The name is copied out before the deletion, so it does not depend on the node staying
        // alive.
        std::string name = src->STR1 ? src->STR1 : "";
        nlist_delete_str1(dest, name.c_str(), nullptr, nullptr, 0);
    }
}

// Walks up list b from index to the nearest item that is not among the selected rows of a, the two
// lists being matched by STR1. With a = X, Y, Z, selection "1" and b = X, Y, starting at 1 skips Y
// and returns 0. The result is -1 when each item up to the top is selected.
int sel_index_skip(const nlist* a, const nlist* b, const nlist* selection, int index) {
    auto selected = [&](int i) {
        const nlist* item = i >= 0 ? nlist_nth(const_cast<nlist*>(b), i) : nullptr;
        // A row beyond the end of b counts as not selected, so it is returned as it came.
        if (!item) return false;
        int pos = 0;
        bool found = false;
        for (const nlist* n = a; n; n = n->NEXT, ++pos)
            if (n->STR1 && item->STR1 && std::string_view(n->STR1) == item->STR1) {
                found = true;
                break;
            }
        if (!found) return false;
        for (const nlist* s = selection; s; s = s->NEXT)
            if (s->STR1 && std::atoi(s->STR1) == pos) return true;
        return false;
    };
    for (int i = index; i >= 0; --i)
        if (!selected(i)) return i;
    return -1;
}

// Works in two passes because each deletion shifts the positions behind it. Removing rows 1 and 2
// of A, B, C, D by position would take B and then D; noting their INDEX values first takes B and
// C. The INDEX values must therefore be distinct.
void nlist_remove_indexes(nlist** list, const nlist* indexes) {
    std::vector<int> values;
    for (const nlist* s = indexes; s; s = s->NEXT) {
        int pos = s->STR1 ? std::atoi(s->STR1) : -1;
        nlist* n = pos >= 0 ? nlist_nth(*list, pos) : nullptr;
        if (n) values.push_back(n->INDEX);
    }
    for (int v : values) {
        nlist* n = nlist_find_index(*list, v);
        if (n) nlist_delete_node(list, n, nullptr, nullptr, 0);
    }
}

// The tests are a chain, so a record with both EB_RANGE and EB_NONZERO is checked for its range
// only. Both range limits are accepted values. Nonzero means farther from 0 than the fuzz
// tolerance, so a tiny value is refused as zero.
int eb_dist_accepts(const eb_dist& r, double v) {
    if (!real_in_bounds(v)) return 0;
    if (r.flags & EB_NONNEG) return v >= 0.0;
    if (r.flags & EB_POSITIVE) return v > 0.0;
    if (r.flags & EB_RANGE) return v >= r.min && v <= r.max;
    if (r.flags & EB_NONZERO) return std::fabs(v) > settings().fuzzreal_tol;
    return 1;
}

// Goes from blank to "*VARIES*" to a parsed number, each with its own refusal. A refused text
// leaves value and varies as they were, but blank is updated before the later checks.
int valid_eb_dist(ads_hdlg dlg, eb_dist* r, int* changed) {
    const char* key = r->key.c_str();
    std::string text = get_tile(dlg, key, 40);
    if (blank_text(text)) {
        r->blank = 1;
        // An allowed blank keeps the earlier value in the record, so callers must look at blank
        // before using it.
        if (r->flags & EB_BLANK_OK) return 1;
        refuse(dlg, key, "A value must be entered for " + quoted(r->label) + ".");
        return 0;
    }
    r->blank = 0;
    if (is_varies(text) || text == "*") {
        if (!(r->flags & EB_VARIES)) {
            refuse(dlg, key, "\"*VARIES*\" is not allowed for " + quoted(r->label) + ".");
            return 0;
        }
        // A box that already said "*VARIES*" is not reported as changed again.
        if (!r->varies) {
            r->value = 1.0;
            r->varies = 1;
            if (changed) *changed = 1;
        }
        return 1;
    }
    double v = 0.0;
    int rc = (r->flags & EB_ANGLE) ? ads_angtof(text.c_str(), -1, &v) : ads_distof(text.c_str(), r->units, &v);
    if (rc != RTNORM) {
        refuse(dlg, key, "The value for " + quoted(r->label) + " is not in the proper format.");
        return 0;
    }
    if (!eb_dist_accepts(*r, v)) {
        const std::string label = quoted(r->label);
        // The bits are tested in the same order as in eb_dist_accepts, so the message names the
        // check that failed. A new check has to be added in both places.
        if (!real_in_bounds(v))
            refuse(dlg, key, "The value for " + label + " is too large.");
        else if (r->flags & EB_NONNEG)
            refuse(dlg, key, "The value for " + label + " cannot be negative.");
        else if (r->flags & EB_POSITIVE)
            refuse(dlg, key, "The value for " + label + " must be positive and non-zero.");
        else if (r->flags & EB_RANGE)
            refuse(dlg, key,
                   "The value for " + label + " must be in the range\n" + format_value(*r, r->min) + " to " +
                       format_value(*r, r->max) + ".");
        else if (r->flags & EB_NONZERO)
            refuse(dlg, key, "The value for " + label + " cannot be zero.");
        else
            refuse(dlg, key, "The value for " + label + " is not in the proper format.");
        return 0;
    }
    r->varies = 0;
    // Text that still matches the stored value's display returns before the value is replaced.
    // With four decimals 0.12345678 shows as "0.1235"; storing the reading of that text would lose
    // the remaining digits although the user changed nothing.
    if (format_value(*r, r->value) == text) return 1;
    if (v != r->value) {
        r->value = v;
        if (changed) *changed = 1;
    }
    std::string shown = format_value(*r, v);
    // The value is rounded by formatting it without decimals and reading that back, so the record
    // agrees with the box: 2.6 is shown and stored as 3.
    if ((r->flags & EB_INTEGER) && !(r->flags & EB_ANGLE)) {
        double whole = v;
        if (ads_distof(shown.c_str(), r->units, &whole) == RTNORM) r->value = whole;
        shown = std::to_string(static_cast<long>(std::lround(r->value)));
    }
    ads_set_tile(dlg, key, shown.c_str());
    return 1;
}

// Stops at the first refusal, so the user sees one alert. Records before that box have already
// taken their new values, and changed may be set even though the result is 0.
int valid_eb_dist_all(ads_hdlg dlg, eb_dist* recs, int count, int* changed) {
    for (int i = 0; i < count; ++i)
        if (!valid_eb_dist(dlg, &recs[i], changed)) return 0;
    return 1;
}

int valid_eb_dist_one(ads_hdlg dlg, const char* key, eb_dist* recs, int count, int* changed) {
    for (int i = 0; i < count; ++i)
        if (recs[i].key == key) return valid_eb_dist(dlg, &recs[i], changed);
    // An unknown key is a mistake in the calling code, not in the user's entry, so it is reported
    // but does not count as a refusal.
    show_alert(("P_ERROR: Never found specified key " + quoted(key ? key : "") + " in valid_eb_dist_one().").c_str());
    return 1;
}

int valid_eb_int(ads_hdlg dlg, int* value, const char* key, const char* label, int min, int max, int varies_ok,
                 int* varies, int* changed) {
    std::string text = get_tile(dlg, key, 40);
    std::string name = quoted(label ? label : "");
    if (blank_text(text)) {
        refuse(dlg, key, "A value must be entered for " + name + ".");
        return 0;
    }
    // Blanks are removed anywhere in the text and the result is written back before checking, so
    // "1 2" is read and shown as 12.
    std::string clean;
    for (char c : text)
        if (c != ' ') clean += c;
    ads_set_tile(dlg, key, clean.c_str());
    if (is_varies(clean)) {
        if (!varies_ok) {
            refuse(dlg, key, "\"*VARIES*\" or is not allowed for " + name + ".");
            return 0;
        }
        // Without a varies flag to set, the text falls through to the digit check and is refused
        // as no integer.
        if (varies) {
            if (!*varies) {
                *varies = 1;
                if (changed) *changed = 1;
            }
            return 1;
        }
    }
    // One leading minus is allowed, then one to five digits. "-12345" passes this step, while "+5"
    // and "123456" fail whatever max is. The limit also keeps the number well within a long before
    // the range test, whose bounds are inclusive.
    std::string digits = !clean.empty() && clean[0] == '-' ? clean.substr(1) : clean;
    bool ok = !digits.empty() && digits.size() <= 5;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) ok = false;
    long n = ok ? std::strtol(clean.c_str(), nullptr, 10) : 0;
    if (!ok || n < min || n > max) {
        refuse(dlg, key,
               "The value for " + name + " must be an integer\nin the range of " + std::to_string(min) + " to " +
                   std::to_string(max) + ".");
        return 0;
    }
    if (n != *value) {
        *value = static_cast<int>(n);
        if (changed) *changed = 1;
        if (varies) *varies = 0;
    }
    return 1;
}

// The abbreviation is looked up on each call, so a changed base unit takes effect at once.
std::string unit_base() { return settings().baseunit && settings().baseunit->STR2 ? settings().baseunit->STR2 : "in"; }

// With inches as system and "mm" as base unit, to_base gives 25.4 and the way back 1/25.4. A
// failed conversion shows its message and leaves the factor at 1.
double unit_system_factor(bool to_base) {
    const char* system = settings().metric ? "mm" : "in";
    const std::string base = unit_base();
    double f = 1.0;
    if (to_base) unit_convert(system, base.c_str(), 1.0, &f);
    else unit_convert(base.c_str(), system, 1.0, &f);
    return f;
}

// out holds the unconverted value from the start, so after a failure the caller has the input
// back, not an undefined number. The host writes to a local variable and out is updated only on
// success.
int unit_convert(const char* from, const char* to, double value, double* out) {
    *out = value;
    double r = value;
    if (ads_cvunit(value, from, to, &r) == RTNORM) {
        *out = r;
        return 1;
    }
    show_msg(("Could not convert units from\n" + quoted(from ? from : "") + " to " + quoted(to ? to : "") + ".").c_str());
    return 0;
}

// converted is set only on success and not cleared otherwise, so the caller must initialise it.
int unit_to_dwg(double value, double* out, const char* from, int* converted) {
    if (!unit_convert(from, unit_base().c_str(), value, out)) return 0;
    if (converted) *converted = 1;
    return 1;
}

std::string eb_dist_text(const eb_dist& rec) {
    if (rec.varies) return "*VARIES*";
    char text[ADS_MAXFMT + 1] = "";
    if (rec.flags & EB_ANGLE) ads_angtos(rec.value, -1, -1, text);
    else ads_rtos(rec.value, rec.units, -1, text);
    return text;
}

void eb_dist_show(ads_hdlg dlg, const eb_dist& rec) { ads_set_tile(dlg, rec.key.c_str(), eb_dist_text(rec).c_str()); }

// One factor serves the whole array. A default of 50 mm with an inch base unit loads as about
// 1.9685. Only value is set; varies and blank keep their state.
void eb_dist_load_defaults(eb_dist* recs, int count) {
    double f = 1.0;
    std::string base = unit_base();
    unit_convert(settings().metric ? "mm" : "in", base.c_str(), 1.0, &f);
    for (int i = 0; i < count; ++i)
        recs[i].value = (settings().metric ? recs[i].metric_default : recs[i].imperial_default) * f;
}

// The reverse of loading: values go back into the defaults of the active unit system, and those of
// the other system stay untouched.
void eb_dist_save_defaults(eb_dist* recs, int count) {
    double f = 1.0;
    std::string base = unit_base();
    unit_convert(base.c_str(), settings().metric ? "mm" : "in", 1.0, &f);
    for (int i = 0; i < count; ++i) {
        if (settings().metric) recs[i].metric_default = recs[i].value * f;
        else recs[i].imperial_default = recs[i].value * f;
    }
}

// Accepts -1 and 1 to 5. Anything else, 0 included, becomes -1, and the message appears only with
// spy or verbose on.
void unit_mode_check(int* mode) {
    if (*mode == -1 || (*mode >= 1 && *mode <= 5)) return;
    *mode = -1;
    if (settings().spy || settings().verbose)
        ads_printf("%s", "\nWARNING: Unit format specifier out of range, reset to current units.");
}

// x2 and y2 lie just outside the frame, so a tile's width and height can be passed as they are:
// 100 by 50 draws to column 99 and row 49.
void image_rect(int x1, int y1, int x2, int y2, int color) {
    auto s = [](int v) { return static_cast<short>(v); };
    ads_vector_image(s(x1), s(y1), s(x2 - 1), s(y1), s(color));
    ads_vector_image(s(x2 - 1), s(y1), s(x2 - 1), s(y2 - 1), s(color));
    ads_vector_image(s(x2 - 1), s(y2 - 1), s(x1), s(y2 - 1), s(color));
    ads_vector_image(s(x1), s(y2 - 1), s(x1), s(y1), s(color));
}

void image_box(int x1, int y1, int x2, int y2, int color) { image_rect(x1, y1, x2, y2, color); }

// The fill must come before the frame or it would paint over it. Drawing calls go to the image
// opened last, so the start and end calls must stay paired around them.
void image_clear(ads_hdlg dlg, const char* key, int color) {
    short w = 0, h = 0;
    ads_dimensions_tile(dlg, key, &w, &h);
    ads_start_image(dlg, key);
    ads_fill_image(0, 0, w, h, static_cast<short>(color));
    image_rect(0, 0, w, h, -16);
    ads_end_image();
}

void image_slide(ads_hdlg dlg, const char* key, const char* slide) {
    short w = 0, h = 0;
    ads_dimensions_tile(dlg, key, &w, &h);
    ads_start_image(dlg, key);
    ads_fill_image(0, 0, w, h, -2);
    image_rect(0, 0, w, h, -16);
    // The slide goes on after the fill and the frame, which would otherwise cover it. The last
    // argument for size is one less than the tile's, like the frame's far edge.
    ads_slide_image(0, 0, static_cast<short>(w - 1), static_cast<short>(h - 1), slide ? slide : "");
    ads_end_image();
}
