// ads_getfiled: the host's file dialog, answered by a path typed on the command line.
#include "ads.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"
#include "host/session/tr_transcript.h"

#include <cctype>
#include <filesystem>

using namespace planx::host;

namespace {

// A path from a root or from a drive (C:\...), as the program names its files, is no relative one.
bool absolute(const std::string& path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

}  // namespace

extern "C" {

// flags: 1 a new file (it need not exist), 4 any extension, 16 the default is a directory.
int ads_getfiled(const char* title, const char* defawlt, const char* ext, int flags, struct resbuf* result) {
    if (!result) return RTERROR;
    const std::string deflt = defawlt ? defawlt : "";
    const std::string extension = ext ? ext : "";
    const bool default_is_file = !deflt.empty() && !(flags & 16);
    std::string prompt = "\n";
    prompt += title && *title ? title : "File name";
    if (default_is_file) prompt += " <" + deflt + ">";
    prompt += ": ";
    transcript().trace("dialog file " + std::string(title ? title : ""));
    for (;;) {
        input::Line l = input::read_answer(prompt);
        if (l.kind != input::Line::Text) return RTCAN;
        std::string path = input::trim(l.text);
        if (path.empty()) {
            if (!default_is_file) return RTCAN;
            path = deflt;
        }
        if ((flags & 16) && !deflt.empty() && !absolute(path))
            path = (std::filesystem::path(deflt) / path).string();
        // The dialog adds its extension to a name typed without one.
        if (!extension.empty() && extension != "*" && std::filesystem::path(path).extension().empty())
            path += "." + extension;
        if (!(flags & 1)) {
            auto& exists = session_hooks().file_exists;
            if (exists && !exists(path)) {
                transcript().print("\nFile not found: " + path);
                continue;
            }
        }
        char* copy = link::rb_strdup(path);
        if (!copy) return RTERROR;
        result->restype = RTSTR;
        result->resval.rstring = copy;
        return RTNORM;
    }
}

}  // extern "C"
