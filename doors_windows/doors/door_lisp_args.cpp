/*
 * Turns the argument lists of the two door functions into values of the current tool record. A
 * cursor takes one position at a time, so the order of the calls is the order of the arguments.
 * For most positions nil asks the user, an unexpected type keeps the value held, and a number its
 * box refuses is reported with its position and ends the call. The style is read before the sizes
 * because the door type and shape it brings decide which of them apply.
 */
#include "doors_windows/doors/door_lisp.h"

#include "app/objkind.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "doors_windows/doors/door_changes.h"
#include "doors_windows/doors/door_dialogs.h"
#include "doors_windows/dw_state.h"
#include "drawing/style_file.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "opening_model/opening_data.h"

#include <string>

namespace {

constexpr const char* varies = "*VARIES*";

// Reads the arguments one position at a time.
struct arg_cursor {
    const resbuf* at;
    int number = 0;  // the position just taken, from 1
    // Past the end of the list this returns null, which is_nil treats like nil, so a short list
    // leads to questions instead of an error. The number keeps counting there too.
    const resbuf* take() {
        const resbuf* r = at;
        if (at) at = at->rbnext;
        ++number;
        return r;
    }
};

bool is_nil(const resbuf* r) { return !r || r->restype == RTNIL; }

// A length position: a real goes into the box (varies cleared), nil asks with the pick status,
// anything else keeps the box. 0 after -2024 for a value outside the box's range.
int length_arg(arg_cursor& c, int box, int status, bool used) {
    door_tool_rec& rec = door_tool_current();
    const resbuf* r = c.take();
    // The position has been taken already, so an argument that does not apply is passed over
    // without shifting those behind it and without a question.
    if (!used) return 1;
    eb_dist& b = rec.size_eb[box];
    if (is_nil(r)) {
        door_pick_value(status);
        return 1;
    }
    if (r->restype != RTREAL) return 1;
    // The range is tested before anything is stored, so a refused value leaves the box as it was.
    if (!eb_dist_accepts(b, r->resval.rreal)) {
        report_u_error(msg_code::lisp_bad_arg, nullptr, c.number);
        return 0;
    }
    b.value = r->resval.rreal;
    b.varies = 0;
    return 1;
}

// A yes/no-like position: a short sets the flag when it equals one, nil asks. 0 when cancelled.
int keyword_arg(arg_cursor& c, int& flag, const char* keywords, const char* prompt, const char* def,
                const char* yes) {
    const resbuf* r = c.take();
    if (is_nil(r)) {
        std::string answer;
        if (!prompt_kword_default(0, keywords, prompt, def, answer, nullptr)) return 0;
        flag = answer == yes;
        return 1;
    }
    // Any short other than 1 clears the flag, so both 0 and 2 mean no. Other types leave it alone.
    if (r->restype == RTSHORT) flag = r->resval.rint == 1;
    return 1;
}

int header_args(arg_cursor& c) {
    door_tool_rec& rec = door_tool_current();
    // The toggle must be settled before door_header_store, which uses it to choose between header
    // height and elevation.
    if (!keyword_arg(c, rec.hdr_tog, "Height Elevation", "\nUse header Height/", "Elevation", "Height")) return 0;
    if (!length_arg(c, DOOR_EB_HEADER, 108, true)) return 0;
    door_header_store(rec);
    return 1;
}

int percent_arg(arg_cursor& c) {
    door_tool_rec& rec = door_tool_current();
    eb_dist& b = rec.size_eb[DOOR_EB_PERCENT_OPEN];
    const resbuf* r = c.take();
    if (is_nil(r)) {
        int v = 0;
        if (!prompt_int_default(RSG_NONEG | RSG_NOZERO, nullptr, "\nPercent open ", static_cast<int>(b.value), &v,
                                nullptr, nullptr))
            return 0;
        // A typed number above 100 is not stored and the percentage held stays. Passed as an
        // argument it has to be a short; a real is ignored.
        if (v >= 1 && v <= 100) b.value = v;
        b.varies = 0;
        return 1;
    }
    if (r->restype != RTSHORT) return 1;
    if (!eb_dist_accepts(b, r->resval.rint)) {
        report_u_error(msg_code::lisp_bad_arg, nullptr, c.number);
        return 0;
    }
    b.value = r->resval.rint;
    b.varies = 0;
    return 1;
}

// The style position: a name makes it current, loaded from its file when the drawing lacks it.
int style_arg(arg_cursor& c, int* imported, bool keep_varies) {
    door_tool_rec& rec = door_tool_current();
    const resbuf* r = c.take();
    // Nil, an empty name or another type keeps the current style; this position never asks.
    if (r && r->restype == RTSTR && r->resval.rstring && *r->resval.rstring) door_current_style = r->resval.rstring;
    // Doors of different styles may keep them when modified. There is no style of that name to
    // load, so loading must be skipped.
    if (keep_varies && door_current_style == varies) return 1;
    int loaded = 0;
    if (!style_autoload(rec, door_current_style, &loaded)) return 0;
    *imported |= loaded;
    return style_apply(door_current_style, rec);
}

// Arched tops keep a spring of their own; the Gothic one only in openings, pockets and the
// six-panel overhead door.
bool lisp_spring_used(const door_tool_rec& rec) {
    // The dialogs use door_spring_used, which asks door_type_free_top about top type 2. Here the
    // types are listed by name, so a new door type has to be considered in both places.
    if (rec.top_type == 1 || rec.top_type == 3 || rec.top_type == 4) return false;
    if (rec.top_type != 2) return true;
    return rec.door_type == DOOR_OPENING || rec.door_type == DOOR_POCKET || rec.door_type == DOOR_DOUBLE_POCKET ||
           rec.door_type == DOOR_OVERHEAD_6;
}

}  // namespace

int door_api_add_args(const resbuf* args, int* imported) {
    door_tool_rec& rec = door_tool_current();
    spy_api_args(args);
    arg_cursor c{args};
    if (!style_arg(c, imported, false)) return 0;
    if (!length_arg(c, DOOR_EB_HEIGHT, 106, true) || !length_arg(c, DOOR_EB_WIDTH, 107, true) ||
        !length_arg(c, DOOR_EB_LEAF_WIDTH, 114, door_leaf_width_used(rec.door_type)) ||
        !length_arg(c, DOOR_EB_SPRING, 113, lisp_spring_used(rec)) || !header_args(c) ||
        !keyword_arg(c, rec.offset_tog, "Yes No", "\nUse along wall offset? ", "Y", "Yes") ||
        !length_arg(c, DOOR_EB_OFFSET_ALONG, 109, rec.offset_tog == 1) ||
        !length_arg(c, DOOR_EB_OFFSET_IN_WALL, 111, true))
        return 0;
    const resbuf* j = c.take();
    if (is_nil(j)) {
        std::string answer;
        if (!prompt_kword_default(0, "End Center", "\nJustify End/", "Center", answer, nullptr)) return 0;
        // The record receives 1 for End and 2 for Center. A number is reduced by parity, so 3 is
        // stored as 1.
        rec.justification = answer == "End" ? 1 : 2;
    } else if (j->restype == RTSHORT) {
        rec.justification = j->resval.rint % 2 ? 1 : 2;
    }
    if (!percent_arg(c)) return 0;
    // The record points into the caller's list at the first placement group and owns nothing, so
    // the list must outlive its use.
    rec.api_args = const_cast<resbuf*>(c.at);
    return 1;
}

int door_api_mod_args(const resbuf* args, ads_name doors, int* imported) {
    door_tool_rec& rec = door_tool_current();
    spy_api_args(args);
    arg_cursor c{args};
    // The set is position 1, so a bad height is reported as argument 3 here but as 2 when adding.
    // Unlike later positions, a missing set is an error and not a question.
    const resbuf* set = c.take();
    if (!set || set->restype != RTPICKS) {
        show_alert("ERROR: No selection set passed in thru API!");
        return 0;
    }
    if (!ss_keep_kind(set->resval.rlname, doors, opening_kind_door, "door", 1)) return 0;
    // A set holding none of the doors ends here, as WINMOD does: there is nothing to ask values for.
    int32_t count = 0;
    if (ads_sslength(doors, &count) != RTNORM || count == 0) return 0;
    // The doors are loaded before the other positions are read, so an argument that keeps its
    // value keeps what came from the doors.
    door_selection_load(doors);
    if (!style_arg(c, imported, true)) return 0;
    // With various styles no single door type applies, so the leaf width and spring positions are
    // passed over.
    const bool own_style = door_current_style != varies;
    if (!length_arg(c, DOOR_EB_HEIGHT, 106, true) || !length_arg(c, DOOR_EB_WIDTH, 107, true) ||
        !length_arg(c, DOOR_EB_LEAF_WIDTH, 114, own_style && door_leaf_width_used(rec.door_type)) ||
        !length_arg(c, DOOR_EB_SPRING, 113, own_style && lisp_spring_used(rec)) || !header_args(c) ||
        !length_arg(c, DOOR_EB_OFFSET_IN_WALL, 111, true) || !percent_arg(c) ||
        !keyword_arg(c, rec.mirror_hinge, "Yes No", "\nMirror hinge? ", "Y", "Yes") ||
        !keyword_arg(c, rec.mirror_swing, "Yes No", "\nMirror swing? ", "Y", "Yes"))
        return 0;
    return 1;
}
