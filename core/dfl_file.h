// Whole data files (style files and defaults files): written at once, and read as item lines
// handed over one by one.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

// Every item line of the file (comment and blank lines skipped) as key and value. 1, or 0 after
// the -2002 warning when the file cannot be opened.
int dfl_read_items(const std::string& path, const std::function<void(const std::string& key, const std::string& value)>& item);
// The same of a stream already open.
void dfl_read_stream_items(std::istream& in,
                           const std::function<void(const std::string& key, const std::string& value)>& item);
// The three warning lines and the text. 1, or 0 after the -2003 warning when the file cannot be
// written.
int dfl_write_file(const std::string& path, const std::string& text);
