// LINETYPE: load linetypes from a linetype file (the host's own acad.lin by default), list
// them, or set the current one.
#include "host/commands/cmd_interp.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/files/fil_lin.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"

namespace planx::host::cmd {

namespace {

// Loads linetypes from a linetype file into the drawing's LTYPE table, lists what such a file
// holds, or sets celtype, looping until RETURN at the main prompt. Load and ? share one path: ask
// for a pattern and a file, read the file, then walk its types that match. ltype_groups turns a
// file definition into table groups, for new entries and reloaded ones alike.
db::GroupList ltype_groups(const files::Linetype& t) {
    // Group 73 must agree with the number of 49 groups added below: three dashes give 73 = 3 and
    // three pairs of 49 and 74.
    db::GroupList g{{70, std::int16_t{0}}, {3, t.description}, {72, std::int16_t{t.alignment}},
                    {73, static_cast<std::int16_t>(t.dashes.size())}, {40, t.length()}};
    for (double d : t.dashes) {
        g.emplace_back(49, d);
        g.emplace_back(74, std::int16_t{0});
    }
    return g;
}

}  // namespace

Task cmd_linetype(Ctx& c) {
    for (;;) {
        Reply r = co_await c.ask("?/Create/Load/Set: ", kEmpty, "? Create Load Set");
        if (r.kind == Reply::Empty) co_return;
        if (r.is("Create")) c.fail("Creating linetypes is not available here.");
        if (r.is("Set")) {
            Reply n = co_await c.ask("New entity linetype (or ?) <" + sv_get_str("celtype") + ">: ", kText | kEmpty);
            if (n.kind == Reply::Empty) continue;
            std::string lt = input::trim(n.text);
            // The variable's setter decides whether the name is acceptable; any result but RTNORM
            // is reported as not found.
            if (sv_set_str("celtype", db::upper(lt)) != RTNORM) c.say("Linetype " + db::upper(lt) + " not found.");
            continue;
        }
        const bool list = r.is("?");
        std::string prompt = list ? "Linetype(s) to list <*>: " : "Linetype(s) to load: ";
        Reply n = co_await c.ask(prompt, kText | kEmpty);
        // RETURN means everything when listing but nothing when loading, so a load without a
        // pattern goes back to the main prompt before a file is asked for.
        std::string pat = n.kind == Reply::Text ? input::trim(n.text) : (list ? "*" : "");
        if (pat.empty()) continue;
        // With file dialogs on, the host would show one; the file is asked on the command line alike.
        Reply f = co_await c.ask("File to search <acad.lin>: ", kText | kEmpty);
        std::string file = f.kind == Reply::Text ? input::trim(f.text) : "acad.lin";
        std::string path = cmd_find_file(file);
        if (path.empty()) c.fail("Cannot find file \"" + file + "\".");
        auto lin = files::lin_read(path);
        if (!lin) c.fail("Cannot open file \"" + file + "\".");
        int loaded = 0;
        // Walks the file's types, not the drawing's, so ? shows what could be loaded. The parsed
        // file lives in the coroutine's frame, which keeps t valid while the reload question
        // waits.
        for (const files::Linetype& t : lin->types) {
            if (!name_matches(t.name, pat)) continue;
            if (list) {
                c.say(db::upper(t.name) + "  " + t.description);
                continue;
            }
            if (const db::TableEntry* e = find_entry("LTYPE", t.name)) {
                Reply y = co_await c.ask("Linetype " + db::upper(t.name) + " is already loaded.  Reload it? <Y>: ",
                                         kEmpty, "Yes No");
                // Only an explicit No skips the type; RETURN counts as yes.
                if (y.is("No")) continue;
                // Replaces the whole group list but keeps the entry and its id. Going from four
                // dashes to two therefore leaves no old 49 groups behind.
                drawing().edit(e->id)->groups() = ltype_groups(t);
                c.say("Linetype " + db::upper(t.name) + " reloaded.");
            } else {
                add_entry("LTYPE", t.name, ltype_groups(t));
                c.say("Linetype " + db::upper(t.name) + " loaded.");
            }
            ++loaded;
        }
        if (!list && loaded == 0) c.say("Linetype " + db::upper(pat) + " not found.");
    }
}

}  // namespace planx::host::cmd
