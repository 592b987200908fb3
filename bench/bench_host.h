// What the benches that drive the host share: a clock, a figure of /proc/self/status, a run in a
// child process, and ads_entmake that stops the bench when the host refuses a list.
#pragma once

#include "ads.h"
#include "host/db/db_resbuf.h"
#include "host/session/host_state.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <type_traits>

#include <sys/wait.h>
#include <unistd.h>

namespace planx::bench {

inline double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A line of /proc/self/status in kB ("VmHWM:", "VmRSS:" ...), 0 when missing.
inline long status_kb(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return 0;
}

// Runs measure() in a child process (a fresh heap and peak for every run) and hands back what it
// returned; false when the child failed.
template <class T, class F>
bool in_child(F measure, T& out) {
    static_assert(std::is_trivially_copyable_v<T>);
    int fd[2];
    if (pipe(fd) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        const T t = measure();
        if (write(fd[1], &t, sizeof t) != static_cast<ssize_t>(sizeof t)) _exit(1);
        _exit(0);
    }
    close(fd[1]);
    const bool got = read(fd[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline void entmake(const db::GroupList& g) {
    db::ResbufPtr rb(db::groups_to_resbuf(host::drawing(), g));
    int rc = ads_entmake(rb.get());
    if (rc != RTNORM && rc != RTKWORD) {
        std::fprintf(stderr, "entmake refused %s (errno %d)\n", db::group_str(g, 0).c_str(), host::get_errno());
        std::exit(1);
    }
}

}  // namespace planx::bench
