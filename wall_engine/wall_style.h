// Wall styles: the assembly of a wall as components (each with its offset from the baseline,
// thickness, elevation, height and priority), a pouche per component, the component properties
// (PROPS), a unit and a description. In memory they are the style fields of the walls tool's
// record; in the drawing the extended data of a WALLSTYLE mesh vertex; on disk a WAL file.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "wall_engine/wall_tool.h"

#include <string>
#include <string_view>

// wall_component (an nlist node): STR1 name, STR2 elevation reference ("1" from the top of the
// wall, else from its bottom), INT1 1 when the height follows the wall's top, INT2 priority (1 to
// 100), REAL height, POINT edge offset, thickness and elevation. Lengths in the style's unit.
inline constexpr std::size_t wall_component_name_max = 9;
inline constexpr int wall_priority_default = 50;

// component_pouche (an nlist node): STR1 the component's name, STR2 hatch pattern, INT1 1 when
// pouched, INT2 1 for an automatic hatch scale, REAL 1.0 for an automatic hatch rotation, POINT
// scale, rotation (radians) and 1 for a solid fill.

// Tags of a style's extended data beside those of the style manager.
enum { WALL_STYLE_TAG_COMPONENTS = 13006, WALL_STYLE_TAG_POUCHES = 13008 };

// The PROPS entry of the style itself, and the suffix of the entries of pouches.
inline constexpr const char* wall_assembly_name = "*ASSEMBLY*";
inline constexpr double wall_assembly_id = 6050;

// A component name as styles keep it: its letters (lower-cased), digits and "_", at most
// wall_component_name_max of them; empty when the text has none.
std::string wall_component_name(std::string_view text);
// A new component, and a default pouche for a component name.
nlist* wall_component_new(const char* name, const char* reference, int follows_top, int priority, double height,
                          double offset, double thickness, double elevation);
nlist* wall_pouche_new(const char* name);
// A PROPS entry with the defaults of a component's or a pouche's entry.
nlist* wall_props_node_new(const char* name);

// The built-in "standard" values: unit "mm" for a metric drawing, else "in"; no description, no
// components, pouches or PROPS; the component and pouche edit fields at their defaults.
void wall_style_reset(wall_tool_rec& rec);
// A style without components gets the component "wall" with its pouche and PROPS entries; a
// style without pouches gets the pouche "wall"; "*ASSEMBLY*" is made sure of.
void wall_style_ensure_default(wall_tool_rec& rec);
// Every component gets its PROPS entry and its pouche's, with their marks; "*ASSEMBLY*" gets its
// id and marks; entries of no component are removed.
void wall_style_props_sync(wall_tool_rec& rec);
// Every component gets a default pouche when it has none; pouches of no component are removed.
void wall_pouches_sync(wall_tool_rec& rec);
// The three steps above, which complete a style after every load.
void wall_style_complete(wall_tool_rec& rec);

// The abbreviation of the style's unit ("in" when its position names no base unit).
std::string wall_style_unit(const wall_tool_rec& rec);
// Makes the base unit of that abbreviation (asking, so that an unknown one becomes "in") the
// style's unit.
void wall_style_set_unit(wall_tool_rec& rec, const char* abbreviation);

// Inserts a component or pouche by name (case-insensitive), replacing one of the same name.
void wall_list_replace(nlist** list, nlist* node);

// The style's extended data (application _NRV_PLANX): 10001 the name (lower-cased), 12030 the
// unit, 12001 the description, 13006 the components, 13008 the pouches, 12010 the PROPS.
void wall_style_to_xdata(const wall_tool_rec& rec, const char* name, resbuf** out);
// Resets the record, then loads it from a style's extended data and completes it. A chain without
// 12030 keeps the reset unit (warning -2013); a group of the wrong shape is read up to its first
// item of another type.
void wall_style_from_xdata(wall_tool_rec& rec, resbuf* xdata);

// Writes the record as a WAL file; 1, or 0 after the -2003 warning. On success the record's
// style-changed mark is cleared.
int wall_style_write_file(wall_tool_rec& rec, const char* path);
// Resets the record and reads a WAL file into it, then completes it; 1, or 0 after the -2002
// warning (the reset values stay).
int wall_style_read_file(wall_tool_rec& rec, const char* path);
