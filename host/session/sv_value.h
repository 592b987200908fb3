// A system variable's value as the host hands it out: a result-buffer type and the matching field.
#pragma once

#include "host/db/db_group.h"

#include <cstdint>
#include <string>

namespace planx::host {

struct SvValue {
    short type = 0;  // RTSHORT, RTLONG, RTREAL, RTSTR, RTPOINT or RT3DPOINT
    std::int32_t i = 0;
    double r = 0.0;
    std::string s;
    db::Point3 p{0, 0, 0};

    static SvValue of_short(int v);
    static SvValue of_long(std::int32_t v);
    static SvValue of_real(double v);
    static SvValue of_str(std::string v);
    static SvValue of_point(db::Point3 v);    // RTPOINT, z kept as given
    static SvValue of_point3(db::Point3 v);   // RT3DPOINT

    bool operator==(const SvValue&) const = default;
};

}  // namespace planx::host
