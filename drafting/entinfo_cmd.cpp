// ENTDB, NENTDB and ENTCONTROL open the inspector on a selection, on nested picks one at a time
// and on the program's control records; ENTDB_RAW lists one entity's data on the command line.
#include "app/pick.h"
#include "core/context.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/selset.h"
#include "drafting/entinfo.h"
#include "drafting/ut_common.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"

#include <cstring>
#include <string>

namespace {

// The inspector over the entities of a set, in set order.
void inspect_set(const ads_name ss) {
    // The nodes belong to this list and are released when the function returns, so the inspector
    // only borrows them while its dialog is up.
    nlist_ptr list;
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) break;
        nlist* node = nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
        node->INDEX = i;
        node->ENAME[0] = e[0];
        node->ENAME[1] = e[1];
        nlist_insert(slot_of(list), node, NLIST_LAST);
    }
    // With load set to 1 the inspector loads its own dialog file and ignores the 0. An empty set
    // leaves the list null, which the inspector answers with an alert.
    inspect_entities(list.get(), nlist_count(list.get()), 1, 0);
}

// Returns a pointer into the list itself, so the text is valid only as long as the chain is; null
// when there is no group 0.
const char* type_of(const resbuf* list) {
    for (; list; list = list->rbnext)
        if (list->restype == 0) return list->resval.rstring;
    return nullptr;
}

// Group 66 is the flag that attributes come after the insert; a list without it counts as no.
bool attributes_follow(const resbuf* list) {
    for (; list; list = list->rbnext)
        if (list->restype == 66) return list->resval.rint != 0;
    return false;
}

// The sub-entities of a polyline (VERTEX) or an insert (ATTRIB), one at a time after a pause.
void walk(const ads_name owner, const char* question, const char* kind, const char* pause_text) {
    bool yes = false;
    if (!ut_yes_no(question, "N", yes) || !yes) return;
    ads_name e = {owner[0], owner[1]};
    int counter = 1;
    // Sub-entities follow their owner in the drawing database, so stepping from the owner's name
    // reaches them in order; e is overwritten with each name found.
    while (ads_entnext(e, e) == RTNORM) {
        resbuf* list = nullptr;
        if (!ent_get_list(e, "*", &list)) return;
        rb_owner own(list);
        const char* type = type_of(list);
        if (!type) return;
        if (std::strcmp(type, kind) == 0) {
            ut_print("\n\n");
            char text[64];
            // The counter fills the single %d of pause_text and moves on only for records of the
            // wanted kind, so the third vertex is announced as #3.
            std::snprintf(text, sizeof text, pause_text, counter++);
            if (!pause_msg(text)) return;
            rb_print(list);
        } else if (std::strcmp(type, "SEQEND") == 0) {
            if (pause_msg("\n\nHIT RETURN FOR SEQEND >>>")) rb_print(list);
            return;
        } else {
            return;
        }
    }
}

}  // namespace

int cmd_entdb() {
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS | CMD_NO_MLSTATUS);
    ut_print("\nSelect objects to print dbase info: ");
    ss_owner ss;
    int none = 0;
    if (ss_get(nullptr, nullptr, nullptr, nullptr, ss.ss, 0, &none) && !none) inspect_set(ss.ss);
    cmd_exit();
    return RSRSLT;
}

int cmd_nentdb() {
    cmd_entry(CMD_NO_UNDO | CMD_NO_MLSTATUS);
    // Each pass inspects one pick; a failed pick, an empty answer or a nested pick that cannot be
    // resolved ends the command.
    for (;;) {
        ads_name picked = {0, 0};
        ads_point pt = {0, 0, 0};
        rb_ptr containers;
        int none = 0;
        if (!pick_nentity(nullptr, "\nSelect object: ", picked, pt, 0, nullptr, slot_of(containers), nullptr, nullptr,
                          1, &none))
            break;
        if (none) break;
        ads_name entity = {0, 0};
        const int ok = resolve_nested_pick(picked, entity, containers.get(), NEST_ASK_VERTEX | NEST_ASK_ATTRIB);
        containers.reset();
        if (!ok) break;
        nlist_ptr list(nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
        list->INDEX = 0;
        list->ENAME[0] = entity[0];
        list->ENAME[1] = entity[1];
        inspect_entities(list.get(), 1, 1, 0);
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_entcontrol() {
    cmd_entry(CMD_NO_UNDO | CMD_NO_MLSTATUS);
    // RTDXF0 stands for group 0 here, because a plain 0 ends the argument list of ads_buildlist.
    rb_owner filter(ads_buildlist(RTDXF0, "POLYLINE", 8, "_NRV_CONTROL", 0));
    ss_owner ss;
    int none = 0;
    const int ok = ss_get("_X", nullptr, nullptr, filter.get(), ss.ss, 1, &none);
    filter.reset();
    if (!ok || none) {
        ut_print("\nNo entities on layer " + ut_quoted("_NRV_CONTROL") + ".");
    } else {
        inspect_set(ss.ss);
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_entdb_raw() {
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS | CMD_NO_MLSTATUS);
    ads_name e = {0, 0};
    ads_point pt = {0, 0, 0};
    int none = 0;
    if (pick_entity(nullptr, "\nSelect object to print dbase info: ", e, pt, nullptr, nullptr, 0, &none) && !none) {
        resbuf* list = nullptr;
        if (ent_get_list(e, "*", &list)) {
            // Owns the chain to the end of the block; type points into it, and walk runs before it
            // is released.
            rb_owner own(list);
            ut_print("\n\nRAW ENTITY DATA: >>>>>");
            rb_print(list);
            const char* type = type_of(list);
            if (type && std::strcmp(type, "POLYLINE") == 0)
                walk(e, "\n\nView POLYLINE verticies? ", "VERTEX", "HIT RETURN FOR VERTEX #%d >>>");
            else if (type && std::strcmp(type, "INSERT") == 0 && attributes_follow(list))
                walk(e, "\n\nView ATTRIBUTES? ", "ATTRIB", "HIT RETURN FOR ATTRIBUTE #%d >>>");
        }
    }
    cmd_exit();
    return RSRSLT;
}
