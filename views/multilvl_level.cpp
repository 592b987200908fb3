/*
 * Looks the current level up in the current template file on disk: the path is built from the
 * template directory and name, the identifier comes out of multilvl_level_format, and the LEVEL
 * lines are read one by one until one carries it. Each failure leaves through no_level, so a 0
 * result means that the user has seen an alert and the level format is empty; a 1 leaves the
 * format untouched.
 */
#include "views/multilvl_level.h"

#include "core/dfl.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"
#include "views/multilvl.h"

#include <fstream>

namespace fs = planx::fs;

namespace {

constexpr std::size_t level_line_max = 998;

int no_level(const char* text) {
    show_alert(text);
    multilvl_level_format.clear();
    return 0;
}

// Frees the split fields on both ways out of the read loop, the early return and the end of the
// lines.
struct fields_holder {
    char* f[16] = {};
    ~fields_holder() { fields_free(f, 16); }
};

}  // namespace

int multilvl_check_level() {
    const char* fallback = "Cannot resolve layering for currently set level.\nNo level will be used.";
    if (multilvl_template_name.empty()) return no_level(fallback);
    std::string dir;
    if (!support_dir("template\\multilvl", dir)) return no_level(fallback);
    std::string name = multilvl_template_name;
    fname_set_ext(name, "LVL");
    std::string path = path_join(dir, name);
    if (!fs::exists(path)) {
        show_alert(("Could not find multilevel template\n\"" + path + "\".").c_str());
        return no_level(fallback);
    }
    std::ifstream in = fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return no_level(fallback);
    }
    std::string level;
    int mode = 0;
    if (!multilvl_format_parse(multilvl_level_format, level, mode)) return no_level(fallback);
    std::string line, key, value;
    fields_holder h;
    while (dfl_read_line(in, line, level_line_max)) {
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        split_key_value(line, key, value);
        if (key != "LEVEL") continue;
        split_fields(value, h.f, 16, ';', 0);
        // The identifier is the first field of a LEVEL value; case does not matter.
        if (h.f[0] && name_icmp(h.f[0], level) == 0) return 1;
    }
    return no_level(("Level \"" + level + "\" no longer exists in template\n\"" + path + "\".\nNo level will be used.")
                        .c_str());
}
