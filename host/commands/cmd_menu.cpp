// MENULOAD and MENUUNLOAD: only the menu groups matter (a group is named after its file).
#include "host/commands/cmd_interp.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_drawing.h"

#include <algorithm>

namespace planx::host::cmd {

namespace {

std::vector<std::string>& groups() { return cmd_session().menu_groups; }

std::string group_of(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\:");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    return db::upper(base);
}

bool found(const std::string& path) {
    if (!cmd_find_file(path).empty()) return true;
    for (const char* ext : {".mnu", ".mns", ".mnc", ".MNU"})
        if (!cmd_find_file(path + ext).empty()) return true;
    return false;
}

}  // namespace

Task cmd_menuload(Ctx& c) {
    Reply r = co_await c.ask("Menu file name or . for none: ", kText);
    std::string name = r.text;
    if (!found(name)) c.fail("Cannot find menu file \"" + name + "\".");
    std::string g = group_of(name);
    auto& all = groups();
    if (std::find(all.begin(), all.end(), g) != all.end()) c.fail("Menu group \"" + g + "\" is already loaded.");
    all.push_back(g);
    c.say("Menu group \"" + g + "\" loaded.");
}

Task cmd_menuunload(Ctx& c) {
    Reply r = co_await c.ask("Menu group name: ", kText);
    std::string g = db::upper(r.text);
    auto& all = groups();
    auto it = std::find(all.begin(), all.end(), g);
    if (it == all.end()) c.fail("Menu group \"" + g + "\" is not loaded.");
    all.erase(it);
    c.say("Menu group \"" + g + "\" unloaded.");
}

}  // namespace planx::host::cmd
