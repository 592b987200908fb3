#include "core/dirs.h"

#include "ads.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/settings.h"

#include <cstdlib>
#include <string_view>

std::string dir;
std::string user_dir;
int user_dir_separate = 0;
std::string tmp_dir;
nlist* blk_dirs = nullptr;
nlist* sld_dirs = nullptr;
nlist* dcl_dirs = nullptr;

namespace {

// Entries are taken into a path of at most 255 characters; a longer one names no directory.
constexpr std::size_t entry_max = 255;

void print_text(const std::string& text) { ads_printf("%s", text.c_str()); }

const char* dir_text(std::string_view name) {
    if (name == "dir") return dir.c_str();
    if (name == "user_dir") return user_dir.c_str();
    if (name == "tmp_dir") return tmp_dir.c_str();
    return nullptr;
}

const nlist* dir_list(std::string_view name) {
    if (name == "blk_dirs") return blk_dirs;
    if (name == "sld_dirs") return sld_dirs;
    if (name == "dcl_dirs") return dcl_dirs;
    return nullptr;
}

}  // namespace

void env_dir_list(const char* var, nlist** list, const char* def) {
    const char* value = var ? std::getenv(var) : nullptr;
    if (value) {
        std::string_view rest = value;
        for (;;) {
            std::size_t end = rest.find_first_of(";\n");
            std::string entry(rest.substr(0, end));
            bool more = end != std::string_view::npos && rest[end] == ';';
            if (entry.size() <= entry_max && is_directory(entry)) {
                nlist_add(list, upcase(entry).c_str(), NLIST_LAST);
            } else {
                print_text("\nWARNING: " + std::string(var) + " environment variable = \"" + entry + "\".");
                print_text("\nThat directory does not exist!");
            }
            if (!more) break;
            rest.remove_prefix(end + 1);
        }
    }
    if (def && !nlist_find_str(*list, def, 1)) {
        std::string d = def;
        nlist_add(list, upcase(d).c_str(), NLIST_LAST);
    }
}

void init_dirs() {
    user_dir_separate = 0;
    const char* user = std::getenv("PLANXUSER");
    if (!user) {
        user_dir = dir;
    } else if (is_directory(user)) {
        user_dir = user;
        print_text("\nUsing alternate support directory \"" + user_dir + "\".\n");
        user_dir_separate = 1;
    } else {
        print_text("\nERROR: PLANXUSER environment variable = \"" + std::string(user) + "\".");
        print_text("\nThat directory does not exist!");
        print_text("\nUsing standard PLANX directory \"" + dir + "\" ...\n");
        user_dir = dir;
    }

    env_dir_list("PLANXBLKS", &blk_dirs, path_join(dir, "blks").c_str());
    env_dir_list("PLANXSLDS", &sld_dirs, path_join(dir, "slds").c_str());
    env_dir_list("PLANXDCLS", &dcl_dirs, path_join(dir, "dclswin").c_str());

    std::string standard_tmp = path_join(dir, "tmp");
    const char* tmp = std::getenv("PLANXTMP");
    if (!tmp) {
        tmp_dir = standard_tmp;
    } else if (is_directory(tmp)) {
        tmp_dir = tmp;
        print_text("\nUsing alternate temporary directory \"" + tmp_dir + "\".");
    } else {
        print_text("\nERROR: PLANXTMP environment variable = \"" + std::string(tmp) + "\".");
        print_text("\nThat directory does not exist!");
        print_text("\nUsing standard PLANX directory \"" + standard_tmp + "\" ...");
        tmp_dir = standard_tmp;
    }
    upcase(dir);
    upcase(user_dir);
    upcase(tmp_dir);
    settings_set_dir_source({dir_text, dir_list});
}

void dirs_free() {
    dir.clear();
    user_dir.clear();
    tmp_dir.clear();
    user_dir_separate = 0;
    nlist_free(&blk_dirs);
    nlist_free(&sld_dirs);
    nlist_free(&dcl_dirs);
}
