/*
 * Keeps one table of host function pointers for the whole program. Its entries are null until
 * host_calls_set fills them, and the wrappers test for that before calling.
 */
#include "core/hostcall.h"

namespace {

// ads_findfile writes at most a path of the host's length limit.
constexpr int path_buffer = ADS_MAXPATH + 1;

host_calls& table() {
    static host_calls calls;
    return calls;
}

}  // namespace

void host_calls_set(const host_calls& calls) { table() = calls; }

const host_calls& host_calls_now() { return table(); }

host_calls host_calls_ads() { return {ads_findfile, ads_command, ads_cmd}; }

int host_findfile(const char* name, std::string& out) {
    out.clear();
    if (!name || !table().findfile) return 0;
    char buf[path_buffer] = {};
    if (table().findfile(name, buf) != RTNORM) return 0;
    // The buffer is copied only after RTNORM; on failure out stays empty.
    out = buf;
    return 1;
}

void host_command_cancel() {
    if (table().command) table().command(0);
}

int host_has_commands() { return table().command ? 1 : 0; }
