// CHPROP: colour, layer, linetype and thickness of the selected entities (a polyline's vertices
// follow its colour, layer and linetype).
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_kept.h"
#include "host/db/db_tables.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"

namespace planx::host::cmd {

namespace {

// Sets a common group (colour, layer, linetype) of each entity; a new colour number takes the
// true colour away, which would show instead. Kinds kept as read have theirs in the kept tags.
void set_all(const std::vector<db::ObjId>& ids, db::Group g) {
    for (db::ObjId id : ids) {
        db::Entity* e = drawing().edit_entity(id);
        if (e == nullptr) continue;
        if (e->foreign) {
            const std::string* s = g.str();
            db::set_kept_common(*e, g.code, s != nullptr ? *s : std::to_string(db::group_int(db::GroupList{g}, g.code)));
        } else {
            db::set_group(e->groups(), g);
        }
        if (g.code == 62) db::drop_true_colour(*e);
        // A polyline's vertices and its end carry the header's colour, layer and linetype too.
        if (e->type == "POLYLINE" && !e->foreign && (g.code == 62 || g.code == 8 || g.code == 6)) {
            const std::vector<db::ObjId> subs = e->subs;
            for (db::ObjId sub : subs)
                if (db::Entity* v = drawing().edit_entity(sub)) {
                    db::set_group(v->groups(), g);
                    if (g.code == 62) db::drop_true_colour(*v);
                }
        }
    }
}

}  // namespace

Task cmd_chprop(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    std::vector<db::ObjId> ids;
    for (db::ObjId id : picked)
        if (editable(id)) ids.push_back(id);
    if (ids.size() < picked.size()) c.say(std::to_string(picked.size() - ids.size()) + " were on a locked layer.");
    for (;;) {
        Reply r = co_await c.ask("Change what property (Color/LAyer/LType/Thickness) ? ", kEmpty,
                                 "Color LAyer LType Thickness");
        if (r.kind == Reply::Empty) co_return;
        if (r.is("Color")) {
            Reply v = co_await c.ask("New color <BYLAYER>: ", kText | kNumber | kEmpty);
            int col = 256;
            std::string t = v.kind == Reply::Number ? std::to_string(static_cast<int>(v.number))
                            : v.kind == Reply::Text ? input::trim(v.text)
                                                    : std::string("BYLAYER");
            if (!sv_color_from_text(t, col)) c.fail("Invalid color \"" + t + "\".");
            set_all(ids, {62, static_cast<std::int16_t>(col)});
        } else if (r.is("LAyer")) {
            Reply v = co_await c.ask("New layer <" + sv_get_str("clayer") + ">: ", kText | kEmpty);
            if (v.kind == Reply::Empty) continue;
            const db::TableEntry* l = find_entry("LAYER", input::trim(v.text));
            if (!l) c.fail("Cannot find layer " + db::upper(input::trim(v.text)) + ".");
            set_all(ids, {8, db::upper(l->name)});
        } else if (r.is("LType")) {
            Reply v = co_await c.ask("New linetype <BYLAYER>: ", kText | kEmpty);
            std::string lt = v.kind == Reply::Text ? input::trim(v.text) : "BYLAYER";
            const db::TableEntry* t = find_entry("LTYPE", lt);
            if (!t) c.fail("Linetype " + db::upper(lt) + " not found.");
            set_all(ids, {6, db::upper(t->name)});
        } else if (r.is("Thickness")) {
            Reply v = co_await c.ask("New thickness <0>: ", kNumber | kEmpty);
            // Kinds kept as read have no thickness of the host's.
            std::vector<db::ObjId> modelled;
            for (db::ObjId id : ids)
                if (!drawing().entity(id)->foreign) modelled.push_back(id);
            set_all(modelled, {39, v.kind == Reply::Number ? v.number : 0.0});
        }
    }
}

}  // namespace planx::host::cmd
