/*
 * Rewrites entity data lists so that layer-0 geometry follows its insert, and records linetype
 * names as materials in extended data when the drawing name marks it as 3D. The command first
 * registers the application, then handles the entities of the drawing and after them those inside
 * the block definitions. Both passes read an entity with its extended data, let byl_convert_list
 * edit the list in place and write it back with entmod. Because the edit may put a new head on the
 * list, both passes hand ownership over again after it.
 */
#include "drafting/byl_convert.h"

#include "core/context.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/tables.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/ut_common.h"
#include "drawing/color.h"
#include "drawing/layer.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* rdx_app = "_NRV_RDX";
constexpr int material_tag = 29000;

// The final comparison is true when both strings end together, so a name that merely begins with
// the other does not match: "BYLAYER" differs from "BYLAYER2".
bool same_ci(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// Builds a string element for any text group code: it is allocated as RTSTR and its type is then
// replaced. The text is a malloc copy, which lets set_text release it with free.
resbuf* text_rb(int code, const char* text) {
    resbuf* r = ads_newrb(RTSTR);
    r->restype = static_cast<short>(code);
    r->resval.rstring = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(r->resval.rstring, text);
    return r;
}

// The group's element, made after the layer group when the list lacks it.
resbuf* group_of(resbuf** list, int code, bool text) {
    if (resbuf* g = ent_assoc(*list, code)) return g;
    // An absent colour or linetype group means BYLAYER, so the new element states just that, as
    // 256 or "BYLAYER", and the caller can test it like one that was read.
    resbuf* made = text ? text_rb(code, "BYLAYER") : ads_newrb(RTSHORT);
    made->restype = static_cast<short>(code);
    if (!text) made->resval.rint = 256;
    resbuf* at = ent_assoc(*list, 8);
    // Without a layer group the element becomes the new head, which is why the list is passed by
    // the address of its pointer.
    resbuf*& link = at ? at->rbnext : *list;
    made->rbnext = link;
    link = made;
    return made;
}

void set_text(resbuf* g, const char* text) {
    std::free(g->resval.rstring);
    g->resval.rstring = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(g->resval.rstring, text);
}

// The material tag set (value null: removed) in the list's _NRV_RDX data.
void put_material(resbuf** list, const char* value) {
    resbuf** marker = list;
    while (*marker && (*marker)->restype != -3) marker = &(*marker)->rbnext;
    // With no extended data there is nothing to remove, so a null value ends here; a real value
    // gets a new -3 marker at the end of the list.
    if (!*marker) {
        if (!value) return;
        *marker = ads_newrb(-3);
        (*marker)->restype = -3;
    }
    // The application's section is taken out, changed and put back in front of the others.
    resbuf* xd = (*marker)->rbnext;
    resbuf* own = nullptr;
    // at points to the link that leads to the current element, so a section can be unhooked the
    // same way at the front as in the middle.
    resbuf** at = &xd;
    while (*at) {
        if ((*at)->restype == 1001 && (*at)->resval.rstring && std::strcmp((*at)->resval.rstring, rdx_app) == 0) {
            // A section runs from its 1001 element to the next 1001 or the end of the list.
            resbuf** end = &(*at)->rbnext;
            while (*end && (*end)->restype != 1001) end = &(*end)->rbnext;
            own = *at;
            *at = *end;
            *end = nullptr;
            break;
        }
        at = &(*at)->rbnext;
    }
    xtag_put(&own, material_tag, value ? text_rb(1000, value) : nullptr, rdx_app);
    // A section made anew comes with its own marker; the list has one already.
    while (own && own->restype == -3) {
        const rb_ptr marker_copy{own};
        own = own->rbnext;
        // The link is cut before marker_copy goes out of scope, so that releasing the marker does
        // not release the section behind it.
        marker_copy->rbnext = nullptr;
    }
    // Removing the last tag can leave no section. The bare application name is kept because entmod
    // clears an application's data when the name comes with nothing after it, and leaves the data
    // alone when the name is absent.
    if (!own) own = text_rb(1001, rdx_app);
    resbuf* tail = own;
    while (tail->rbnext) tail = tail->rbnext;
    tail->rbnext = xd;
    (*marker)->rbnext = own;
}

}  // namespace

// The size test guards the index: "01" gives false, "01q5" and "01Z5" give true.
bool byl_three_d_name(const std::string& name) {
    if (name.size() < 3) return false;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[2])));
    return c == 'Q' || c == 'Z';
}

// Colour and linetype change on layer "0" alone, while the material step applies to any layer. The
// linetype is settled first because the material is derived from it: a BYLAYER entity on layer "0"
// becomes BYBLOCK and gets the material "BYBLOCK", but on another layer it loses its material.
// Once the material has been written or removed the result is 1, even if the value was the same
// before. *list may have a new head afterwards.
int byl_convert_list(resbuf** list, const nlist* acad_lin, bool three_d, bool material) {
    int changed = 0;
    resbuf* layer = ent_assoc(*list, 8);
    if (layer && layer->resval.rstring && std::strcmp(layer->resval.rstring, "0") == 0) {
        resbuf* colour = group_of(list, 62, false);
        if (colour->resval.rint == 256) {
            colour->resval.rint = 0;
            changed = 1;
        }
        resbuf* ltype = group_of(list, 6, true);
        if (!*ltype->resval.rstring || same_ci(ltype->resval.rstring, "BYLAYER")) {
            set_text(ltype, "BYBLOCK");
            changed = 1;
        }
    }
    if (!three_d || !material) return changed;
    const resbuf* lt = ent_assoc(*list, 6);
    const char* name = lt && lt->resval.rstring && *lt->resval.rstring ? lt->resval.rstring : "BYLAYER";
    if (same_ci(name, "BYLAYER")) put_material(list, nullptr);
    else if (same_ci(name, "BYBLOCK")) put_material(list, "BYBLOCK");
    else if (nlist_find_str(const_cast<nlist*>(acad_lin), name, 1)) return changed;
    else put_material(list, name);
    return 1;
}

namespace {

int read_with_rdx(const ads_name e, resbuf** out) {
    resbuf *whole = nullptr, *xd = nullptr;
    if (!xdata_entget(e, rdx_app, &whole, &xd)) return 0;
    *out = whole;
    return 1;
}

const char* type_of(resbuf* list) {
    resbuf* t = ent_assoc(list, 0);
    return t && t->resval.rstring ? t->resval.rstring : "";
}

// Returns 1 when the scan is complete. A break by the user, an empty selection or a failed CHPROP
// gives 0, and the caller then leaves the block definitions alone.
int convert_entities(const nlist* acad_lin, bool three_d) {
    nlist_ptr locked;
    tbl_locked_layers(slot_of(locked));
    const int n_locked = nlist_count(locked.get());
    if (n_locked == 1) show_alert("WARNING: 1 layer is locked.\nEntities on locked layers will be ignored.");
    else if (n_locked > 1)
        show_alert(("WARNING: " + std::to_string(n_locked) +
                    " layers are locked.\nEntities on locked layers will be ignored.")
                       .c_str());
    ut_print("\nScanning all entities in the drawing ...");
    ss_owner ss;
    int none = 0;
    if (!ss_get("_X", nullptr, nullptr, nullptr, ss.ss, 1, &none) || none) return 0;
    ut_print("\nProcessing entities: ");
    // Six blanks for the first counter to back over; every counter text is six backspaces and a
    // number padded to six columns.
    ut_print("      ");
    int32_t n = 0;
    ss_length(ss.ss, &n);
    long done = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (ads_usrbrk()) {
            ut_print("\nMaterial translation canceled. UNDO may be necessary!");
            return 0;
        }
        ads_name e;
        if (ads_ssname(ss.ss, i, e) != RTNORM) continue;
        resbuf* list = nullptr;
        if (!read_with_rdx(e, &list)) continue;
        rb_owner own(list);
        resbuf* layer = ent_assoc(list, 8);
        if (layer && layer->resval.rstring && nlist_find_str(locked.get(), layer->resval.rstring, 1)) continue;
        byl_convert_list(&list, acad_lin, three_d, true);
        // The list may have a new head after the edit, so the owner lets go of the old pointer
        // without freeing it and takes the current one.
        own.release();
        own.reset(list);
        if (ads_entmod(list) != RTNORM) continue;
        char counter[32];
        std::snprintf(counter, sizeof counter, "\b\b\b\b\b\b%-6ld", ++done);
        ut_print(counter);
        // The vertices of a POLYLINE are entities of their own and entmod wrote just the header,
        // so the same linetype and colour are also applied to the polyline by command.
        if (std::strcmp(type_of(list), "POLYLINE") == 0) {
            resbuf* lt = ent_assoc(list, 6);
            resbuf* col = ent_assoc(list, 62);
            std::string colour;
            color_to_text(col ? col->resval.rint : 256, colour, 0);
            if (!dr_send(ads_buildlist(RTSTR, "_.CHPROP", RTENAME, e, RTSTR, "", RTSTR, "_Ltype", RTSTR,
                                       lt && lt->resval.rstring ? lt->resval.rstring : "BYLAYER", RTSTR, "_Color",
                                       RTSTR, colour.c_str(), RTSTR, "", 0),
                         "_.CHPROP"))
                return 0;
        }
    }
    return 1;
}

void convert_blocks(const nlist* acad_lin, bool three_d) {
    ut_print("\n\nConverting linetypes in Block definitions ...");
    tbl_block b;
    for (int first = 1; tbl_read_block(nullptr, b, first, nullptr); first = 0) {
        // Takes the record's extended data over for this round and clears the field, so that b
        // does not keep a pointer to released memory when the next block is read.
        const rb_ptr unused_xdata{b.xdata};
        b.xdata = nullptr;
        ut_print("\nModifying block " + ut_quoted(b.name) + " ...");
        ads_name e = {b.first[0], b.first[1]};
        // A zero first name means there is nothing to walk. entnext also steps into the vertices
        // of polylines, so these come through the loop as well.
        for (bool more = e[0] || e[1]; more; more = ads_entnext(e, e) == RTNORM) {
            resbuf* list = nullptr;
            if (!read_with_rdx(e, &list)) return;
            rb_owner own(list);
            const std::string type = type_of(list);
            if (type == "ENDBLK") break;
            // Parts of a polyline get colour and linetype but no material.
            const bool sub = type == "VERTEX" || type == "SEQEND";
            byl_convert_list(&list, acad_lin, three_d, !sub);
            own.release();
            own.reset(list);
            if (type == "SEQEND") continue;
            if (ads_entmod(list) != RTNORM)
                ut_print("\nU_ERROR: Could not modify subentity for block " + ut_quoted(b.name) + ".");
        }
    }
}

}  // namespace

int cmd_byl_2_byb() {
    cmd_entry(CMD_XDATA | CMD_NO_MLSTATUS);
    // The host accepts extended data only under a registered application name, so nothing is
    // changed when registration fails.
    if (reg_app(rdx_app)) {
        std::string name;
        drawing_name(name, 0);
        const bool three_d = byl_three_d_name(name);
        nlist_ptr acad_lin;
        if (!ltype_list_acad_lin(slot_of(acad_lin)))
            show_alert("Could not read ACAD.LIN, all linetypes\nwill not be converted to materials.");
        if (convert_entities(acad_lin.get(), three_d)) {
            ut_print("\n\nProcessing Block table ... ");
            convert_blocks(acad_lin.get(), three_d);
        }
    }
    cmd_exit();
    return RSRSLT;
}
