// The dialog record_styles with its sub-dialogs tag_add, tag_mod and defval_add: the record
// styles of the drawing, the current style's description, fields and standard values, new styles
// and the style files. OK brings the objects of changed styles in line and saves the styles in
// the drawing; cancel drops every change.
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/report.h"
#include "drawing/style_impexp.h"
#include "drawing/style_mesh.h"
#include "drawing/style_new.h"
#include "records/rec_command.h"
#include "records/rec_objects.h"
#include "records/rec_state.h"
#include "records/rec_style_ops.h"
#include "records/rec_tiles.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The callbacks get only a packet, so they reach the working record here. It must be the same
// object the action was given as its parameter.
record_tool& tool() { return work_current<record_tool>(); }

void help(const char* topic) {
    std::string t = topic;
    show_help(nullptr, &t);
}

// The current field's values as list3 shows them.
void show_values(ads_hdlg dlg) {
    // Repairs the value position before drawing: past the end or -1 becomes 0, and an empty list
    // gives -1. Callers may therefore set t.value to 0 without looking at the field. The default
    // value is shown with a leading "*", the others with a space.
    record_tool& t = tool();
    std::vector<std::string> lines;
    if (const record_field* f = t.current_field())
        for (const record_value& v : f->values) lines.push_back((v.is_default ? "*" : " ") + v.text);
    if (t.value >= static_cast<int>(lines.size())) t.value = lines.empty() ? -1 : 0;
    if (t.value < 0 && !lines.empty()) t.value = 0;
    rec_fill_lines(dlg, "list3", lines, t.value);
    const record_field* f = t.current_field();
    // The position is tested again because it is -1 for a field without values, where indexing
    // would fail.
    toggle_set(dlg, "toggle1", f && t.value >= 0 && f->values[t.value].is_default);
}

void show_fields(ads_hdlg dlg) {
    // Keeps t.field when it is still in range, so a caller that wants a certain field current sets
    // it first. The value list is not redrawn here; that takes a call of show_values.
    record_tool& t = tool();
    std::vector<std::string> lines;
    for (const record_field& f : t.fields) lines.push_back(std::string(rec_type_letter(f.type)) + "\t" + f.name);
    if (t.field >= static_cast<int>(lines.size())) t.field = lines.empty() ? -1 : 0;
    if (t.field < 0 && !lines.empty()) t.field = 0;
    rec_fill_lines(dlg, "list2", lines, t.field);
}

void show_styles(ads_hdlg dlg) {
    record_tool& t = tool();
    style_list_fill(dlg, "list1", t.styles, -1, rec_current_style.c_str());
}

void show_style(ads_hdlg dlg) {
    // The fields go first, since show_values reads the field position that show_fields may have
    // corrected.
    record_tool& t = tool();
    show_fields(dlg);
    t.value = 0;
    show_values(dlg);
    ads_set_tile(dlg, "edit1", t.description.c_str());
}

// Takes the dialog's description and, when anything changed, encodes the current style again
// (marked for the update of its objects when its fields changed). 1, or 0 when the current style
// is not loaded.
int commit(ads_hdlg dlg) {
    record_tool& t = tool();
    const std::string typed = rec_tile_text(dlg, "edit1", static_cast<int>(rec_description_max));
    // The description is compared here because typing in its tile has no callback and so never
    // sets the changed flag.
    bool description_changed = typed != t.description;
    if (description_changed) t.description = typed;
    if (!description_changed && !t.changed()) return 1;
    style_entry* node = t.styles.find(rec_current_style.c_str());
    if (!node) return 0;
    resbuf* xdata = nullptr;
    rec_style_to_xdata(t, node->name.c_str(), &xdata);
    // The entry takes over the new chain and drops its old one.
    node->xdata.reset(xdata);
    // A change of the description alone is stored in the style but leaves its objects unmarked.
    // The changed flag itself is not cleared here; callers that move to another style do that.
    if (t.changed()) node->changed = true;
    return 1;
}

void cb_styles(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    record_tool& t = tool();
    ads_hdlg dlg = cpkt->dialog;
    style_entry* chosen = cpkt->value && *cpkt->value ? t.styles.find_index(std::atoi(cpkt->value)) : nullptr;
    // Picking the current style again must not decode it, as that would throw away edits not yet
    // committed.
    if (chosen && name_icmp(chosen->name.c_str(), rec_current_style) == 0) return;
    // The commit has to run while rec_current_style still names the old style and the decoded
    // fields are still its own. When nothing was chosen or the commit fails, the list is drawn
    // again so that its highlight returns to the current style.
    if (!chosen || !commit(dlg)) {
        show_styles(dlg);
        return;
    }
    rec_style_from_xdata(t, chosen->xdata.get());
    // Cleared so that edits of the previous style do not mark the new one as changed.
    t.changed() = 0;
    rec_current_style = chosen->name;
    t.kind.list_pos = cpkt->value;
    show_style(dlg);
}

void cb_fields(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    int n = cpkt->value && *cpkt->value ? std::atoi(cpkt->value) : 0;
    // A position outside the list falls back to the first field, or to -1 when the style has none.
    t.field = n >= 0 && n < static_cast<int>(t.fields.size()) ? n : (t.fields.empty() ? -1 : 0);
    t.value = 0;
    show_values(cpkt->dialog);
}

void cb_values(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    const record_field* f = t.current_field();
    if (!f || !cpkt->value || !*cpkt->value) return;
    int n = std::atoi(cpkt->value);
    if (n < 0 || n >= static_cast<int>(f->values.size())) return;
    t.value = n;
    // Only the selection moves, so it is enough to set the toggle; the list keeps its lines.
    toggle_set(cpkt->dialog, "toggle1", f->values[n].is_default);
}

void cb_new_style(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    ads_hdlg dlg = cpkt->dialog;
    // Edits go into the current style before the decoded form is given to another one.
    if (!commit(dlg)) return;
    std::string name;
    if (!style_new(t.styles, name)) return;
    resbuf* xdata = nullptr;
    // The new style is encoded from what is decoded now, so it starts as a copy of the current
    // style with its description, fields and values under the new name.
    rec_style_to_xdata(t, name.c_str(), &xdata);
    t.styles.insert(style_entry(name, rb_ptr(xdata)));
    t.changed() = 0;
    // From here the dialog works on the new style, and the flag is already 0 because the copy
    // holds no edits yet.
    style_apply(name, t);
    rec_current_style = name;
    show_styles(dlg);
    show_style(dlg);
}

void cb_imp_exp(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    ads_hdlg dlg = cpkt->dialog;
    // Committed first because the current style is applied afresh below, which would lose edits
    // held only in the decoded fields.
    if (!commit(dlg)) return;
    style_imp_exp(t);
    // The standard style is ensured before the current one is applied, as the import or export may
    // have altered the list of styles.
    style_ensure_standard(t);
    style_apply(rec_current_style, t);
    t.changed() = 0;
    show_styles(dlg);
    show_style(dlg);
}

// tag_add and tag_mod: the type of the radio row.
int chosen_type(ads_hdlg dlg) {
    const std::string rb = rec_tile_text(dlg, "rrow1", 31);
    // A button other than rb2 or rb3, or a tile that could not be read, counts as a character
    // field.
    return rb == "rb2" ? REC_NUMERIC : rb == "rb3" ? REC_BOOLEAN : REC_CHAR;
}

// The reverse of chosen_type; the two must name the same buttons for the same types.
const char* type_button(int type) { return type == REC_NUMERIC ? "rb2" : type == REC_BOOLEAN ? "rb3" : "rb1"; }

// Runs for the OK button and for Enter in the name tile. The sub-dialog stays open after a field
// is added, so several can be entered in a row; accepting an empty name closes it.
void tag_add_accept(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    ads_hdlg sub = cpkt->dialog;
    // Reads more than the 31 characters allowed, so that a name of, say, 40 reaches the length
    // check and is refused instead of being cut.
    std::string name = rec_tile_text(sub, "edit1", 99);
    if (name.empty()) {
        ads_done_dialog(sub, 1);
        return;
    }
    if (!rec_field_name_valid(t.fields, name, -1)) return;
    record_field f;
    f.name = name;
    f.type = chosen_type(sub);
    if (f.type == REC_BOOLEAN) rec_field_make_boolean(f);
    const bool first = t.fields.empty();
    // The current field is remembered by name, because inserting in name order can shift it. With
    // "c" at 0 and "a" added, "a" takes position 0 and the search below finds "c" at 1.
    const std::string current = t.current_field() ? t.current_field()->name : std::string();
    rec_field_insert(t.fields, std::move(f));
    t.field = current.empty() ? 0 : rec_field_find(t.fields, current);
    show_fields(t.dlg);
    // Only the first field changes what the value list has to show; otherwise the same field stays
    // current with its values.
    if (first) {
        t.value = 0;
        show_values(t.dlg);
    }
    ++t.added;
    const std::string note = t.added == 1 ? "1 field added." : std::to_string(t.added) + " fields added.";
    ads_set_tile(sub, "error", note.c_str());
    ads_set_tile(sub, "edit1", "");
    ads_mode_tile(sub, "edit1", MODE_SETFOCUS);
    t.changed() = 1;
}

void tag_add_edit(ads_callback_packet* cpkt) {
    // Other reasons, such as the tile losing the focus, must not add a field.
    if (cpkt->reason == CBR_SELECT) tag_add_accept(cpkt);
}

void cb_add_field(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    if (t.styles.empty()) {
        show_alert("There are no Styles to add to.");
        return;
    }
    // Counts the fields of this run of the sub-dialog only, for the note in its error tile.
    t.added = 0;
    dlg_run({.dcl_id = t.dcl_id,
             .name = "tag_add",
             .actions = {{"accept", tag_add_accept}, {"edit1", tag_add_edit}, {"help", [](ads_callback_packet*) {
                              help("RECORDS,FieldAdd");
                          }}},
             .setup = [](ads_hdlg sub) {
                 ads_set_tile(sub, "rrow1", "rb1");
                 ads_mode_tile(sub, "edit1", MODE_SETFOCUS);
             }});
    (void)cpkt;
}

void cb_delete_field(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    if (!t.current_field()) {
        show_alert("There are no Fields to delete.");
        return;
    }
    // The position stays, so the next field becomes current. After the last one is deleted it
    // steps back: with 3 fields and position 2 it becomes 1, and with a single field -1.
    t.fields.erase(t.fields.begin() + t.field);
    if (t.field >= static_cast<int>(t.fields.size())) t.field = static_cast<int>(t.fields.size()) - 1;
    show_fields(cpkt->dialog);
    t.value = 0;
    show_values(cpkt->dialog);
    t.changed() = 1;
}

// A rename can change the place in name order, so the field is taken out and inserted again
// instead of being edited where it stands. The caller has made sure that there is a current field.
void tag_mod_accept(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    ads_hdlg sub = cpkt->dialog;
    std::string name = rec_tile_text(sub, "edit1", 99);
    if (name.empty()) {
        ads_done_dialog(sub, 1);
        return;
    }
    // The field's own position is passed so that keeping its name is not reported as a duplicate.
    if (!rec_field_name_valid(t.fields, name, t.field)) return;
    // Copied before the erase, which ends the life of the element that current_field points to.
    record_field f = *t.current_field();
    t.fields.erase(t.fields.begin() + t.field);
    f.name = name;
    const int type = chosen_type(sub);
    // Standard values are dropped with a change of type, since they may not suit the new one; a
    // boolean field gets its fixed pair at once. With the same type the values and the default
    // survive the rename.
    if (type != f.type) {
        f.type = type;
        f.values.clear();
        f.default_value.clear();
        if (type == REC_BOOLEAN) rec_field_make_boolean(f);
    }
    t.field = rec_field_insert(t.fields, std::move(f));
    show_fields(t.dlg);
    t.value = 0;
    show_values(t.dlg);
    t.changed() = 1;
    ads_done_dialog(sub, 1);
}

void cb_modify_field(ads_callback_packet*) {
    record_tool& t = tool();
    if (!t.current_field()) {
        show_alert("There are no Fields to modify.");
        return;
    }
    dlg_run({.dcl_id = t.dcl_id,
             .name = "tag_mod",
             .actions = {{"accept", tag_mod_accept}, {"help", [](ads_callback_packet*) { help("RECORDS,FieldModify"); }}},
             .setup = [](ads_hdlg sub) {
                 // Never null here, as the field was checked before the sub-dialog was opened.
                 const record_field* f = tool().current_field();
                 ads_set_tile(sub, "rrow1", type_button(f->type));
                 ads_set_tile(sub, "edit1", f->name.c_str());
                 ads_mode_tile(sub, "edit1", MODE_SETFOCUS);
                 ads_mode_tile(sub, "edit1", MODE_SETSEL);
             }});
}

// A value the field can take, or false after the alert.
bool refuse_boolean(const record_field& f) {
    // True means that the field is boolean and the alert was shown, so the caller has to stop;
    // false lets it go on.
    if (f.type != REC_BOOLEAN) return false;
    show_alert("Boolean Fields can only consist of TRUE or FALSE");
    return true;
}

// Like the adding of fields, this keeps the sub-dialog open after a value and closes it on an
// empty one.
void defval_accept(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    ads_hdlg sub = cpkt->dialog;
    std::string text = rec_tile_text(sub, "edit1", static_cast<int>(rec_value_max));
    if (text.empty()) {
        ads_done_dialog(sub, 1);
        return;
    }
    record_field& f = *t.current_field();
    // The number is rewritten in its stored form before the search for duplicates, so "2.0" is
    // found to equal an existing "2". Text values are compared without case.
    if (f.type == REC_NUMERIC && !rec_number_text(text, text)) {
        show_alert("This value is not in a valid format.");
        return;
    }
    for (const record_value& v : f.values)
        if (name_icmp(v.text, text) == 0) {
            rec_alert_named("The Value ", text, " already exists.");
            return;
        }
    // Added at the end and not as default, so the positions of the other values and the field's
    // default_value stay as they are.
    f.values.push_back({text, false});
    show_values(t.dlg);
    ++t.added;
    const std::string note =
        t.added == 1 ? "1 standard value added." : std::to_string(t.added) + " standard values added.";
    ads_set_tile(sub, "error", note.c_str());
    ads_set_tile(sub, "edit1", "");
    ads_mode_tile(sub, "edit1", MODE_SETFOCUS);
    t.changed() = 1;
}

void defval_edit(ads_callback_packet* cpkt) {
    if (cpkt->reason == CBR_SELECT) defval_accept(cpkt);
}

void cb_add_value(ads_callback_packet*) {
    record_tool& t = tool();
    const record_field* f = t.current_field();
    if (!f) {
        show_alert("There are no Fields to add to.");
        return;
    }
    if (refuse_boolean(*f)) return;
    t.added = 0;
    dlg_run({.dcl_id = t.dcl_id,
             .name = "defval_add",
             .actions = {{"accept", defval_accept}, {"edit1", defval_edit}},
             .setup = [](ads_hdlg sub) { ads_mode_tile(sub, "edit1", MODE_SETFOCUS); }});
}

void cb_delete_value(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    record_field* f = t.current_field();
    if (!f || t.value < 0 || t.value >= static_cast<int>(f->values.size())) {
        show_alert("There are no Values to delete.");
        return;
    }
    // Deleting is refused as well, because a boolean field has to keep both of its values.
    if (refuse_boolean(*f)) return;
    f->values.erase(f->values.begin() + t.value);
    // After the last value is deleted the first becomes current; if none is left, show_values
    // turns the 0 into -1.
    if (t.value >= static_cast<int>(f->values.size())) t.value = 0;
    // The deleted value may have been the default, so default_value is worked out again from the
    // remaining flags.
    rec_field_fill_default(*f);
    show_values(cpkt->dialog);
    t.changed() = 1;
}

void cb_default(ads_callback_packet* cpkt) {
    record_tool& t = tool();
    ads_hdlg dlg = cpkt->dialog;
    record_field* f = t.current_field();
    if (!f || t.value < 0 || t.value >= static_cast<int>(f->values.size())) {
        show_alert("There are no Values to mark as default.");
        // The click has already switched the toggle on, so it is set back.
        toggle_set(dlg, "toggle1", 0);
        return;
    }
    int on = 0;
    toggle_get(dlg, "toggle1", &on);
    // Switching on moves the flag to this value and clears it on the others, which keeps a single
    // default. Switching off leaves the field without one.
    if (on)
        for (std::size_t i = 0; i < f->values.size(); ++i) f->values[i].is_default = static_cast<int>(i) == t.value;
    else
        f->values[t.value].is_default = false;
    rec_field_fill_default(*f);
    show_values(dlg);
    t.changed() = 1;
}

void cb_accept(ads_callback_packet* cpkt) {
    // Status 1 is what lets the action update the objects and save the styles. If the commit fails
    // the dialog stays open.
    if (commit(cpkt->dialog)) ads_done_dialog(cpkt->dialog, 1);
}

}  // namespace

// Lowercases the caller's string in place, so the name that gets stored is the lowered one. self
// is the position of the field being renamed, or -1 for a new field. An empty name passes, so
// callers handle it beforehand.
int rec_field_name_valid(const record_fields& fields, std::string& name, int self) {
    downcase(name);
    const int other = rec_field_find(fields, name);
    if (other >= 0 && other != self) {
        rec_alert_named("The Field ", name, " already exists.");
        return 0;
    }
    // 31 characters still pass, 32 do not.
    if (name.size() > rec_field_name_max) {
        show_alert("Field names cannot exceed 31 characters.");
        return 0;
    }
    // Read as unsigned char because isalnum is undefined for negative values, which characters
    // beyond ASCII can have as plain char.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') {
            show_alert("Field names can consist only of letters, numbers, and '_'.");
            return 0;
        }
    return 1;
}

// Edits live in the loaded styles while the dialog runs. Only OK carries them on to the objects
// and the mesh.
void records_styles_action(record_tool& t) {
    rec_tool_begin(t, REC_MODE_STYLES);
    if (!style_apply(rec_current_style, t)) return;
    const int status = dlg_run({.dcl_id = t.dcl_id,
                                .name = "record_styles",
                                .actions = {{"list1", cb_styles},
                                            {"list2", cb_fields},
                                            {"list3", cb_values},
                                            {"toggle1", cb_default},
                                            {"button1", cb_new_style},
                                            {"button2", cb_imp_exp},
                                            {"button3", cb_add_field},
                                            {"button4", cb_delete_field},
                                            {"button5", cb_modify_field},
                                            {"button6", cb_add_value},
                                            {"button7", cb_delete_value},
                                            {"accept", cb_accept},
                                            {"help", [](ads_callback_packet*) { help("RECORDS,Styles"); }}},
                                .setup = [](ads_hdlg dlg) {
                                    // The sub-dialogs redraw the lists of this dialog through the
                                    // stored handle, so it has to be set before one of them can
                                    // open.
                                    record_tool& w = tool();
                                    w.dlg = dlg;
                                    show_styles(dlg);
                                    ads_mode_tile(dlg, "list1", MODE_SETFOCUS);
                                    show_style(dlg);
                                }});
    // The handle is no longer valid once the dialog has closed.
    t.dlg = nullptr;
    if (status != 1) return;
    long count = 0;
    rec_update_objects(t, &count);
    if (count == 0)
        ads_printf("\nNo existing entities were affected by the style changes.");
    else if (count == 1)
        ads_printf("\n1 entity was updated to reflect the style changes.");
    else
        ads_printf("\n%ld entities were updated to reflect the style changes.", count);
    // Saved even when no object was updated, since a new style or a changed description touches no
    // object but still has to be kept.
    rec_style_save_mesh(t);
}
