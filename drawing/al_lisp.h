// The LISP-callable functions of automatic layering.
#pragma once

// (NRV_PLANX_AL_RESOLVE description group [make_current])
//   -> ((layer colour linetype) (clayer cecolor celtype))
int nrv_planx_al_resolve();
// (NRV_PLANX_AL_RESTORE (clayer cecolor celtype)) -> T
int nrv_planx_al_restore();
// (NRV_PLANX_AL_CURRENT menu listing) -> T when a tie was set
int nrv_planx_al_current();
