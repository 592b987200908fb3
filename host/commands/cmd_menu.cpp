// MENULOAD and MENUUNLOAD: only the menu groups matter. A menu file names its group in a
// "***MENUGROUP=" line; a file without one gives its group its own name.
#include "host/commands/cmd_interp.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_drawing.h"
#include "host/files/fil_text.h"

#include <algorithm>
#include <fstream>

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

// The file to open for a menu name; "" when there is none.
std::string found(const std::string& path) {
    std::string at = cmd_find_file(path);
    if (!at.empty()) return at;
    for (const char* ext : {".mnu", ".mns", ".mnc", ".MNU"})
        if (!(at = cmd_find_file(path + ext)).empty()) return at;
    return {};
}

std::string declared_group(const std::string& file) {
    static const std::string key = "***MENUGROUP=";
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = files::fil_trim(line);
        if (t.size() > key.size() && db::upper(t.substr(0, key.size())) == key)
            return db::upper(files::fil_trim(t.substr(key.size())));
    }
    return {};
}

}  // namespace

// A group that is loaded already is refused and the command asks again, waiting for another file.
Task cmd_menuload(Ctx& c) {
    auto& all = groups();
    for (;;) {
        Reply r = co_await c.ask("Menu file name or . for none: ", kText);
        std::string name = r.text;
        std::string file = found(name);
        if (file.empty()) c.fail("Cannot find menu file \"" + name + "\".");
        std::string g = declared_group(file);
        if (g.empty()) g = group_of(name);
        if (std::find(all.begin(), all.end(), g) != all.end()) {
            c.say("Menu group \"" + g + "\" is already loaded.");
            continue;
        }
        all.push_back(g);
        c.say("Menu group \"" + g + "\" loaded.");
        co_return;
    }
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
