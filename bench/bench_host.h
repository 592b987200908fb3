// What the benches that drive the host share: a clock, and ads_entmake that stops the bench
// when the host refuses a list.
#pragma once

#include "ads.h"
#include "host/db/db_resbuf.h"
#include "host/session/host_state.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace planx::bench {

inline double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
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
