// Object kinds: what one of the program's objects a picked entity belongs to, resolved from what
// the user hits (a wall's generated entity, an opening marker, a tag) to the object tools work
// on, and selection filters by kind.
#pragma once

#include "ads.h"

#include <string>

// 1 with the kind (empty for an entity without program data) and ename possibly replaced by the
// object's; 0 with an empty kind when the entity or a link of it cannot be read.
int object_kind(ads_name ename, std::string& kind, int follow_tags, int announce);
// target: a new set of the source's objects of the kind (each once); with report a count line.
int ss_keep_kind(const ads_name source, ads_name target, const char* kind, const char* label, int report);
// The same for doors, windows and custom openings.
int ss_keep_openings(const ads_name source, ads_name target, int report);
