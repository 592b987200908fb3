// The roof command: its menu of Add, Modify and Update over one working record, set up from the
// built-in values and roofs.dfl and freed at the end.
#pragma once

#include "roofs/roof_record.h"

// C:NRV_PLANX_ROOFS.
int cmd_roofs();

void roof_init(roof_record& r);
void roof_free(roof_record& r);
void roof_tool_add(roof_record& r);
void roof_tool_modify(roof_record& r);
void roof_tool_update(roof_record& r);
