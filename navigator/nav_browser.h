// The navigator's browser: pages of sixteen slides of the entries of one view of one group,
// chosen by division and group, whose double click inserts the entry, shows its data or an
// enlarged slide; and the data dialog that C:NRV_PLANX_BLK_INFO also shows for a block the
// navigator placed.
#pragma once

#include "ads.h"
#include "adsdlg.h"
#include "core/work_record.h"
#include "navigator/nav_files.h"

#include <array>
#include <string>
#include <vector>

// Statuses of the browser's dialogs besides OK and Cancel.
enum { NAV_USE_ENTRY = 200, NAV_MODE_DATA = 201, NAV_PASTE = 202, NAV_MODE_MAGNIFY = 203 };

inline constexpr int nav_page_size = 16;

// One run of the browser.
struct nav_session : work_record {
    nav_index index;
    std::string index_path;
    int division = -1;  // current division and group, -1 for none
    int group = -1;
    std::string division_name, group_name;
    std::string view = "plan";
    const std::vector<nav_item>* list = nullptr;  // the view list shown
    int selected = -1;
    int page = 1;
    int more = 0;
    std::array<bool, nav_page_size> drawn{};
    std::string division_pos = "0", group_pos = "0";
    int mode = NAV_USE_ENTRY;
    int page_moved = 0;
    int kind = 0;
    nav_entry entry;
    std::string lisp;
    nav_display display;
    // The list the data dialog moves through (the browser's, or none for BLK_INFO).
    const std::vector<nav_item>* display_list = nullptr;
    std::string display_title;  // the main slide's title
    std::string data_selection;  // selected description lines
};

// The view list of a group by view name; null for a name that is no view.
const std::vector<nav_item>* nav_view_list(const nav_group& g, const std::string& view);

// The browser on an index, division, group and view (empty: the last ones); repeat 0 closes it
// after one action. 1 when an index was loaded, with result the kind and LISP text to hand back.
int nav_browse(nav_session& s, const std::string& index, const std::string& division, const std::string& group,
               const std::string& view, int repeat);

// Fills and runs nav_data for s.display (of the item at s.display.item of s.display_list, when
// there is a list); browser adds the moving and inserting callbacks. The status.
int nav_data_dialog(nav_session& s, int browser);

// The clipboard lines as text in the drawing; the user places them.
void nav_paste_clipboard();

int cmd_nav();
int cmd_blk_info();
