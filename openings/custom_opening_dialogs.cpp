/*
 * Runs the Add and Modify dialogs of custom openings on the record that hangs.
 * custom_opening_dialog_run opens the form, on_dialog attaches the callbacks and fills the tiles,
 * and the callbacks write each change straight into the record. A pick button closes the dialog
 * with its own status; the caller passes that to custom_opening_pick_value and runs the dialog
 * again, which refills it from the record. In Modify a value may differ among the chosen openings,
 * which a separate varies flag marks until a definite value replaces it.
 */
#include "openings/custom_opening_dialogs.h"

#include "app/pick.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/prompt.h"
#include "core/report.h"
#include "drawing/blk.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/picker.h"
#include "drawing/style_msg.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_shape.h"
#include "opening_model/wall_tags.h"
#include "openings/custom_opening_read.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* varies = "*VARIES*";
constexpr std::size_t abbrev_max = 50;

bool modifying(const custom_opening_work& rec) { return rec.dialog_mode == CUSTOM_MODE_MODIFY; }

// In Modify the special opening-only block is shown as no name, since it is not one the user may
// choose.
std::string block_text(const custom_opening_work& rec) {
    if (modifying(rec)) {
        if (rec.block_varies) return varies;
        if (custom_opening_is_only_block(rec.block)) return {};
    }
    return path_abbrev(rec.block, abbrev_max);
}

void spring_tiles(ads_hdlg dlg, const custom_opening_work& rec) {
    tile_enable(dlg, {"edit9", "button9"}, custom_opening_has_spring(rec.shape));
}

void offset_tiles(ads_hdlg dlg, const custom_opening_work& rec) {
    tile_enable(dlg, {"edit6", "button6"}, rec.offset_tog);
}

// rb1 goes off together with the block tiles because an opening without a block is held at scale
// 1, which is rb2.
void block_tiles(ads_hdlg dlg, const custom_opening_work& rec) {
    tile_enable(dlg, {"button1", "text1", "rb1"}, !rec.opening_only);
}

// A callback without a value counts as no match.
int tile_is(const ads_callback_packet* cpkt, const char* value) {
    return cpkt->value && std::strcmp(cpkt->value, value) == 0;
}

void cb_edit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    custom_opening_work& rec = custom_opening_current();
    opening_size_edited(rec, cpkt->dialog, callback_key(cpkt), custom_opening_box_count(rec), CUSTOM_EB_HEADER, nullptr);
}

void cb_opening_only(ads_callback_packet* cpkt) {
    custom_opening_work& rec = custom_opening_current();
    rec.opening_only = tile_is(cpkt, "1") ? 1 : 0;
    // Marking the toggle forces scale 1 in the record and on the tile. Clearing it later enables
    // the tiles again but does not bring back the earlier scale.
    if (rec.opening_only) {
        rec.scale = 1;
        ads_set_tile(cpkt->dialog, "rrow1", "rb2");
    }
    block_tiles(cpkt->dialog, rec);
    if (modifying(rec)) {
        rec.opening_only_varies = 0;
        ads_set_tile(cpkt->dialog, "text4", "");
    }
}

void cb_block(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    custom_opening_work& rec = custom_opening_current();
    // The choice is made on a copy, so a cancelled or refused block leaves the record as it was.
    std::string chosen = rec.block;
    if (!get_block(chosen, BLK_PICK_FILE)) return;
    if (custom_opening_is_only_block(chosen)) {
        const std::string text = std::string("The block \"") + custom_opening_only_block +
                                 "\" is a special block for custom openings\nand should not be inserted manually.";
        show_alert(text.c_str());
    } else if (custom_opening_block_ok(chosen, 1)) {
        rec.block = chosen;
        rec.block_varies = 0;
    }
    // Also reached after a refusal, where it puts the kept block's name on the tile.
    ads_set_tile(cpkt->dialog, "text1", block_text(rec).c_str());
}

void cb_pick(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    const std::string key = callback_key(cpkt);
    // button2 ... button9 close with 100 ... 107.
    ads_done_dialog(cpkt->dialog, CUSTOM_PICK_HEIGHT + std::atoi(key.c_str() + std::strlen("button")) - 2);
}

void cb_shape(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    custom_opening_work& rec = custom_opening_current();
    // The tile's value is a position in shape_list, not a shape code; a missing or unknown
    // position gives null.
    const nlist* n = cpkt->value && *cpkt->value ? nlist_nth(rec.shape_list.get(), std::atoi(cpkt->value)) : nullptr;
    if (n) {
        rec.shape = n->INT1;
        // The list entry with the code OPENING_VARIES puts the shape back to varying; another
        // entry makes it definite.
        if (modifying(rec)) rec.shape_varies = rec.shape == OPENING_VARIES;
    } else {
        // With no usable entry the record falls back to varying or rectangular, and the popup is
        // set to match it.
        rec.shape = rec.shape_varies ? OPENING_VARIES : OPENING_RECTANGULAR;
        ads_set_tile(cpkt->dialog, "pop1", custom_opening_shape_index(rec, rec.shape).c_str());
    }
    // The new shape decides whether a spring distance applies, so this follows both branches.
    spring_tiles(cpkt->dialog, rec);
}

void cb_scale(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    custom_opening_work& rec = custom_opening_current();
    rec.scale = tile_is(cpkt, "rb2") ? 1 : 0;
    // Clicking either button settles the scale for the whole selection, so the varies mark goes.
    if (modifying(rec)) {
        rec.scale_varies = 0;
        ads_set_tile(cpkt->dialog, "text2", "");
    }
}

void cb_header_mode(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    custom_opening_work& rec = custom_opening_current();
    rec.hdr_tog = tile_is(cpkt, "rb4") ? 0 : 1;
    eb_dist& b = rec.size_eb[CUSTOM_EB_HEADER];
    // One edit box serves two stored values. With a header height of 80 and an elevation of 84,
    // choosing rb4 shows 84 and rb3 brings back 80, each with its own varies flag.
    b.value = rec.hdr_tog ? rec.header_height : rec.header_elevation;
    b.varies = rec.hdr_tog ? rec.header_height_varies : rec.header_elevation_varies;
    eb_dist_show(cpkt->dialog, b);
}

void cb_toggle2(ads_callback_packet* cpkt) {
    custom_opening_work& rec = custom_opening_current();
    const int on = tile_is(cpkt, "1") ? 1 : 0;
    // The two dialogs use the key toggle2 for different things: mirroring the hinge in Modify, and
    // switching the offset box on in Add.
    if (modifying(rec)) {
        rec.mirror_hinge = on;
    } else {
        rec.offset_tog = on;
        offset_tiles(cpkt->dialog, rec);
    }
}

void cb_toggle3(ads_callback_packet* cpkt) { custom_opening_current().mirror_swing = tile_is(cpkt, "1") ? 1 : 0; }

// Codes 1 and 2 are the ones custom_opening_dialog_fill shows as End and Center in Modify.
void cb_justification(ads_callback_packet* cpkt) { custom_opening_current().justification = tile_is(cpkt, "rb6") ? 1 : 2; }

void cb_accept(ads_callback_packet* cpkt) {
    custom_opening_work& rec = custom_opening_current();
    // A failed check returns before ads_done_dialog, so the dialog stays open for correction. The
    // header value is stored only once the boxes have passed.
    if (!custom_opening_validate(cpkt->dialog)) return;
    custom_opening_header_store(rec);
    ads_done_dialog(cpkt->dialog, DLGOK);
}

void cb_help(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    std::string topic = modifying(custom_opening_current()) ? "CUSTOM_OPENINGS,Modify" : "CUSTOM_OPENINGS,Add";
    show_help(nullptr, &topic);
}

// Ties a closing status to the box it fills and to the limits of its prompt.
struct pick_row {
    int status;
    int box;
    const char* prompt;  // null: the header's, by hdr_tog
    int bits;
};

// Sizes must be above zero and the two offsets may be zero but not negative. The header has no
// such limits.
constexpr pick_row pick_rows[] = {
    {CUSTOM_PICK_HEIGHT, CUSTOM_EB_HEIGHT, "\nOpening height ", RSG_NOZERO | RSG_NONEG},
    {CUSTOM_PICK_WIDTH, CUSTOM_EB_WIDTH, "\nOpening width ", RSG_NOZERO | RSG_NONEG},
    {CUSTOM_PICK_THICKNESS, CUSTOM_EB_THICKNESS, "\nOpening thickness ", RSG_NOZERO | RSG_NONEG},
    {CUSTOM_PICK_HEADER, CUSTOM_EB_HEADER, nullptr, 0},
    {CUSTOM_PICK_OFFSET, CUSTOM_EB_OFFSET, "\nOffset along wall ", RSG_NONEG},
    {CUSTOM_PICK_OFFSET_IW, CUSTOM_EB_OFFSET_IW, "\nOffset in wall ", RSG_NONEG},
    {CUSTOM_PICK_SPRING, CUSTOM_EB_SPRING, "\nOpening spring distance ", RSG_NOZERO | RSG_NONEG},
};

// Takes the values of a custom opening insert into the record.
void take_opening(custom_opening_work& rec, const std::string& block_name, const opening_values& v) {
    // The special block stands for an opening without a block, so its name is not taken over as
    // one.
    if (custom_opening_is_only_block(block_name)) {
        rec.opening_only = 1;
        rec.scale = 1;
        rec.block.clear();
    } else {
        rec.opening_only = 0;
        rec.block_varies = 0;
        rec.block = block_name;
    }
    rec.opening_only_varies = 0;
    // The offset along the wall is not among these, so CUSTOM_EB_OFFSET keeps what was entered.
    const std::pair<int, double> sizes[] = {{CUSTOM_EB_HEIGHT, v.height},       {CUSTOM_EB_WIDTH, v.width},
                                            {CUSTOM_EB_THICKNESS, v.thickness}, {CUSTOM_EB_OFFSET_IW, v.offset_in_wall},
                                            {CUSTOM_EB_SPRING, v.spring},       {CUSTOM_EB_HEADER, v.header_height}};
    for (const auto& [box, value] : sizes) {
        rec.size_eb[box].value = value;
        rec.size_eb[box].varies = 0;
    }
    rec.shape = v.shape;
    rec.shape_varies = 0;
    // An insert yields only a header height. Both stored values take it and hdr_tog is set to 1,
    // so that the box and its mode agree.
    rec.header_height = rec.header_elevation = v.header_height;
    rec.header_height_varies = rec.header_elevation_varies = 0;
    rec.hdr_tog = 1;
    // Modify only displays the justification of the selection, so a matched opening must not
    // replace it.
    if (!modifying(rec)) {
        rec.justification = v.justification;
        rec.justification_varies = 0;
    }
}

void on_dialog(ads_hdlg dlg) {
    // The actions come first because they also store the dialog handle in the record.
    custom_opening_dialog_actions(dlg);
    custom_opening_dialog_fill(dlg);
}

}  // namespace

const char* custom_opening_dialog_name(const custom_opening_work& rec) {
    return modifying(rec) ? "cust_mod" : "cust_add";
}

// Besides finding the position, counted from 0, this can change the record: a code not in the list
// makes rec.shape the first entry's, so that the shape and the popup agree.
std::string custom_opening_shape_index(custom_opening_work& rec, int code) {
    int at = 0;
    for (const nlist* n = rec.shape_list.get(); n; n = n->NEXT, ++at)
        if (n->INT1 == code) return std::to_string(at);
    if (rec.shape_list) rec.shape = rec.shape_list->INT1;
    return "0";
}

void custom_opening_header_store(custom_opening_work& rec) { opening_header_store(rec, CUSTOM_EB_HEADER); }

void custom_opening_dialog_fill(ads_hdlg dlg) {
    custom_opening_work& rec = custom_opening_current();
    const bool modify = modifying(rec);
    ads_set_tile(dlg, "text1", block_text(rec).c_str());
    toggle_set(dlg, "toggle1", rec.opening_only);
    if (modify) ads_set_tile(dlg, "text4", rec.opening_only_varies ? varies : "");
    block_tiles(dlg, rec);
    // Looked up before spring_tiles runs at the end, because the lookup may replace rec.shape and
    // the spring tiles depend on it.
    const std::string index = custom_opening_shape_index(rec, rec.shape);
    list_tile_fill(dlg, "pop1", rec.shape_list.get(), std::atoi(index.c_str()), nullptr);
    if (modify) ads_set_tile(dlg, "text2", rec.scale_varies ? varies : "");
    ads_set_tile(dlg, "rrow1", rec.scale == 1 ? "rb2" : "rb1");
    for (int i = 0; i < custom_opening_box_count(rec); ++i) eb_dist_show(dlg, rec.size_eb[i]);
    ads_set_tile(dlg, "rrow2", rec.hdr_tog == 1 ? "rb3" : "rb4");
    if (modify) {
        // The varies flag goes before the code; after that an odd code reads End, 2 reads Center
        // and other even codes leave the text empty.
        ads_set_tile(dlg, "text3", rec.justification_varies ? varies : rec.justification % 2 ? "End" : rec.justification == 2 ? "Center" : "");
        toggle_set(dlg, "toggle2", rec.mirror_hinge);
        toggle_set(dlg, "toggle3", rec.mirror_swing);
    } else {
        ads_set_tile(dlg, "rrow3", rec.justification % 2 ? "rb6" : "rb5");
        toggle_set(dlg, "toggle2", rec.offset_tog);
        offset_tiles(dlg, rec);
    }
    spring_tiles(dlg, rec);
}

void custom_opening_dialog_actions(ads_hdlg dlg) {
    custom_opening_work& rec = custom_opening_current();
    rec.dlg = dlg;
    const bool modify = modifying(rec);
    // The same count bounds the loops here, in the fill and in the validation, so the boxes
    // handled match the dialog that is open.
    for (int i = 0; i < custom_opening_box_count(rec); ++i) ads_action_tile(dlg, rec.size_eb[i].key.c_str(), cb_edit);
    ads_action_tile(dlg, "toggle1", cb_opening_only);
    ads_action_tile(dlg, "button1", cb_block);
    for (const char* key : {"button2", "button3", "button4", "button5", "button7", "button8", "button9"})
        ads_action_tile(dlg, key, cb_pick);
    // The offset along the wall has its button only in Add.
    if (!modify) ads_action_tile(dlg, "button6", cb_pick);
    ads_action_tile(dlg, "pop1", cb_shape);
    ads_action_tile(dlg, "rrow1", cb_scale);
    ads_action_tile(dlg, "rrow2", cb_header_mode);
    ads_action_tile(dlg, "toggle2", cb_toggle2);
    if (modify)
        ads_action_tile(dlg, "toggle3", cb_toggle3);
    else
        ads_action_tile(dlg, "rrow3", cb_justification);
    ads_action_tile(dlg, "accept", cb_accept);
    ads_action_tile(dlg, "help", cb_help);
}

// Tests run from the block to the sizes and stop at the first failure, so one alert is shown at a
// time. Add needs just the block test and the boxes; the tests between them concern values that
// vary in a selection.
int custom_opening_validate(ads_hdlg dlg) {
    custom_opening_work& rec = custom_opening_current();
    if (!rec.opening_only && rec.block.empty()) {
        show_alert("To add or modify openings, either a block name must be specified\n"
                   "or the Insert Opening Only toggle must be marked.");
        return 0;
    }
    if (modifying(rec) && !rec.opening_only) {
        // Varying blocks mean that each opening keeps its own, but an opening-only one in the
        // selection has none to keep.
        if (rec.held_opening_only && rec.block_varies) {
            show_alert("The selection set contained an opening only\nbut the Insert Opening Only toggle isunmarked\n"
                       "and the opening blocks vary.\nEither the Insert Opening Only toggle must be marked\n"
                       "or a specific block must be specified.");
            return 0;
        }
        // One named block goes into all the chosen openings, so its scale must be settled, and
        // with scale 0 so must height, width and thickness.
        if (!rec.block_varies) {
            if (rec.scale_varies) {
                show_alert("The scale cannot vary for a specific block.");
                return 0;
            }
            if (rec.scale == 0 && (rec.size_eb[CUSTOM_EB_HEIGHT].varies || rec.size_eb[CUSTOM_EB_WIDTH].varies ||
                                   rec.size_eb[CUSTOM_EB_THICKNESS].varies)) {
                show_alert("The height, width, and thickness cannot vary for an absolute block.");
                return 0;
            }
        }
    }
    return valid_eb_dist_all(dlg, rec.size_eb, custom_opening_box_count(rec), nullptr);
}

void custom_opening_pick_value(int status) {
    custom_opening_work& rec = custom_opening_current();
    // A status outside the pick range is ignored and leaves the record untouched.
    if (status < CUSTOM_PICK_HEIGHT || status > CUSTOM_PICK_SPRING) return;
    if (status != CUSTOM_PICK_MATCH && !rec.api_mode) style_message(-3011, nullptr, nullptr, 0);
    if (status == CUSTOM_PICK_MATCH) {
        custom_opening_match();
        return;
    }
    for (const pick_row& p : pick_rows) {
        if (p.status != status) continue;
        eb_dist& b = rec.size_eb[p.box];
        const char* prompt = p.prompt ? p.prompt : rec.hdr_tog == 1 ? "\nHeader height " : "\nHeader elevation ";
        double v = 0.0;
        // A prompt that gives no value returns here, so the box keeps its old value and its varies
        // flag.
        if (!prompt_dist_default(p.bits, nullptr, nullptr, prompt, b.value, b.units, -1, &v, nullptr, nullptr))
            return;
        b.value = v;
        // A picked value applies to the whole selection, so the box no longer varies.
        if (modifying(rec)) b.varies = 0;
    }
}

void custom_opening_match() {
    custom_opening_work& rec = custom_opening_current();
    // Asks again until a custom opening is chosen or the user picks nothing; the record changes
    // only in the first case.
    for (;;) {
        ads_name e;
        ads_point picked;
        int none = 0;
        if (!pick_entity(nullptr, "\nSelect an opening to set the dimensions: ", e, picked, "INSERT", nullptr, 1,
                         &none) ||
            none)
            return;
        insert_rec ins;
        int found = 0;
        std::string kind;
        // The order matters: the kind is looked up only in an insert that was read and found, and
        // its values are read only if it is a custom opening.
        if (ent_read_insert(e, ins.r, COORD_UCS, xtag_default_app, &found) && found &&
            xtag_get_string(ins.r.xdata, WALL_TAG_KIND, kind, 0) && kind == opening_kind_custom) {
            opening_values v;
            custom_opening_read_xdata(ins.r.xdata, v);
            take_opening(rec, ins.r.block, v);
            return;
        }
        style_message(-3023, rec.kind_label.c_str(), nullptr, 0);
    }
}

int custom_opening_dialog_run() {
    custom_opening_work& rec = custom_opening_current();
    dlg_form form;
    // A dialog file the command has already loaded is reused through its id; without one the form
    // names the file instead.
    if (rec.dcl_id >= 0)
        form.dcl_id = rec.dcl_id;
    else
        form.file = "custopen.dcl";
    form.name = custom_opening_dialog_name(rec);
    form.setup = on_dialog;
    // The status goes back to the caller's loop, which tells OK, a pick and cancel apart.
    return dlg_run(form);
}
