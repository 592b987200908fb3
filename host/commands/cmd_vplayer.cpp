// VPLAYER: layers frozen and thawed in chosen viewports of the layout (their frozen lists), set
// back to their default, made new and frozen everywhere, or their default for new viewports
// changed (LAYER flag 2, which MVIEW applies). Options repeat until RETURN.
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"

#include <algorithm>

namespace planx::host::cmd {

namespace {

constexpr int kFrozenInNew = 2;  // LAYER flag: frozen in new viewports

bool has_wildcard(const std::string& s) { return s.find_first_of("*?@#.~[`") != std::string::npos; }

// The layers a list names (names and wildcard patterns, comma-separated), as they are spelled.
std::vector<const db::TableEntry*> named_layers(Ctx& c, const std::string& list) {
    std::vector<const db::TableEntry*> out;
    // Keeps the first occurrence, so "A*,A1" lists layer A1 once.
    auto add = [&](const db::TableEntry* e) {
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    };
    for (const std::string& n : split_names(list)) {
        // A pattern that matches nothing passes silently, while a plain name that is not found is
        // reported and skipped.
        if (has_wildcard(n)) {
            for (const db::TableEntry* e : live_entries("LAYER"))
                if (name_matches(e->name, n)) add(e);
        } else if (const db::TableEntry* e = find_entry("LAYER", n)) {
            add(e);
        } else {
            c.say("Cannot find layer " + db::upper(n) + ".");
        }
    }
    return out;
}

// Group 69 is the viewport's number. 1 is paper space itself, and a missing number counts as 0, so
// only those above 1 are kept.
std::vector<db::ObjId> model_viewports() {
    std::vector<db::ObjId> out;
    for (db::ObjId id : layout_viewports())
        if (db::record_int(*drawing().entity(id), 69, 0) > 1) out.push_back(id);
    return out;
}

// Freeze and Thaw treat the layers alike; Reset decides for each layer from its own flag.
enum class Change { Freeze, Thaw, Reset };

// Edits a copy of each viewport's view and writes it back once, after all layers. With no
// viewports or no layers, no frozen list changes.
void apply(const std::vector<db::ObjId>& ports, const std::vector<const db::TableEntry*>& layers, Change how) {
    for (db::ObjId vp : ports) {
        db::ViewportView v = layout_view(vp);
        for (const db::TableEntry* l : layers) {
            // Under Reset, flags of 66 contain bit 2, so the layer is frozen; flags of 64 do not,
            // so it is thawed.
            bool freeze = how == Change::Freeze ||
                          (how == Change::Reset && (db::group_int(l->groups(), 70) & kFrozenInNew));
            auto& f = v.frozen;
            auto at = std::find_if(f.begin(), f.end(), [&](const std::string& n) { return db::same_name(n, l->name); });
            // Adding only when absent and erasing only when present keeps repeated requests from
            // making duplicate entries.
            if (freeze && at == f.end()) f.push_back(l->name);
            if (!freeze && at != f.end()) f.erase(at);
        }
        layout_set_view(vp, v);
    }
}

// The viewports the user selects, in paper space for the time of the selection.
Task select_viewports(Ctx& c, std::vector<db::ObjId>& out) {
    // CVPORT 1 is paper space, where the viewports can be picked as objects. The earlier value is
    // put back once the selection is over.
    int was = sv_get_int("cvport");
    if (was != 1) {
        c.say("Switching to Paper space.");
        sv_set_int("cvport", 1);
    }
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    if (was != 1) sv_set_int("cvport", was);
    // Other picked objects, and the paper space viewport itself, are dropped without a message.
    for (db::ObjId id : picked)
        if (const db::Entity* e = drawing().entity(id); e && e->type == "VIEWPORT" && db::record_int(*e, 69, 0) > 1)
            out.push_back(id);
}

}  // namespace

Task cmd_vplayer(Ctx& c) {
    if (sv_get_int("tilemode") != 0) c.fail("** Command not allowed unless TILEMODE is set to 0 **");
    layout_ensure();
    for (;;) {
        Reply r = co_await c.ask("?/Freeze/Thaw/Reset/Newfrz/Vpvisdflt: ", kEmpty, "? Freeze Thaw Reset Newfrz Vpvisdflt");
        if (r.kind == Reply::Empty) co_return;
        if (r.is("?")) c.fail("VPLAYER option ? is not available here.");
        if (r.is("Vpvisdflt")) {
            Reply n = co_await c.ask("Layer name(s) to change default viewport visibility: ", kText);
            // Names are looked up before the second question, so unknown ones are reported first.
            std::vector<const db::TableEntry*> layers = named_layers(c, input::trim(n.text));
            Reply k = co_await c.ask("Change default viewport visibility to Frozen/<Thawed>: ", kEmpty, "Frozen Thawed");
            bool frozen = k.is("Frozen");
            for (const db::TableEntry* l : layers) {
                int f = db::group_int(l->groups(), 70);
                // Only bit 2 moves: 64 becomes 66 when frozen, and 66 goes back to 64 when thawed.
                // Existing viewports keep their frozen lists.
                int nf = frozen ? (f | kFrozenInNew) : (f & ~kFrozenInNew);
                if (nf != f) db::set_group(drawing().edit(l->id)->groups(), {70, static_cast<std::int16_t>(nf)});
            }
            continue;
        }
        if (r.is("Newfrz")) {
            Reply n = co_await c.ask("New Viewport frozen layer name(s): ", kText);
            std::vector<const db::TableEntry*> layers;
            for (const std::string& name : split_names(input::trim(n.text))) {
                // An existing layer is left as it is. This also catches a name typed twice, since
                // the first pass has already made the layer.
                if (find_entry("LAYER", name)) {
                    c.say("Layer " + db::upper(name) + " already exists.");
                    continue;
                }
                const db::TableEntry* l = db::ensure_layer(drawing(), name);
                if (!l) c.fail("Invalid layer name \"" + name + "\".");
                db::set_group(drawing().edit(l->id)->groups(),
                              {70, static_cast<std::int16_t>(db::group_int(l->groups(), 70) | kFrozenInNew)});
                // Looked up again after the edit, so that the list holds the entry as it now
                // stands.
                layers.push_back(drawing().find_entry("LAYER", name));
            }
            // The flag covers viewports made later; this call freezes the new layers in those that
            // already exist.
            apply(model_viewports(), layers, Change::Freeze);
            continue;
        }
        // The other keywords have already left this pass of the loop, so what remains here is
        // Reset.
        Change how = r.is("Freeze") ? Change::Freeze : r.is("Thaw") ? Change::Thaw : Change::Reset;
        std::string verb = how == Change::Freeze ? "Freeze" : how == Change::Thaw ? "Thaw" : "Reset";
        Reply n = co_await c.ask("Layer(s) to " + verb + ": ", kText);
        std::vector<const db::TableEntry*> layers = named_layers(c, input::trim(n.text));
        Reply w = co_await c.ask("All/Select/<Current>: ", kEmpty, "All Select Current");
        std::vector<db::ObjId> ports;
        if (w.is("All")) {
            ports = model_viewports();
        } else if (w.is("Select")) {
            co_await select_viewports(c, ports);
        } else if (db::ObjId vp = layout_current()) {
            ports.push_back(vp);
        }
        apply(ports, layers, how);
    }
}

}  // namespace planx::host::cmd
