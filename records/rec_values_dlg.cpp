// The dialogs record_add and record_mod: a record style (or, in Modify, one of the styles the
// selected objects carry) with its fields and the values they give the objects, typed field
// after field or chosen from the standard values.
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/report.h"
#include "core/selset.h"
#include "drawing/style_guard.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "records/rec_command.h"
#include "records/rec_objects.h"
#include "records/rec_state.h"
#include "records/rec_tiles.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The callbacks work on this record, which must be the one the action was given.
record_tool& tool() { return work_current<record_tool>(); }

bool modifying() { return tool().mode == REC_MODE_MODIFY; }

void help(const char* topic) {
    std::string t = topic;
    show_help(nullptr, &t);
}

std::string field_line(const record_field& f) {
    // The name is cut to 18 characters for its column only; the field keeps its full name.
    return f.name.substr(0, 18) + "\t" + rec_type_letter(f.type) + "\t" + f.value;
}

void show_value(ads_hdlg dlg) {
    record_tool& t = tool();
    const record_field* f = t.current_field();
    ads_set_tile(dlg, "edit1", f ? f->value.c_str() : "");
    std::vector<std::string> lines;
    int selected = -1;
    if (f)
        for (const record_value& v : f->values) {
            // The first standard value that equals the field's value exactly, case included, is
            // selected in the popup. A typed value that is not among them leaves selected at -1
            // and the popup without a selection.
            if (selected < 0 && v.text == f->value) selected = static_cast<int>(lines.size());
            lines.push_back(v.text);
        }
    rec_fill_lines(dlg, "pop1", lines, selected);
    // A field without standard values offers nothing to choose, so the popup and its label are
    // disabled.
    tile_enable(dlg, {"pop1", "text3"}, !lines.empty());
    ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
    // With the whole text selected, typing replaces the old value at once.
    ads_mode_tile(dlg, "edit1", MODE_SETSEL);
}

void show_fields(ads_hdlg dlg) {
    record_tool& t = tool();
    std::vector<std::string> lines;
    for (const record_field& f : t.current_fields()) lines.push_back(field_line(f));
    // Does not correct t.field; callers set a valid position, or -1, before they call.
    rec_fill_lines(dlg, "list2", lines, t.field);
}

// The description and (Modify) the object count of the current style, its fields and the
// current field's value.
void show_style(ads_hdlg dlg) {
    record_tool& t = tool();
    std::string description = t.description;
    if (modifying() && t.group >= 0) {
        const record_group& g = t.groups[t.group];
        description = g.description;
        const std::string count = g.count == 1 ? "1 entity with this record style."
                                               : std::to_string(g.count) + " entities with this record style.";
        ads_set_tile(dlg, "error", count.c_str());
    }
    ads_set_tile(dlg, "text1", description.empty() ? "" : ("Description: " + description).c_str());
    show_fields(dlg);
    show_value(dlg);
}

void show_style_list(ads_hdlg dlg) {
    record_tool& t = tool();
    if (modifying()) {
        std::vector<std::string> names;
        for (const record_group& g : t.groups) names.push_back(g.style);
        // Modify lists only the styles found on the selected objects and selects by group
        // position. Add lists the loaded styles and selects by the position kept as text in
        // list_pos.
        rec_fill_lines(dlg, "list1", names, t.group);
    } else {
        style_list_fill(dlg, "list1", t.styles, std::atoi(t.kind.list_pos.c_str()), nullptr);
    }
}

// The fields of the style just made current in Add start from their defaults.
void start_from_defaults(record_tool& t) {
    for (record_field& f : t.fields) {
        // A field without a default starts with an empty value.
        f.value = f.default_value;
        f.varies = false;
    }
    t.field = t.fields.empty() ? -1 : 0;
}

// In Modify the values belong to the group, so they survive a switch to another style and back. In
// Add the style is decoded again and its fields return to their defaults.
void cb_style(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT || !cpkt->value || !*cpkt->value) return;
    record_tool& t = tool();
    const int n = std::atoi(cpkt->value);
    if (modifying()) {
        if (n == t.group || n < 0 || n >= static_cast<int>(t.groups.size())) return;
        t.group = n;
        rec_current_style = t.groups[n].style;
    } else {
        style_entry* chosen = t.styles.find_index(n);
        // Choosing the style already shown is ignored, as decoding it again would drop the values
        // typed so far.
        if (!chosen || std::to_string(n) == t.kind.list_pos) return;
        rec_style_from_xdata(t, chosen->xdata.get());
        start_from_defaults(t);
        rec_current_style = chosen->name;
        t.kind.list_pos = cpkt->value;
    }
    // Comes after the switch, because current_fields depends on the group or style now shown.
    t.field = t.current_fields().empty() ? -1 : 0;
    show_style(cpkt->dialog);
}

void cb_field(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    const int n = cpkt->value && *cpkt->value ? std::atoi(cpkt->value) : 0;
    if (n < 0 || n >= static_cast<int>(t.current_fields().size())) return;
    t.field = n;
    show_value(cpkt->dialog);
}

// The current field takes the value; the next field (after the last, the first) becomes current.
void take_value(ads_hdlg dlg, const std::string& value) {
    record_tool& t = tool();
    record_field* f = t.current_field();
    if (!f) return;
    // Stored before the lists are drawn again, so that the field's line shows the new value.
    f->value = value;
    f->varies = false;
    const int count = static_cast<int>(t.current_fields().size());
    // Wraps round: with 3 fields, position 2 gives (2 + 1) % 3 = 0. count cannot be 0 here, since
    // there is a current field.
    t.field = (t.field + 1) % count;
    show_fields(dlg);
    show_value(dlg);
}

// Blanks and tabs are dropped and case is ignored, so " t " gives TRUE. What is not TRUE, T or 1
// gives FALSE, including "yes" and an empty text.
std::string boolean_text(std::string typed) {
    std::string compact;
    for (char c : typed)
        if (c != ' ' && c != '\t') compact += c;
    upcase(compact);
    return compact == "TRUE" || compact == "T" || compact == "1" ? "TRUE" : "FALSE";
}

void cb_value(ads_callback_packet* cpkt) {
    // Only a confirmed entry counts. Taking the value when the tile merely loses the focus would
    // also move on to the next field.
    if (cpkt->reason != CBR_SELECT) return;
    record_tool& t = tool();
    const record_field* f = t.current_field();
    if (!f) return;
    std::string text = rec_tile_text(cpkt->dialog, "edit1", static_cast<int>(rec_value_max));
    if (f->type == REC_NUMERIC) {
        // An empty text is not a number either, so a numeric field cannot be blanked here and
        // stays current after the alert.
        if (!rec_number_text(text, text)) {
            show_alert("This value is not in a valid format.");
            return;
        }
    } else if (f->type == REC_BOOLEAN) {
        text = boolean_text(text);
    }
    take_value(cpkt->dialog, text);
}

void cb_standard(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    const record_field* f = t.current_field();
    if (!f || !cpkt->value || !*cpkt->value) return;
    const int n = std::atoi(cpkt->value);
    if (n < 0 || n >= static_cast<int>(f->values.size())) return;
    // A standard value is given as it is stored, without the checks for typed text.
    take_value(cpkt->dialog, f->values[n].text);
}

// Only notes the removal: the name goes to the removed list and the group out of the shown ones.
// The objects are left alone until the dialog is accepted.
void cb_remove_style(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    if (t.group < 0 || t.group >= static_cast<int>(t.groups.size())) return;
    // The name has to be saved before the erase, which drops the group together with its values.
    t.removed.push_back(t.groups[t.group].style);
    t.groups.erase(t.groups.begin() + t.group);
    // The next group moves up into this position. After the last one it steps back: with 2 groups
    // and position 1 it becomes 0, and with a single group -1.
    if (t.group >= static_cast<int>(t.groups.size())) t.group = static_cast<int>(t.groups.size()) - 1;
    if (t.group >= 0) rec_current_style = t.groups[t.group].style;
    t.field = t.current_fields().empty() || t.group < 0 ? -1 : 0;
    show_style_list(cpkt->dialog);
    // With no group left there is no style to show, so the tiles are emptied one by one instead of
    // through show_style.
    if (t.group < 0) {
        ads_set_tile(cpkt->dialog, "text1", "");
        ads_set_tile(cpkt->dialog, "error", "");
        rec_fill_lines(cpkt->dialog, "list2", {}, -1);
        rec_fill_lines(cpkt->dialog, "pop1", {}, -1);
        ads_set_tile(cpkt->dialog, "edit1", "");
        return;
    }
    show_style(cpkt->dialog);
}

// Add and Modify share the callbacks, which tell the two apart by the tool's mode. The mode must
// therefore be set before the dialog runs. Returns the dialog's status, 1 for OK.
int run_values_dialog(record_tool& t, const char* name) {
    std::vector<dlg_action> actions = {{"list1", cb_style},
                                       {"list2", cb_field},
                                       {"edit1", cb_value},
                                       {"pop1", cb_standard},
                                       {"accept", [](ads_callback_packet* c) { ads_done_dialog(c->dialog, 1); }}};
    if (t.mode == REC_MODE_MODIFY) {
        actions.push_back({"button1", cb_remove_style});
        actions.push_back({"help", [](ads_callback_packet*) { help("RECORDS,Modify"); }});
    } else {
        actions.push_back({"help", [](ads_callback_packet*) { help("RECORDS,Add"); }});
    }
    return dlg_run({.dcl_id = t.dcl_id, .name = name, .actions = actions, .setup = [](ads_hdlg dlg) {
                        tool().dlg = dlg;
                        show_style_list(dlg);
                        show_style(dlg);
                    }});
}

}  // namespace

void records_add_action(record_tool& t) {
    rec_tool_begin(t, REC_MODE_ADD);
    // The dialog offers only the styles with fields; the drawing keeps every style (nothing here
    // changes one, so the styles are not saved again).
    rec_styles_drop_empty(t);
    if (t.styles.empty()) {
        show_alert("A Record style with at least 1 Field must exist\nin order to add Records to an object.");
        return;
    }
    // The current style may be among those just dropped for having no fields; then the first
    // remaining one takes its place.
    if (!style_apply(rec_current_style, t)) {
        rec_current_style = t.styles.front().name;
        rec_style_from_xdata(t, t.styles.front().xdata.get());
        t.kind.list_pos = "0";
    }
    // Done once, before the loop. After each OK the records are added and the dialog opens again,
    // with no return to the defaults in between, until it ends with another status.
    start_from_defaults(t);
    while (run_values_dialog(t, "record_add") == 1) rec_add_to_objects(t);
    t.dlg = nullptr;
}

// Gathers the record styles of the chosen objects, lets the user edit or remove them, and applies
// the result to the same selection set in one step after OK.
void records_modify_action(record_tool& t) {
    rec_tool_begin(t, REC_MODE_MODIFY);
    ss_owner objects;
    int gathered = -1;
    // A result of -1 asks for another try. The old set is freed first and each try starts with a
    // new one.
    while (gathered == -1) {
        ss_free(objects.ss);
        objects.release();
        if (!ss_new(objects.ss)) return;
        gathered = rec_gather_from_objects(t, objects.ss);
    }
    // 0 ends the command quietly. Other results must come with at least one group, as the first is
    // read below without a check.
    if (gathered == 0) return;
    t.removed.clear();
    t.kind.list_pos = "0";
    t.group = 0;
    rec_current_style = t.groups[0].style;
    // Needs t.group set above, because current_fields returns the fields of the shown group.
    t.field = t.current_fields().empty() ? -1 : 0;
    if (run_values_dialog(t, "record_mod") == 1) {
        long count = 0;
        rec_modify_objects(t, objects.ss, &count);
        style_message(-3003, "Record", nullptr, count);
    }
    t.dlg = nullptr;
    // Cleared after OK and cancel alike, so that no removal or group is carried over into the next
    // use of the tool.
    t.removed.clear();
    t.groups.clear();
    t.group = -1;
}
