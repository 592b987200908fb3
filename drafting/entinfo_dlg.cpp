// The dialog "entinfo": stepping through the entities and the sub-entities (attributes,
// vertices, face records) of a list, the coordinate system of the points shown, and the
// extended-data, magnified and raw views.
#include "core/dlg.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drafting/entinfo.h"
#include "drafting/ut_common.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// What one run of the inspector works on. current points into the caller's list and
// current_subentity into subentity_list, so each pointer is valid only while its list lives; page
// is the text now in the list box, kept for the magnified view. Copying is barred because the
// callbacks reach this one object through inspector.
struct inspector_record {
    int dcl_id = 0;
    ads_hdlg dialog = nullptr;
    int count = 0;
    nlist* entities = nullptr;  // the caller's
    nlist* current = nullptr;
    int subentity_count = 0;
    nlist_ptr subentity_list;
    nlist* current_subentity = nullptr;
    nlist_ptr page;
    int coord_mode = COORD_STORED;
    int subentity_flag = 0;
    inspector_record() = default;
    inspector_record(const inspector_record&) = delete;
    inspector_record& operator=(const inspector_record&) = delete;
};

// The open inspector; it may run inside another command's dialog, so it keeps a pointer of its own.
inspector_record* inspector = nullptr;
// The application list of the extended-data view that is open.
const nlist* open_apps = nullptr;

// Reads an entity of whatever kind for the length of a scope. The record is released only if the
// read succeeded, so callers test ok before they use any.
struct any_reader {
    ent_any any;
    bool ok = false;
    any_reader(const ads_name e, int mode) { ok = ent_read_any(e, any, mode, "*") != 0; }
    ~any_reader() {
        if (!ok) return;
        ent_any_free(any);
        ent_free_parts(any);
    }
    any_reader(const any_reader&) = delete;
    any_reader& operator=(const any_reader&) = delete;
};

void enable(const char* key, bool on) { tile_enable(inspector->dialog, key, on ? 1 : 0); }

bool has_xdata(ent_any& any) { return ent_any_xdata(any) != nullptr; }

// Drops the sub-entity state before anything else, so moving to another entity and going back both
// leave a plain entity view. The sub-entity buttons 7 to 9 end up disabled until a sub-entity is
// shown.
void show_entity() {
    inspector_record& r = *inspector;
    r.subentity_list.reset();
    r.current_subentity = nullptr;
    r.subentity_count = 0;
    r.subentity_flag = 0;
    if (!r.current) return;
    any_reader a(r.current->ENAME, r.coord_mode);
    if (!a.ok) return;
    entity_page(r.dialog, a.any);
    const std::string status =
        "Entity " + std::to_string(r.current->INDEX + 1) + " of " + std::to_string(r.count) + ".";
    ads_set_tile(r.dialog, "error", status.c_str());
    enable("button5", r.current->PREV != nullptr);
    enable("button6", r.current->NEXT != nullptr);
    enable("button1", has_xdata(a.any));
    enable("button2", a.any.type == ET_INSERT && a.any.store.insert.attribs_follow != 0);
    enable("button3", a.any.type == ET_POLYLINE);
    // Each polyline offers its vertices, but face records only when bit 64 marks it as a polyface
    // mesh: flags 65 (64 + 1) pass, 17 (16 + 1) do not.
    enable("button4", a.any.type == ET_POLYLINE && (a.any.store.polyline.flags & 64));
    enable("button7", false);
    enable("button8", false);
    enable("button9", false);
}

// Leaves buttons 2 to 6 as the owner's page set them, so the user can step to the next entity
// straight from a sub-entity; show_entity then drops the list.
void show_subentity() {
    inspector_record& r = *inspector;
    if (!r.current_subentity) return;
    any_reader a(r.current_subentity->ENAME, r.coord_mode);
    if (!a.ok) return;
    r.subentity_flag = 1;
    entity_page(r.dialog, a.any);
    const std::string status = "Sub-Entity " + std::to_string(r.current_subentity->INDEX + 1) + " of " +
                               std::to_string(r.subentity_count) + ".";
    ads_set_tile(r.dialog, "error", status.c_str());
    enable("button7", r.current_subentity->PREV != nullptr);
    enable("button8", r.current_subentity->NEXT != nullptr);
    enable("button9", true);
    enable("button1", has_xdata(a.any));
}

void append(nlist** list, const ads_name e, int index) {
    nlist* n = nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    n->INDEX = index;
    n->ENAME[0] = e[0];
    n->ENAME[1] = e[1];
    nlist_insert(list, n, NLIST_LAST);
}

// Takes over the list and shows its first node. Moving the owner leaves the nodes where they are,
// so the pointer taken before the move stays good. An empty list shows nothing and the entity's
// page stays.
void take_subentities(nlist_ptr list) {
    inspector_record& r = *inspector;
    r.current_subentity = list.get();
    r.subentity_count = nlist_count(list.get());
    r.subentity_list = std::move(list);
    show_subentity();
}

enum class sub_kind { attributes, vertices, faces };

// Walks the database from the owner and lists the records of the wanted kind. The closing SEQEND
// is listed too, so a polyline with 4 plain vertices gives 5 nodes and the first reads Sub-Entity
// 1 of 5.
void build_subentities(sub_kind kind) {
    inspector_record& r = *inspector;
    if (!r.current) return;
    if (kind != sub_kind::attributes)
        ads_set_tile(r.dialog, "error", kind == sub_kind::vertices ? "Searching Verticies ..." : "Searching Vfaces ...");
    nlist_ptr list;
    int index = 0;
    ads_name e = {r.current->ENAME[0], r.current->ENAME[1]};
    while (ads_entnext(e, e) == RTNORM) {
        char type[64] = {};
        if (kind == sub_kind::attributes) {
            if (!ent_get_type(e, type)) break;
            if (std::strcmp(type, "ATTRIB") == 0) {
                append(slot_of(list), e, index++);
                continue;
            }
            // The attributes form one unbroken run, so the first record of another type ends the
            // walk.
            if (std::strcmp(type, "SEQEND") == 0) append(slot_of(list), e, index++);
            break;
        }
        ent_vertex v;
        ent_init_vertex(v);
        int found = 0;
        if (ent_read_vertex(e, v, COORD_STORED, nullptr, &found, nullptr) && found) {
            // Flags 128 alone mark a face record, while 192 (128 + 64) is a corner location of the
            // mesh. Asked for faces, 128 gives true and is taken and 192 gives false and is not;
            // asked for vertices, the comparison turns round, so 192 or 0 is taken and 128 is left
            // out.
            const bool face = kind == sub_kind::faces ? (v.flags & 128) && !(v.flags & 64) : v.flags == 128;
            if (face == (kind == sub_kind::faces)) append(slot_of(list), e, index++);
            continue;
        }
        if (ent_get_type(e, type) && std::strcmp(type, "SEQEND") == 0) {
            append(slot_of(list), e, index++);
            break;
        }
    }
    if (kind != sub_kind::attributes) ads_set_tile(r.dialog, "error", "");
    take_subentities(std::move(list));
}

// The entity the extended-data and raw views work on. Without a sub-entity it reads current, so
// callers must first know that current is set.
const ads_name& shown_name() {
    inspector_record& r = *inspector;
    return r.subentity_flag == 1 && r.current_subentity ? r.current_subentity->ENAME : r.current->ENAME;
}

// Reason 1 is a plain selection; the value is the entry's position from 0 as text, which indexes
// the same list that filled the popup.
void xdata_pick_cb(ads_callback_packet* cb) {
    if (cb->reason != 1 || !open_apps) return;
    xdata_app_show(cb->dialog, open_apps, std::atoi(cb->value ? cb->value : "0"));
}

void magnify(ads_hdlg main) {
    inspector_record& r = *inspector;
    dlg_form form;
    form.dcl_id = r.dcl_id;
    form.name = "entinfo_magnify";
    form.setup = [&](ads_hdlg dlg) {
        ads_start_list(dlg, "list1", LIST_NEW, 0);
        for (const nlist* n = r.page.get(); n; n = n->NEXT) ads_add_list(n->STR1 ? n->STR1 : "");
        ads_end_list();
    };
    dlg_run(form);
    ads_set_tile(main, "list1", "");
}

void list_cb(ads_callback_packet* cb) {
    if (cb->reason == 4) magnify(cb->dialog);
}
void xdata_cb(ads_callback_packet*) {
    rb_ptr xdata;
    if (!inspector->current || !xdata_get(shown_name(), "*", slot_of(xdata))) return;
    xdata_view(inspector->dcl_id, xdata.get());
}
void attributes_cb(ads_callback_packet*) { build_subentities(sub_kind::attributes); }
void vertices_cb(ads_callback_packet*) { build_subentities(sub_kind::vertices); }
void faces_cb(ads_callback_packet*) { build_subentities(sub_kind::faces); }
void previous_cb(ads_callback_packet*) {
    if (inspector->current && inspector->current->PREV) {
        inspector->current = inspector->current->PREV;
        show_entity();
    }
}
void next_cb(ads_callback_packet*) {
    if (inspector->current && inspector->current->NEXT) {
        inspector->current = inspector->current->NEXT;
        show_entity();
    }
}
void previous_sub_cb(ads_callback_packet*) {
    if (inspector->current_subentity && inspector->current_subentity->PREV) {
        inspector->current_subentity = inspector->current_subentity->PREV;
        show_subentity();
    }
}
void next_sub_cb(ads_callback_packet*) {
    if (inspector->current_subentity && inspector->current_subentity->NEXT) {
        inspector->current_subentity = inspector->current_subentity->NEXT;
        show_subentity();
    }
}
void back_cb(ads_callback_packet*) { show_entity(); }
void raw_cb(ads_callback_packet*) {
    if (!inspector->current) return;
    resbuf *whole = nullptr, *xdata = nullptr;
    if (!xdata_entget(shown_name(), "*", &whole, &xdata)) return;
    rb_owner own(whole);
    raw_view(inspector->dcl_id, whole);
}
void coords_cb(ads_callback_packet* cb) {
    const std::string v = cb->value ? cb->value : "";
    inspector->coord_mode = v == "rb2" ? COORD_WCS : v == "rb3" ? COORD_UCS : COORD_STORED;
    // A held sub-entity list means a sub-entity is on show, so that page is reread in the new
    // system and the place in the list is kept.
    if (inspector->subentity_list) show_subentity();
    else show_entity();
}

void fill_list(ads_hdlg dlg, const resbuf* chain) {
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (const resbuf* r = chain; r; r = r->rbnext) ads_add_list(rb_to_text(r, 1).c_str());
    ads_end_list();
}

}  // namespace

void page_list_show(ads_hdlg dlg, nlist_ptr page) {
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (const nlist* n = page.get(); n; n = n->NEXT) ads_add_list(n->STR1 ? n->STR1 : "");
    ads_end_list();
    // The table inquiry uses this too, so the page is kept only when the dialog is the inspector's
    // own; otherwise it is released on return. The move comes last because the loop reads page.
    if (inspector && inspector->dialog == dlg) inspector->page = std::move(page);
}

void xdata_app_show(ads_hdlg dlg, const nlist* apps, int index) {
    const nlist* entry = nlist_nth(const_cast<nlist*>(apps), index);
    if (!entry || index < 0) return;
    fill_list(dlg, entry->RB);
}

void xdata_view(int dcl_id, const resbuf* xdata) {
    if (!xdata) return;
    nlist_ptr apps;
    xdata_split_apps(xdata, slot_of(apps));
    // The picks reach the list through open_apps, so the list must outlive dlg_run; the earlier
    // value is put back in case one view opened over another.
    const nlist* outer = open_apps;
    open_apps = apps.get();
    dlg_form form;
    form.dcl_id = dcl_id;
    form.name = "entinfo_xdata";
    form.actions = {{"pop1", xdata_pick_cb}};
    form.setup = [&](ads_hdlg dlg) {
        list_tile_fill(dlg, "pop1", apps.get(), 0, nullptr);
        xdata_app_show(dlg, apps.get(), 0);
    };
    dlg_run(form);
    open_apps = outer;
}

void raw_view(int dcl_id, const resbuf* list) {
    if (!list) return;
    dlg_form form;
    form.dcl_id = dcl_id;
    form.name = "entinfo_raw";
    form.setup = [&](ads_hdlg dlg) { fill_list(dlg, list); };
    dlg_run(form);
}

void inspect_entities(nlist* entities, int count, int load, int dcl_id) {
    if (!entities) {
        show_alert("No entities passed in!");
        return;
    }
    inspector_record r;
    // Declared after r, so it is undone before the record it points to is gone.
    dlg_context<inspector_record> hang(inspector, &r);
    // Declared outside the block below, so that the dialog file stays loaded until dlg_run has
    // returned.
    ut_dcl loaded;
    if (load) {
        if (!dcl_load("entinfo.dcl", &loaded.id)) return;
        r.dcl_id = loaded.id;
    } else {
        r.dcl_id = dcl_id;
    }
    r.entities = entities;
    r.count = count;
    r.current = entities;
    // dbtrans 0 starts in WCS, 1 in UCS and any other value with the points as stored.
    r.coord_mode = planx::settings().dbtrans == 0 ? COORD_WCS : planx::settings().dbtrans == 1 ? COORD_UCS : COORD_STORED;
    dlg_form form;
    form.dcl_id = r.dcl_id;
    form.name = "entinfo";
    form.actions = {{"list1", list_cb},        {"button1", xdata_cb},    {"button2", attributes_cb},
                    {"button3", vertices_cb},  {"button4", faces_cb},    {"button5", previous_cb},
                    {"button6", next_cb},      {"button7", previous_sub_cb}, {"button8", next_sub_cb},
                    {"button9", back_cb},      {"button10", raw_cb},     {"rrow1", coords_cb}};
    form.setup = [&](ads_hdlg dlg) {
        // Stored first: show_entity and enable send their tiles to r.dialog.
        r.dialog = dlg;
        ads_set_tile(dlg, "rrow1", r.coord_mode == COORD_WCS ? "rb2" : r.coord_mode == COORD_UCS ? "rb3" : "rb1");
        show_entity();
    };
    dlg_run(form);
}
