// The command table: every name the host can call in the program, in function-code order, and
// its registration with the host on each load.
#pragma once

#include "core/registry.h"

constexpr int cmd_table_size = 140;

struct cmd_entry {
    const char* name;   // "C:NAME" for a host command, "NAME" for a LISP function
    int (*handler)();
};

// The names are fixed; the handlers of the other parts of the program are registered.
extern cmd_entry cmd_table[cmd_table_size];

// The entry of a function code, or null.
const cmd_entry* cmd_find(int code);
// 0 for the entries whose tool is not in this build (they answer with a notice).
int cmd_is_available(int code);

// Gives the entry of that name (exact) its handler; a null handler makes it unavailable again.
// Refused: a name no entry has (unknown), an entry another handler has (duplicate).
reg_status cmd_register(const char* name, int (*handler)());

// Defines and registers every entry in order; 1, or 0 at the first refusal (with its message).
int register_functions();
