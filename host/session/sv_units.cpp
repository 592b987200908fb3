/*
 * Both calls give the text to the geometry parsers and return their verdict, replacing only a unit
 * of -1 with the current lunits or aunits.
 */
#include "host/session/sv_units.h"

#include "host/geom/geom_angular.h"
#include "host/geom/geom_linear.h"
#include "host/session/sv_vars.h"

namespace planx::host {

bool sv_distof(std::string_view text, int unit, double& value) {
    return geom::geom_distof(text, unit == -1 ? sv_get_int("lunits") : unit, value);
}

bool sv_angtof(std::string_view text, int unit, double& value) {
    return geom::geom_angtof(text, unit == -1 ? sv_get_int("aunits") : unit, value);
}

}  // namespace planx::host
