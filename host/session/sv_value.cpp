/*
 * Each builder sets the type code and the one field that goes with it, and leaves the others at
 * their defaults. That matters because the defaulted comparison looks at every field, so leftovers
 * in an unused one would make equal values differ.
 */
#include "host/session/sv_value.h"

#include "host/include/ads.h"

namespace planx::host {

SvValue SvValue::of_short(int v) {
    SvValue r;
    r.type = RTSHORT;
    r.i = v;
    return r;
}
SvValue SvValue::of_long(std::int32_t v) {
    SvValue r;
    r.type = RTLONG;
    r.i = v;
    return r;
}
SvValue SvValue::of_real(double v) {
    SvValue r;
    r.type = RTREAL;
    r.r = v;
    return r;
}
SvValue SvValue::of_str(std::string v) {
    SvValue r;
    r.type = RTSTR;
    r.s = std::move(v);
    return r;
}
SvValue SvValue::of_point(db::Point3 v) {
    SvValue r;
    r.type = RTPOINT;
    r.p = v;
    return r;
}
SvValue SvValue::of_point3(db::Point3 v) {
    SvValue r;
    r.type = RT3DPOINT;
    r.p = v;
    return r;
}

}  // namespace planx::host
