// CLONE and PR: another object like a picked one, through the add function of its tool or the
// host command of its kind, and the properties current before the last clone put back.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

#include <string>

int cmd_clone();
int cmd_pr();

// Remembers layer, colour, linetype and thickness as they are now, then makes current whichever
// of the picked record's properties clone_props asks for; set_override passes them on to the tools.
void clone_take_props(ent_any& rec, int set_override);
// The saved properties current again; the tools' override cleared.
void clone_restore();
// Clones a program object by its own tool: 1 once done (or refused, a message said), -1 for a
// kind not handled here or values that do not read.
int clone_object(ent_any& rec, const std::string& kind);
// clone_object, else the host command of the entity's kind (picked: the entity of the nested
// pick, a polyline's vertex). 1, or 0 when the clone ended on a cancel or a failure.
int clone_entity(const ads_name picked, ent_any& rec, const std::string& kind);
// The insert branch: a hatch, an anonymous block or a named block's INSERT or MINSERT.
int clone_insert(ent_any& rec);
