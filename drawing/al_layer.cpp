/*
 * Carries out the layer work al_resolve needs: thawing and turning on an existing layer, recording
 * a material for a new one and building a layer name for the current level. The name is formed
 * first; then the layer is either made visible or created and given its material.
 */
#include "drawing/al_layer.h"

#include "core/names.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "drawing/layer.h"
#include "drawing/tbl.h"

#include <cstring>

using planx::settings;

namespace {

constexpr std::size_t layer_name_max = 31;

void spy_line(const std::string& text) {
    if (settings().spy) ads_printf("%s", text.c_str());
}

void notice(const std::string& text) {
    if (settings().spy || settings().verbose) ads_printf("%s", text.c_str());
}

}  // namespace

void al_layer_on_thawed(const char* layer) {
    tbl_layer r;
    if (!layer || !tbl_read_layer(layer, r, 0, nullptr)) return;
    // Owns the xdata read with the layer, so each return below frees it.
    const rb_ptr xdata{r.xdata};
    if (r.frozen) notice("\nAutolayer: Thawing layer \"" + std::string(layer) + "\" ...");
    if (r.off) notice("\nAutolayer: Turning on layer \"" + std::string(layer) + "\" ...");
    if (!r.frozen && !r.off) return;
    // 0 clears a state and -1 leaves it alone, so only the states found set are changed.
    if (!layer_set(0, layer, -1, nullptr, r.frozen ? 0 : -1, r.off ? 0 : -1, -1))
        show_msg(("ERROR: Could not ensure layer \"" + std::string(layer) + "\" is ON and THAWED.").c_str());
}

void al_assign_material(const char* layer, std::string& material) {
    if (!settings().materials) {
        spy_line("\nSPY: RDX-90 materials off, ignoring new Autolayer material assignment ...");
        material = "BYLAYER";
        return;
    }
    layer_material_list list;
    material_layer_list(list);
    material_read_record(list, 0);
    layer_material_row* n = layer ? layer_material_find(list, layer) : nullptr;
    // A material already recorded wins; only a missing row or one reading NONE is filled.
    if (!n || n->material == "NONE") {
        if (n) n->material = material;
        else layer_material_insert(list, layer_material_row{.layer = layer ? layer : "", .material = material});
        if (material_save_record(list)) material_notify_record();
    }
}

void al_multilevel_name(const std::string& format, const std::string& layer, std::string& out) {
    if (!settings().multilvl) {
        spy_line("\nSPY: Multilevel turned off, layer unchanged ...");
        out = layer;
        return;
    }
    spy_line("\nSPY: Multilevel format string = \"" + format + "\"");
    if (format.empty() || !multilevel_check_level()) {
        out = layer;
        return;
    }
    std::string name = layer;
    // The two characters of "%s" count as well: a format of 5 characters leaves room for 26,
    // giving at most 29. The test keeps the unsigned subtraction from wrapping for formats over 31
    // characters.
    const std::size_t room = layer_name_max > format.size() ? layer_name_max - format.size() : 0;
    if (name.size() > room) {
        name.resize(room);
        ads_printf("%s", ("\nAutolayer: truncating layer to \"" + name + "\" ... ").c_str());
    }
    out = multilevel_format_layer(format, name);
}
