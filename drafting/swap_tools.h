// The tools of swappable symbols: the 2D/3D swap of a selection, movable partitions and table
// seating (whose inserts carry the names of their 2D and 3D blocks), and the helpers their tests
// reach.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

int cmd_swap_2d();
int cmd_swap_3d();
int cmd_panels();
int cmd_tblchairs();

// The body of both swap commands; three_d: 1 for the 3D swap, 0 for the 2D one.
void swap_command(int three_d);
// Each insert of the set given the block of the current draw_3d (quick: the quick 3D block when
// one is named); break_out set on a user break. Counts go to the command line with spy or verbose.
void swap_blocks(const ads_name set, long count, int quick, int* break_out);
// Each steel insert's Z scale set for the current draw_3d: its length in 3D, flat in 2D.
void swap_steel_blocks(const ads_name set, long count, int* break_out);

// Seats one table; 1 carries on with another, 0 stops the command.
int seat_table_round(const ent_insert& table, ent_insert& chair, char letter);
int seat_table_rect(const ent_insert& table, ent_insert& chair, char letter);
// The integer part of x (truncated) when it lies in -32768..32767; else ok is 0.
void real_to_short(double x, int* out, int* ok);
