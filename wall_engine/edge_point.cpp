/*
 * Adds an event at the list's end without sorting; order is the caller's concern.
 */
#include "wall_engine/edge_point.h"

void edge_point_append(edge_points& list, const edge_point& e) { list.push_back(e); }
