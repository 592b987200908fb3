// Everything of the windowing stand-in and its class library.
#pragma once

#include "win/win_api.h"
#include "win/win_array.h"
#include "win/win_controls.h"
#include "win/win_dialog.h"
#include "win/win_frame.h"
#include "win/win_gdi.h"
#include "win/win_grid.h"
#include "win/win_geom.h"
#include "win/win_module.h"
#include "win/win_object.h"
#include "win/win_propsheet.h"
#include "win/win_sim.h"
#include "win/win_string.h"
#include "win/win_types.h"
#include "win/win_wnd.h"
