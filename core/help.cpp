/*
 * Works out which help file to open, reduces the topic to a keyword and hands both to the host.
 * Another product's file is searched for first, and a failed search ends with an alert; the
 * program's own path is built from its directory without a search.
 */
#include "core/help.h"

#include "ads.h"
#include "core/dirs.h"
#include "core/hostcall.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"

#include <algorithm>

using planx::dirs;

namespace {

constexpr int help_topic = 0;     // open at a keyword topic
constexpr int help_contents = 3;  // open at the contents

bool removed_from_topic(char c) { return c == '_' || c == ',' || c == ' ' || c == '/' || c == '\n' || c == '\r'; }

}  // namespace

int show_help(const char* file, std::string* topic) {
    if (!topic) {
        show_alert("No help is available for this topic.");
        return RTERROR;
    }
    std::string help_file;
    if (file && *file && name_icmp(file, "planx") != 0) {
        std::string base = file;
        fname_strip_ext(base);
        // For example, "tools.exe" becomes "toolswin.hlp".
        base += "win";
        fname_set_ext(base, "hlp");
        if (!host_findfile(base.c_str(), help_file)) {
            std::string msg = "Cannot find help file \"" + base + "\".";
            show_alert(msg.c_str());
            return RTERROR;
        }
    } else {
        help_file = dirs().dir + "\\" + "planx" + "win";
        fname_set_ext(help_file, "hlp");
    }
    std::erase_if(*topic, removed_from_topic);
    // A topic made of separators only is empty by now and opens the contents.
    if (topic->empty()) return ads_help(help_file.c_str(), "", help_contents);
    return ads_help(help_file.c_str(), topic->c_str(), help_topic);
}
