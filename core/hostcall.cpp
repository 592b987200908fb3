#include "core/hostcall.h"

#include "ads.h"

#pragma weak ads_findfile
#pragma weak ads_command

namespace {

// ads_findfile writes at most a path of the host's length limit.
constexpr int path_buffer = 512;

}  // namespace

int host_findfile(const char* name, std::string& out) {
    out.clear();
    if (!name || !&ads_findfile) return 0;
    char buf[path_buffer] = {};
    if (ads_findfile(name, buf) != RTNORM) return 0;
    out = buf;
    return 1;
}

void host_command_cancel() {
    if (&ads_command) ads_command(0);
}

int host_has_commands() { return &ads_command ? 1 : 0; }
