/*
 * Works out at start-up where the program finds its support files, blocks, slides, dialog files
 * and temporary files. init_dirs reads one environment variable per place and falls back to the
 * install directory, so dirs().dir must be set before it runs. env_dir_list builds the three
 * search lists in search order, environment entries ahead of the standard directory. Bad values
 * are reported on the text screen and do not stop the load.
 */
#include "core/dirs.h"

#include "ads.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/settings.h"

#include <cstdlib>
#include <string_view>

using planx::dirs;

namespace {

// Entries are taken into a path of at most 255 characters; a longer one names no directory.
constexpr std::size_t entry_max = 255;

// The text goes through "%s", so a percent sign in a path is not read as a format.
void print_text(const std::string& text) { ads_printf("%s", text.c_str()); }

}  // namespace

void env_dir_list(const char* var, nlist_ptr& list, const char* def) {
    const char* value = var ? std::getenv(var) : nullptr;
    if (value) {
        std::string_view rest = value;
        for (;;) {
            // Only a semicolon continues the list; a newline ends it. "A;B\nC" yields A and B, and
            // C is not looked at.
            std::size_t end = rest.find_first_of(";\n");
            std::string entry(rest.substr(0, end));
            bool more = end != std::string_view::npos && rest[end] == ';';
            if (entry.size() <= entry_max && is_directory(entry)) {
                nlist_add(slot_of(list), upcase(entry).c_str(), NLIST_LAST);
            } else {
                print_text("\nWARNING: " + std::string(var) + " environment variable = \"" + entry + "\".");
                print_text("\nThat directory does not exist!");
            }
            if (!more) break;
            rest.remove_prefix(end + 1);
        }
    }
    // The default goes in without a check that it exists, and is left out when the environment
    // already named it in whatever case.
    if (def && !nlist_find_str(list.get(), def, 1)) {
        std::string d = def;
        nlist_add(slot_of(list), upcase(d).c_str(), NLIST_LAST);
    }
}

void init_dirs() {
    dirs().user_dir_separate = 0;
    const char* user = std::getenv("PLANXUSER");
    if (!user) {
        dirs().user_dir = dirs().dir;
    } else if (is_directory(user)) {
        dirs().user_dir = user;
        print_text("\nUsing alternate support directory \"" + dirs().user_dir + "\".\n");
        dirs().user_dir_separate = 1;
    } else {
        print_text("\nERROR: PLANXUSER environment variable = \"" + std::string(user) + "\".");
        print_text("\nThat directory does not exist!");
        print_text("\nUsing standard PLANX directory \"" + dirs().dir + "\" ...\n");
        dirs().user_dir = dirs().dir;
    }

    env_dir_list("PLANXBLKS", dirs().blk_dirs, path_join(dirs().dir, "blks").c_str());
    env_dir_list("PLANXSLDS", dirs().sld_dirs, path_join(dirs().dir, "slds").c_str());
    env_dir_list("PLANXDCLS", dirs().dcl_dirs, path_join(dirs().dir, "dclswin").c_str());

    std::string standard_tmp = path_join(dirs().dir, "tmp");
    const char* tmp = std::getenv("PLANXTMP");
    if (!tmp) {
        dirs().tmp_dir = standard_tmp;
    } else if (is_directory(tmp)) {
        dirs().tmp_dir = tmp;
        print_text("\nUsing alternate temporary directory \"" + dirs().tmp_dir + "\".");
    } else {
        print_text("\nERROR: PLANXTMP environment variable = \"" + std::string(tmp) + "\".");
        print_text("\nThat directory does not exist!");
        print_text("\nUsing standard PLANX directory \"" + standard_tmp + "\" ...");
        dirs().tmp_dir = standard_tmp;
    }
    // Uppercased last, so the messages above show the paths as they were given.
    upcase(dirs().dir);
    upcase(dirs().user_dir);
    upcase(dirs().tmp_dir);
}

void dirs_free() {
    dirs().dir.clear();
    dirs().user_dir.clear();
    dirs().tmp_dir.clear();
    dirs().user_dir_separate = 0;
    dirs().blk_dirs.reset();
    dirs().sld_dirs.reset();
    dirs().dcl_dirs.reset();
}
