// ads_command: the varargs form of ads_cmd. Values follow their type codes; 0 or RTNONE ends.
#include "host/commands/cmd_interp.h"
#include "host/session/link_rb.h"
#include "host/session/tr_transcript.h"

#include <cstdarg>

using planx::host::link::rb_free;
using planx::host::link::rb_new;
using planx::host::link::rb_string;

// Gathers the type codes and values into a resbuf list and hands it to cmd_feed in one go. The
// list belongs to this function, which frees it on success and on failure.
extern "C" int ads_command(int rtype, ...) {
    va_list ap;
    va_start(ap, rtype);
    resbuf* head = nullptr;
    // Points at the link to fill next, so values append in argument order and the first node needs
    // no special case.
    resbuf** tail = &head;
    bool ok = true;
    for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(ap, int)) {
        resbuf* rb = nullptr;
        switch (type) {
        case RTSTR: {
            const char* s = va_arg(ap, const char*);
            rb = rb_string(s ? s : "");
            break;
        }
        case RTREAL:
        case RTANG:
        case RTORINT:
            rb = rb_new(type);
            if (rb) rb->resval.rreal = va_arg(ap, double);
            else (void)va_arg(ap, double);
            break;
        case RTSHORT:
            rb = rb_new(type);
            // A short travels through varargs as an int, so it must be read as one and narrowed
            // afterwards.
            if (rb) rb->resval.rint = static_cast<short>(va_arg(ap, int));
            else (void)va_arg(ap, int);
            break;
        case RTLONG:
            rb = rb_new(type);
            if (rb) rb->resval.rlong = static_cast<int32_t>(va_arg(ap, int));
            else (void)va_arg(ap, int);
            break;
        case RTPOINT:
        case RT3DPOINT: {
            const double* p = va_arg(ap, const double*);
            rb = rb_new(type);
            // The third number is not read for RTPOINT, so a two-element array will do there;
            // RT3DPOINT needs three. A null pointer leaves the value as rb_new made it.
            if (rb && p)
                for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = (type == RTPOINT && i == 2) ? 0.0 : p[i];
            break;
        }
        case RTENAME:
        case RTPICKS: {
            const int64_t* n = va_arg(ap, const int64_t*);
            rb = rb_new(type);
            if (rb && n) {
                rb->resval.rlname[0] = n[0];
                rb->resval.rlname[1] = n[1];
            }
            break;
        }
        case RTLB:
        case RTLE:
        case RTDOTE:
            // List brackets take no value: (entity point) is a pick.
            rb = rb_new(type);
            break;
        // The size of an unknown value can't be told, so nothing after it could be read correctly
        // and the reading stops.
        default:
            planx::host::transcript().print("\nads_command: unknown value type " + std::to_string(type) + ".");
            ok = false;
            break;
        }
        if (!ok) break;
        if (!rb) {
            ok = false;
            break;
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    va_end(ap);
    // A list that broke off part way is not fed at all: what was built is freed and the command in
    // progress cancelled.
    if (!ok) {
        rb_free(head);
        planx::host::cmd::cmd_cancel();
        return RTERROR;
    }
    int rc = planx::host::cmd::cmd_feed(head);
    rb_free(head);
    return rc;
}
