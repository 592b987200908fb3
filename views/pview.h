// C:NRV_PLANX_PVIEW: a perspective view of the current viewport from a camera and a target point,
// each given in plan with its own height, and a lens length, set through the host's DVIEW.
#pragma once

int cmd_pview();
