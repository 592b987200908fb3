// Host commands sent by the program: one request (a command name, its options and answers) as a
// result-buffer list, handed to the host's command interpreter. Tests put a recorder in front of
// the host to see the requests and choose the answers.
#pragma once

#include "ads.h"

#include <functional>
#include <initializer_list>

// Sends one request; a null list is the empty request that cancels a host command in progress.
// Gives the host's result (RTERROR while the host has no command interpreter).
int host_cmd(const resbuf* list);
// A request of texts only, such as {"_.UNDO", "_Group"}.
int host_cmd_texts(std::initializer_list<const char*> words);

// When set, every request goes to the hook instead of the host and its answer is the result.
using host_cmd_hook = std::function<int(const resbuf* list)>;
void host_cmd_set_hook(host_cmd_hook hook);
