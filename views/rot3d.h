// C:NRV_PLANX_3DROT: a selection turned about the X, Y or Z axis through a base point, as often as
// the user likes, while an axis tripod marks the base point.
#pragma once

int cmd_3drot();
