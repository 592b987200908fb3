// ads_getvar and ads_setvar over the system-variable table.
#include "host/include/ads.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <cstdlib>
#include <cstring>

using planx::host::SvValue;

namespace {
constexpr int kErrNull = 72, kErrValue = 84;
}

// The result is written only once nothing can fail any more, so on RTERROR it is left as it was.
// Whatever it held before is overwritten without being released, so a string in it has to be freed
// by the caller first.
extern "C" int ads_getvar(const char* sym, struct resbuf* result) {
    if (!sym || !result) {
        planx::host::set_errno(kErrNull);
        return RTERROR;
    }
    SvValue v;
    if (planx::host::sv_get(sym, v) != RTNORM) return RTERROR;
    switch (v.type) {
    case RTSHORT: result->resval.rint = static_cast<short>(v.i); break;
    case RTLONG: result->resval.rlong = v.i; break;
    case RTREAL: result->resval.rreal = v.r; break;
    case RTSTR: {
        // The caller owns the copy and frees it as every result-buffer string.
        char* s = static_cast<char*>(std::malloc(v.s.size() + 1));
        if (!s) {
            planx::host::set_errno(71);
            return RTERROR;
        }
        std::memcpy(s, v.s.c_str(), v.s.size() + 1);
        result->resval.rstring = s;
        break;
    }
    // Every type not named above is taken as a point, and all three coordinates are copied.
    default:
        for (int k = 0; k < 3; ++k) result->resval.rpoint[k] = v.p[k];
    }
    result->restype = v.type;
    return RTNORM;
}

// Only the first node is read; anything linked behind it is ignored. The buffer's type is passed
// on unchanged, so an RTANG value reaches sv_set as RTANG with its number in v.r.
extern "C" int ads_setvar(const char* sym, const struct resbuf* val) {
    if (!sym || !val) {
        planx::host::set_errno(kErrNull);
        return RTERROR;
    }
    SvValue v;
    v.type = val->restype;
    switch (val->restype) {
    case RTSHORT: v.i = val->resval.rint; break;
    case RTLONG: v.i = val->resval.rlong; break;
    case RTREAL:
    case RTANG:
    case RTORINT: v.r = val->resval.rreal; break;
    case RTSTR:
        // Must come before the assignment, since building a std::string from a null pointer is
        // undefined.
        if (!val->resval.rstring) {
            planx::host::set_errno(kErrValue);
            return RTERROR;
        }
        v.s = val->resval.rstring;
        break;
    case RTPOINT:
    case RT3DPOINT:
        for (int k = 0; k < 3; ++k) v.p[k] = val->resval.rpoint[k];
        break;
    default: planx::host::set_errno(kErrValue); return RTERROR;
    }
    return planx::host::sv_set(sym, v);
}
