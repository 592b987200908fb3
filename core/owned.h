// Owners of what the host and the name lists hand out: a result-buffer chain released with
// ads_relrb, a name list (one node or a whole list) released with nlist_free, on every way out.
// get() lends, release() gives away; slot_of(owner) is for the calls that fill one through T**.
#pragma once

#include "ads.h"
#include "core/nlist.h"

#include <memory>

struct rb_release {
    void operator()(resbuf* rb) const noexcept {
        if (rb) ads_relrb(rb);
    }
};
using rb_ptr = std::unique_ptr<resbuf, rb_release>;

struct nlist_release {
    void operator()(nlist* n) const noexcept { nlist_free(&n); }
};
using nlist_ptr = std::unique_ptr<nlist, nlist_release>;

// A pointer slot for a call that fills an owner through `T**` (ads_invoke, nlist_insert ...):
// the owner takes what the slot holds when the slot goes, at the end of the full expression,
// so that the owner is read only in a later statement.
template <class Owner>
class owned_slot {
public:
    explicit owned_slot(Owner& owner) : owner_(owner), raw_(owner.release()) {}
    owned_slot(const owned_slot&) = delete;
    owned_slot& operator=(const owned_slot&) = delete;
    ~owned_slot() { owner_.reset(raw_); }
    operator typename Owner::pointer*() { return &raw_; }

private:
    Owner& owner_;
    typename Owner::pointer raw_;
};

template <class Owner>
owned_slot<Owner> slot_of(Owner& owner) {
    return owned_slot<Owner>(owner);
}
