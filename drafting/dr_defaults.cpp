/*
 * Turns a tool's defaults file into calls of the caller's functions, which alone give the keys a
 * meaning. A missing file is handed to write_missing and ends the read, so the caller's own values
 * stand.
 */
#include "drafting/dr_defaults.h"

#include "core/dfl.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "platform/fs/fs_file.h"

#include <fstream>

void dr_defaults_read(int dfl_id, const std::function<void(const std::string& path)>& write_missing,
                      const std::function<void(const std::string& key, const std::string& value)>& each) {
    std::string path;
    if (!dfl_read_path(dfl_id, path)) {
        write_missing(path);
        return;
    }
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return;
    }
    std::string line;
    while (dfl_read_line(in, line)) {
        // The newline goes before the split so that it cannot end up in the value.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        std::string key, value;
        split_key_value(line, key, value);
        each(key, value);
    }
}
