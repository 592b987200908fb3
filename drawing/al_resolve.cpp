/*
 * Works out which layer a described object of a group goes on and gets that layer ready.
 * al_resolve starts from the current settings, asks al_group_layers for the group's designations,
 * and then keeps those settings, asks for a layer, takes the sole designation or lets the user
 * choose among al_candidates. A layer settled this way is created or made visible before resolved
 * reports it with everything else BYLAYER. When no choice comes about, the starting values stand
 * and the current layer is thawed and turned on.
 */
#include "drawing/al_resolve.h"

#include "core/dfl.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "drawing/al_group.h"
#include "drawing/al_layer.h"
#include "drawing/color.h"
#include "drawing/layer.h"
#include "drawing/layerlst.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"

#include <cstring>

using planx::settings;

namespace {

// The four fields of a designation line ("!layer!colour!linetype!material").
struct designation {
    std::string layer;
    int color = 7;
    std::string ltype;
    std::string material;
};

designation split_designation(const char* line) {
    char* f[4] = {};
    // Skipping the leading '!' keeps the layer in the first field. "!WALL!3!!" gives layer WALL,
    // colour text 3, linetype CONTINUOUS and material NONE.
    split_fields(line && *line == '!' ? line + 1 : "", f, 4, '!', 1);
    designation d;
    d.layer = f[0] ? f[0] : "";
    d.color = al_color_value(f[1]);
    d.ltype = f[2] && *f[2] ? f[2] : "CONTINUOUS";
    d.material = f[3] && *f[3] ? f[3] : "NONE";
    fields_free(f, 4);
    return d;
}

// The layer of a designation as it will be used, or false (with a notice) when the host would
// refuse the name: listings are edited by hand.
bool usable_layer(const designation& d, std::string& out) {
    al_multilevel_name(multilevel_format(), d.layer, out);
    upcase(out);
    if (symbol_name_valid(out.c_str(), 0, nullptr)) return true;
    show_msg(("\nAutolayer: Invalid layer name \"" + out + "\" in the layer listing, designation skipped.").c_str());
    return false;
}

std::string cut(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// An existing layer keeps its own colour, linetype and material; the designation's values serve
// only a layer created here.
void make_layer(const std::string& layer, const designation& d) {
    if (tbl_exists("LAYER", layer.c_str())) {
        al_layer_on_thawed(layer.c_str());
        return;
    }
    layer_create(layer.c_str(), d.color, d.ltype.c_str(), 0, 0, 0);
    std::string material = d.material;
    al_assign_material(layer.c_str(), material);
}

// Colour 256 is BYLAYER, so the object shows the properties of the layer itself.
void resolved(const std::string& name, std::string& layer, int* color, std::string& ltype, std::string& material) {
    layer = name;
    *color = 256;
    ltype = "BYLAYER";
    material = "BYLAYER";
}

void canceled(const std::string& layer) {
    show_alert("Autolayer canceled.\nCurrent AutoCAD settings will be used.");
    al_layer_on_thawed(layer.c_str());
}

}  // namespace

void al_candidates(const nlist* designations, nlist** list) {
    for (const nlist* n = designations; n; n = n->NEXT) {
        const designation d = split_designation(n->STR1);
        std::string layer;
        if (!usable_layer(d, layer)) continue;
        tbl_layer r;
        // An existing layer is listed with the drawing's colour and linetype, a missing one with
        // those it would be created with.
        const bool exists = tbl_read_layer(layer.c_str(), r, 0, nullptr) != 0;
        const rb_ptr xdata{exists ? r.xdata : nullptr};
        std::string color_text;
        color_to_text(exists ? r.color : d.color, color_text, 1);
        const std::string row = cut(layer, 27) + "\t" + cut(color_text, 9) + "\t" +
                                cut(exists ? std::string(r.ltype) : d.ltype, 12) + "\t" + cut(d.material, 12);
        // STR1 keeps the raw designation, STR2 the tabbed row to show, STR3 the final layer name;
        // INT2 is 1 only for an existing frozen layer.
        nlist* c = nlist_new(n->STR1, row.c_str(), layer.c_str(), 1, exists && r.frozen ? 1 : 0, 0.0, nullptr, nullptr);
        nlist_insert(list, c, NLIST_STR1_UP);
    }
}

void al_resolve(const char* description, const char* group, std::string& layer, int* color, std::string& ltype,
                std::string& material) {
    getvar_str("clayer", layer);
    std::string text;
    getvar_str("cecolor", text);
    *color = al_color_value(text.c_str());
    getvar_str("celtype", ltype);
    material = "BYLAYER";

    nlist_ptr designations;
    al_group_layers(group, designations);
    const int count = nlist_count(designations.get());
    // The list is empty when the group was found but has no designations.
    if (count == 0 || std::strcmp(designations->STR1, al_current_settings) == 0) {
        al_layer_on_thawed(layer.c_str());
    } else if (count == 1 && std::strcmp(designations->STR1, al_ask_layer) == 0) {
        std::string picked = layer;
        if (!get_layer_for_al(picked, LAYER_PICK_LOCKED | LAYER_PICK_NEW, description, group)) {
            canceled(layer);
        } else {
            if (!tbl_exists("LAYER", picked.c_str())) layer_create(picked.c_str(), 7, "CONTINUOUS", 0, 0, 0);
            al_layer_on_thawed(picked.c_str());
            resolved(picked, layer, color, ltype, material);
        }
    } else if (count == 1) {
        const designation d = split_designation(designations->STR1);
        std::string name;
        if (usable_layer(d, name)) {
            make_layer(name, d);
            resolved(name, layer, color, ltype, material);
        } else {
            al_layer_on_thawed(layer.c_str());
        }
    } else {
        nlist_ptr candidates;
        al_candidates(designations.get(), slot_of(candidates));
        nlist* chosen = nullptr;
        int thawed = 0;
        // Two non-frozen layers are enough to rule out an automatic choice, so counting stops
        // there. With A frozen, B thawed and C frozen, chosen is B and thawed is 1; a layer yet to
        // be created counts as non-frozen.
        for (nlist* c = candidates.get(); c && thawed < 2; c = c->NEXT) {
            if (c->INT2 == 1) continue;
            if (!chosen) chosen = c;
            ++thawed;
        }
        // When all of them are frozen, the first one is offered.
        if (!chosen) chosen = candidates.get();
        bool ok = true;
        if (!candidates) {
            ok = false;  // every designation was refused
        } else if (thawed == 1 && settings().al_freeze_auto) {
            if (settings().spy || settings().verbose)
                ads_printf("%s", ("\nAutolayer: Only 1 non-frozen layer for \"" + std::string(description ? description : "") +
                                  "\", selection automatic ...")
                                     .c_str());
        } else if (!al_get_layer(&chosen, description, group, candidates.get())) {
            canceled(layer);
            ok = false;
        }
        // After a cancel the current layer has been seen to by canceled; this covers the case
        // where no dialog was run.
        if (!candidates) al_layer_on_thawed(layer.c_str());
        if (ok && chosen) {
            // The name comes from STR3 because the layer field in STR1 lacks the level formatting.
            make_layer(chosen->STR3, split_designation(chosen->STR1));
            resolved(chosen->STR3, layer, color, ltype, material);
        }
    }
}
