// Tags kept as read, read and changed in place: the common groups of an entity of a kind the
// model does not hold (its layer, colour, space), true colours, and the numbers of kept tags.
#pragma once

#include "host/db/db_drawing.h"

#include <optional>
#include <string>
#include <string_view>

namespace planx::db {

// The first tag with this code in the entity part of an entity kept as read (the tags before
// its second subclass marker), or none; read without decoding a packed record.
std::optional<RawTag> kept_common(const Entity& e, int code);
// Sets that tag, or adds it after the AcDbEntity marker.
void set_kept_common(Entity& e, int code, std::string value);

// Takes out the true colour (420) and colour name (430) of a record: the entity part of an
// entity, every part of a table entry. A new colour number is what the record shows then.
void drop_true_colour(Record& r);

// Kept tags hold numbers as DXF text.
std::optional<double> kept_real(std::string_view value);
inline std::optional<double> kept_real(const RawTag& t) { return kept_real(std::string_view(t.value)); }
std::string kept_real_text(double v);

}  // namespace planx::db
