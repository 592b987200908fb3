// The key-value defaults files of the drafting tools (areabnd.dfl, parll.dfl ...): each setting
// line handed to the tool, the file made from the built-in values when it is missing.
#pragma once

#include <functional>
#include <string>

// Calls each(key, value) for every line of the tool's defaults file, comments and blank lines
// passed over; with no file, write_missing(path) makes it and nothing is read. A file that cannot
// be opened gives warning -2002.
void dr_defaults_read(int dfl_id, const std::function<void(const std::string& path)>& write_missing,
                      const std::function<void(const std::string& key, const std::string& value)>& each);
