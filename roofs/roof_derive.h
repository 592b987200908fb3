// The dimensions every face builder works from, derived from the record's pitch, overhangs and
// thicknesses (roof_derive) and from its footprint (roof_span_derive).
#pragma once

#include "roofs/roof_record.h"

// section_angle, eave_drop, heel_height, wall_height_1 and 2, side_overhang, fascia_6.
void roof_derive(roof_record& r);
// run_1, run_2, ridge_rise, hip_run_3, hip_run_4 (needs the corners and roof_derive's angles).
void roof_span_derive(roof_record& r);
