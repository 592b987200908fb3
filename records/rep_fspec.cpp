/*
 * Edits the layout of one report field in a dialog and writes it back on OK. rep_fspec_run finds
 * the field selected in the editor and puts an fspec_state behind the pointer running, through
 * which the callbacks reach it. fill copies the field's spec into the working copy and shows it,
 * and modes greys tiles by field type, role, visibility and width setting. accept_cb checks the
 * number boxes, stores each differing value and moves the field last. The editor's list is
 * refreshed after the dialog has ended, when OK was pressed and something changed.
 */
#include "records/rep_fspec.h"

#include "core/dlg.h"
#include "core/help.h"
#include "drawing/picker.h"
#include "records/rep_ed.h"

#include <cmath>
#include <string>

namespace {

// The buffer starts out empty, so a tile that yields nothing gives an empty string, which
// std::atoi later turns into 0. max cuts the text by bytes.
std::string tile(ads_hdlg dlg, const char* key, std::size_t max = TILE_STR_LIMIT) {
    char value[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, key, value, sizeof value);
    std::string s = value;
    if (s.size() > max) s.resize(max);
    return s;
}

// The dialog's working copies; the field is written only on OK.
struct fspec_state {
    // Borrowed from the caller of the dialog; the pop-up lists and the field both live in it.
    report_def* def = nullptr;
    // Position in def->fields, not the column number and not the field's index.
    std::size_t at = 0;
    // Callbacks keep visibility, automatic width, number format, boolean style and block current
    // here, because modes, samples_fill and accept_cb read them. Heading, justifications, totals
    // and letter case are read from their tiles on OK instead.
    report_field_spec work;
    eb_dist column_box, rotation_box, width_box;
    // Goes to 1 on a change and is not reset while the dialog runs, so switching a format there
    // and back still counts as changed.
    int changed = 0;
};

// The callbacks receive just a packet, so this is their way to the state. It has to be set before
// dlg_run, since fill and modes dereference it without a check.
fspec_state* running = nullptr;

// A negative position or one past the end falls back to the first node; the result is null just
// for an empty list.
nlist* node_at(nlist* list, int position) {
    int i = 0;
    for (nlist* n = list; n; n = n->NEXT, ++i)
        if (i == position) return n;
    return list;
}

// Selects the stored code in its pop-up; an unknown code becomes the first node's.
void pop_select(ads_hdlg dlg, const char* key, nlist* list, int& code) {
    // The row shown is the node's position while the value kept is its INT1. With codes 5, 7, 9 a
    // stored 7 selects row "1", and pop_code turns row 1 back into 7.
    int i = 0;
    for (nlist* n = list; n; n = n->NEXT, ++i)
        if (n->INT1 == code) {
            ads_set_tile(dlg, key, std::to_string(i).c_str());
            return;
        }
    // This alters the caller's working copy, not the field. On OK accept_cb reads row 0 from the
    // tile, so the unknown code is then replaced in the field as well; Cancel leaves it as it was.
    if (list) code = list->INT1;
    ads_set_tile(dlg, key, "0");
}

// An empty tile text counts as row 0 and so gives the first node's code; 0 is returned when the
// list is empty.
int pop_code(ads_hdlg dlg, const char* key, nlist* list) {
    nlist* n = node_at(list, std::atoi(tile(dlg, key).c_str()));
    return n ? n->INT1 : 0;
}

// The samples shown in pop3 hang in NESTED of the chosen number format. Precision is the row in
// that list: it selects the row here, and accept_cb stores the row number back. An unknown format
// leaves nothing to list.
void samples_fill(ads_hdlg dlg, const fspec_state& s) {
    nlist* format = nullptr;
    for (nlist* n = s.def->number_formats.get(); n; n = n->NEXT)
        if (n->INT1 == s.work.number_format) format = n;
    list_tile_fill(dlg, "pop3", format ? format->NESTED : nullptr, s.work.precision, nullptr);
}

// The tiles switched off for an invisible field. The toggle "toggle3" is left out on purpose of
// use: it must stay reachable so that the field can be made visible again.
constexpr const char* all_tiles[] = {"edit2", "text4", "edit3", "text5", "pop5", "text6",  "toggle1", "edit4", "text7",
                                     "toggle2", "toggle4", "pop1", "text8", "pop2", "text9", "pop3", "text10", "pop6",
                                     "text11", "pop4", "text12", "button1", "text3"};

// Works from the general to the particular: visibility, then field type, then role, then automatic
// width. Later steps override earlier ones, so their order matters.
void modes(ads_hdlg dlg, int invisible) {
    const fspec_state& s = *running;
    const report_field& f = s.def->fields[s.at];
    const bool member = f.role == REP_CONCAT_MEMBER;
    bool blocked = false;
    // Joined fields skip this branch even when invisible; their own restrictions are applied
    // further down.
    if (invisible && !member) {
        for (const char* k : all_tiles) tile_enable(dlg, k, 0);
        blocked = true;
    } else {
        if (!member)
            tile_enable(dlg, {"edit2", "text4", "edit3", "text5", "pop1", "text8", "pop5", "text6", "toggle1", "edit4", "text7"}, 1);
        if (f.type == "N") {
            tile_enable(dlg, {"pop4", "text12", "button1", "text3", "pop6", "text11"}, 0);
            tile_enable(dlg, {"toggle2", "toggle4", "pop2", "text9", "pop3", "text10"}, 1);
        } else if (f.type == "B") {
            tile_enable(dlg, {"toggle2", "toggle4", "pop2", "text9", "pop3", "text10", "pop6", "text11"}, 0);
            tile_enable(dlg, {"pop4", "text12"}, 1);
            // The block button and name belong to the user style alone; bool_style_cb repeats this
            // when the style changes.
            tile_enable(dlg, {"button1", "text3"}, s.work.bool_style == REP_BOOL_USER);
        } else {
            tile_enable(dlg, {"toggle2", "toggle4", "pop2", "text9", "pop3", "text10", "pop4", "text12", "button1", "text3"}, 0);
            tile_enable(dlg, {"pop6", "text11"}, 1);
        }
    }
    // Must follow the type branches: a numeric concat header gets "toggle2" enabled there, and it
    // is taken away again here because accept_cb stores totals just for fields outside a concat.
    if (member) tile_enable(dlg, {"edit1", "edit2", "text4", "edit3", "text5", "pop5", "text6", "toggle1", "edit4", "text7", "toggle2"}, 0);
    else if (f.role == REP_CONCAT_HEAD) tile_enable(dlg, "toggle2", 0);
    // blocked keeps the width box from being enabled again on an invisible field after the loop
    // above has disabled it.
    if (s.work.auto_width) tile_enable(dlg, {"edit4", "text7"}, 0);
    else if (!blocked && !member) tile_enable(dlg, {"edit4", "text7"}, 1);
}

void fill(ads_hdlg dlg) {
    fspec_state& s = *running;
    const report_field& f = s.def->fields[s.at];
    // Taken afresh from the field, before any tile is set, as the following lines show and adjust
    // this copy.
    s.work = f.spec;
    s.column_box.value = f.column;
    ads_set_tile(dlg, "text1", (f.source + ":" + f.name).c_str());
    ads_set_tile(dlg, "edit1", std::to_string(f.column).c_str());
    toggle_set(dlg, "toggle3", s.work.invisible);
    ads_set_tile(dlg, "edit2", s.work.heading.c_str());
    toggle_set(dlg, "toggle1", s.work.auto_width);
    toggle_set(dlg, "toggle2", s.work.totals);
    toggle_set(dlg, "toggle4", s.work.totals_in_place);
    s.rotation_box.value = s.work.heading_rotation;
    eb_dist_show(dlg, s.rotation_box);
    s.width_box.value = s.work.cell_width;
    eb_dist_show(dlg, s.width_box);
    pop_select(dlg, "pop5", s.def->heading_justifications.get(), s.work.heading_just);
    pop_select(dlg, "pop1", s.def->justifications.get(), s.work.body_just);
    pop_select(dlg, "pop2", s.def->number_formats.get(), s.work.number_format);
    // Has to come after the selection of "pop2", which may have replaced an unknown number format
    // in the working copy.
    samples_fill(dlg, s);
    pop_select(dlg, "pop6", s.def->letter_cases.get(), s.work.letter_case);
    pop_select(dlg, "pop4", s.def->bool_styles.get(), s.work.bool_style);
    ads_set_tile(dlg, "text3", s.work.bool_block.c_str());
    std::string words = f.type == "N" ? "Numeric" : f.type == "B" ? "Boolean" : "Character";
    if (f.role == REP_CONCAT_HEAD) words += "  (Concat Header)";
    else if (f.role == REP_CONCAT_MEMBER) words += "  (Concat Field)";
    ads_set_tile(dlg, "text2", words.c_str());
    modes(dlg, s.work.invisible);
}

void invisible_cb(ads_callback_packet* p) {
    toggle_get(p->dialog, "toggle3", &running->work.invisible);
    modes(p->dialog, running->work.invisible);
}

void column_cb(ads_callback_packet* p) { valid_eb_dist(p->dialog, &running->column_box, &running->changed); }
void rotation_cb(ads_callback_packet* p) { valid_eb_dist(p->dialog, &running->rotation_box, &running->changed); }
void width_cb(ads_callback_packet* p) { valid_eb_dist(p->dialog, &running->width_box, &running->changed); }

void format_cb(ads_callback_packet* p) {
    fspec_state& s = *running;
    const int code = pop_code(p->dialog, "pop2", s.def->number_formats.get());
    if (code == s.work.number_format) return;
    // The precision row is kept, so the new format's samples open at the same position as before.
    s.work.number_format = code;
    s.changed = 1;
    samples_fill(p->dialog, s);
}

void auto_width_cb(ads_callback_packet* p) {
    toggle_get(p->dialog, "toggle1", &running->work.auto_width);
    modes(p->dialog, running->work.invisible);
}

void bool_style_cb(ads_callback_packet* p) {
    fspec_state& s = *running;
    s.work.bool_style = pop_code(p->dialog, "pop4", s.def->bool_styles.get());
    tile_enable(p->dialog, {"button1", "text3"}, s.work.bool_style == REP_BOOL_USER);
}

void block_cb(ads_callback_packet* p) {
    std::string name;
    // Without a chosen block the previous name stays, both in the working copy and on screen.
    if (!get_block(name, 0)) return;
    running->work.bool_block = name;
    ads_set_tile(p->dialog, "text3", name.c_str());
}

// Writes and marks a change only when the value differs, so pressing OK on an untouched value does
// not by itself count as an edit.
template <class T>
void store(T& into, const T& value, int& changed) {
    if (into == value) return;
    into = value;
    changed = 1;
}

// Two passes: first every box that applies is checked, then values are stored. A failed check
// returns with the dialog still open and the field unwritten.
void accept_cb(ads_callback_packet* p) {
    fspec_state& s = *running;
    ads_hdlg dlg = p->dialog;
    report_field& f = s.def->fields[s.at];
    report_field_spec& spec = f.spec;
    int invisible = 0;
    toggle_get(dlg, "toggle3", &invisible);
    const bool member = f.role == REP_CONCAT_MEMBER;
    const bool open = !member && !invisible;
    if (open) {
        if (!valid_eb_dist(dlg, &s.column_box, &s.changed) || !valid_eb_dist(dlg, &s.rotation_box, &s.changed)) return;
        int auto_width = 0;
        toggle_get(dlg, "toggle1", &auto_width);
        // With automatic width on, the width box is greyed, so its content must not hold up OK.
        // The stored width is then left alone too, and is there again when automatic width is
        // switched off.
        if (!auto_width && !valid_eb_dist(dlg, &s.width_box, &s.changed)) return;
    }
    store(spec.invisible, invisible, s.changed);
    if (open) {
        int auto_width = 0;
        toggle_get(dlg, "toggle1", &auto_width);
        if (!auto_width) store(spec.cell_width, s.width_box.value, s.changed);
        store(spec.auto_width, auto_width, s.changed);
        store(spec.heading, tile(dlg, "edit2", 255), s.changed);
        // Concat headers and joined fields keep the totals value they had, matching the greyed
        // "toggle2".
        if (f.role == REP_CONCAT_NONE) {
            int totals = 0;
            toggle_get(dlg, "toggle2", &totals);
            store(spec.totals, totals, s.changed);
        }
        store(spec.heading_just, pop_code(dlg, "pop5", s.def->heading_justifications.get()), s.changed);
    }
    // From here to the letter case the values are stored whatever the role or visibility. Joined
    // fields have their own body layout, unlike heading and width, which are guarded by open.
    int in_place = 0;
    toggle_get(dlg, "toggle4", &in_place);
    store(spec.totals_in_place, in_place, s.changed);
    store(spec.body_just, pop_code(dlg, "pop1", s.def->justifications.get()), s.changed);
    store(spec.number_format, pop_code(dlg, "pop2", s.def->number_formats.get()), s.changed);
    store(spec.precision, std::atoi(tile(dlg, "pop3").c_str()), s.changed);
    store(spec.letter_case, pop_code(dlg, "pop6", s.def->letter_cases.get()), s.changed);
    if (open) store(spec.heading_rotation, s.rotation_box.value, s.changed);
    if (f.type == "B" && !invisible) {
        const int style = pop_code(dlg, "pop4", s.def->bool_styles.get());
        store(spec.bool_style, style, s.changed);
        // A block picked before switching to another style is dropped, and the field keeps its
        // earlier block name.
        if (style == REP_BOOL_USER) store(spec.bool_block, s.work.bool_block, s.changed);
    }
    // This step comes last: the move shifts elements of the vector, after which f and spec no
    // longer refer to this field.
    if (!member) {
        const int column = static_cast<int>(std::lround(s.column_box.value));
        if (column != f.column) {
            report_field_move(s.def->fields, s.at, column);
            s.changed = 1;
        }
    }
    ads_done_dialog(dlg, 1);
}

void help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,Field_Spec";
    show_help(nullptr, &topic);
}

}  // namespace

// Takes the field and its joined followers out, finds the place among the remaining fields, and
// puts them back as one run. Positions and references into fields held by the caller are stale
// afterwards.
void report_field_move(report_fields& fields, std::size_t at, int column) {
    if (at >= fields.size()) return;
    // For A, H, m1, m2, B with m1 and m2 joined to H, at = 1 gives end = 4, so H travels with
    // both.
    std::size_t end = at + 1;
    while (end < fields.size() && fields[end].role == REP_CONCAT_MEMBER) ++end;
    report_fields group(std::make_move_iterator(fields.begin() + static_cast<std::ptrdiff_t>(at)),
                        std::make_move_iterator(fields.begin() + static_cast<std::ptrdiff_t>(end)));
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(at), fields.begin() + static_cast<std::ptrdiff_t>(end));
    group.front().column = column;
    // A column beyond the remaining fields puts the group at the end.
    std::size_t where = fields.size();
    if (column <= 1) where = 0;
    else {
        int number = 0;
        // Counts fields other than joined ones, so the group cannot land inside another concat.
        // Moving A to column 2 in A, H, m1, m2, B leaves H, m1, m2, B; the second counted field is
        // B, giving H, m1, m2, A, B.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].role == REP_CONCAT_MEMBER) continue;
            if (++number == column) {
                where = i;
                break;
            }
        }
    }
    fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(where), std::make_move_iterator(group.begin()),
                  std::make_move_iterator(group.end()));
    report_fields_renumber(fields);
}

int rep_fspec_run(ads_hdlg editor) {
    report_def& def = work_current<report_def>();
    const std::string selection = tile(editor, "list1", 49);
    if (selection.empty()) return 0;
    // atoi stops at the first blank, so from a selection such as "3 5" row 3 is taken. It is
    // compared with the field's index, not with its position in the vector.
    const int wanted = std::atoi(selection.c_str());
    std::size_t at = def.fields.size();
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].index == wanted) at = i;
    if (at == def.fields.size()) return 0;
    fspec_state s;
    s.def = &def;
    s.at = at;
    s.column_box = {.key = "edit1", .label = "column position", .value = 1.0, .units = 2,
                    .flags = EB_INTEGER | EB_RANGE, .min = static_cast<double>(def.has_fields),
                    .max = static_cast<double>(def.last_column)};
    s.rotation_box = {.key = "edit3", .label = "heading rotation", .value = 0.0, .units = -1, .flags = EB_ANGLE};
    s.width_box = {.key = "edit4", .label = "cell width", .value = 12.0, .units = -1, .flags = EB_POSITIVE | EB_NONZERO};
    // s lives on this stack frame, so the dialog must finish before the function returns.
    dlg_context<fspec_state> hang(running, &s);
    const int status = dlg_run({.dcl_id = def.dcl_id,
                                .name = "rep_fspec",
                                .actions = {{"toggle3", invisible_cb},
                                            {"edit1", column_cb},
                                            {"edit3", rotation_cb},
                                            {"edit4", width_cb},
                                            {"pop2", format_cb},
                                            {"toggle1", auto_width_cb},
                                            {"pop4", bool_style_cb},
                                            {"button1", block_cb},
                                            {"accept", accept_cb},
                                            {"help", help_cb}},
                                .setup = [&def](ads_hdlg dlg) {
                                    // The rows must be in place before fill selects among them;
                                    // pop3 is filled by samples_fill, as its rows depend on the
                                    // chosen format.
                                    list_tile_fill(dlg, "pop1", def.justifications.get(), -1, nullptr);
                                    list_tile_fill(dlg, "pop2", def.number_formats.get(), -1, nullptr);
                                    list_tile_fill(dlg, "pop4", def.bool_styles.get(), -1, nullptr);
                                    list_tile_fill(dlg, "pop5", def.heading_justifications.get(), -1, nullptr);
                                    list_tile_fill(dlg, "pop6", def.letter_cases.get(), -1, nullptr);
                                    fill(dlg);
                                }});
    // Both tests are needed: format_cb sets changed at once, so it can be 1 after Cancel although
    // the field was not written.
    if (status == 1 && s.changed) {
        rep_ed_fill_list(def, editor, wanted);
        rep_ed_set_edited(def, editor, 1);
    }
    return status;
}
