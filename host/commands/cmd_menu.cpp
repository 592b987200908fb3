// MENULOAD and MENUUNLOAD of partial menus: only the menu groups matter. A menu file names its
// group in a "***MENUGROUP=" line; a file without one gives its group its own name. The groups
// outlive the drawing, as the host keeps its menus when another drawing is opened. (The base menu,
// which MENUNAME names, is no partial menu: these commands leave it alone.)
#include "host/commands/cmd_interp.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_drawing.h"
#include "host/files/fil_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace planx::host::cmd {

namespace {

std::vector<MenuGroup>& groups() { return cmd_session().menu_groups; }

std::vector<MenuGroup>::iterator loaded(const std::string& group) {
    auto& all = groups();
    return std::find_if(all.begin(), all.end(), [&](const MenuGroup& m) { return m.group == group; });
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    auto ca = std::filesystem::weakly_canonical(a, ea);
    auto cb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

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

// A group loaded already from another file is refused and the command asks again, waiting for
// another file; the same file again is loaded anew.
Task cmd_menuload(Ctx& c) {
    for (;;) {
        Reply r = co_await c.ask("Menu file name or . for none: ", kText);
        std::string name = r.text;
        std::string file = found(name);
        if (file.empty()) c.fail("Cannot find menu file \"" + name + "\".");
        std::string g = declared_group(file);
        if (g.empty()) g = group_of(name);
        auto it = loaded(g);
        if (it != groups().end() && !same_file(it->file, file)) {
            c.say("Menu group \"" + g + "\" is already loaded.");
            continue;
        }
        if (it == groups().end()) groups().push_back({g, file});
        c.say("Menu group \"" + g + "\" loaded.");
        co_return;
    }
}

Task cmd_menuunload(Ctx& c) {
    Reply r = co_await c.ask("Menu group name: ", kText);
    std::string g = db::upper(r.text);
    auto it = loaded(g);
    if (it == groups().end()) c.fail("Menu group \"" + g + "\" is not loaded.");
    groups().erase(it);
    c.say("Menu group \"" + g + "\" unloaded.");
}

}  // namespace planx::host::cmd
