// REPORTS: the report tool's command (Add, Update, Identify and Templates in a loop over one
// report definition) and Identify, which tells which template made a report and selects the
// objects behind a picked row.
#pragma once

#include "ads.h"

int cmd_reports();

// The Identify action: repeats until the user stops.
void report_identify();
// Adds to the set the wall entities generated from a wall baseline.
void baseline_walls_add(const ads_name baseline, ads_name set);
// A model-space viewport made current for the time a selection is shown (flag: it was switched),
// and paper space made current again.
void report_to_model_space(int* switched);
void report_back_to_paper_space(int switched);
