#include "opening_model/opening_record.h"

#include "core/settings.h"

#include <cmath>

bool opening_differs(double a, double b) { return std::fabs(a - b) > planx::settings().fuzzreal_tol; }
