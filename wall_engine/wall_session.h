// The wall_session: the working state of every piece of wall work, made at its start and freed at
// its end, reached through wall_current_session (null outside wall work; only one at a time). It
// holds the baseline groups, the wall styles in drawing units, the entity templates of wall
// entities, the derived-layer formats, and what one regeneration builds.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/style_guard.h"
#include "wall_engine/baseline_group.h"
#include "wall_engine/edge_point.h"
#include "wall_engine/wall_index.h"
#include "wall_engine/wall_layers.h"
#include "wall_engine/wall_line.h"
#include "wall_engine/wall_styles.h"
#include "wall_engine/wall_templates.h"

#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One face of the mesh being written: its invisible edges (1, 2, 4, 8 for the edges that start at
// its first to fourth vertex), the component it belongs to and that component's properties.
struct wall_face {
    int bits = 0;
    int group = 0;
    const nlist* props = nullptr;
};

// The name of an entity as a key of the session's maps.
struct ename_key {
    int64_t a = 0, b = 0;
    bool operator==(const ename_key& o) const { return a == o.a && b == o.b; }
};
struct ename_hash {
    std::size_t operator()(const ename_key& k) const {
        return std::hash<int64_t>()(k.a) ^ (std::hash<int64_t>()(k.b) * 0x9e3779b97f4a7c15ULL);
    }
};
inline ename_key key_of(const ads_name e) { return {e[0], e[1]}; }

// The newest wall_line of each baseline by its name, in open addressing: one slot holds the name
// and the line, so that a look-up reads one place of a small table rather than a bucket and a
// node among the records of a big plan.
class wall_line_names {
public:
    wall_line* find(const ename_key& k) const;
    // The line becomes the one of its name.
    void put(const ename_key& k, wall_line* line);
    // Empty again; the room is kept for the next group.
    void clear();

private:
    struct slot {
        ename_key key;
        wall_line* line = nullptr;  // null for a free slot
    };
    std::vector<slot> slots_;
    std::size_t count_ = 0;
    std::size_t place_of(const ename_key& k) const;
};

struct wall_session {
    // The wall_lines of the group being regenerated, newest first, and the newest of each baseline.
    std::list<wall_line> lines;
    wall_line_names line_of;
    // The wall_line found last: each line drawn of a wall asks for its baseline's again.
    ename_key found_key;
    wall_line* found = nullptr;
    wall_style_list styles;
    // Opening events of the component being drawn (the opening code fills them).
    edge_points top_breaks, bottom_breaks;
    wall_templates templates;
    // Handles of the entities made for the wall being drawn, oldest first.
    std::vector<std::string> handles;
    ads_point ucs_z = {0, 0, 1};
    int worlducs = 1;
    baseline_groups groups;
    baseline_group* current = nullptr;
    // The groups are not read yet: the first that needs them scans the whole drawing
    // (baseline_groups_whole). While local is set they hold the groups gathered around an edit.
    bool scan_due = false;
    bool local = false;
    // Set once the groups were read, whole or gathered (baseline_groups_settle).
    bool read_once = false;
    // The mesh being written.
    std::vector<wall_face> faces;
    long mesh_vertices = 0;
    bool mesh_open = false;
    std::string mesh_layer;
    int vertex_group = 0;
    const nlist* props = nullptr;  // of the component being drawn
    wall_layer_formats formats;
    std::string progress = "\nUpdating walls from baseline layer \"%s\" ... ";
    // Candidates of the scans of the current group.
    wall_index index;
    // The inserts of the openings cut in the wall being drawn, by their markers.
    std::unordered_map<ename_key, opening_insert_read, ename_hash> opening_reads;
    // Derived layers known to exist: each header or sill line would look its layer up again.
    std::unordered_set<std::string> derived_layers;
    // Set while walls_regenerate runs. The UCS stays the group's: worlducs is the one read at its
    // start. A baseline taken up that lacks only its own handle is written once, with the handles
    // of its drawing. Nothing but the engine writes a baseline, so what its wall_line read of it
    // holds until its wall is drawn.
    bool regenerating = false;
    // While regenerating: the baseline whose old wall was just erased, and its list as read then
    // without its 13001 list, written once with the new list (baseline_store_handles) or as it
    // is when no new list comes (baseline_erase_flush).
    ename_key erased_baseline;
    rb_owner erased_list;
    // The wall entities of the drawing by the baseline handle they name, read once, when a
    // baseline that lists none of them is first taken up (its list may have been lost).
    std::unordered_map<std::string, std::vector<std::string>> walls_naming;
    bool walls_naming_read = false;
};

extern wall_session* wall_current_session;

// Makes the session: worlducs, the layer formats, the templates. 1, or 0 after the alert when the
// templates cannot be built (the session stays; the caller ends it).
int wall_session_begin();
void wall_session_end();
// The coord_mode the engine reads entities in: COORD_WCS while the UCS is the world's (the same
// points, without a conversion of each), else COORD_UCS.
// While regenerating, the session's worlducs decides.
int wall_read_mode();

// The session's progress line for a group's layer.
void wall_session_progress(const std::string& layer);

// The session's wall_lines: a new one at the head; the newest of a baseline; all freed.
wall_line& wall_line_push(wall_line&& w);
wall_line* wall_line_find(const ads_name baseline);
void wall_lines_clear();
