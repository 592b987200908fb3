/*
 * Switches the host to its text screen and prints the version, release date and directories in
 * aligned columns.
 */
#include "ads.h"
#include "app/corecmd.h"
#include "app/lifecycle.h"
#include "core/dirs.h"

#include <string>

using planx::dirs;

namespace {

// The text goes through "%s" so that a percent sign in a directory name is printed as it stands.
void print(const std::string& text) { ads_printf("%s", text.c_str()); }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The directories of a search list, each further one on its own line under the first.
std::string directory_lines(const nlist* list) {
    std::string out;
    for (const nlist* n = list; n; n = n->NEXT) {
        // The labels before these lists are 28 characters wide: "PLANX blocks directory:" has 23
        // and is followed by 5 spaces. The indent puts a second directory right under the first.
        if (n != list) out += "\n" + std::string(28, ' ');
        // A node without text shows as a pair of empty quotes, while an empty list prints nothing
        // after its label.
        out += quoted(n->STR1 ? n->STR1 : "");
    }
    return out;
}

}  // namespace

int cmd_cfg() {
    ads_textpage();
    print("\n\nPLANX Configuration Info\n");
    print(std::string("\nVersion:                     ") + planx_version);
    print(std::string("\nRelease date:                ") + planx_release_date + "\n");
    print("\nPLANX directory:            " + quoted(dirs().dir));
    print("\nPLANX personal directory:   " + quoted(dirs().user_dir));
    print("\nPLANX blocks directory:     " + directory_lines(dirs().blk_dirs.get()));
    print("\nPLANX slides directory:     " + directory_lines(dirs().sld_dirs.get()));
    print("\nPLANX DCL directory:        " + directory_lines(dirs().dcl_dirs.get()));
    print("\nPLANX temporary directory:  " + quoted(dirs().tmp_dir));
    ads_retvoid();
    return RSRSLT;
}
