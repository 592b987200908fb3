/*
 * Places annotation blocks on drawing objects, fills their attributes from the object's values and
 * keeps the two linked through handles in extended data. A placement collects raw values, formats
 * them, inserts the block and then records the new tag on its object; a tag that cannot be
 * recorded is deleted. Updating starts from the objects' tag lists and writes fresh values into
 * the existing attributes, while identifying follows the links in either direction and highlights
 * the other end. A prepared run must exist before a tag is placed, and it is reused from one tag
 * to the next.
 */
#include "records/assoctag.h"

#include "app/pick.h"
#include "core/defdb.h"
#include "core/dlg.h"
#include "core/mem.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/slidedlg.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drawing/ade.h"
#include "drawing/al_resolve.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/dwgstate.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "records/rep_fields.h"
#include "records/rep_sources.h"
#include "core/owned.h"

#include <cstdlib>
#include <cstring>
#include <utility>

using planx::dirs;

namespace {

constexpr const char* planx_app = "_NRV_PLANX";
constexpr int tag_kind = 12000;
// Written on the tag and holding one object handle, whereas the next constant marks the list of
// tag handles on the object. Changing either number cuts the links of drawings already made.
constexpr int tag_tagged_object = 10025;
constexpr int tag_object_tags = 10026;
constexpr int att_style_assoc_tag = 3002;

std::string text_group(const resbuf* list, int code) {
    // The search ends at the -3 that opens the extended data, so only the entity's own groups can
    // match. No match gives an empty string.
    for (; list && list->restype != -3; list = list->rbnext)
        if (list->restype == code && list->resval.rstring) return list->resval.rstring;
    return {};
}

// The value of the field among one source's values (names compared without regard to case).
const nlist* value_named(const nlist* values, const std::string& name) {
    for (; values; values = values->NEXT)
        if (values->STR1 && name_icmp(values->STR1, name) == 0) return values;
    return nullptr;
}

void report_fields_of(const assoctag_fields& fields, report_fields& out) {
    out.clear();
    for (const auto& [source, name] : fields) out.push_back(report_field_node(source, name, "C", 0));
}

// The object's data list with the extended data chain of our application in place of its own.
int rewrite_planx(const ads_name e, resbuf* chain, nlist** reported) {
    // This list comes without extended data, so the chain can be hung on its end and becomes the
    // only extended data handed to entmod_list.
    const rb_ptr entity{ads_entget(e)};
    if (!entity) return 0;
    resbuf* last = entity.get();
    while (last->rbnext) last = last->rbnext;
    // A chain made afresh starts with its own -3.
    const bool marked = chain && chain->restype == -3;
    const rb_ptr mark{marked ? nullptr : safe_newrb(-3)};
    if (mark) mark->rbnext = chain;
    last->rbnext = marked ? chain : mark.get();
    const int done = entmod_list(entity.get(), 0, reported);
    // The joined lists have separate owners. Without cutting them apart here, the entity list
    // would free the caller's chain as well, and the chain would be freed twice.
    last->rbnext = nullptr;
    if (mark) mark->rbnext = nullptr;
    return done;
}

// The tag list of an object (its _NRV_PLANX section) rewritten to the handles.
int write_tag_list(const ads_name object, rb_ptr section, const std::vector<std::string>& handles,
                   nlist** reported) {
    // The section is taken by value, so it is edited in place and freed here once the object has
    // been rewritten. Callers must have read their handles out of it before moving it in.
    xtag_set_text_group(slot_of(section), tag_object_tags, 1005, handles, planx_app);
    return rewrite_planx(object, section.get(), reported);
}

// The highlighted set of Identify, replaced as a whole.
struct highlight {
    // The set stays alive between picks, so the highlight remains visible until the next one
    // replaces it or the command ends.
    ss_owner set;
    void show(const std::vector<std::string>& handles) {
        // The old set must lose its highlight before it is freed, because afterwards nothing here
        // knows which entities were lit.
        if (!set.empty()) {
            ss_redraw(set.ss, 4);
            ss_free(set.ss);
            set.release();
        }
        if (!ss_new(set.ss)) return;
        for (const std::string& h : handles) {
            ads_name e;
            if (!handle_exists(h.c_str(), e)) continue;
            ads_ssadd(e, set.ss, set.ss);
            // A wall baseline comes with the entities generated from it.
            rb_ptr base;
            if (xdata_get(e, "_NRV_PLANX_BASELINE", slot_of(base))) {
                for (const std::string& part : assoctag_handles(base.get(), 13001)) {
                    ads_name p;
                    if (handle_exists(part.c_str(), p)) ads_ssadd(p, set.ss, set.ss);
                }
            }
        }
        // HIGHLIGHT is off while SELECT runs, so the command does no highlighting of its own; the
        // redraw after it lights the set. SELECT also leaves these entities as the previous
        // selection set.
        var_push_int("HIGHLIGHT", 0);
        ads_command(RTSTR, "_.SELECT", RTPICKS, set.ss, RTSTR, "", RTNONE);
        var_pop("HIGHLIGHT");
        ss_redraw(set.ss, 3);
    }
    ~highlight() {
        if (!set.empty()) ss_redraw(set.ss, 4);
    }
};

// Collects, formats and inserts one tag on the object, then links it. 1 placed and linked, 0
// cancelled or failed, -3 RETURN at the insertion.
int place_tag(assoctag_run& run, ads_name object, const assoctag_fields& fields, nlist** reported) {
    nlist_ptr values;
    std::string handle, kind;
    // The object name may be changed here to the object it resolves to. The link further down uses
    // the same variable, so it goes to the object the values came from.
    assoctag_collect_values(object, fields, slot_of(values), handle, kind);
    assoctag_format_values(values.get(), run.specs);
    for (nlist* v = values.get(); v; v = v->NEXT) v->INT2 = -1;
    if (handle.empty()) handle = "0";
    // The run's extended data is shared by its tags, so the handle of the object before is
    // overwritten prior to each insertion.
    xtag_set_handle(&run.ins.r.xdata, tag_tagged_object, handle.c_str(), planx_app);
    ads_name tag = {0, 0};
    const int rc = blk_insert(nullptr, run.ins.r, run.flags, values.get(), tag, nullptr);
    if (rc != 1) return rc;
    std::string tag_handle;
    // The tag's own handle exists only after the insertion, which is why the object's side of the
    // link is written last. An object that gave no handle still carries "0" here, and its tag is
    // removed again.
    if (handle == "0" || !ent_handle(tag, tag_handle) || !assoctag_add_link(object, tag_handle, reported)) {
        // A tag its object does not know would be a one-way link: it goes again.
        ads_entdel(tag);
        ads_printf("%s", "\nThe tag could not be linked to its object and was removed.");
        return 0;
    }
    return 1;
}

}  // namespace

// Accepts two layouts after the tag: a brace group, where {, 2A, 2B, } gives 2A and 2B, or a bare
// 1005 item, which gives one handle. Items of other types are passed over, and a null section or
// an absent tag gives an empty list.
std::vector<std::string> assoctag_handles(resbuf* section, int tag) {
    std::vector<std::string> out;
    resbuf* at = section ? xtag_find(section, tag, nullptr) : nullptr;
    if (!at || !at->rbnext) return out;
    resbuf* cur = at->rbnext;
    if (!xcur_is_open(cur)) {
        if (cur->restype == 1005 && cur->resval.rstring) out.emplace_back(cur->resval.rstring);
        return out;
    }
    for (cur = cur->rbnext; cur && !xcur_is_close(cur); cur = cur->rbnext)
        if (cur->restype == 1005 && cur->resval.rstring) out.emplace_back(cur->resval.rstring);
    return out;
}

int assoctag_choose_block(assoctag_choice& choice) {
    std::string path;
    // The defaults are written only when no file is found, so an edited file is never replaced
    // here.
    if (!support_file("defaults", "assoctag.dfl", path, 1) && !assoctag_write_defaults(path)) return 0;
    std::vector<assoctag_choice> choices;
    if (!assoctag_read_file(path, planx::settings().metric, choices)) return 0;
    // The icon list is built in the order of the choices, one node for each, so a node's position
    // is also the index of its choice.
    nlist_ptr icons;
    for (const assoctag_choice& c : choices) {
        std::string slide;
        expand_path(dirs().sld_dirs.get(), c.slide, slide);
        nlist_insert(slot_of(icons), nlist_new(c.description.c_str(), slide.c_str(), nullptr, 0, 0, 0, nullptr, nullptr),
                     NLIST_LAST);
    }
    const nlist* chosen = icon_menu("Associative Tags", icons.get());
    std::size_t at = 0;
    const nlist* n = icons.get();
    // Turns the chosen node back into an index by counting the nodes before it. A cancelled menu
    // gives null, the walk runs to the end, and the test below returns 0.
    for (; n && n != chosen; n = n->NEXT) ++at;
    if (!chosen || !n || at >= choices.size()) return 0;
    std::string block_path, name;
    expand_path(dirs().blk_dirs.get(), choices[at].block, block_path);
    if (!blk_define_from_file(block_path.c_str(), name, 1)) return 0;
    choice = std::move(choices[at]);
    // The choice held a file reference until now. From here on it holds the name the block was
    // defined under, which the insertion and the duplicate check compare and use.
    choice.block = name;
    if (choice.size.empty()) choice.size = "Size3_8";
    return 1;
}

void assoctag_prepare(assoctag_run& run, const assoctag_choice& choice, bool drag) {
    ent_init_insert(run.ins.r);
    run.ins.set_xdata(nullptr);
    run.block = choice.block;
    run.specs = choice.specs;
    ent_set_text(run.ins.r.block, choice.block.c_str());
    // Stays at 1.0 when the size name yields no value, and the same factor is used on all three
    // axes.
    double scale = 1.0;
    defdb_real_named(choice.size.c_str(), &scale, 1);
    run.ins.r.xscale = run.ins.r.yscale = run.ins.r.zscale = scale;
    // Without a group the layer, linetype, material and color set by ent_init_insert remain. Color
    // 256 is BYLAYER, the starting value for the lookup.
    if (!choice.group.empty()) {
        std::string layer, ltype, material;
        int color = 256;
        al_resolve("Associative Tags", choice.group.c_str(), layer, &color, ltype, material);
        ent_set_text(run.ins.r.h.layer, layer.c_str());
        ent_set_text(run.ins.r.h.ltype, ltype.c_str());
        ent_set_text(run.ins.r.h.material, material.c_str());
        run.ins.r.h.color = color;
    }
    // An angle of zero in the current UCS is turned into world terms, so the tag lines up with the
    // user's X axis in a rotated UCS.
    run.ins.r.rotation = ucs_angle_to_wcs(0.0);
    xtag_set_string(&run.ins.r.xdata, tag_kind, "TAG", planx_app);
    // A placeholder, as no object is known yet; place_tag sets the real handle before each
    // insertion.
    xtag_set_handle(&run.ins.r.xdata, tag_tagged_object, "0", planx_app);
    int att_flag = 0;
    att_style(att_style_assoc_tag, &att_flag);
    run.flags = att_flag | BLKINS_ROTATE | BLKINS_VPSCALE | (drag ? BLKINS_DRAG : 0);
    run.chosen = true;
}

int assoctag_collect_values(ads_name object, const assoctag_fields& fields, nlist** values, std::string& handle,
                            std::string& kind) {
    *values = nullptr;
    handle.clear();
    field_object obj;
    // An object that cannot be resolved leaves the value list and the handle empty, and place_tag
    // relies on that empty handle.
    if (!field_entity_kind(object, obj, kind, 1)) return 0;
    handle = text_group(obj.data, 5);
    report_fields asked;
    report_fields_of(fields, asked);
    // The scan finds out which sources the fields ask for, so values that no field needs are not
    // gathered from the object.
    field_sources sources;
    field_sources_scan(asked, sources);
    nlist_ptr records, groups;
    if (obj.xdata) ade_read_fields(obj.xdata, slot_of(records));
    if (sources.planx) field_object_values(obj, kind, slot_of(groups), sources.descriptions.get());
    if (sources.acad) field_acad_values(obj, kind, slot_of(groups), sources.mask);
    const nlist* planx = nlist_find_str(groups.get(), "PLANX", 1);
    const nlist* acad = nlist_find_str(groups.get(), "ACAD", 1);
    // Values are added in the order "*", PLANX, ACAD, whatever the order of the fields. Where two
    // sources supply the same name, value_named finds the earlier one, so "*" wins over PLANX and
    // PLANX over ACAD. A field without a value is left out rather than added empty, so an update
    // leaves that attribute as it was.
    for (const char* source : {"*", "PLANX", "ACAD"})
        for (const auto& [s, name] : fields) {
            if (s != source) continue;
            const nlist* from = s == "*" ? records.get() : s == "PLANX" ? (planx ? planx->NESTED : nullptr)
                                                                      : (acad ? acad->NESTED : nullptr);
            if (const nlist* v = value_named(from, name))
                nlist_insert(values, nlist_new(name.c_str(), v->STR2 ? v->STR2 : "", nullptr, 0, 0, 0, nullptr, nullptr),
                             NLIST_LAST);
        }
    return 1;
}

int assoctag_confirm_duplicate(ads_name object, const std::string& block) {
    field_object obj;
    std::string kind;
    if (!field_entity_kind(object, obj, kind, 1)) return 0;
    // Without extended data there can be no tag list, so there is nothing to ask about.
    if (!obj.xdata) return 1;
    for (const std::string& h : assoctag_handles(obj.section(planx_app), tag_object_tags)) {
        ads_name tag;
        // Handles of erased tags may linger in the list; they must not count as duplicates.
        if (!handle_exists(h.c_str(), tag)) continue;
        const rb_ptr data{ads_entget(tag)};
        if (!data) continue;
        const bool same = text_group(data.get(), 0) == "INSERT" && name_icmp(text_group(data.get(), 2), block) == 0;
        // The first tag of the same block settles the matter, so the user is asked once even when
        // several are attached. Answer 2 means the object is skipped.
        if (same)
            return yes_no_box("Add Additional Tag?", 2, 0, "A tag block of this type is already",
                              "associated with this object.", "Add a duplicate tag for this object?") == 2
                       ? 0
                       : 1;
    }
    return 1;
}

int assoctag_add_link(const ads_name object, const std::string& tag_handle, nlist** reported) {
    rb_ptr section;
    xdata_get(object, planx_app, slot_of(section));
    // The new handle goes first and the surviving old ones keep their order: adding 2C to the list
    // 2A, 2B when 2A no longer exists gives 2C, 2B. Leaving out the new handle in the loop
    // prevents a double entry when it is already listed.
    std::vector<std::string> handles{tag_handle};
    for (const std::string& h : assoctag_handles(section.get(), tag_object_tags)) {
        ads_name e;
        if (h != tag_handle && handle_exists(h.c_str(), e)) handles.push_back(h);
    }
    return write_tag_list(object, std::move(section), handles, reported);
}

int assoctag_set_attribs(const ads_name tag, const nlist* values, nlist** reported) {
    int ok = 1;
    ads_name e;
    ads_name_set(tag, e);
    for (;;) {
        ads_name next;
        // The attributes follow their INSERT in the database, so the walk steps from entity to
        // entity and ends at the first one that is not an ATTRIB. That also covers a block without
        // attributes.
        if (ads_entnext(e, next) != RTNORM) break;
        ads_name_set(next, e);
        const rb_ptr a{ads_entget(e)};
        if (!a || text_group(a.get(), 0) != "ATTRIB") break;
        if (const nlist* v = value_named(values, text_group(a.get(), 2))) {
            for (resbuf* rb = a.get(); rb; rb = rb->rbnext)
                if (rb->restype == 1) {
                    // The list owns its strings and frees them with the C allocator, so the old
                    // text is released and the new one must be a heap copy, not a pointer into the
                    // value list.
                    std::free(rb->resval.rstring);
                    rb->resval.rstring = safe_strdup(v->STR2 ? v->STR2 : "");
                }
            // A failed write is remembered but does not stop the walk, so the remaining attributes
            // still get their values.
            if (!entmod_list(a.get(), 0, reported)) ok = 0;
        }
    }
    return ok;
}

void assoctag_add() {
    // ATTREQ must be restored on both ways out of this function, the cancelled choice and the end
    // of the loop.
    var_push_int("ATTREQ", 1);
    assoctag_run run;
    assoctag_choice choice;
    if (!assoctag_choose_block(choice)) {
        var_pop("ATTREQ");
        return;
    }
    assoctag_prepare(run, choice, true);
    assoctag_fields fields;
    field_names_of_block(run.block, fields);
    nlist_ptr reported;
    for (;;) {
        ads_name object;
        int none = 0;
        if (!pick_entity(nullptr, "\nSelect object to attach tag to: ", object, nullptr, nullptr, nullptr, 1, &none) ||
            none)
            break;
        // Declining a duplicate returns to the pick, whereas a cancelled or failed placement ends
        // the loop.
        if (!assoctag_confirm_duplicate(object, run.block)) continue;
        if (place_tag(run, object, fields, slot_of(reported)) != 1) break;
    }
    var_pop("ATTREQ");
}

int assoctag_attach(assoctag_run& run, const ads_name object, const ads_point point) {
    // Only the first call for a run asks for a block; later calls reuse what was prepared, until
    // the run is freed.
    if (!run.chosen) {
        assoctag_choice choice;
        if (!assoctag_choose_block(choice)) return 0;
        assoctag_prepare(run, choice, false);
    }
    // Saved because blk_insert works on the run's own record. Restoring the factors afterwards
    // keeps a scale changed during one insertion from carrying over to the next tag.
    const double xs = run.ins.r.xscale, ys = run.ins.r.yscale, zs = run.ins.r.zscale;
    assoctag_fields fields;
    field_names_of_block(run.block, fields);
    ads_point_set(point, run.ins.r.point);
    ads_name obj;
    ads_name_set(object, obj);
    if (!assoctag_confirm_duplicate(obj, run.block)) return 0;
    // The duplicate check may have resolved the name to another entity, so the caller's object is
    // set again before the placement.
    ads_name_set(object, obj);
    nlist_ptr reported;
    var_push_int("ATTREQ", 1);
    const int rc = place_tag(run, obj, fields, slot_of(reported));
    var_pop("ATTREQ");
    run.ins.r.xscale = xs, run.ins.r.yscale = ys, run.ins.r.zscale = zs;
    // A RETURN at the insertion (-3) also becomes 0, since callers are told only whether a tag was
    // placed.
    return rc == 1 ? 1 : 0;
}

void assoctag_update() {
    ss_owner picked;
    int none = 0;
    if (!ss_get(nullptr, nullptr, nullptr, nullptr, picked.ss, 0, &none) || none) return;
    int32_t count = 0;
    ss_length(picked.ss, &count);
    // Tags by block name, each pair {tag, object} once.
    struct pair {
        std::string tag, object;
    };
    // Work is done in two passes: tags are first gathered under their block, then updated block by
    // block, so the fields and specs are read once per block instead of once per tag. Blocks keep
    // the order in which they were first met.
    std::vector<std::pair<std::string, std::vector<pair>>> blocks;
    nlist_ptr reported;
    long progress = 0;
    for (int32_t i = 0; i < count; ++i) {
        progress_count("Processing entities:", &progress);
        ads_name e;
        if (ads_ssname(picked.ss, i, e) != RTNORM) continue;
        field_object obj;
        std::string kind;
        if (!field_entity_kind(e, obj, kind, 0)) continue;
        const std::string object_handle = text_group(obj.data, 5);
        rb_ptr section;
        xdata_get(obj.ename, planx_app, slot_of(section));
        const std::vector<std::string> handles = assoctag_handles(section.get(), tag_object_tags);
        std::vector<std::string> kept;
        // A handle is kept only if its entity exists and has a name in group 2. The others are
        // dropped from the object's list.
        for (const std::string& h : handles) {
            ads_name tag;
            const rb_ptr data{handle_exists(h.c_str(), tag) ? ads_entget(tag) : nullptr};
            const std::string block = data ? text_group(data.get(), 2) : "";
            if (block.empty()) continue;
            kept.push_back(h);
            auto at = blocks.begin();
            while (at != blocks.end() && name_icmp(at->first, block) != 0) ++at;
            if (at == blocks.end()) at = blocks.insert(blocks.end(), {block, {}});
            // A tag can come up twice, for example when both a wall and a piece that resolves to
            // it are selected. It is recorded once, so it is neither rewritten nor counted again.
            bool known = false;
            for (const pair& p : at->second) known = known || p.tag == h;
            if (!known) at->second.push_back({h, object_handle});
        }
        // The object is rewritten only when a handle was dropped, which leaves objects with a
        // sound list unmodified.
        if (kept.size() != handles.size()) write_tag_list(obj.ename, std::move(section), kept, slot_of(reported));
    }
    long updated = 0;
    for (const auto& [block, pairs] : blocks) {
        assoctag_fields fields;
        field_names_of_block(block, fields);
        assoctag_specs specs;
        assoctag_read_specs(block, specs);
        for (const pair& p : pairs) {
            ads_name tag, object;
            if (!handle_exists(p.tag.c_str(), tag) || !handle_exists(p.object.c_str(), object)) continue;
            const rb_ptr data{ads_entget(tag)};
            const bool insert = data && text_group(data.get(), 0) == "INSERT";
            // Group 2 is not peculiar to block references, so the type is checked before any
            // attributes are looked for.
            if (!insert) continue;
            nlist_ptr values;
            std::string handle, kind;
            assoctag_collect_values(object, fields, slot_of(values), handle, kind);
            assoctag_format_values(values.get(), specs);
            assoctag_set_attribs(tag, values.get(), slot_of(reported));
            // Attribute changes show on screen only after the main entity is regenerated, so this
            // follows the writing of all of them.
            ads_entupd(tag);
            ++updated;
        }
    }
    ads_printf("\n%ld tag(s) updated.", updated);
}

void assoctag_identify() {
    constexpr const char* neither = "The selected object is not an associative tag\nnor is it referenced by an associative tag.";
    highlight lit;
    for (;;) {
        ads_name e;
        int none = 0;
        if (!pick_entity(nullptr, "\nPick an object or an associative tag: ", e, nullptr, nullptr, nullptr, 1, &none) ||
            none)
            break;
        resbuf* section = nullptr;
        xdata_get(e, planx_app, &section);
        rb_owner own(section);
        std::string object;
        // A tag's own link is tested first, so picking a tag leads to its object and the search
        // for attached tags is not reached.
        if (section && xtag_get_handle(section, tag_tagged_object, object, 0)) {
            ads_name target;
            if (handle_exists(object.c_str(), target)) {
                ads_printf("%s", "\nThe selected tag references the highlighted entity.");
                lit.show({object});
            } else {
                ads_printf("%s", "\nThis tag references an entity that no longer exists.");
            }
            continue;
        }
        // A piece of wall or a marker stands for the object its tags are linked to.
        field_object obj;
        std::string kind;
        std::vector<std::string> tags;
        // Stale handles are left out of the count and the highlight, but the object's list is not
        // changed here. An object with only stale handles is reported as having no tags.
        if (field_entity_kind(e, obj, kind, 0))
            for (const std::string& h : assoctag_handles(obj.section(planx_app), tag_object_tags)) {
                ads_name t;
                if (handle_exists(h.c_str(), t)) tags.push_back(h);
            }
        if (tags.empty()) {
            show_alert(neither);
            continue;
        }
        lit.show(tags);
        if (tags.size() == 1) ads_printf("%s", "\nThe selected object is referenced by 1 tag.");
        else ads_printf("\nThe selected object is referenced by %ld tags.", static_cast<long>(tags.size()));
    }
}
