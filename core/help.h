// Context help: the program's help file, or another product's, opened at a topic.
#pragma once

#include <string>

// Opens help at topic ("SECTION,Subtopic"; the separators are removed before the host sees it,
// in place). file names another product's help by base name; null, empty or "planx" is the
// program's own. A null topic only tells the user there is none. Gives the host's result.
int show_help(const char* file, std::string* topic);
