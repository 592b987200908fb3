// The host calls the core makes through one table: the program fills it from the host's ADS
// interface when it starts, tests fill it with doubles. A call the table lacks answers as a host
// without it would: no file is found and no host command runs.
#pragma once

#include "ads.h"

#include <string>

struct host_calls {
    int (*findfile)(const char* name, char* result) = nullptr;  // ads_findfile
    int (*command)(int rtype, ...) = nullptr;                   // ads_command
    int (*cmd)(const resbuf* list) = nullptr;                   // ads_cmd
};

// The table in force; setting it replaces every entry.
void host_calls_set(const host_calls& calls);
const host_calls& host_calls_now();
// The host's own ADS calls.
host_calls host_calls_ads();

// ads_findfile: 1 with the full path in out, else 0.
int host_findfile(const char* name, std::string& out);
// ads_command with nothing: cancels a host command left half-way.
void host_command_cancel();
// 1 when the host can run host commands given as ads_command takes them.
int host_has_commands();
