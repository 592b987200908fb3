// What the core tests need of the host: its transcript, alerts, system variables, LISP
// arguments and results, loaded applications, a few entities and an allocation failure.
// tests/core/test_host_weak.cpp provides it over weak stand-ins of the host calls.
#pragma once

#include "ads.h"

#include <string>
#include <vector>

namespace th {

// Thrown by ads_exit so that a test sees the program leave.
struct exit_called {
    int status;
};

void reset();
std::string printed();                 // everything ads_printf printed since the last reset
std::vector<std::string> alerts();     // every alert text since the last reset
void set_var_short(const char* name, int value);
int var_short(const char* name);
std::vector<std::string> commands();   // ads_command calls, "" for an empty one

// The argument list of the next LISP call (the list is the test's; built with ads_buildlist).
void set_args(resbuf* args);

struct result {
    int type = 0;   // RTNONE before any ads_ret*; RTVOID, RTNIL, RTSHORT/RTLONG, RTREAL, RTSTR, RTLB (list)
    long i = 0;
    double r = 0.0;
    std::string s;
    std::vector<std::string> list;
};
result last_result();

void set_loaded(const std::vector<std::string>& apps);
// A new entity with this handle (null handle: an entity without group 5); returns its name.
void add_entity(const char* handle, ads_name name);
void erase_entity(const ads_name name);
void fail_allocations(bool fail);

}  // namespace th
