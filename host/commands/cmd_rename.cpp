// RENAME: a named object of one of the tables; entities and entries that use the name follow.
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_tables.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"

namespace planx::host::cmd {

namespace {

struct Kind {
    // Compared letter for letter with the reply, so it must be spelled as in the keyword list of
    // cmd_rename().
    const char* keyword;
    const char* table;
    const char* what;   // "block" in the prompts
    // Also decides whether follow() runs at all.
    int entity_code;    // group naming it in entities (0: none)
    const char* entity_type;  // only entities of this kind ("" all)
};

constexpr Kind kKinds[] = {
    {"Block", "BLOCK", "block", 2, "INSERT"}, {"Dimstyle", "DIMSTYLE", "dimension style", 3, "DIMENSION"},
    {"LAyer", "LAYER", "layer", 8, ""},       {"LType", "LTYPE", "linetype", 6, ""},
    {"Style", "STYLE", "text style", 7, ""},  {"Ucs", "UCS", "UCS", 0, ""},
    {"VIew", "VIEW", "view", 0, ""},          {"VPort", "VPORT", "viewport configuration", 0, ""},
};

// Changes one record if it is of the right type and its group holds the old name, in whatever
// case. edit() is called on a match alone, so other records are not touched, and the group is
// looked up again in the record that edit() returns.
void rename_in(const db::Record& r, const Kind& k, const std::string& from, const std::string& to) {
    if (k.entity_type[0] && r.type != k.entity_type) return;
    const db::Group* g = db::find_group(r.groups(), k.entity_code);
    if (!g || !g->str() || !db::same_name(*g->str(), from)) return;
    db::find_group(drawing().edit(r.id)->groups(), k.entity_code)->value = to;
}

void follow(const Kind& k, const std::string& from, const std::string& to) {
    db::Drawing& d = drawing();
    // Sub-entities such as vertices carry a layer and linetype of their own, so they are visited
    // along with their owner.
    auto visit = [&](db::ObjId id) {
        const db::Entity* e = d.entity(id);
        if (!e || e->dead()) return;
        rename_in(*e, k, from, to);
        for (db::ObjId s : e->subs)
            if (const db::Entity* se = d.entity(s)) rename_in(*se, k, from, to);
    };
    for (db::ObjId id : d.entities()) visit(id);
    // Entities inside block definitions are not in the drawing's main list and need their own
    // pass.
    for (const db::TableEntry* b : live_entries("BLOCK"))
        if (b->block)
            for (db::ObjId id : b->block->members()) visit(id);
    // Code 6 is the linetype, which layers name as well as entities.
    if (k.entity_code == 6)
        for (const db::TableEntry* l : live_entries("LAYER")) {
            const db::Group* g = db::find_group(l->groups(), 6);
            if (g && g->str() && db::same_name(*g->str(), from))
                db::find_group(d.edit(l->id)->groups(), 6)->value = to;
        }
}

}  // namespace

Task cmd_rename(Ctx& c) {
    Reply r = co_await c.ask("Block/Dimstyle/LAyer/LType/Style/Ucs/VIew/VPort: ", 0,
                             "Block Dimstyle LAyer LType Style Ucs VIew VPort");
    const Kind* k = nullptr;
    for (const Kind& x : kKinds)
        if (r.text == x.keyword) k = &x;
    if (!k) c.fail("Unknown table.");
    std::string what = k->what;
    Reply o = co_await c.ask("Old " + what + " name: ", kText);
    std::string from = input::trim(o.text);
    const db::TableEntry* e = find_entry(k->table, from);
    // Hidden entries are reported as not found, like names that do not exist.
    if (!e || db::hidden_entry(*e)) c.fail("Old " + what + " name not found.");
    if ((std::string(k->table) == "LAYER" && from == "0") ||
        (std::string(k->table) == "LTYPE" && db::same_name(from, "CONTINUOUS")))
        c.fail("Cannot rename " + db::upper(from) + ".");
    Reply n = co_await c.ask("New " + what + " name: ", kText);
    std::string to = input::trim(n.text);
    if (!db::valid_symbol_name(to)) c.fail("Invalid " + what + " name \"" + to + "\".");
    // Finding the same entry again is allowed, so a name can be given anew to its own entry.
    if (const db::TableEntry* other = find_entry(k->table, to); other && other != e)
        c.fail(db::upper(to) + " already exists.");
    // Copied before the entry changes, because the steps below search for the old name.
    std::string old_name = e->name;
    std::string new_name = db::upper(to);
    drawing().edit_entry(e->id)->name = new_name;
    // Code 0 (UCS, view, viewport) means no entity names the object, so there is nothing to
    // search.
    if (k->entity_code) follow(*k, old_name, new_name);
    // The current layer and text style are kept by name and would go on naming an entry that is
    // gone. They are set after the entry is renamed, when the new name exists in the table.
    if (std::string(k->table) == "LAYER" && db::same_name(sv_get_str("clayer"), old_name)) sv_set_str("clayer", new_name);
    if (std::string(k->table) == "STYLE" && db::same_name(sv_get_str("textstyle"), old_name)) sv_set_str("textstyle", new_name);
}

}  // namespace planx::host::cmd
