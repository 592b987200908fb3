/*
 * Finds the layer listing tied to the current menu and reads from it the designation lines of one
 * group. al_group_layers gets the file from al_listing_path, scans for the group and collects the
 * lines under it; when it cannot get that far, it hands back the single marker
 * al_current_settings. The menu ties live in the shared al_menu_map, which al_listing_path extends
 * when the menu has none.
 */
#include "drawing/al_group.h"

#include "core/dfl.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "drawing/al_map.h"
#include "drawing/layer.h"
#include "platform/fs/fs_file.h"

#include <fstream>

using planx::settings;

namespace fs = planx::fs;

namespace {

void spy_line(const std::string& text) {
    if (settings().spy) ads_printf("%s", text.c_str());
}

void only_current(nlist_ptr& list) { nlist_add(slot_of(list), al_current_settings, NLIST_STR1_UP); }

// Strips trailing line ends; left on, they would become part of the designation's last field and
// defeat the exact compares with al_current_settings and al_ask_layer.
std::string no_line_feed(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

int al_listing_path(std::string& path) {
    std::string dir;
    if (!support_dir("autolayr", dir)) return 0;
    std::string listing = al_standard_listing;
    std::string menu;
    if (menu_base_name(menu)) {
        if (nlist* tie = nlist_find_str(al_menu_map.get(), menu.c_str(), 1); tie && tie->STR2) {
            listing = tie->STR2;
        } else {
            if (settings().spy || settings().verbose)
                show_alert(("There is no layer listing assigned for this menu.\nSetting current Autolayer listing to \"" +
                            listing + "\".")
                               .c_str());
            // With the tie stored, the next call for this menu finds it and the notice above is
            // not repeated.
            nlist_insert(slot_of(al_menu_map), nlist_new(menu.c_str(), listing.c_str(), nullptr, 1, 0, 0.0, nullptr, nullptr),
                         NLIST_STR1_UP);
        }
    } else if (settings().spy || settings().verbose) {
        ads_printf("%s", ("\nNo menu loaded, using layer listing \"" + listing + "\" ...").c_str());
    }
    path = path_join(dir, listing);
    fname_set_ext(path, "LST");
    if (fs::is_file(path)) return 1;
    if (name_icmp(listing, al_standard_listing) == 0) {
        show_alert(("Could not find layer listing\n\"" + path + "\".").c_str());
        return 0;
    }
    show_alert(("Could not find previously used layer listing\n\"" + path + "\",\nUsing layer listing \"" +
                std::string(al_standard_listing) + "\" ...")
                   .c_str());
    // The tie keeps naming the missing listing, so the alert returns on the next call. The
    // standard file is not tested here: a caller learns that it is absent when opening it.
    path = path_join(dir, al_standard_listing);
    fname_set_ext(path, "LST");
    return 1;
}

void al_group_layers(const char* group, nlist_ptr& list) {
    list.reset();
    if (!settings().autolayer) {
        spy_line("\nSPY: Autolayer is turned off... using current settings.");
        only_current(list);
        return;
    }
    if (!group || !*group) {
        spy_line("\nSPY: Autolayer group not specified... using current settings.");
        only_current(list);
        return;
    }
    spy_line("\nSPY: Autolayer group = \"" + std::string(group) + "\"");
    std::string path;
    std::ifstream in;
    bool ok = al_listing_path(path) != 0;
    if (ok) {
        in = fs::open_in(path, true);
        if (!in.is_open()) {
            report_warning(msg_code::file_read, path.c_str(), 0);
            ok = false;
        }
    }
    if (!ok) {
        show_alert("Autolayer settings could not be retrieved.\nCurrent AutoCAD settings will be used.");
        only_current(list);
        return;
    }
    std::string line, key, value;
    bool found = false;
    while (!found && dfl_read_line(in, line)) {
        // Designations met here belong to groups passed over, so lines with '!' are skipped along
        // with comments.
        if (line.empty() || line[0] == '#' || line[0] == '!' || line[0] == '\n') continue;
        split_key_value(line, key, value);
        strip_blanks(value);
        found = name_icmp(key, "GRP") == 0 && name_icmp(value, group) == 0;
    }
    if (!found) {
        show_alert(("The Autolayer group \"" + std::string(group) +
                    "\" was not found\nin the current listing. Current AutoCAD settings\nwill be used.")
                       .c_str());
        only_current(list);
        return;
    }
    // The group ends at the first line that is neither empty, a comment nor a designation, such as
    // the next GRP. A group without designations leaves the list empty, which al_resolve treats
    // like al_current_settings.
    while (dfl_read_line(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == '\n') continue;
        if (line[0] != '!') break;
        std::string d = no_line_feed(line);
        upcase(d);
        nlist_add(slot_of(list), d.c_str(), NLIST_STR1_UP);
    }
}
