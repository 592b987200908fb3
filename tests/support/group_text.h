// One group of an entity's list as the tests that compare drawings value for value write it:
// "code:value " (points, reals, integers and texts; other groups by their code alone).
#pragma once

#include "ads.h"

#include <ostream>

inline void group_text(std::ostream& out, const resbuf* rb) {
    const int code = rb->restype;
    out << code << ':';
    const double* p = rb->resval.rpoint;
    if ((code >= 10 && code <= 18) || code == 210) out << p[0] << ',' << p[1] << ',' << p[2];
    else if ((code >= 38 && code <= 59) || (code >= 140 && code <= 149)) out << rb->resval.rreal;
    else if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179)) out << rb->resval.rint;
    else if ((code >= 0 && code <= 9) || (code >= 100 && code <= 102)) out << rb->resval.rstring;
    out << ' ';
}
