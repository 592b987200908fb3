// Ownership of an nlist (a single node or a whole list) for the engine's records, released with
// nlist_free.
#pragma once

#include "core/nlist.h"

#include <memory>

struct nlist_release {
    void operator()(nlist* n) const { nlist_free(&n); }
};
using nlist_owner = std::unique_ptr<nlist, nlist_release>;
