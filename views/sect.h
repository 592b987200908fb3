// C:NRV_PLANX_SECTSYM and C:NRV_PLANX_SECTIONS: section symbols drawn in plan (start symbol,
// direction marker, section line, end symbol, linked by handle) and the paper-space viewports
// that show the model cut along such a line, one clipped view per straight run.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

int cmd_sectsym();
int cmd_sections();

// One section viewport to be made, in the order of the section line.
struct sect_view {
    ads_point centre{};      // the run's midpoint at the model's mid height: the camera
    double width = 0;        // the run's length
    double height = 0;       // the model's Z size
    double scale = 1;
    double view_angle = 0;   // where the section looks, in [0, 2 pi)
    int reversed = 0;        // laid out right to left in paper space
    sect_view* next = nullptr;
};

// 1 when two angles are one direction: their difference reduced to a turn is within the real
// tolerance.
int sect_angles_equal(double a, double b);

// The views of the runs of the section line. 1, or 0 when a vertex cannot be read.
int sect_build_views(const ent_insert& marker, const ent_insert& end, const ent_polyline& pline, sect_view** list,
                     const ads_point ext, double scale);
void sect_view_centre(const ads_point start, const ads_point end, sect_view& view);
void sect_view_append(sect_view** list, sect_view* view);
void sect_views_free(sect_view** list);
void sect_zoom_corner(const sect_view* list, ads_point corner);
// thickness_text "*": no back clipping. 1, or 0 after a failure was reported.
int sect_make_viewports(const sect_view* list, const char* thickness_text, double thickness);
