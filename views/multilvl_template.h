// Multilevel templates: the levels of a building with their layer identifiers, UCS, elevation
// and ceiling height, and the overlays that set the layer states of whole levels; LVL text read
// and written, the template directory, and the drawing's current template.
#pragma once

#include "ads.h"

#include <iosfwd>
#include <string>
#include <vector>

inline constexpr const char* multilvl_current = "*CURRENT*";
inline constexpr const char* multilvl_world = "*WORLD*";
inline constexpr const char* multilvl_unnamed = "*UNNAMED*";
// The longest description and overlay name kept, and the longest line read.
inline constexpr std::size_t multilvl_description_max = 255;
inline constexpr std::size_t multilvl_overlay_max = 12;
inline constexpr std::size_t multilvl_line_max = 998;
// The longest overlay name a level can name (the editor's field); longer ones are cut when read.
inline constexpr std::size_t multilvl_name_max = 49;

struct multilvl_level {
    std::string id;  // upper case, a valid identifier
    std::string description;
    int mode = 0;    // 0 prefix, 1 suffix
    std::string overlay = multilvl_current;
    std::string ucs = multilvl_current;
    ads_point origin = {0, 0, 0}, xdir = {1, 0, 0}, ydir = {0, 1, 0};  // drawing units
    double elevation = 0.0, ceiling = 0.0;                               // base unit
};

// The state one overlay gives the layers of one level.
struct multilvl_level_state {
    std::string id;
    int on = 1, thawed = 1;
    double unlocked = 1.0;
};

struct multilvl_overlay {
    std::string name;
    std::vector<multilvl_level_state> entries;
};

struct multilvl_template {
    std::string description;
    std::vector<multilvl_level> levels;      // the file's order
    std::vector<multilvl_overlay> overlays;  // by name, case-insensitive
};

// The factor from inches to the base unit (to_base) or back; 1 when the host cannot convert.
double multilvl_inch_factor(bool to_base);

// LVL text into the template (levels and overlays replaced, the description when the text has
// one); lengths in inches multiplied by factor. Levels whose identifier is not valid are left
// out with a message, identifiers are upper-cased and modes other than 0 and 1 read as 0.
void multilvl_template_parse(std::istream& in, multilvl_template& t, double factor);
// The template as LVL text, lengths multiplied by factor.
void multilvl_template_format(std::ostream& out, const multilvl_template& t, double factor);
// The file read into the template; 0 after warning -2002 (the template unchanged).
int multilvl_read_template(const std::string& path, multilvl_template& t);
// The template written to the file; 0 after warning -2003.
int multilvl_save_template(const std::string& path, const multilvl_template& t);

// The template directory ("template\multilvl" of the support tree); 0 after the alert.
int multilvl_template_dir(std::string& dir);
// The template file of a name in the directory (upper case, LVL).
std::string multilvl_template_path(const std::string& dir, const std::string& name);

// The row a level shows in the list tiles ("*ID" suffix, "ID*" prefix, a tab, the description).
std::string multilvl_level_row(const multilvl_level& l);
// The wildcard of a level's layers.
std::string multilvl_level_pattern(const multilvl_level& l);

// Positions by identifier or name (case-insensitive); -1 when absent.
int multilvl_find_level(const multilvl_template& t, const std::string& id);
int multilvl_find_overlay(const multilvl_template& t, const std::string& name);
// Inserts in ascending order of identifier (after equal ones); the position.
int multilvl_insert_level(std::vector<multilvl_level>& levels, multilvl_level l);
int multilvl_insert_state(std::vector<multilvl_level_state>& entries, multilvl_level_state s);
int multilvl_insert_overlay(std::vector<multilvl_overlay>& overlays, multilvl_overlay o);

// The default ceiling height of a new level in the base unit: 96 inches, 3000 mm when metric.
double multilvl_default_ceiling();
