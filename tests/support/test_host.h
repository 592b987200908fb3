// The host as the core's own unit tests see it, over the real host session: what the program
// printed and alerted, system variables, the host commands it sent (recorded, not run), a LISP
// call's arguments and result, loaded applications, entities with given handles and failed
// allocations. reset starts each test from a fresh session with the program wired.
#pragma once

#include "ads.h"

#include <string>
#include <vector>

namespace th {

void reset();
// What the program printed on the command line since the last reset (the lines that show its
// alert boxes left out: alerts has those).
std::string printed();
std::vector<std::string> alerts();  // every alert text since the last reset
// A 16-bit system variable; cmdactive stands for the host's command state.
void set_var_short(const char* name, int value);
int var_short(const char* name);
// The host command requests, "" for the empty one that cancels a command.
std::vector<std::string> commands();

// The arguments of the next LISP call (the test's chain, built with ads_buildlist; released
// here); the call then runs in a frame of its own until last_result takes its answer.
void set_args(resbuf* args);

struct result {
    int type = 0;   // RTVOID, RTNIL, RTSHORT/RTLONG, RTREAL, RTSTR, RTLB (list)
    long i = 0;
    double r = 0.0;
    std::string s;
    std::vector<std::string> list;
};
result last_result();

// Loads these applications besides the program, by path (the next reset takes them away).
void set_loaded(const std::vector<std::string>& apps);
// A new entity with this handle (null: one without a handle); returns its name.
void add_entity(const char* handle, ads_name name);
void erase_entity(const ads_name name);
// While set, the host's result-buffer allocations fail.
void fail_allocations(bool fail);

// Runs body as the program runs in the host, where ads_exit ends the run; the exit status, or
// 0 when body returned.
int run_until_exit(void (*body)());

}  // namespace th
