// Parallel lines: a band of two LINEs along a path drawn point by point or taken from selected
// lines and polylines, with mitred joints, optional caps, undo of the last segment and closing
// back to the start. The segment list and the walk over selected polylines are shared with the
// multiple-line tool.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/ent.h"

#include <functional>
#include <string>

// Justification codes: the path is the band's left line, its centre or its right line.
enum { PRL_LEFT = 500, PRL_CENTERED = 501, PRL_RIGHT = 502 };

inline constexpr int parll_dfl_id = 5014;

// The band's width: current (base unit) and the two stored ones.
struct prl_width {
    double current = 0.0;
    double inches = 6.0;
    double mm = 50.0;
};

// Names in an entity-name chain (RB of the segment list's nodes).
void prl_names_add(resbuf** chain, const ads_name name, int front);
// The n-th name (0-based); 0 when the chain is shorter.
int prl_names_at(const resbuf* chain, int n, ads_name out);

// A LINE read in the current UCS (with the extended data of app, may be null). 1 or 0.
int prl_read_line(const ads_name e, ent_line& line, const char* app);
// A new LINE from the record's properties, start to end in the current UCS; 1 with its name.
int prl_make_line(const ent_line& rec, const ads_point start, const ads_point end, ads_name out);
// The line's direction, normalised.
double prl_line_angle(const ent_line& line);
// Two angles equal within fuzzreal_tol (0 and 2 pi alike).
bool prl_same_angle(double a, double b);
// Two points equal within fuzzpt_tol.
bool prl_same_point(const ads_point a, const ads_point b);

// parll.dfl: the width record's stored widths and the justification, the file made from the
// built-in values when it is missing.
void parll_dfl_read(prl_width& width, int* justification);
void parll_dfl_write(const std::string& path, const prl_width& width, int justification);

// The two lines of a segment P-Q, their starts cut to the previous segment's lines (the head
// node's RB: right line first, left line second). 1, or 0 when a previous line cannot be read or
// does not meet the new one.
int prl_offset_points(const ads_point p, const ads_point q, int justification, double width, const nlist* head,
                      ads_point lp, ads_point lq, ads_point rp, ads_point rq, int* collinear);
// Draws the segment P-Q and joins it to the previous one (first: makes the start node and cap
// and gives the two lines' start points). 1 or 0.
int prl_segment(const ads_point p, const ads_point q, int justification, double width, nlist** list,
                const ent_line& rec, int first, ads_point left_start, ads_point right_start);
// Joins the last segment to the first and removes the caps where they meet. 1 or 0.
int prl_close(nlist** list);
// What a close joins: head the last segment, tail the start node, first_joined the first
// segment. false when the run has no start cap or too few segments to close.
bool prl_close_ends(nlist* list, nlist** head, nlist** tail, nlist** first_joined);
// Takes back the last segment: the previous one comes back as drawn. point, justification and
// width receive where to go on from (justification and width may be null).
int prl_undo_segment(nlist** list, ads_point point, int count, int* justification, double* width);

// Keeps in the set the entities that can carry parallel lines: no 3D polylines, meshes, wall
// lines or wall baselines. With report set, the count left out is printed. 1, or 0 when an
// entity cannot be read.
int prl_filter_selection(ads_name ss, int report);

// The walk over a selection: each group of one plane joined into polylines (PEDIT), each
// polyline walked vertex by vertex. segment is called for each segment (first set for the
// polyline's first), close for a closed polyline after its last segment, done after each
// polyline. The originals are erased (remove) or exploded. 1, or 0 on a failure.
struct prl_walker {
    std::function<int(const ads_point p, const ads_point q, int first)> segment;
    std::function<int()> close;
    std::function<void()> done;
};
int prl_walk_selection(ads_name ss, int remove, const prl_walker& walker);

// The pieces of drawing a band point by point (its segment list is held in an nlist_ptr): the
// first point (last starts there; false on a cancel or RETURN), the refusal of a point equal to
// the last one (alerted; true when p can end a segment) and equality to the last digit.
bool prl_from_point(ads_point from, ads_point last);
bool prl_not_coincident(const ads_point p, const ads_point last);
bool prl_same_exact(const ads_point a, const ads_point b);

// "Current justification: ..., current width: ...".
void prl_show_status(int justification, double width);
// Width, Left, CEnter or Right. 1, or 0 on cancel or an unknown keyword.
int prl_option(const std::string& keyword, int* justification, prl_width& width);

int cmd_prl_lines();
