/*
 * Builds the name of a derived layer by choosing a format by kind, shortening the wall layer's
 * name to fit and pasting it in place of "%s". Only the baseline kind goes on to create its layer;
 * for the others the name alone is handed back.
 */
#include "wall_engine/wall_layers.h"

#include "ads.h"
#include "drawing/ent.h"
#include "drawing/layer.h"

int wall_layer_format_valid(std::string_view format) {
    if (format.size() > wall_layer_format_max) return 0;
    std::size_t at = format.find('%');
    if (at == std::string_view::npos || format.substr(at, 2) != "%s") return 0;
    // The search resumes just past the first "%", so a second one anywhere, even "%%", rejects the
    // format.
    return format.find('%', at + 1) == std::string_view::npos ? 1 : 0;
}

std::string wall_layer_format_apply(std::string_view format, std::string_view name) {
    std::size_t at = format.find("%s");
    if (at == std::string_view::npos) return std::string(format);
    std::string out(format.substr(0, at));
    out += name;
    out += format.substr(at + 2);
    return out;
}

namespace {

struct derived_kind {
    int kind;
    std::string wall_layer_formats::*format;
    const char* word;  // in the truncation notice
};

constexpr derived_kind derived_kinds[] = {
    {WALL_LAYER_BASELINE, &wall_layer_formats::baseline, "BASELINE"},
    {WALL_LAYER_HEADER, &wall_layer_formats::header, "HEADER"},
    {WALL_LAYER_SILL, &wall_layer_formats::sill, "SILL"},
};

}  // namespace

int wall_layer_name(const wall_layer_formats& formats, const std::string& layer, std::string& out, int kind) {
    const derived_kind* row = nullptr;
    for (const derived_kind& k : derived_kinds)
        if (k.kind == kind) row = &k;
    if (!row) return 0;
    const std::string& format = formats.*(row->format);
    std::string name = layer;
    // The format's length includes the "%s" that the name replaces, so a full result stays two
    // short of the limit: with 31, "%s_BLINE" leaves 23, giving 29 at most.
    const std::size_t room = format.size() < ent_new_name_max ? ent_new_name_max - format.size() : 0;
    if (name.size() > room) {
        name.resize(room);
        ads_printf("%s", ("\nTruncating wall " + std::string(row->word) + " layer to \"" + name + "\" ... ").c_str());
    }
    out = wall_layer_format_apply(format, name);
    // out is already set here, so it holds the name even when layer_create fails.
    if (kind != WALL_LAYER_BASELINE) return 1;
    return layer_create(out.c_str(), formats.baseline_color, "CONTINUOUS", 0, 0, 0);
}
