// The command table: every name the host can call in the program, in function-code order, and
// its registration with the host on each load.
#pragma once

constexpr int cmd_table_size = 140;

struct cmd_entry {
    const char* name;   // "C:NAME" for a host command, "NAME" for a LISP function
    int (*handler)();
};

extern const cmd_entry cmd_table[cmd_table_size];

// The entry of a function code, or null.
const cmd_entry* cmd_find(int code);
// 0 for the entries whose tool is not in this build (they answer with a notice).
int cmd_is_available(int code);

// Defines and registers every entry in order; 1, or 0 at the first refusal (with its message).
int register_functions();
