// Stand-ins for calls that other host modules own (result buffers from the drawing database,
// system variables from the variable table), so that the link and its test application build
// and run on their own. Remove this file when those modules are linked in.
#include "ads.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"

#include <cstdarg>

using namespace planx::host;

extern "C" {

struct resbuf* ads_newrb(int type) { return link::rb_new(type); }

int ads_relrb(struct resbuf* rb) {
    link::rb_free(rb);
    return RTNORM;
}

struct resbuf* ads_buildlist(int rtype, ...) {
    va_list ap;
    va_start(ap, rtype);
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (int type = rtype; type != 0; type = va_arg(ap, int)) {
        resbuf* rb = link::rb_new(type);
        if (!rb) {
            link::rb_free(head);
            va_end(ap);
            return nullptr;
        }
        *tail = rb;
        tail = &rb->rbnext;
        switch (type) {
        case RTSHORT: rb->resval.rint = static_cast<short>(va_arg(ap, int)); break;
        case RTLONG: rb->resval.rlong = va_arg(ap, int32_t); break;
        case RTREAL:
        case RTANG:
        case RTORINT: rb->resval.rreal = va_arg(ap, double); break;
        case RTPOINT:
        case RT3DPOINT: {
            const double* p = va_arg(ap, const double*);
            for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p ? p[i] : 0;
            break;
        }
        case RTSTR: {
            const char* s = va_arg(ap, const char*);
            rb->resval.rstring = link::rb_strdup(s ? s : "");
            if (!rb->resval.rstring) {
                link::rb_free(head);
                va_end(ap);
                return nullptr;
            }
            break;
        }
        case RTENAME:
        case RTPICKS: {
            const int64_t* n = va_arg(ap, const int64_t*);
            rb->resval.rlname[0] = n ? n[0] : 0;
            rb->resval.rlname[1] = n ? n[1] : 0;
            break;
        }
        default: break;  // RTLB, RTLE, RTDOTE, RTNIL, RTT, RTVOID: no value
        }
    }
    va_end(ap);
    return head;
}

int ads_getvar(const char* sym, struct resbuf* result) { return session_hooks().getvar(sym, result); }
int ads_setvar(const char* sym, const struct resbuf* val) { return session_hooks().setvar(sym, val); }

}  // extern "C"
