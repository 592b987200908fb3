#include "host/session/link_rb.h"

#include <cstdlib>
#include <cstring>

namespace planx::host::link {

namespace {
int g_allocs_left = -1;

bool is_string_type(short type) {
    // Strings of the LISP types and of DXF string groups (1-9, 100-102, 300-369, 390-399,
    // 410-419, 430-439, 470-479, 999, 1000-1009) are owned by the node.
    if (type == RTSTR) return true;
    if (type >= 1 && type <= 9) return true;
    if (type >= 100 && type <= 102) return true;
    if (type >= 300 && type <= 369) return type < 310 || type > 319;
    if (type >= 390 && type <= 399) return true;
    if (type >= 410 && type <= 419) return true;
    if (type >= 430 && type <= 439) return true;
    if (type >= 470 && type <= 479) return true;
    if (type == 999) return true;
    if (type >= 1000 && type <= 1009 && type != 1004) return true;
    return false;
}

bool is_binary_type(short type) { return type == RTBINARY || type == 1004 || (type >= 310 && type <= 319); }
}  // namespace

void fail_allocations_after(int count) { g_allocs_left = count; }

bool allocation_allowed() {
    if (g_allocs_left < 0) return true;
    if (g_allocs_left == 0) return false;
    --g_allocs_left;
    return true;
}

resbuf* rb_new(int type) {
    if (!allocation_allowed()) return nullptr;
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    if (rb) rb->restype = static_cast<short>(type);
    return rb;
}

void rb_free(resbuf* chain) {
    while (chain) {
        resbuf* next = chain->rbnext;
        if (is_binary_type(chain->restype))
            std::free(chain->resval.rbinary.buf);
        else if (is_string_type(chain->restype))
            std::free(chain->resval.rstring);
        std::free(chain);
        chain = next;
    }
}

char* rb_strdup(const std::string& text) {
    if (!allocation_allowed()) return nullptr;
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
    resbuf** tail = &head;
    for (const resbuf* p = chain; p; p = p->rbnext) {
        resbuf* n = rb_new(p->restype);
        if (!n) {
            rb_free(head);
            return nullptr;
        }
        *tail = n;
        tail = &n->rbnext;
        if (is_string_type(p->restype)) {
            if (p->resval.rstring) {
                n->resval.rstring = rb_strdup(p->resval.rstring);
                if (!n->resval.rstring) {
                    rb_free(head);
                    return nullptr;
                }
            }
        } else if (is_binary_type(p->restype)) {
            n->resval.rbinary.clen = p->resval.rbinary.clen;
            if (p->resval.rbinary.buf && p->resval.rbinary.clen > 0) {
                if (!allocation_allowed()) {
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
