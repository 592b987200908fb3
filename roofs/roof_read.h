// Roofs read back into the working record: to modify, update, rebuild as a child or match one;
// and the face of a parent roof found again by component and face code.
#pragma once

#include "roofs/roof_record.h"

#include <string>

// mode: ROOF_MODIFY and ROOF_READ_MATCH ask for the roof, ROOF_UPDATE and ROOF_READ_CHILD read
// roof_ent. 1/0.
int roof_read(roof_record& r, int mode);
// The corners (current UCS) of the roof's face record of that component and face code; 1/0.
int find_roof_face(const std::string& roof_handle, int component, int face_code, roof_quad& points);
