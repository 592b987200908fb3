/*
 * Works out what the report's fields require before objects are read: which sources occur, the
 * combined bits of the ACAD fields, and the style descriptions. The scan resets its output,
 * gathers flags in one pass, and calls field_style_descriptions if a PLANX field was found. That
 * function loads the styles of the wanted kinds and appends one group per kind to the list. The
 * boolean helpers are independent of this.
 */
#include "records/rep_sources.h"

#include "core/names.h"
#include "drawing/layer.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/xtag.h"
#include "records/rep_fields.h"

#include <cstring>

namespace {

constexpr int tag_description = 12001;

struct loader : style_work {};

bool has_planx(const report_fields& fields, const char* name) {
    for (const report_field& f : fields)
        if (name_icmp(f.source, "PLANX") == 0 && name_icmp(f.name, name) == 0) return true;
    return false;
}

}  // namespace

void field_sources_scan(const report_fields& fields, field_sources& out) {
    // Clearing everything first lets the same field_sources be scanned again without keeping flags
    // or descriptions from the previous fields.
    out.attrib = out.planx = out.acad = false;
    out.mask = 0;
    out.descriptions.reset();
    for (const report_field& f : fields) {
        if (name_icmp(f.source, "ATTRIB") == 0) out.attrib = true;
        if (name_icmp(f.source, "PLANX") == 0) out.planx = true;
        if (name_icmp(f.source, "ACAD") == 0) {
            out.acad = true;
            out.mask |= acad_field_bit(f.name);
        }
    }
    if (out.planx) field_style_descriptions(fields, slot_of(out.descriptions));
}

void field_style_descriptions(const report_fields& fields, nlist** list) {
    // The general description field asks for all three kinds; otherwise each kind needs its own
    // field.
    const bool all = has_planx(fields, "_description");
    const struct {
        const char* group;
        int code;
        bool wanted;
    } kinds[] = {
        {"WALL", STYLE_WALL, all || has_planx(fields, "_wall_description")},
        {"DOOR", STYLE_DOOR, all || has_planx(fields, "_door_description")},
        {"WINDOW", STYLE_WINDOW, all || has_planx(fields, "_win_description")},
    };
    bool any = false;
    for (const auto& k : kinds) any = any || k.wanted;
    // Leaves before the layer is touched, so a list without description fields neither unlocks it
    // nor loads styles.
    if (!any) return;
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    for (const auto& k : kinds) {
        if (!k.wanted) continue;
        loader rec;
        style_kind_init(k.code, rec.kind);
        // A kind whose styles cannot be loaded gets no group, so readers of the list must cope
        // with a missing one. Skipping, not returning, keeps the lock call after the loop in
        // reach.
        if (!style_load_existing(rec)) continue;
        nlist* group = nlist_new(k.group, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
        for (style_entry& s : rec.styles) {
            std::string description;
            xtag_get_string(s.xdata.get(), tag_description, description, 0);
            nlist_insert(&group->NESTED, nlist_new(s.name.c_str(), description.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr),
                         NLIST_LAST);
        }
        nlist_insert(list, group, NLIST_LAST);
    }
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
}

// The comparison with "0" is exact, so "00" and "0.0" count as true.
bool bool_value(const char* value) {
    if (!value || !*value) return false;
    if (name_icmp(value, "F") == 0 || name_icmp(value, "FALSE") == 0) return false;
    return std::strcmp(value, "0") != 0;
}

std::string bool_text(const char* value) { return bool_value(value) ? "T" : "F"; }
