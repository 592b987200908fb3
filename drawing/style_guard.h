// Owners for what the style modules take from the host: result-buffer chains and selection sets
// are released on every way out.
#pragma once

#include "ads.h"
#include "core/owned.h"
#include "core/selset.h"

// The style modules' name for the program's chain owner.
using rb_owner = rb_ptr;

// A selection set taken with ss_get or ss_new; freed with ss_free unless given away.
struct ss_owner {
    ads_name ss{0, 0};
    ss_owner() = default;
    ss_owner(const ss_owner&) = delete;
    ss_owner& operator=(const ss_owner&) = delete;
    ~ss_owner() { ss_free(ss); }
    bool empty() const { return ss[0] == 0 && ss[1] == 0; }
    void release() { ss[0] = ss[1] = 0; }
};
