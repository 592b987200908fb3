// Conversions between the world (WCS), current user (UCS), display (DCS) and entity (ECS)
// coordinate systems through the host, each failure reported with its own code; UCS angles;
// and the working UCS that a tool sets up in a plane of its own and gives back on leaving.
#pragma once

#include "ads.h"

// Systems of pt_trans: the host's codes, or the system of a named entity.
enum { CS_WCS = 0, CS_UCS = 1, CS_DCS = 2, CS_ENTITY = -1 };

// The name under which an unnamed user UCS is kept while a tool works in its own.
inline constexpr const char* work_ucs_tmp_name = "_NRV_PLANX_TMP";

// 1 while the user's UCS is saved; 0 after every load.
extern int work_ucs_saved;

// A position (vector 0) or a displacement between two systems; CS_ENTITY takes the system of
// from_ent or to_ent. 1, or 0 after reporting -2021. result may be point.
int pt_trans(const ads_point point, ads_point result, int from, int to, int vector, const ads_name from_ent,
             const ads_name to_ent);

// Fixed conversions of positions; failures are reported and the caller carries on.
void pt_ucs_to_wcs(const ads_point point, ads_point result);
void pt_ucs_to_ecs(const ads_point point, ads_point result, const ads_point normal);
void pt_ecs_to_wcs(const ads_point point, ads_point result, const ads_point normal);
void pt_ecs_to_ucs(const ads_point point, ads_point result, const ads_point normal);
void pt_wcs_to_ucs(const ads_point point, ads_point result);
void pt_wcs_to_ecs(const ads_point point, ads_point result, const ads_point normal);
void pt_dcs_to_ucs(const ads_point point, ads_point result);
void pt_ucs_to_dcs(const ads_point point, ads_point result);

// The Z axis of the current UCS as a WCS direction.
void ucs_z_axis(ads_point result);

// An angle of the current UCS as an entity in the UCS plane stores it, and back. Unchanged while
// the UCS is the world.
double ucs_angle_to_wcs(double angle);
double wcs_angle_to_ucs(double angle);

// Makes the current UCS one whose Z axis is normal (WCS), keeping the origin; with save set the
// user's UCS is saved first. Does nothing when the Z axis is already normal.
void ucs_set_zaxis(const ads_point normal, int save);
void work_ucs_save();
void work_ucs_restore();

// 1 when both angles give the same text through ads_angtos with this unit and precision.
int angles_equal_shown(double a, double b, int unit, int precision);
