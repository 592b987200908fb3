// Host commands sent by the program: one request (a command name, its options and answers) as a
// result-buffer list, handed to the host's command interpreter through the table of host calls
// (hostcall.h), where tests put a recorder to see the requests and choose the answers.
#pragma once

#include "ads.h"

#include <initializer_list>

// Sends one request; a null list is the empty request that cancels a host command in progress.
// Gives the host's result (RTERROR when the table has no command interpreter).
int host_cmd(const resbuf* list);
// A request of texts only, such as {"_.UNDO", "_Group"}.
int host_cmd_texts(std::initializer_list<const char*> words);
