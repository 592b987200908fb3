/*
 * Runs the keynote prompt loop and the two actions that read keynotes back from the drawing. An
 * optional string argument settles the tag once, and the command hands it to whichever action is
 * chosen. Preview and Legend turn picked entities into ids through keynote_id_of, put the ids in a
 * list of wanted nodes and let keynote_file_lookup fill those nodes from a file. The filled list
 * then goes to a text window or to keynote_legend_place.
 */
#include "drafting/keynote_cmd.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/infodlg.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/varstack.h"
#include "drafting/keynote_file.h"
#include "drafting/keynote_place.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"
#include "core/owned.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t keynote_tag_max = 99;

// The keynote tag: a string argument, else "KEYNOTE".
std::string keynote_tag() {
    const resbuf* args = ads_getargs();
    if (args && args->restype == RTSTR && args->resval.rstring) {
        std::string tag = args->resval.rstring;
        // The length is capped at keynote_tag_max, so a tag of 120 characters keeps its first 99.
        if (tag.size() > keynote_tag_max) tag.resize(keynote_tag_max);
        return tag;
    }
    return keynote_kind;
}

}  // namespace

int keynote_id_of(const ads_name ent, const char* tag, std::string& id) {
    char type[32] = {};
    if (!ent_get_type(ent, type)) return 0;
    if (std::strcmp(type, "TEXT") == 0) {
        resbuf* xdata = nullptr;
        if (!xdata_get(ent, nullptr, &xdata)) return 0;
        rb_owner own(xdata);
        std::string kind;
        // Both values must be there: tag 12000 has to read KEYNOTE before the id is taken, so
        // ordinary text is turned down.
        return xtag_get_string(xdata, 12000, kind, 0) && kind == keynote_kind &&
               xtag_get_string(xdata, keynote_id_tag, id, 0);
    }
    if (std::strcmp(type, "INSERT") != 0) return 0;
    int found = 0;
    ads_name e = {ent[0], ent[1]};
    // Attributes follow their INSERT in the database, so the walk stops at the first entity that
    // is not one. It does not stop at a match, which is why the last of several equal tags gives
    // the id.
    while (ads_entnext(e, e) == RTNORM) {
        owned_rec<ent_attrib, ent_init_attrib> a;
        int is_attrib = 0;
        if (!ent_read_attrib(e, a.r, COORD_STORED, nullptr, &is_attrib) || !is_attrib) break;
        if (std::strcmp(a.r.tag, tag) == 0) {
            id = a.r.value;
            found = 1;
        }
    }
    return found;
}

int keynote_preview(const char* tag) {
    for (;;) {
        ads_name ent;
        int none = 0;
        if (!pick_entity(nullptr, "\nSelect keynote to preview: ", ent, nullptr, nullptr, nullptr, 1, &none) || none)
            return 1;
        std::string id;
        if (!keynote_id_of(ent, tag, id)) {
            ads_printf("%s", ("\nNo Keynote tag \"" + std::string(tag) + "\" found.").c_str());
            continue;
        }
        // INT2 starts at 0 and stays so unless the file holds the id, which decides between text
        // and alert below. A cancelled file dialog goes back to picking.
        nlist_ptr wanted(nlist_new(id.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
        if (!keynote_file_lookup(wanted.get())) continue;
        if (wanted->INT2)
            info_list(wanted->NESTED, "Keynote Preview", ("Keynote: " + id).c_str());
        else
            show_alert(("Keynote \"" + id + "\" not found.").c_str());
    }
}

int keynote_legend(const char* tag) {
    ads_printf("%s", "\nSelect keynotes to be linked.");
    ss_owner set;
    int none = 0;
    if (!ss_get(nullptr, nullptr, nullptr, nullptr, set.ss, 1, &none) || none) return 1;
    std::string sort;
    if (!prompt_kword_default(0, "Yes No", "\nSort keynotes alphabetically? ", "Y", sort, nullptr)) return 1;
    const bool sorted = sort == "Yes";
    nlist_ptr ids;
    int32_t count = 0;
    ss_length(set.ss, &count);
    for (int32_t i = 0; i < count; ++i) {
        ads_name e;
        std::string id;
        // An id already listed is skipped, so a keynote picked several times gets one legend
        // entry.
        if (ads_ssname(set.ss, i, e) != RTNORM || !keynote_id_of(e, tag, id) || nlist_find_str(ids.get(), id.c_str(), 1))
            continue;
        nlist_insert(slot_of(ids), nlist_new(id.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr),
                     sorted ? NLIST_STR1_UP : NLIST_LAST);
    }
    if (!ids)
        ads_printf("%s", ("\nNo Keynote tags \"" + std::string(tag) + "\" found in that selection set.").c_str());
    else if (keynote_file_lookup(ids.get()))
        keynote_legend_place(slot_of(ids), sorted ? 2 : 1);
    return 1;
}

int cmd_keynotes() {
    cmd_entry(CMD_XDATA);
    const std::string tag = keynote_tag();
    // ATTREQ 1 makes INSERT take attribute values rather than fall back on the block's defaults.
    var_push_int("ATTREQ", 1);
    for (;;) {
        std::string action;
        if (!prompt_kword_default(0, "Legend Preview Add X Exit", "\nAdd/Preview/Legend/", "Exit", action, nullptr))
            break;
        if (action == "Legend")
            keynote_legend(tag.c_str());
        else if (action == "Preview")
            keynote_preview(tag.c_str());
        else if (action == "Add")
            keynote_add(tag.c_str());
        else
            break;
    }
    cmd_exit();
    return RSRSLT;
}
