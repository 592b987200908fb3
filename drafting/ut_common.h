// What the block, layer, variable and inspector utilities share: a line on the command line, the
// Yes/No question, the name-list owner (core/owned.h) and the trace switch of their optional messages.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

#include <string>

// The text on the command line as it stands (no format is applied to it).
void ut_print(const std::string& text);
// The text in double quotes.
std::string ut_quoted(const std::string& text);
// "Yes No" with the default ("Y" or "N"); 1 with yes set, 0 on cancel.
int ut_yes_no(const char* prompt, const char* def, bool& yes);
// 1 when spy or verbose is on.
bool ut_tracing();
// A tile's value (at most 255 characters).
std::string ut_tile(void* dlg, const char* key);

// A loaded dialog file, unloaded with its owner (an id of 0 or less is none).
struct ut_dcl {
    int id = 0;
    ut_dcl() = default;
    ut_dcl(const ut_dcl&) = delete;
    ut_dcl& operator=(const ut_dcl&) = delete;
    ~ut_dcl();
};
