// Paths in messages: the program keeps paths in its DOS form (upper case, backslashes); a user
// reads them as the file system spells them.
#pragma once

#include <string>
#include <string_view>

// The file's own path when it exists, else where it would be made, else the text as given.
std::string path_shown(std::string_view path);
