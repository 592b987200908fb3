// The calls that run up across the program's parts: from one tool into another, and from the
// core, the drawing layer and the shared layers into a tool. Each hook belongs to the one tool
// that gives it when the program starts (tool_hooks_provide); until then each call below answers
// as the program does without that tool. A tool never calls another tool but through here.
#pragma once

#include "ads.h"
#include "core/material_rows.h"
#include "core/nlist.h"
#include "core/registry.h"

#include <string>

struct ent_header;
struct ent_insert;

// Views: the multilevel state and level check.
struct multilevel_hooks {
    // The current template, empty when none is active, and the current level's layer-name
    // format, one "%s" for a name, empty when no level is active.
    const std::string* template_name = nullptr;
    std::string* level_format = nullptr;
    // 1 when the current level is a level of the current template; otherwise the user is told
    // why, the level format is emptied and 0.
    int (*check_level)() = nullptr;
    // The level format with name in place of its "%s".
    std::string (*format_layer)(const std::string& format, const std::string& name) = nullptr;
};

// Views: the rendering add-on's materials with their chooser.
struct material_hooks {
    // The lists the tool dialogs share while one runs: the material names and every layer with
    // its material. load fills them, the caller frees them.
    material_name_list* names = nullptr;
    layer_material_list* layers = nullptr;
    // Both lists emptied and filled (nothing more with the setting materials off); 1, or 0 when
    // the material file cannot be opened.
    int (*load)(material_name_list& names, layer_material_list& layers) = nullptr;
    // The material chooser: 1 with out set on OK, else 0 and out untouched. dcl_id: an open
    // props.dcl, or -1 to load it; previous: the material before the change, "*VARIES*" or null.
    int (*choose)(const material_name_list& names, std::string& out, const char* def, int allow_by, int dcl_id,
                  const char* previous) = nullptr;
    // The drawing's material-by-layer record: every layer with "NONE"; the record's materials
    // applied to such a list (skip set: only the record settled); the list written as the new
    // record (1 or 0); the rendering add-on told its new handle.
    void (*layer_list)(layer_material_list& list) = nullptr;
    void (*read_record)(layer_material_list& list, int skip) = nullptr;
    int (*save_record)(const layer_material_list& list) = nullptr;
    void (*notify_record)() = nullptr;
};

// Records: associative tags attached one after another at given points (the area boundaries'
// room tags). A run keeps the tag block chosen on its first attach; it is the records tool's.
struct assoctag_run;
struct tag_hooks {
    assoctag_run* (*run_begin)() = nullptr;
    // 1 when a tag was placed on the object at the point (UCS), 0 on cancel or failure.
    int (*attach)(assoctag_run& run, const ads_name object, const ads_point point) = nullptr;
    void (*run_end)(assoctag_run* run) = nullptr;
};

// The 2D/3D swap: each tool rebuilds its objects of the set for the current draw_3d and simple_2d.
struct swap_hooks {
    void (*doors)(const ads_name set) = nullptr;
    void (*windows)(const ads_name set) = nullptr;
    void (*casings)(const ads_name set) = nullptr;
    // The first count custom openings of the set.
    void (*custom_openings)(const ads_name set, long count) = nullptr;
    void (*stairs)(const ads_name set) = nullptr;
};

struct tool_hooks {
    // Casings: the casings of the set (CASING inserts whose openings changed) rebuilt.
    void (*casings_update)(const ads_name casings) = nullptr;
    // Roofs: every baseline's start and end wall heights set to a picked roof, wall or 3D-face
    // plane. groups: one node per UCS, its Z axis in POINT and a selection set of wall baselines in
    // ENAME. 1, or 0 when no plane was picked.
    int (*walls_project)(nlist* groups) = nullptr;
    // Drafting: the quadrilateral between the first side a1-a2 and the second side b1-b2 hatched
    // with the pattern (scale 0: the distance between the sides; the angle used when angle_given,
    // else the first side's), on the header's layer, colour and linetype. 1 with the hatch the last
    // entity.
    int (*pouche_hatch)(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                        const char* pattern, double scale, double angle, int angle_given,
                        const ent_header& props) = nullptr;
    // Doors and windows: the re-cut of an opening standing in plain parallel lines (sills: 0 for
    // doors): the old cut closed and, with a new record (none: the opening goes), cut again; and
    // the same for a casing changing from the old extra width to the new one. 1, or 0 after the
    // tool's own message.
    int (*parl_update)(const ent_insert& old_opening, ent_insert* new_opening, int sills) = nullptr;
    int (*parl_casing_recut)(const ent_insert& opening, double old_width, double new_width, int sills) = nullptr;
    // Walls: the baseline of the wall an entity belongs to (the entity itself when it is one), and
    // the layer a wall's baseline keeps for the wall. 1 with the answer, 0 for an entity that is
    // not part of a wall.
    int (*wall_baseline)(const ads_name entity, ads_name baseline_out) = nullptr;
    int (*wall_layer)(const ads_name entity, std::string& layer_out) = nullptr;
    // Records: the record styles attached automatically to new objects of a kind, and an
    // object_record of their default values.
    int (*record_styles)(const char* kind, nlist** names) = nullptr;
    int (*record_defaults)(const nlist* names, nlist** records) = nullptr;
    tag_hooks tags;
    multilevel_hooks multilevel;
    material_hooks materials;
    swap_hooks swaps;
};

// Takes the hooks given (entries left null are not the tool's; one given again as it is changes
// nothing); a hook another tool gave already is refused and stays that tool's.
reg_status tool_hooks_provide(const tool_hooks& given);
// The hooks given so far.
const tool_hooks& tool_hooks_now();
// No hook given (a new start of the program).
void tool_hooks_clear();

// Casings: nothing when the set is empty or no casing tool is there (then no casing can exist).
void casings_update(const ads_name casings);
// Roofs: without the tool the option tells the user the tool is missing and gives 0.
int roof_walls_project(nlist* groups);
// Drafting: 0 without the tool (no hatch is made).
int wall_pouche_hatch(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                      const char* pattern, double scale, double angle, int angle_given, const ent_header& props);
// Doors and windows: without the tools each tells the user the tool is missing and gives 0.
int parl_recut_opening(const ent_insert& old_opening, ent_insert* new_opening, int sills);
int parl_recut_casing(const ent_insert& opening, double old_width, double new_width, int sills);
// Walls: without the tool no entity is part of a wall.
int pick_wall_baseline(const ads_name entity, ads_name baseline_out);
int pick_wall_layer(const ads_name entity, std::string& layer_out);
// Records: the names of the record styles attached to new objects of the kind ("BASELINE",
// "DOOR"), at most 10, one node each; 1 when the record map names the kind (the list may be
// empty), else 0 with none. Then: makes sure the named record styles exist and gives the records
// of their defaults for a new object (the caller frees them); 1, or 0 with none. Without the
// records tool no kind has record styles.
int recobmap_get_styles(const char* kind, nlist** names);
int rec_load_default_records(const nlist* names, nlist** records);
// Records: a run of tags (null without the records tool), a tag attached in it (0 without a run:
// nothing is placed) and the run's end (null is ignored).
assoctag_run* assoctag_run_begin();
int assoctag_attach(assoctag_run* run, const ads_name object, const ads_point point);
void assoctag_run_end(assoctag_run* run);

// Swaps: without the tool its objects stay as they are and the user is told the tool is missing.
void swap_doors(const ads_name set);
void swap_windows(const ads_name set);
void swap_casings(const ads_name set);
void swap_custom_openings(const ads_name set, long count);
void swap_stairs(const ads_name set);

// Views: without the tool no template or level is active, no level is checked (0, silently),
// names stay as they are, no material is available.
const std::string& multilevel_template();
const std::string& multilevel_format();
int multilevel_check_level();
std::string multilevel_format_layer(const std::string& format, const std::string& name);
// The shared lists (empty without the tool) and their release.
const material_name_list& material_names();
const layer_material_list& material_layers();
void material_lists_free();
// Fills the shared lists; without the tool they stay empty and the result is 1.
int material_lists_load();
// The chooser; without the tool it tells the user so and gives 0.
int material_choose(const material_name_list& names, std::string& out, const char* def, int allow_by, int dcl_id,
                    const char* previous);
// The material-by-layer record; without the tool the list stays empty and nothing is saved (0).
void material_layer_list(layer_material_list& list);
void material_read_record(layer_material_list& list, int skip);
int material_save_record(const layer_material_list& list);
void material_notify_record();
