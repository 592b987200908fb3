/*
 * Gathers the layer and application names entities use, then tells whether the drawing has an
 * entry for each.
 */
#include "host/dxf/dxf_named.h"

#include "host/db/db_packed_scan.h"
#include "host/db/db_records.h"

namespace planx::dxf {

void NamedEntries::note(const db::Entity& e) {
    if (db::Bytes x = e.packed_xdata(); !x.empty())
        db::scan_xdata_apps(x, [&](std::string_view app) { note_app(app); });
    else if (e.has_xdata())
        e.each_xdata_app([&](std::string_view app) { note_app(app); });
    if (e.foreign) return;
    db::Bytes g = e.packed_groups();
    // An entity without a group 8 counts as on layer "0".
    std::string_view layer = (g.empty() ? e.find_text(8) : db::scan_text(g, 8)).value_or("0");
    note_name(layers_, last_layer_, layer);
}

bool NamedEntries::all_entered(const db::Drawing& d) const {
    // Names differing only in case are noted apart but looked up alike: "Acad" as "ACAD".
    for (const auto& a : apps_)
        if (d.find_entry("APPID", db::upper(a)) == nullptr) return false;
    for (const auto& l : layers_)
        if (d.find_entry("LAYER", l) == nullptr) return false;
    return true;
}

}  // namespace planx::dxf
