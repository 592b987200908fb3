// The help viewer of the console: a topic of a help file shown as text. A help file is plain text
// of topics, each a heading line underlined with "-" or "=" and the text below it up to the next
// heading; headings are matched without case.
#pragma once

#include <optional>
#include <string>

namespace planx::host {

// The text of the topic in the file's contents (null when the file has no such topic); an empty
// topic names the contents page, the topic "Contents".
std::optional<std::string> help_topic_text(const std::string& contents, const std::string& topic);
// What the console prints for a help call: the topic's heading and text, or a line saying the
// file has no such topic. Empty when the file cannot be read.
std::string help_shown(const std::string& file, const std::string& topic);

}  // namespace planx::host
