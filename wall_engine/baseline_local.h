// The session's groups gathered around the baselines an edit touches, instead of from the whole
// drawing: what crossing windows find around them, the walls that may meet them and the walls that
// may meet those. A regeneration of the touched walls reads only entities inside these windows, and
// the groups keep the drawing's order, so its result is the one the whole groups give.
#pragma once

#include "ads.h"

// Fills the session's groups (local, until baseline_groups_local_end) from the windows around the
// baselines of the set, and around each displaced by shift (a WCS vector) unless it is null; rings
// 2 reaches the walls meeting the walls they meet. Stale markers met there are erased with their
// notice, as the whole scan does; with notice, after the scan's opening notice. 1 when gathered; 0, with the groups untouched, when a crossing
// window cannot see every entity of the baselines' groups (another space or view, a layer off or
// frozen, no baseline in the set): the caller reads the whole drawing.
int baselines_scan_local(const ads_name set, int rings, const ads_real* shift, int notice);

// After a whole scan, which read every opening marker and found none wider than `widest` (below
// 0: no marker): asks once for the markers wider than that (there are none), so that the host
// keeps that scan up to date and answers a later gathering's question for a width at least as
// large from it instead of from every marker of the drawing. Leaves the error number as it was;
// asks nothing while the selections are traced (spy), so that the trace is the one before.
void baselines_local_prime(double widest);

// With 0 every gathering declines (the whole scan runs): for the cross-checks of the two routes.
extern int baselines_local_enabled;
// With 0 the grouping after a gathering reads each baseline again instead of taking the key the
// gathering read (for the cross-checks of the two reads).
extern int baselines_local_keys_kept;
// The gatherings made so far (the cross-checks see that the local route ran).
extern long baselines_local_gathered;
