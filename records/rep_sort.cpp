/*
 * Runs the sort dialog and the concatenation dialog for the field selected in the template
 * editor's list and puts the outcome into the current report_def. Each dialog fills a local state,
 * hangs it on a file-level pointer for its callbacks and lets them edit that copy, so a cancelled
 * dialog leaves the definition as it was. Sort values are copied back once dlg_run has returned 1,
 * and the other fields' priorities are then shifted to fit; concatenation roles are written by the
 * accept callback after its checks. Both dialogs finish by refilling the editor's list and marking
 * the definition edited.
 */
#include "records/rep_sort.h"

#include "core/dlg.h"
#include "core/help.h"
#include "core/report.h"
#include "records/rep_ed.h"
#include "records/rep_rows.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

std::string tile(ads_hdlg dlg, const char* key, std::size_t max = TILE_STR_LIMIT) {
    char value[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, key, value, sizeof value);
    std::string s = value;
    if (s.size() > max) s.resize(max);
    return s;
}

// The position of the field the editor's list selects, or the fields' size.
std::size_t selected(const report_def& def, ads_hdlg editor) {
    const std::string text = tile(editor, "list1", 49);
    // An empty tile means no selection; atoi would read it as 0 and pick the field whose index is
    // 0.
    if (text.empty()) return def.fields.size();
    const int wanted = std::atoi(text.c_str());
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].index == wanted) return i;
    return def.fields.size();
}

// Working copy of one field's sort settings. It goes back into the field when the dialog is
// accepted with changed set; the field pointer serves sort_modes, which needs the type.
struct sort_state {
    report_field* field = nullptr;
    int sort_on = 0, ascending = 1, subtotals = 0, case_sensitive = 0;
    eb_dist priority;
    int changed = 0;
};

// Callbacks receive just a packet, so they reach the state through this pointer; it must be set
// before dlg_run starts.
sort_state* sorting = nullptr;

// Has to run in setup and again after each change of sort_on, since the other tiles are usable for
// a sorted field alone, and the case toggle additionally needs type "C".
void sort_modes(ads_hdlg dlg) {
    const sort_state& s = *sorting;
    tile_enable(dlg, {"edit1", "text2", "rrow1", "toggle2"}, s.sort_on);
    tile_enable(dlg, "toggle3", s.sort_on && s.field->type == "C");
}

void sort_toggle(ads_hdlg dlg, const char* key, int& member) {
    toggle_get(dlg, key, &member);
    // Set on each click without comparing values, so switching a toggle on and off again still
    // counts as a change.
    sorting->changed = 1;
}

void sort_on_cb(ads_callback_packet* p) {
    sort_toggle(p->dialog, "toggle1", sorting->sort_on);
    sort_modes(p->dialog);
}
void subtotals_cb(ads_callback_packet* p) { sort_toggle(p->dialog, "toggle2", sorting->subtotals); }
void case_cb(ads_callback_packet* p) { sort_toggle(p->dialog, "toggle3", sorting->case_sensitive); }
void order_cb(ads_callback_packet* p) {
    sorting->ascending = tile(p->dialog, "rrow1") == "rb1" ? 1 : 0;
    sorting->changed = 1;
}
void priority_cb(ads_callback_packet* p) { valid_eb_dist(p->dialog, &sorting->priority, &sorting->changed); }
void sort_accept_cb(ads_callback_packet* p) {
    // The priority is checked once more here; if it is rejected the dialog stays open, so
    // rep_sort_dialog never applies a value that failed.
    if (valid_eb_dist(p->dialog, &sorting->priority, &sorting->changed)) ads_done_dialog(p->dialog, 1);
}
void sort_help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,Sorting";
    show_help(nullptr, &topic);
}

// One line of the list. The role is provisional: join_cb marks lines as plain members, and which
// one is the head is settled on accept.
struct concat_member {
    std::string source, name;
    std::size_t at;  // position in the definition's fields
    int role;
};

struct concat_state {
    std::string format;
    std::vector<concat_member> members;
    int changed = 0;
};

concat_state* joining = nullptr;

// Rebuilds the whole list from the members, so it must follow any change of their roles; "+" marks
// a joined line.
void concat_fill(ads_hdlg dlg) {
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (const concat_member& m : joining->members)
        ads_add_list(((m.role == REP_CONCAT_NONE ? " " : "+") + std::string("\t") + m.source + ":" + m.name).c_str());
    ads_end_list();
}

void needed_show(ads_hdlg dlg, const std::string& format) {
    ads_set_tile(dlg, "error", (std::to_string(concat_format_count(format)) + " field(s) needed for format string.").c_str());
}

// Turns the list tile's text into ascending positions without duplicates. Reading stops at the
// first thing that is not a number, and negatives are dropped: "3 1 3 -2" gives 1 and 3.
std::vector<std::size_t> positions(const std::string& text) {
    std::vector<std::size_t> out;
    std::istringstream in(text);
    long v = 0;
    while (in >> v)
        if (v >= 0) out.push_back(static_cast<std::size_t>(v));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void format_cb(ads_callback_packet* p) {
    const std::string text = tile(p->dialog, "edit1");
    if (text == joining->format) return;
    joining->format = text;
    joining->changed = 1;
    needed_show(p->dialog, text);
}

void join_cb(ads_callback_packet* p) {
    for (std::size_t at : positions(tile(p->dialog, "list1")))
        if (at < joining->members.size()) {
            joining->members[at].role = REP_CONCAT_MEMBER;
            joining->changed = 1;
        }
    concat_fill(p->dialog);
}

void unjoin_cb(ads_callback_packet* p) {
    // Clears the whole group regardless of the selection; changed is set only if some line was
    // joined.
    for (concat_member& m : joining->members) {
        if (m.role != REP_CONCAT_NONE) joining->changed = 1;
        m.role = REP_CONCAT_NONE;
    }
    concat_fill(p->dialog);
}

report_def* concat_def = nullptr;

void concat_accept_cb(ads_callback_packet* p) {
    concat_state& s = *joining;
    std::vector<std::size_t> marked;
    for (std::size_t i = 0; i < s.members.size(); ++i)
        if (s.members[i].role != REP_CONCAT_NONE) marked.push_back(i);
    if (!marked.empty() && marked.back() - marked.front() + 1 != marked.size()) {
        show_alert("Concatenated fields are only allowed if they are\nin consecutive order.");
        return;
    }
    // Read from the tile again rather than from the state, so text that format_cb has not taken
    // over is checked and stored too.
    const std::string format = tile(p->dialog, "edit1");
    // With nothing joined the format is not checked, which lets a group be dissolved whatever the
    // format says.
    if (!marked.empty()) {
        const int needed = concat_format_count(format);
        if (needed != static_cast<int>(marked.size())) {
            const std::string first = needed == 1 ? std::string("The format string specifies 1 field.")
                                                  : "The format string specifies " + std::to_string(needed) + " fields.";
            show_alert((first + "\nThe number of concatenated fields must match.").c_str());
            return;
        }
    }
    if (format != s.format) {
        s.format = format;
        s.changed = 1;
    }
    report_fields& fields = concat_def->fields;
    // All roles and formats of the group are cleared first; otherwise a field taken out of the
    // column would keep its old ones.
    for (const concat_member& m : s.members) {
        fields[m.at].role = REP_CONCAT_NONE;
        fields[m.at].concat_format.reset();
    }
    for (std::size_t k = 0; k < marked.size(); ++k) {
        report_field& f = fields[s.members[marked[k]].at];
        // The first marked field becomes the head, and the others follow as members; each carries
        // the same format.
        f.role = k == 0 ? REP_CONCAT_HEAD : REP_CONCAT_MEMBER;
        f.concat_format = s.format;
    }
    ads_done_dialog(p->dialog, 1);
}

void concat_help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,Concatenation";
    show_help(nullptr, &topic);
}

}  // namespace

// Closes the gap the field leaves and opens one where it arrives. Moving from 1 to 3 lowers the
// others at 2 and 3 to 1 and 2; inserting at 2 (old 0) raises 2 and 3 to 3 and 4; removing 2 (new
// 0) lowers 3 to 2.
void sort_priority_shift(report_fields& fields, const report_field& field, int old_priority, int new_priority) {
    if (old_priority == new_priority) return;
    for (report_field& f : fields) {
        // The field is recognised by address, so the caller must pass an element of this same
        // vector, not a copy.
        if (&f == &field || !f.spec.sort_on) continue;
        int& p = f.spec.sort_priority;
        if (old_priority == 0) {
            if (p >= new_priority) ++p;
        } else if (new_priority == 0) {
            if (p >= old_priority) --p;
        } else if (old_priority < new_priority) {
            if (p > old_priority && p <= new_priority) --p;
        } else if (p >= new_priority && p < old_priority) {
            ++p;
        }
    }
}

// With roles none, none, head, member, member, none, position 4 steps back to the head and yields
// 2, 3, 4, while position 1 yields 0, 1. The result is a contiguous ascending run, which the
// consecutive check on accept relies on; a position past the end gives an empty one.
std::vector<std::size_t> concat_group(const report_fields& fields, std::size_t at) {
    std::vector<std::size_t> out;
    if (at >= fields.size()) return out;
    std::size_t start = at;
    if (fields[at].role == REP_CONCAT_MEMBER) {
        while (start > 0 && fields[start].role == REP_CONCAT_MEMBER) --start;
    } else if (fields[at].role == REP_CONCAT_NONE) {
        while (start > 0 && fields[start - 1].role == REP_CONCAT_NONE) --start;
    }
    if (fields[start].role == REP_CONCAT_NONE) {
        for (std::size_t i = start; i < fields.size() && fields[i].role == REP_CONCAT_NONE; ++i) out.push_back(i);
    } else {
        out.push_back(start);
        for (std::size_t i = start + 1; i < fields.size() && fields[i].role == REP_CONCAT_MEMBER; ++i) out.push_back(i);
    }
    return out;
}

void rep_sort_dialog(ads_hdlg editor) {
    report_def& def = work_current<report_def>();
    const std::size_t at = selected(def, editor);
    if (at == def.fields.size()) return;
    report_field& f = def.fields[at];
    int highest = 0;
    for (const report_field& g : def.fields)
        if (g.spec.sort_on) highest = std::max(highest, g.spec.sort_priority);
    sort_state s;
    s.field = &f;
    s.sort_on = f.spec.sort_on;
    s.ascending = f.spec.ascending;
    s.subtotals = f.spec.subtotals;
    s.case_sensitive = f.spec.case_sensitive;
    // An unsorted field is offered the next free priority. With 1 and 2 in use it shows 3 and may
    // take 1 to 3, whereas a field already sorted may only move within 1 to 2.
    const int shown = f.spec.sort_on ? f.spec.sort_priority : highest + 1;
    s.priority = {.key = "edit1", .label = "priority", .value = static_cast<double>(shown), .units = 2,
                  .flags = EB_INTEGER | EB_RANGE, .min = 1.0,
                  .max = static_cast<double>(f.spec.sort_on ? std::max(highest, 1) : highest + 1)};
    dlg_context<sort_state> hang(sorting, &s);
    const int status = dlg_run({.dcl_id = def.dcl_id,
                                .name = "rep_sort",
                                .actions = {{"toggle1", sort_on_cb},
                                            {"toggle2", subtotals_cb},
                                            {"toggle3", case_cb},
                                            {"rrow1", order_cb},
                                            {"edit1", priority_cb},
                                            {"accept", sort_accept_cb},
                                            {"help", sort_help_cb}},
                                .setup = [&s, &f, shown](ads_hdlg dlg) {
                                    ads_set_tile(dlg, "text1", (f.source + ":" + f.name).c_str());
                                    toggle_set(dlg, "toggle1", s.sort_on);
                                    toggle_set(dlg, "toggle2", s.subtotals);
                                    toggle_set(dlg, "toggle3", s.case_sensitive);
                                    ads_set_tile(dlg, "rrow1", s.ascending ? "rb1" : "rb2");
                                    ads_set_tile(dlg, "edit1", std::to_string(shown).c_str());
                                    sort_modes(dlg);
                                }});
    if (status != 1 || !s.changed) return;
    // Must be read before the field is overwritten below. Zero stands for unsorted on both sides,
    // which is how sort_priority_shift tells insertion and removal from a move.
    const int old_priority = f.spec.sort_on ? f.spec.sort_priority : 0;
    const int new_priority = s.sort_on ? static_cast<int>(std::lround(s.priority.value)) : 0;
    f.spec.sort_on = s.sort_on;
    f.spec.sort_priority = new_priority;
    sort_priority_shift(def.fields, f, old_priority, new_priority);
    f.spec.ascending = s.ascending;
    f.spec.subtotals = s.subtotals;
    f.spec.case_sensitive = s.case_sensitive;
    rep_ed_fill_list(def, editor, f.index);
    rep_ed_set_edited(def, editor, 1);
}

void rep_concat_dialog(ads_hdlg editor) {
    report_def& def = work_current<report_def>();
    const std::size_t at = selected(def, editor);
    if (at == def.fields.size()) return;
    const std::vector<std::size_t> group = concat_group(def.fields, at);
    if (group.empty()) {
        show_alert("There must be at least 1 unconcatenated field available.\nYou can either add more fields or "
                   "unconcatenate some others.");
        return;
    }
    concat_state s;
    const report_field& first = def.fields[group.front()];
    // An existing column opens with its own format; a run of ordinary fields starts with an empty
    // one.
    if (first.role == REP_CONCAT_HEAD) s.format = first.concat_format.value_or("");
    for (std::size_t i : group) s.members.push_back({def.fields[i].source, def.fields[i].name, i, def.fields[i].role});
    dlg_context<concat_state> hang(joining, &s);
    dlg_context<report_def> hang_def(concat_def, &def);
    const int position = def.fields[at].index;
    const int status = dlg_run({.dcl_id = def.dcl_id,
                                .name = "rep_concat",
                                .actions = {{"edit1", format_cb},
                                            {"button1", join_cb},
                                            {"button2", unjoin_cb},
                                            {"accept", concat_accept_cb},
                                            {"help", concat_help_cb}},
                                .setup = [&s](ads_hdlg dlg) {
                                    concat_fill(dlg);
                                    ads_set_tile(dlg, "edit1", s.format.c_str());
                                    needed_show(dlg, s.format);
                                }});
    if (status != 1 || !s.changed) return;
    rep_ed_fill_list(def, editor, position);
    rep_ed_set_edited(def, editor, 1);
}
