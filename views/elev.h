// C:NRV_PLANX_ELEVATIONS: up to four elevations of the 3D model laid out in paper space, each a
// viewport sized to the model at its scale, turned to its side, zoomed to the scale, labelled
// and placed by the user; and the paper-space helpers the section viewports share.
#pragma once

#include "ads.h"
#include "core/dlg.h"
#include "core/work_record.h"
#include "drawing/ent.h"

#include <string>

int cmd_elevations();

// The directions in the order the viewports are made.
enum { ELEV_SOUTH = 0, ELEV_EAST = 1, ELEV_NORTH = 2, ELEV_WEST = 3 };

// The command's working record while its dialog runs. The scale boxes are kept in the dialog's
// order South, East, West, North.
struct elev_settings : work_record {
    int south_on = 1, east_on = 1, west_on = 1, north_on = 1;
    eb_dist scales[4];
};

struct elev_size {
    double w = 0, h = 0;
};

void elev_defaults(elev_settings& s);
// 1 when the dialog ended with OK.
int elev_dialog(elev_settings& s);
// Whether a direction (ELEV_...) is on, and its scale.
int elev_on(const elev_settings& s, int direction);
double elev_scale(const elev_settings& s, int direction);
// The paper size of each direction's viewport (ELEV_... order) from the model's extents size.
void elev_viewport_sizes(const ads_point ext, const elev_settings& s, elev_size out[4]);
// The upper-right corner of the paper zoom window that holds two of the enabled viewports side by
// side and two above each other, or the paper extents when they are larger.
void elev_zoom_corner(const elev_size sizes[4], const int on[4], const ads_point pmin, const ads_point pmax,
                      ads_point corner);
// The corner for a wanted size from the paper extents (the extents' maximum where it is larger).
void elev_corner_for(double width, double height, const ads_point pmin, const ads_point pmax, ads_point corner);
// The scale label: architectural feet and inches with LUNITS 4, else "1.0 = s".
std::string elev_scale_text(double s, int lunits);

// EXTMIN and EXTMAX of the current space in the UCS; both the origin when it is empty. Either
// output may be null.
void extents_ucs(ads_point min_out, ads_point max_out);
// Paper space zoomed to the window from its extents' lower-left point to corner (nothing when the
// two coincide). 0 after reporting a refused ZOOM.
int elev_paper_zoom(const ads_point corner);
// The "%lfxp" zoom at scale s and the zoom centred on the model's centre. 0 after reporting.
int elev_zoom_scale(double s, const ads_point centre);
// The VIEWPORT just made, read with its status; a viewport off the paper view is brought on by
// zooming to the extents. 0 after the alert.
int elev_viewport_check();

int elev_make_viewport(const elev_size& size, double scale, const ads_point centre, const char* vpoint,
                       const char* label, const ent_header& text_props);
int elev_labels(const char* label, double scale, const ads_point corner, const elev_size& size, ads_name ss,
                const ent_header& text_props);
