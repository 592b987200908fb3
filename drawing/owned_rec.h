// Entity records whose extended data is released with them, for the wall modules that read an
// entity, change it and make or modify it again.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

template <class T, void (*Init)(T&)>
struct owned_rec {
    T r;
    owned_rec() { Init(r); }
    ~owned_rec() { ads_relrb(r.xdata); }
    owned_rec(const owned_rec&) = delete;
    owned_rec& operator=(const owned_rec&) = delete;
    // A new extended-data chain in place of the record's.
    void set_xdata(resbuf* chain) {
        ads_relrb(r.xdata);
        r.xdata = chain;
    }
};

using line_rec = owned_rec<ent_line, ent_init_line>;
using insert_rec = owned_rec<ent_insert, ent_init_insert>;
