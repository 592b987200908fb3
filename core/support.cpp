/*
 * Turns names into paths in two ways. Support files and directories are tried in the user tree and
 * then, when that is separate, in the install tree. References go through expand_plain first,
 * which settles those that do not begin with "^"; for the rest the expand_path functions put a
 * directory in place of the "^". An expansion gives a path even when nothing exists there, so a
 * caller that needs the file must test for it, as stdtbl_find does.
 */
#include "core/support.h"

#include "ads.h"
#include "core/dirs.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"

#include <cstdlib>

using planx::dirs;

namespace {

std::string tree_sub(const std::string& root, const char* sub) { return sub ? path_join(root, sub) : root; }

std::string upper(std::string s) { return upcase(s); }

const char* const recreate_text = "\nIt will be recreated from defaults.";

// A drawing named NAME.DWG is the file NAME.DXF beside it.
bool candidate_exists(const std::string& path) {
    if (path_exists(path)) return true;
    std::string ext;
    fname_get_ext(path, ext);
    if (name_icmp(ext, "DWG") != 0) return false;
    // The extension is known to be three letters here, so cutting three characters keeps the dot:
    // PLAN.DWG is tried as PLAN.DXF. The search still returns the DWG name.
    return path_exists(path.substr(0, path.size() - 3) + "DXF");
}

int list_size(const nlist* list) { return nlist_count(list); }

// Expands "$VAR$rest" and plain references; false when the reference begins with "^".
bool expand_plain(const std::string& ref, std::string& path) {
    // path is left untouched in this case; the caller has to fill it.
    if (!ref.empty() && ref[0] == '^') return false;
    path = ref;
    if (!ref.empty() && ref[0] == '$') {
        // For "$HOME$/a" the closing sign is at 5, the variable is HOME and the rest "/a". Without
        // a closing sign, or with the variable unset, the reference itself is kept as the path and
        // the result is still true.
        std::size_t close = ref.find('$', 1);
        if (close == std::string::npos) {
            ads_printf("%s", ("\nSPY: Malformed syntax encountered: \"" + ref + "\"").c_str());
        } else {
            std::string var = ref.substr(1, close - 1);
            const char* value = std::getenv(var.c_str());
            if (!value) ads_printf("%s", ("\nSPY: Environment variable \"" + var + "\" is not set!").c_str());
            else path = value + ref.substr(close + 1);
        }
    }
    path_normalize(path);
    return true;
}

// The first directory of the list whose candidate exists, else the last one's candidate.
std::string search(const nlist* list, const std::string& tail) {
    std::string candidate;
    for (const nlist* n = list; n; n = n->NEXT) {
        // Directory and tail are joined as they stand, with no separator put between them. An
        // empty list gives an empty path.
        candidate = std::string(n->STR1 ? n->STR1 : "") + tail;
        path_normalize(candidate);
        if (candidate_exists(candidate)) break;
    }
    return candidate;
}

}  // namespace

int support_file_find(const char* sub, const char* name, std::string& path) {
    std::string file = name ? name : "";
    path = upper(path_join(tree_sub(dirs().user_dir, sub), file));
    if (path_exists(path)) return 1;
    if (dirs().user_dir_separate) {
        path = upper(path_join(tree_sub(dirs().dir, sub), file));
        if (path_exists(path)) return 1;
    }
    path.clear();
    return 0;
}

int support_file(const char* sub, const char* name, std::string& path, int recreate) {
    std::string file = name ? name : "";
    std::string user_sub = tree_sub(dirs().user_dir, sub);
    path = upper(path_join(user_sub, file));
    if (path_exists(path)) return 1;
    // The caller's name is reported upper-cased; its own text is left as it is.
    std::string shown = upper(file);
    std::string msg;
    if (!dirs().user_dir_separate) {
        msg = "The support file \"" + shown + "\" was not found in\n\"" + upper(user_sub) + "\".";
    } else {
        std::string dir_sub = tree_sub(dirs().dir, sub);
        // On failure path stays at this install tree candidate; read_pattern_filter in the tables
        // code writes its default file there.
        path = upper(path_join(dir_sub, file));
        if (path_exists(path)) return 1;
        msg = "The support file \"" + shown + "\" was not found in\n\"" + upper(user_sub) + "\"\nor in \"" +
              upper(dir_sub) + "\".";
    }
    if (recreate) msg += recreate_text;
    show_alert(msg.c_str());
    return 0;
}

int support_dir(const char* sub, std::string& path) {
    std::string shown = upper(sub ? sub : "");
    // A null sub asks for the root of the tree.
    path = upper(tree_sub(dirs().user_dir, sub));
    if (is_directory(path)) return 1;
    if (!dirs().user_dir_separate) {
        std::string msg = "The support directory \"" + shown + "\" was not found in\n\"" + dirs().user_dir + "\".";
        show_alert(msg.c_str());
        return 0;
    }
    path = upper(tree_sub(dirs().dir, sub));
    if (is_directory(path)) return 1;
    std::string msg = "The support directory \"" + shown + "\" was not found in\n\"" + dirs().user_dir +
                      "\"\nor in\n\"" + dirs().dir + "\".";
    show_alert(msg.c_str());
    return 0;
}

void expand_path(const nlist* list, const std::string& ref, std::string& path) {
    if (expand_plain(ref, path)) return;
    // With one directory there is nothing to choose, so the path is built without looking at the
    // disk and without touching the extension.
    if (list_size(list) == 1) {
        path = std::string(list->STR1 ? list->STR1 : "") + ref.substr(1);
        path_normalize(path);
        return;
    }
    std::string prepared = ref;
    std::string slide;
    // The list is recognised by its address: a copy of sld_dirs would be searched without the SLB
    // step.
    if (list == dirs().sld_dirs.get()) {
        path_normalize(prepared);
        std::string lib;
        slide_lib_split(prepared, slide, lib);
        // "^LIB(A)" is searched as LIB.SLB; afterwards the extension goes and "(A)" is put back,
        // giving the directory followed by LIB(A). A reference without a slide part is searched as
        // written.
        if (!slide.empty()) prepared = fname_set_ext(lib, "SLB");
    } else if (list == dirs().blk_dirs.get()) {
        path_normalize(prepared);
        fname_set_ext(prepared, "DWG");
    }
    path = search(list, prepared.substr(1));
    // This runs for lists that added no extension too, so one written in the reference is lost;
    // expand_path_list keeps it.
    fname_strip_ext(path);
    path += slide;
}

void expand_path_list(const nlist* list, const std::string& ref, std::string& path) {
    if (expand_plain(ref, path)) return;
    path = search(list, ref.substr(1));
}

void expand_path_dir(const std::string& directory, const std::string& ref, std::string& path) {
    if (expand_plain(ref, path)) return;
    path = directory + ref.substr(1);
    path_normalize(path);
}

void path_base_name(const std::string& ref, std::string& out) {
    // A reference that ends in one of these characters gives an empty name.
    std::size_t at = ref.find_last_of("^$/\\");
    out = at == std::string::npos ? ref : ref.substr(at + 1);
}

void slide_lib_split(const std::string& ref, std::string& slide, std::string& lib) {
    lib = ref;
    // slide is cleared before ref is read, so the two must not be the same string.
    slide.clear();
    if (ref.empty() || ref.back() != ')') return;
    // Looking for the bracket and the separators together shows whether the bracket is in the last
    // component: "LIB(S)" splits into "LIB" and "(S)", while "A(1/B)" stops at the slash and stays
    // whole.
    std::size_t open = ref.find_last_of("(\\/");
    if (open == std::string::npos || ref[open] != '(') return;
    slide = ref.substr(open);
    lib.erase(open);
}
