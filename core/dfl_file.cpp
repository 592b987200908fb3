/*
 * Reads key and value lines from a data file or an open stream, and writes whole files.
 * dfl_read_items only opens the file and leaves the parsing to dfl_read_stream_items, so both
 * sources follow the same rules.
 */
#include "core/dfl_file.h"

#include "core/dfl.h"
#include "core/report.h"
#include "platform/fs/fs_file.h"

#include <sstream>

int dfl_read_items(const std::string& path,
                  const std::function<void(const std::string& key, const std::string& value)>& item) {
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return 0;
    }
    dfl_read_stream_items(in, item);
    return 1;
}

void dfl_read_stream_items(std::istream& in,
                           const std::function<void(const std::string& key, const std::string& value)>& item) {
    std::string line, key, value;
    while (dfl_read_line(in, line)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.empty() || line[0] == '#' || is_blank_line(line)) continue;
        split_key_value(line, key, value);
        // Both strings are reused for the next line, so a callback that keeps them must copy them.
        item(key, value);
    }
}

int dfl_write_file(const std::string& path, const std::string& text) {
    std::ostringstream all;
    dfl_header(all);
    all << text;
    std::ofstream out = planx::fs::open_out(path, true);
    if (out.is_open()) {
        out << all.str();
        // Closing writes out what is still buffered, so the stream is tested only afterwards.
        out.close();
        if (out) return 1;
    }
    report_warning(msg_code::file_write, path.c_str(), 0);
    return 0;
}
