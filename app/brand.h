// Branding of the control records when a drawing is saved: the drawing-info records are
// replaced by the one just written, and the style and slide-show records of the drawing take its
// new name when it is saved under one.
#pragma once

#include "ads.h"

#include <string>

// True for the kinds of control record that belong to their drawing by name: the style records
// and the slide-show record (not PLANXVARS).
bool branded_kind(const std::string& kind);

// With drop set, deletes every PLANXVARS record except keep (null keeps none); without it they
// all stay. With rebrand set, the style records and the slide-show record branded old_name
// (without regard to case) are branded new_name; records of other drawings, and records without
// a name, keep theirs. 1, or 0 when a record could not be deleted or re-branded.
int brand_meshes(const char* old_name, const char* new_name, int rebrand, int drop, const int64_t* keep);
