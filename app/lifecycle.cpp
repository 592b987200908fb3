/*
 * Brings the program-wide state up when the host loads a drawing and releases it at shutdown. A
 * load first drops what commands left behind, then runs the full set-up only if first_load or
 * shut_down asks for it, and reads the drawing's record last, on every load. The same two flags
 * tell shutdown whether there is anything to release. lifecycle_start has to store the program
 * path before the first load, because the set-up derives the program directory from it.
 */
#include "app/lifecycle.h"

#include "ads.h"
#include "adsdlg.h"
#include "app/dwginfo.h"
#include "core/context.h"
#include "core/dirs.h"
#include "core/dwginfo_sections.h"
#include "core/mem.h"
#include "core/menu.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/prefs.h"
#include "core/registry.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/varstack.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

#include <string>
#include <vector>

using planx::settings;
using planx::dirs;

namespace {

std::string program_path;
bool first_load = true;
bool shut_down = false;
int nav_id = 0;

using setup_fn = void (*)();

// Built on first use, so another file's static initialiser can register a part whatever order
// those initialisers run in.
registry<std::string, setup_fn>& setup_parts() {
    static registry<std::string, setup_fn> parts("The set-up");
    return parts;
}

void print_text(const std::string& text) { ads_printf("%s", text.c_str()); }

void opening_banner() { print_text("\n******************** PLANX  -  Planx Software ********************"); }

void closing_banner() {
    print_text("\n\n" + std::string(73, '*'));
    print_text("\nPLANX Architectural Drafting and Design   Version " + std::string(planx_version));
    print_text("\nPlanx Software, 2026");
}

// The program's path in the host's form: a path of the machine becomes a DOS path.
std::string dos_program_path() {
    if (!program_path.empty() && program_path[0] == '/') return planx::fs::to_dos(program_path);
    return program_path;
}

void nav_dialog_load() {
    // Cleared first, so a missing file or a failed load leaves 0, which shutdown takes as nothing
    // to unload.
    nav_id = 0;
    std::string path;
    expand_path_list(dirs().dcl_dirs.get(), "^\\nav.dcl", path);
    int id = 0;
    if (path_exists(path) && ads_load_dialog(path.c_str(), &id) == RTNORM && id > 0) {
        nav_id = id;
        return;
    }
    show_alert("The Navigator has been disabled.");
}

// Deletes the temporary copies of the running-defaults files.
void dfl_registry_cleanup() {
    // Only the files go here; the list holding their names must still be intact, so this runs
    // before the registry is reset.
    for (nlist* n = dfl_registry.get(); n; n = n->NEXT)
        if (n->STR2 && *n->STR2) planx::fs::remove_file(n->STR2);
}

void program_setup() {
    dfl_registry.reset();
    settings().baseunits.reset();
    dwg_info_sections_release();
    std::string path = dos_program_path();
    path_normalize(path);
    std::string name;
    path_split(path, dirs().dir, name);
    init_dirs();
    baseunits_load(settings().baseunits);
    dfl_registry_init(dfl_registry);
    nav_dialog_load();
    prefs_load();
    menu_load();
    for (const auto& [name, setup] : setup_parts()) setup();
    // The flags change last: while the set-up steps run, program_state_ready still gives 0 and a
    // call to shutdown returns at once.
    first_load = false;
    shut_down = false;
}

}  // namespace

void lifecycle_start(const std::string& path) {
    program_path = path;
    // A new start over released state is a first load again.
    if (shut_down) first_load = true;
    shut_down = false;
}

int program_state_ready() { return !first_load && !shut_down; }

int nav_dcl_id() { return nav_id; }

void on_load() {
    // Entries a command left behind belong to a drawing that is gone.
    var_stack_discard();
    cmd_context_reset();
    mem_reserve_alloc();
    mem_set_shutdown(shutdown);
    opening_banner();
    if (first_load || shut_down) program_setup();
    dwg_info_load();
    closing_banner();
}

void shutdown() {
    if (shut_down || first_load) return;
    mem_reserve_free();
    dfl_registry_cleanup();
    dirs_free();
    settings_free();
    dwg_info_sections_release();
    dfl_registry.reset();
    if (nav_id > 0) ads_unload_dialog(nav_id);
    nav_id = 0;
    shut_down = true;
}

// A part registered after the first load waits until the next full set-up, since later loads skip
// program_setup.
reg_status lifecycle_register_setup(const char* name, void (*setup)()) {
    if (setup) return setup_parts().add(name, setup);
    setup_parts().remove(name);
    return reg_status::ok;
}
