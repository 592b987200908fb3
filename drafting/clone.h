// CLONE and PR: another object like a picked one, through the add function of its tool or the
// host command of its kind, and the properties current before the last clone put back.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

#include <string>

int cmd_clone();
int cmd_pr();

// Saves the current layer, colour, linetype and thickness, then (as clone_props says) makes the
// record's layer, linetype and colour current and, with set_override, hands them to the tools.
void clone_take_props(ent_any& rec, int set_override);
// The saved properties current again; the tools' override cleared.
void clone_restore();
// A program object through its tool: 1 when cloned or refused with a message, -1 when it is no
// program object handled here or its values cannot be read.
int clone_object(ent_any& rec, const std::string& kind);
// clone_object, else the host command of the entity's kind (picked: the entity of the nested
// pick, a polyline's vertex). 1, or 0 when the clone ended on a cancel or a failure.
int clone_entity(const ads_name picked, ent_any& rec, const std::string& kind);
// The insert branch: a hatch, an anonymous block or a named block's INSERT or MINSERT.
int clone_insert(ent_any& rec);
