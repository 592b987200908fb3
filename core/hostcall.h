// Host calls that the host does not provide in every build yet. Each goes to the host's own
// function when it is linked and otherwise answers as a host that lacks it would.
#pragma once

#include <string>

// ads_findfile: 1 with the full path in out, else 0.
int host_findfile(const char* name, std::string& out);
// ads_command with nothing: cancels a host command left half-way.
void host_command_cancel();
// 1 when the host can run host commands through ads_command.
int host_has_commands();
