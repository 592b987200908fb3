/*
 * Builds, copies and releases result-buffer chains on top of ads_newrb and ads_relrb. String and
 * binary values get a malloc'd block of their own, while every other kind is copied by value
 * inside the union. A function that fails part way releases what it had built before it returns
 * null, so the caller has nothing to clean up.
 */
#include "host/session/link_rb.h"

#include "host/db/db_resbuf.h"

#include <cstdlib>
#include <cstring>

namespace planx::host::link {

namespace {

db::GroupKind kind_of(short type) {
    return db::resbuf_valueless(type) ? db::GroupKind::None : db::resbuf_kind(type);
}
}  // namespace

// The database's buffers, so that one rule decides which values a node owns.
resbuf* rb_new(int type) { return ads_newrb(type); }

void rb_free(resbuf* chain) { ads_relrb(chain); }

char* rb_strdup(const std::string& text) {
    // A refused allocation looks the same to callers as a failed malloc.
    if (!db::allocation_allowed()) return nullptr;
    char* s = static_cast<char*>(std::malloc(text.size() + 1));
    if (s) std::memcpy(s, text.c_str(), text.size() + 1);
    return s;
}

resbuf* rb_string(const std::string& text) {
    resbuf* rb = rb_new(RTSTR);
    if (!rb) return nullptr;
    rb->resval.rstring = rb_strdup(text);
    if (!rb->resval.rstring) {
        rb_free(rb);
        return nullptr;
    }
    return rb;
}

resbuf* rb_copy(const resbuf* chain) {
    resbuf* head = nullptr;
    // tail is the slot where the next node goes, which keeps the order without a special case for
    // the first. Each node is linked before its value is filled in, so rb_free(head) covers it
    // too: if the second string of three fails, both nodes made so far are released.
    resbuf** tail = &head;
    for (const resbuf* p = chain; p; p = p->rbnext) {
        resbuf* n = rb_new(p->restype);
        if (!n) {
            rb_free(head);
            return nullptr;
        }
        *tail = n;
        tail = &n->rbnext;
        if (kind_of(p->restype) == db::GroupKind::String) {
            if (p->resval.rstring) {
                n->resval.rstring = rb_strdup(p->resval.rstring);
                if (!n->resval.rstring) {
                    rb_free(head);
                    return nullptr;
                }
            }
        } else if (kind_of(p->restype) == db::GroupKind::Binary) {
            // The length is copied even when there are no bytes; buf then stays null, as rb_new
            // left it.
            n->resval.rbinary.clen = p->resval.rbinary.clen;
            if (p->resval.rbinary.buf && p->resval.rbinary.clen > 0) {
                if (!db::allocation_allowed()) {
                    rb_free(head);
                    return nullptr;
                }
                n->resval.rbinary.buf = static_cast<char*>(std::malloc(p->resval.rbinary.clen));
                if (!n->resval.rbinary.buf) {
                    rb_free(head);
                    return nullptr;
                }
                std::memcpy(n->resval.rbinary.buf, p->resval.rbinary.buf, p->resval.rbinary.clen);
            }
        } else {
            n->resval = p->resval;
        }
    }
    return head;
}

}  // namespace planx::host::link
