// The host's system variables: typed reads and writes with the host's checks, for ads_getvar and
// ads_setvar and for every host module that follows or changes the host's state. Every change of
// a stored variable is noted in the undo journal first; errno is not, being the host's reply to
// the last call rather than part of the drawing.
#pragma once

#include "ads.h"
#include "host/db/db_drawing.h"
#include "host/session/sv_table.h"
#include "host/session/sv_value.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace planx::host {

// Reads a variable: RTNORM, or RTERROR with errno 83 for a name the host does not know.
int sv_get(std::string_view name, SvValue& out);

// Sets a variable as ads_setvar does: RTNORM, or RTERROR with errno 83 unknown name, 20 read-only,
// 84 wrong type, 22 out of range, 21 zero, 25 missing or frozen layer, 26 missing linetype,
// 27 bad colour, 28 missing text style. The undo journal is told first.
int sv_set(std::string_view name, const SvValue& v);

// The same checks without the read-only refusal: host modules keep read-only variables current
// (extents, UCS, view, drawing name, area).
int sv_set_internal(std::string_view name, const SvValue& v);

// A value given as a result buffer (ads_setvar's argument); false for a type no variable has.
bool sv_value_from_resbuf(const struct resbuf* rb, SvValue& out);

// The stored value, without the conversions some reads make (viewctr, viewdir and target are
// kept in the viewport as the DXF file has them and handed out in the UCS).
int sv_get_stored(std::string_view name, SvValue& out);
// Several stored values at once, as sv_get_stored reads each (an unknown name reads as an empty
// value): the place of the viewport's values is found once.
void sv_get_stored_each(std::span<const std::string_view> names, std::span<SvValue> out);
// Writes a value in those stored terms, without the checks (the view commands keep the view).
int sv_set_stored(std::string_view name, const SvValue& v);

// Typed shortcuts for host modules; a failed read (unknown name, errno 83) or a variable of
// another type gives 0, "" or the origin. sv_set_int takes any integer variable, sv_set_real a
// real one, sv_set_point sends the variable's own point type; all skip the read-only refusal.
int sv_get_int(std::string_view name);
double sv_get_real(std::string_view name);
std::string sv_get_str(std::string_view name);
db::Point3 sv_get_point(std::string_view name);
int sv_set_int(std::string_view name, int v);
int sv_set_real(std::string_view name, double v);
int sv_set_str(std::string_view name, std::string v);
int sv_set_point(std::string_view name, db::Point3 v);  // as the variable's own point type

// Whether the viewport's variables are the session's own: no layout viewport is current and the
// drawing has no *ACTIVE viewport entry.
bool sv_view_in_session();

// Changes with every write of a variable the session keeps (cvport, screensize ...), set or
// undone; what is worked out of variables holds while it, the drawing's change cursor and its
// header counter stay.
std::uint64_t sv_generation();

// The value of cmdactive comes from the session's command state.
void sv_set_cmdactive_hook(std::function<int()> hook);

// EXTMIN and EXTMAX come from the shapes of the entities (WCS): the extents of model or paper
// space, left as they are for a space without entities. sv_extents_to_header puts both spaces'
// extents into the drawing's header ($EXTMIN, $EXTMAX, $PEXTMIN, $PEXTMAX) before it is saved.
using SvExtentsHook = std::function<void(const db::Drawing& d, bool paper, db::Point3& lo, db::Point3& hi)>;
void sv_set_extents_hook(SvExtentsHook hook);
void sv_extents_to_header(db::Drawing& d);

// Colour texts of cecolor: "BYLAYER" 256, "BYBLOCK" 0, "1".."255" and the seven colour names.
bool sv_color_from_text(std::string_view text, int& color);
std::string sv_color_text(int color);

}  // namespace planx::host
