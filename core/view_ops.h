// What the core and the drawing layer use of the views tools: the multilevel state and level
// check, and the rendering add-on's materials with their chooser. The views register them when
// the program starts; until then no template or level is active and no material is available.
#pragma once

#include "core/nlist.h"

#include <string>

struct multilevel_ops {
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

struct material_ops {
    // The lists the tool dialogs share while one runs: the material names and every layer with
    // its material. load fills them, the caller frees them.
    nlist** names = nullptr;
    nlist** layers = nullptr;
    // Both lists emptied and filled (nothing more with the setting materials off); 1, or 0 when
    // the material file cannot be opened.
    int (*load)(nlist** names, nlist** layers) = nullptr;
    // The material chooser: 1 with out set on OK, else 0 and out untouched. dcl_id: an open
    // props.dcl, or -1 to load it; previous: the material before the change, "*VARIES*" or null.
    int (*choose)(const nlist* names, std::string& out, const char* def, int allow_by, int dcl_id,
                  const char* previous) = nullptr;
    // The drawing's material-by-layer record: every layer with "NONE"; the record's materials
    // applied to such a list (skip set: only the record settled); the list written as the new
    // record (1 or 0); the rendering add-on told its new handle.
    void (*layer_list)(nlist** list) = nullptr;
    void (*read_record)(nlist* list, int skip) = nullptr;
    int (*save_record)(const nlist* list) = nullptr;
    void (*notify_record)() = nullptr;
};

// Registering again replaces what was registered; entries left null keep the behaviour without
// the tool.
void multilevel_register(const multilevel_ops& ops);
void material_register(const material_ops& ops);

const std::string& multilevel_template();
const std::string& multilevel_format();
// Without the tool there is no level to check: 0, silently.
int multilevel_check_level();
// Without the tool the name stays as it is.
std::string multilevel_format_layer(const std::string& format, const std::string& name);

// The shared lists (null without the tool) and their release.
nlist* material_names();
nlist* material_layers();
void material_lists_free();
// Fills the shared lists; without the tool they stay empty and the result is 1.
int material_lists_load();
// The chooser; without the tool it tells the user so and gives 0.
int material_choose(const nlist* names, std::string& out, const char* def, int allow_by, int dcl_id,
                    const char* previous);
// The material-by-layer record; without the tool the list stays empty and nothing is saved (0).
void material_layer_list(nlist** list);
void material_read_record(nlist* list, int skip);
int material_save_record(const nlist* list);
void material_notify_record();
