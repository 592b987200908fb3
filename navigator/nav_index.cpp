// The index reader: divisions and groups in file order, each group's entries sorted into its
// four view lists, and the group's function items copied to the end of every one of them.
#include "navigator/nav_files.h"

#include "ads.h"
#include "core/dfl.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"

#include <cctype>
#include <fstream>
#include <istream>
#include <sstream>

using planx::dirs;

int nav_view_code(std::string_view letter) {
    if (letter.empty()) return NAV_VIEW_PLAN;
    switch (std::tolower(static_cast<unsigned char>(letter[0]))) {
    case 'f': return NAV_VIEW_FUNC;
    case 'e': return NAV_VIEW_ELEV;
    case 'q': return NAV_VIEW_QUICK;
    case 'z': return NAV_VIEW_FULL;
    default: return NAV_VIEW_PLAN;
    }
}

bool nav_read_line(std::istream& in, std::string& line) {
    if (!dfl_read_line(in, line, 499)) return false;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
}

namespace {

int list_of_view(int view) {
    switch (view) {
    case NAV_VIEW_ELEV: return NAV_LIST_ELEV;
    case NAV_VIEW_QUICK: return NAV_LIST_QUICK;
    case NAV_VIEW_FULL: return NAV_LIST_FULL;
    default: return NAV_LIST_PLAN;
    }
}

// Every view list ends with its own copies of the function items, so that moving through one
// list never runs into another.
void complete_group(nav_group& g) {
    for (auto& list : g.views) list.insert(list.end(), g.functions.begin(), g.functions.end());
}

void skipped(int line_number, const char* what) {
    std::ostringstream msg;
    msg << "\nWARNING: Line " << line_number << " of the index file comes before any " << what
        << " and was skipped.";
    ads_printf("%s", msg.str().c_str());
}

}  // namespace

int nvx_parse(std::istream& in, nav_index& out) {
    nav_index index;
    // The group entries attach to: its division and position, -1 before the first group.
    long cur_div = -1, cur_group = -1;
    std::string line;
    int number = 0;
    bool group_skipped = false;
    while (nav_read_line(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("***", 0) == 0) {
            index.push_back({line.substr(3), {}});
            group_skipped = false;
            continue;
        }
        if (line.rfind("**", 0) == 0) {
            if (cur_group >= 0) complete_group(index[static_cast<std::size_t>(cur_div)].groups[static_cast<std::size_t>(cur_group)]);
            if (index.empty()) {
                // No division to hold it: the group and its entries are left out.
                skipped(number, "division");
                cur_div = cur_group = -1;
                group_skipped = true;
                continue;
            }
            group_skipped = false;
            cur_div = static_cast<long>(index.size()) - 1;
            auto& groups = index.back().groups;
            groups.push_back({});
            groups.back().name = line.substr(2);
            cur_group = static_cast<long>(groups.size()) - 1;
            continue;
        }
        if (cur_group < 0) {
            if (!group_skipped) skipped(number, "group");
            continue;
        }
        dfl_fields<5> f;
        split_fields(line, f.f, 5, ';', 1);
        nav_item item;
        item.slide = f.at(1);
        expand_path(dirs().sld_dirs.get(), item.slide, item.slide_path);
        item.block = f.at(2);
        item.view = nav_view_code(f.at(3));
        item.data_file = f.at(4);
        item.tag = f.at(5);
        nav_group& g = index[static_cast<std::size_t>(cur_div)].groups[static_cast<std::size_t>(cur_group)];
        if (item.view == NAV_VIEW_FUNC) g.functions.push_back(std::move(item));
        else g.views[static_cast<std::size_t>(list_of_view(item.view))].push_back(std::move(item));
    }
    if (cur_group >= 0) complete_group(index[static_cast<std::size_t>(cur_div)].groups[static_cast<std::size_t>(cur_group)]);
    if (index.empty()) {
        show_alert("ERROR: There are no divisions defined in this index file.");
        return 0;
    }
    out = std::move(index);
    return 1;
}

int nvx_read(const std::string& path, nav_index& out) {
    std::ifstream in = planx::fs::open_in(path);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    return nvx_parse(in, out);
}
