// C:NRV_PLANX_CLONE and C:NRV_PLANX_PR. CLONE starts drawing another object like a picked one: a
// program object through its tool's LISP add function (invoked with the object's own values, so
// that only the placement is asked), a host entity by making its properties current and starting
// the host command of its kind. PR puts back the properties current before the last clone.
#include "app/objkind.h"
#include "app/pick.h"
#include "core/context.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "drawing/style_guard.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drafting/clone.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/dr_state.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_kind.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "opening_model/opening_read.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_update_ask.h"

#include <cctype>
#include <cmath>
#include <string>

using planx::settings;

namespace {

// Application name of the extended data that marks a wall baseline; clone_wall gives -1 for an
// entity without it.
constexpr const char* baseline_app = "_NRV_PLANX_BASELINE";

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The host's colour words for the two logical colours, else the number.
std::string colour_text(int colour) {
    if (colour == 256) return "BYLAYER";
    if (colour == 0) return "BYBLOCK";
    return std::to_string(colour);
}

// Returns 0 on cancel and leaves *yes as it was; otherwise returns 1 with the answer in *yes.
int yes_no(const char* prompt, const char* def, bool* yes) {
    std::string answer;
    if (!prompt_kword_default(0, "Yes No", prompt, def, answer, nullptr)) return 0;
    *yes = answer == "Yes";
    return 1;
}

// Sends the host command alone and leaves it waiting for the user. 1, or 0 after -2000.
int start_command(const char* shown, const char* command) {
    ads_printf("\nStarting %s command ...", shown);
    return dr_send(ads_buildlist(RTSTR, command, 0), command);
}

void refuse(const ent_any& rec) {
    const char* name = ent_type_name(rec.type);
    ads_printf("\nCannot clone \"%s\".", name ? name : "");
}

// Runs the add function on the list (released here); a refusal is reported under its name.
void invoke(resbuf* args) {
    // Ownership is taken before the null test, so the list is released on each way out.
    rb_owner list(args);
    if (!args) return;
    // The first element of the list holds the function name, which is copied for the error
    // message.
    const std::string name = args->resval.rstring ? args->resval.rstring : "";
    rb_ptr result;
    const int rc = ads_invoke(args, slot_of(result));
    if (rc != RTNORM) report_u_error(msg_code::invoke_failed, name.c_str(), 0);
}

// The object's values handed to its add function with the picked properties in force.
void invoke_with_props(ent_any& rec, resbuf* args) {
    // The picked properties are in force only while the add function runs. invoke reports a
    // failure and returns normally, so the restore follows in that case too. Host commands go
    // another way: clone_entity leaves the properties set for the command it starts.
    clone_take_props(rec, 1);
    invoke(args);
    clone_restore();
}

// The values are positional arguments of the LISP function, so their order must not change.
// ads_buildlist is variadic and trusts the type codes: a value after RTREAL has to be a double and
// one after RTSHORT an int.
resbuf* window_args(const opening_values& v) {
    return ads_buildlist(RTSTR, "NRV_PLANX_WINADD", RTSTR, v.style.c_str(), RTREAL, v.height, RTREAL, v.width,
                         RTREAL, v.spring, RTSHORT, 1, RTREAL, v.header_height, RTSHORT, 0, RTREAL, 0.0, RTREAL,
                         v.offset_in_wall, RTSHORT, v.justification, 0);
}

// The same order as for a window, with the leaf width added after the width and the opening
// percentage at the end, cast to int to match its RTSHORT code.
resbuf* door_args(const opening_values& v) {
    return ads_buildlist(RTSTR, "NRV_PLANX_DOORADD", RTSTR, v.style.c_str(), RTREAL, v.height, RTREAL, v.width,
                         RTREAL, v.leaf_width, RTREAL, v.spring, RTSHORT, 1, RTREAL, v.header_height, RTSHORT, 0,
                         RTREAL, 0.0, RTREAL, v.offset_in_wall, RTSHORT, v.justification, RTSHORT,
                         static_cast<int>(v.percent_open), 0);
}

resbuf* opening_args(const opening_values& v, const char* block) {
    // The first argument is 1 for this one block name and 0 for any other, including the empty
    // name passed for an object that is no insert.
    const int only = name_icmp(block, "08ZOPN01") == 0 ? 1 : 0;
    return ads_buildlist(RTSTR, "NRV_PLANX_OPENINGADD", RTSHORT, only, RTSTR, block, RTSHORT, v.shape, RTSHORT,
                         v.scale_flag, RTREAL, v.height, RTREAL, v.width, RTREAL, v.thickness, RTREAL, v.spring,
                         RTSHORT, 1, RTREAL, v.header_height, RTSHORT, 0, RTREAL, 0.0, RTREAL, v.offset_in_wall,
                         RTSHORT, v.justification, 0);
}

// The navigator's view code of an insert without one stored: from the third letter of a library
// name ("01q...": quick 3D, "01z...": 3D, "01f/r/s...": elevation views).
int view_code(const std::string& block) {
    // Names shorter than three characters, or without two leading digits, get the general code 2:
    // "desk" gives 2, "01Q5" gives 4.
    if (block.size() < 3 || !std::isdigit(static_cast<unsigned char>(block[0])) ||
        !std::isdigit(static_cast<unsigned char>(block[1])))
        return 2;
    switch (std::tolower(static_cast<unsigned char>(block[2]))) {
    case 'q': return 4;
    case 'z': return 5;
    case 'f':
    case 'r':
    case 's': return 3;
    default: return 2;
    }
}

// -1 when the insert lacks the navigator's data.
int clone_nav_insert(ent_any& rec, resbuf* own) {
    if (rec.type != ET_INSERT) return -1;
    std::string file, tag, kept;
    // Both of these strings are required. The one under 10056 is optional and is passed on empty
    // when missing.
    if (!xtag_get_string(own, 10054, file, 0) || !xtag_get_string(own, 10055, tag, 0)) return -1;
    xtag_get_string(own, 10056, kept, 0);
    const std::string block = rec.store.insert.block;
    int view = 0;
    // A stored view code goes before the one derived from the block name.
    if (!xtag_get_int(own, 10057, &view, 0)) view = view_code(block);
    invoke_with_props(rec, ads_buildlist(RTSTR, "NRV_PLANX_NAVINSERT", RTSTR, lower(block).c_str(), RTSTR,
                                         file.c_str(), RTSTR, tag.c_str(), RTSHORT, view, RTSTR, kept.c_str(), 0));
    return 1;
}

// A casing's style, as its reader gives it; -1 when its opening cannot be reached.
int clone_casing(ent_any& rec, resbuf* own) {
    std::string style;
    // A casing without a stored style counts as "standard".
    if (!xtag_get_string(own, STYLE_TAG_NAME, style, 1)) style = "standard";
    ads_name opening;
    // The opening is looked up only to make sure it can be reached; its name is not passed to the
    // add function.
    if (!xtag_entity(rec.store.h.ename, OPEN_TAG_INSERT, opening, nullptr)) return -1;
    invoke_with_props(rec, ads_buildlist(RTSTR, "NRV_PLANX_CASINGADD", RTNIL, RTSTR, style.c_str(), 0));
    return 1;
}

int clone_wall(ent_any& rec) {
    resbuf* xdata = ent_any_xdata(rec);
    resbuf* own = xdata_find_app(xdata, baseline_app);
    if (!own) return -1;
    std::string style;
    double start = 0.0, end = 0.0;
    if (!wall_read_baseline(rec.store.h.ename, &style, &start, &end, nullptr, nullptr)) return -1;
    std::string layer;
    // The layer stored with the wall replaces the one in the record, so that clone_take_props
    // makes it current in place of the baseline's own layer. This has to come before
    // invoke_with_props.
    if (xtag_get_string(own, WALL_TAG_LAYER, layer, 0) && !layer.empty()) ent_set_text(rec.store.h.layer, layer.c_str());
    invoke_with_props(rec, ads_buildlist(RTSTR, "NRV_PLANX_WALLADD", RTSTR, style.c_str(), RTREAL, start, RTREAL,
                                         end, 0));
    return 1;
}

void not_clonable(const char* what) {
    std::string text = "Cannot clone a ";
    text += what;
    text += ".";
    show_alert(text.c_str());
}

}  // namespace

// Saves the current layer, colour, linetype and thickness, then makes those of rec current if the
// setting or the user says so. The saving comes first and happens even when nothing is taken, so
// clone_restore can return to the state before the latest clone. With set_override the values are
// also kept in clone_entity_props, as is done for the add functions; host commands are started
// without it.
void clone_take_props(ent_any& rec, int set_override) {
    std::string layer, colour, ltype;
    double thickness = 0.0;
    getvar_str("clayer", layer);
    getvar_str("cecolor", colour);
    getvar_str("celtype", ltype);
    getvar_real("thickness", &thickness);
    // The record is made at the first clone and overwritten by later ones, so just one earlier
    // state can be restored.
    if (!clone_saved_props.get()) clone_saved_props.reset(nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
    nlist_set_str(&clone_saved_props->STR1, layer.c_str());
    nlist_set_str(&clone_saved_props->STR2, colour.c_str());
    nlist_set_str(&clone_saved_props->STR3, ltype.c_str());
    // Thickness is saved here although this function does not change it, because clone_entity may
    // set it afterwards.
    clone_saved_props->REAL = thickness;
    // Setting 1 takes the properties without asking, 2 asks, and any other value leaves the
    // current ones.
    bool take = settings().clone_props == 1;
    // A cancel leaves here after the saving, with the current properties unchanged.
    if (settings().clone_props == 2 &&
        !yes_no("\nUse Layer, Color, and Linetype from selected entity? ", "Y", &take))
        return;
    if (!clone_entity_props.get()) clone_entity_props.reset(nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
    if (!take) {
        // Clears the layer and linetype kept from an earlier clone, so they do not carry over to
        // an object whose properties were declined.
        nlist_set_str(&clone_entity_props->STR1, nullptr);
        nlist_set_str(&clone_entity_props->STR2, nullptr);
        return;
    }
    const ent_header& h = rec.store.h;
    setvar_str("clayer", h.layer);
    setvar_str("celtype", h.ltype);
    setvar_str("cecolor", colour_text(h.color).c_str());
    if (set_override) {
        nlist_set_str(&clone_entity_props->STR1, h.layer);
        nlist_set_str(&clone_entity_props->STR2, h.ltype);
        clone_entity_props->INT1 = h.color;
    }
}

// Puts back what clone_take_props saved and clears the values kept for the add functions. The
// saved record itself stays, so a second call sets the same values again. Before the first clone
// both records are null and nothing happens.
void clone_restore() {
    if (clone_saved_props.get()) {
        if (clone_saved_props->STR1) setvar_str("clayer", clone_saved_props->STR1);
        if (clone_saved_props->STR2) setvar_str("cecolor", clone_saved_props->STR2);
        if (clone_saved_props->STR3) setvar_str("celtype", clone_saved_props->STR3);
        setvar_real("thickness", clone_saved_props->REAL);
    }
    if (clone_entity_props.get()) {
        nlist_set_str(&clone_entity_props->STR1, nullptr);
        nlist_set_str(&clone_entity_props->STR2, nullptr);
        clone_entity_props->INT1 = 0;
    }
}

// Returns 1 when the object has been dealt with, which includes a refusal shown to the user, and
// -1 when it is no program object that can be cloned here. After -1, clone_entity goes on to the
// host command for the entity type.
int clone_object(ent_any& rec, const std::string& kind) {
    // Walls come before the lookup below because their data lies under its own application name,
    // not the default one.
    if (kind == "BASELINE") return clone_wall(rec);
    resbuf* own = xdata_find_app(ent_any_xdata(rec), xtag_default_app);
    if (!own) return -1;
    if (kind == "WINDOW" || kind == "DOOR" || kind == "CUSTOM_OPENING") {
        std::string read_kind;
        opening_values v;
        if (!opening_read_values(own, read_kind, v)) return -1;
        // The choice follows kind, not the read_kind filled in by the reader. The block name is
        // read from the insert part of the record, so other entity types pass an empty name.
        invoke_with_props(rec, kind == "WINDOW" ? window_args(v)
                               : kind == "DOOR" ? door_args(v)
                                                : opening_args(v, rec.type == ET_INSERT ? rec.store.insert.block : ""));
        return 1;
    }
    if (kind == "CASING") return clone_casing(rec, own);
    if (kind == "NAV_BLK") return clone_nav_insert(rec, own);
    // These kinds are answered with a message and 1, so that no host command is started for the
    // lines or blocks that represent them.
    static const struct {
        const char* kind;
        const char* shown;
    } refused[] = {{"STAIR", "Stairway"}, {"ROOF", "Roof"},       {"COLUMN_GRID", "Column Grid"},
                   {"TAG", "Tag"},        {"RDX_CAMERA", "Camera"}, {"REPORT", "Report"}};
    for (const auto& r : refused)
        if (kind == r.kind) {
            not_clonable(r.shown);
            return 1;
        }
    return -1;
}

// Starts INSERT or MINSERT with the same block. An anonymous block cannot be inserted by name: one
// that holds a hatch restarts BHATCH with the hatch's settings, and any other is refused with a
// message.
int clone_insert(ent_any& rec) {
    ent_insert& ins = rec.store.insert;
    int xref = 0, dependent = 0, anonymous = 0;
    if (!blk_flags(ins.block, &xref, &dependent, &anonymous)) return 0;
    if (anonymous) {
        resbuf* acad = xdata_find_app(ent_any_xdata(rec), "ACAD");
        // The section begins with the application name, so the data starts one element later.
        resbuf* cur = acad ? acad->rbnext : nullptr;
        std::string head;
        if (xcur_string(&cur, head) && head == "HATCH") {
            // The host writes the pattern's items inside a brace group.
            if (cur && xcur_is_open(cur)) cur = cur->rbnext;
            int style = 0;
            std::string pattern;
            double scale = 0.0, angle = 0.0;
            // The cursor moves on with each read, so the calls must keep the stored order of
            // style, pattern, scale and angle. The style is read just to get past it. If a read
            // fails, BHATCH still starts, with the hatch variables as they were.
            if (xcur_int(&cur, &style) && xcur_string(&cur, pattern) && xcur_real(&cur, &scale) &&
                xcur_real(&cur, &angle)) {
                setvar_str("hpname", pattern.c_str());
                setvar_real("hpscale", scale);
                setvar_real("hpang", angle);
                int twice = 0;
                // A pattern name beginning with "_U" is a user-defined hatch, whose data goes on
                // with the flag for double hatching.
                if (pattern.rfind("_U", 0) == 0 && xcur_int(&cur, &twice)) setvar_int("hpdouble", twice);
            }
            ads_printf("\nStarting %s command ...", "BHATCH");
            // BHATCH is called as the function C:BHATCH through ads_invoke, not sent by dr_send
            // like the other commands.
            invoke(ads_buildlist(RTSTR, "C:BHATCH", 0));
            return 1;
        }
        show_alert("This entity is an Anonymous block.\nIt can only be inserted by the application that created it.");
        return 1;
    }
    // An ordinary insert has zero for both counts; a value in either makes it a multiple insert.
    const bool multiple = ins.columns != 0 || ins.rows != 0;
    const char* command = multiple ? "_.MINSERT" : "_.INSERT";
    ads_printf("\nStarting %s command with block \"%s\" ...", multiple ? "MINSERT" : "INSERT", ins.block);
    bool same = true;
    if (!yes_no("\nUse same scale and rotation? ", "Y", &same)) return 0;
    // With "No" just the block name is sent, and the user answers the rest of the command's
    // prompts.
    if (!same) return dr_send(ads_buildlist(RTSTR, command, RTSTR, ins.block, 0), command);
    // The rotation in the record is in radians, and AUNITS 3 makes the command read the number as
    // radians. In degrees a quarter turn, 1.57, would come out as less than two degrees.
    var_push_int("aunits", 3);
    const int ok = dr_send(ads_buildlist(RTSTR, command, RTSTR, ins.block, RTSTR, "_X", RTREAL, ins.xscale, RTSTR,
                                         "_Y", RTREAL, ins.yscale, RTSTR, "_Z", RTREAL, ins.zscale, RTSTR, "_R",
                                         RTREAL, ins.rotation, 0),
                           command);
    if (ok) var_pop("aunits");
    return ok;
}

// Tries the program objects first, then takes the entity's properties and starts the host command
// for its type. The properties stay in force after the return because the command is still waiting
// for the user; clone_restore puts the old ones back later. A cancelled question gives 0.
int clone_entity(const ads_name picked, ent_any& rec, const std::string& kind) {
    if (clone_object(rec, kind) == 1) return 1;
    clone_take_props(rec, 0);
    double current = 0.0, own = 0.0;
    getvar_real("thickness", &current);
    // Asks only when the thicknesses differ by more than the tolerance: 8 against a current 0
    // asks, equal values do not.
    if (ent_get_thickness(rec.store.h.ename, &own) && std::fabs(own - current) > settings().fuzzreal_tol) {
        const std::string shown = dist_text(own);
        ads_printf("\nThis entity has a thickness of %s.", shown.c_str());
        const std::string question = "\nSet current AutoCAD thickness to " + shown + " ? ";
        bool yes = true;
        if (!yes_no(question.c_str(), "Y", &yes)) return 0;
        if (yes) setvar_real("thickness", own);
    }
    switch (rec.type) {
    case ET_3DFACE: return start_command("3DFACE", "_.3DFACE");
    case ET_ARC: return start_command("ARC", "_.ARC");
    case ET_ATTDEF:
        // The ATTDEF command starts from these variables, so they are set before it is sent.
        setvar_str("textstyle", rec.store.attdef.style);
        setvar_real("textsize", rec.store.attdef.height);
        setvar_int("aflags", rec.store.attdef.att_flags);
        return start_command("ATTDEF", "_.ATTDEF");
    case ET_CIRCLE: return start_command("CIRCLE", "_.CIRCLE");
    case ET_DIMENSION:
        ads_printf("\nStarting %s command ...", "DIM");
        // The style is restored by name inside DIM, so it is first checked against the table.
        // Without a usable style DIM starts with the current one.
        if (*rec.store.dimension.dimstyle && tbl_exists("DIMSTYLE", rec.store.dimension.dimstyle))
            return dr_send(ads_buildlist(RTSTR, "_.DIM", RTSTR, "_Restore", RTSTR, rec.store.dimension.dimstyle, 0),
                           "_.DIM");
        ads_printf("\nNo DIMSTYLE associated with this dimension, using current ...");
        return dr_send(ads_buildlist(RTSTR, "_.DIM", 0), "_.DIM");
    case ET_ELLIPSE: return start_command("ELLIPSE", "_.ELLIPSE");
    case ET_INSERT: return clone_insert(rec);
    case ET_LEADER: return start_command("LEADER", "_.LEADER");
    case ET_LINE: return start_command("LINE", "_.LINE");
    case ET_MLINE: return start_command("MLINE", "_.MLINE");
    case ET_MTEXT: return start_command("MTEXT", "_.MTEXT");
    case ET_POINT: return start_command("POINT", "_.POINT");
    case ET_POLYLINE: {
        const int flags = rec.store.polyline.flags;
        // The flag bits tell apart the kinds that share the POLYLINE type: 8 is a 3D polyline, 16
        // a polygon mesh and 64 a polyface mesh. What remains is a 2D polyline for PLINE.
        if (flags & 8) return start_command("3DPOLY", "_.3DPOLY");
        if (flags & 16) {
            show_alert("This entity is an Polygon Mesh.\nIt can only be cloned by the application that created it.");
            return 1;
        }
        if (flags & 64) return start_command("PFACE", "_.PFACE");
        // The width follows the same setting as the properties: 1 takes it, 2 asks, anything else
        // uses the default width.
        bool width = settings().clone_props == 1;
        if (settings().clone_props == 2 && !yes_no("\nUse same PLINE width? ", "Y", &width)) return 0;
        if (width) {
            owned_rec<ent_vertex, ent_init_vertex> v;
            int found = 0;
            // The width belongs to a vertex, not to the polyline header in rec, so it is read from
            // the entity actually hit. Its starting width is used for the new polyline.
            if (!ent_read_vertex(picked, v.r, COORD_STORED, nullptr, &found, nullptr) || !found) return 0;
            const std::string shown = dist_text(v.r.start_width);
            ads_printf("\nStarting POLYLINE command with width %s ...", shown.c_str());
            setvar_real("plinewid", v.r.start_width);
        } else {
            ads_printf("\nStarting POLYLINE command with default width ...");
        }
        return dr_send(ads_buildlist(RTSTR, "_.PLINE", 0), "_.PLINE");
    }
    case ET_RAY: return start_command("RAY", "_.RAY");
    case ET_REGION: return start_command("REGION", "_.REGION");
    case ET_SHAPE:
        // SHAPE offers the name in SHPNAME as its default.
        setvar_str("shpname", rec.store.shape.name);
        return start_command("SHAPE", "_.SHAPE");
    case ET_SOLID: return start_command("SOLID", "_.SOLID");
    case ET_SPLINE: return start_command("SPLINE", "_.SPLINE");
    case ET_TEXT:
        // Style and height are passed through variables, which DTEXT offers as its defaults.
        setvar_str("textstyle", rec.store.text.style);
        setvar_real("textsize", rec.store.text.height);
        return start_command("DTEXT", "_.DTEXT");
    case ET_TOLERANCE: return start_command("TOLERANCE", "_.TOLERANCE");
    case ET_TRACE: return start_command("TRACE", "_.TRACE");
    case ET_VIEWPORT: return start_command("MVIEW", "_.MVIEW");
    case ET_XLINE: return start_command("XLINE", "_.XLINE");
    // A type without a command here is reported, and 1 marks it as handled.
    default: refuse(rec); return 1;
    }
}

int cmd_clone() {
    cmd_entry(CMD_TRANSPARENT | CMD_NO_UNDO);
    ads_name e;
    ads_point at;
    if (pick_entity(nullptr, "\nSelect object: ", e, at, nullptr, nullptr, 0, nullptr)) {
        std::string kind;
        object_kind(e, kind, 0, 0);
        ads_name picked;
        // picked names the entity that was hit, while e names the one to clone; the two can part
        // below.
        ads_name_set(e, picked);
        bool go = true;
        // An entity that is no program object is looked up again with a nested pick, which can
        // reach into blocks and down to a polyline vertex.
        if (kind.empty()) {
            ads_name inner;
            rb_ptr containers;
            int none = 0;
            if (!pick_nentity(nullptr, nullptr, inner, at, 1, nullptr, slot_of(containers), nullptr, nullptr, 1,
                              &none)) {
                go = false;
            } else if (!none) {
                // Keeps the innermost entity for clone_entity, which reads the polyline width from
                // it.
                ads_name_set(inner, picked);
                if (settings().clone_look_thru) go = resolve_nested_pick(inner, e, containers.get(), 0) == 1;
                else ads_name_set(inner, e);
            }
        }
        if (go) {
            ent_any rec;
            // The record is released only after a successful read, and not until clone_entity has
            // finished, since the extended data used there comes from it.
            if (ent_read_any(e, rec, COORD_STORED, "*")) {
                clone_entity(picked, rec, kind);
                ent_any_free(rec);
            }
        }
    }
    cmd_exit();
    return RSRSLT;
}

// Can be run repeatedly, as clone_restore keeps the saved values.
int cmd_pr() {
    cmd_entry(0);
    clone_restore();
    cmd_exit();
    return RSRSLT;
}
