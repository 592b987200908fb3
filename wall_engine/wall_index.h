// What the scans of one baseline group read of its baselines and opening markers, read once per
// group, and a grid of their plan boxes. A scan asks for the entities whose boxes meet a box and
// gets them in the group's own order, so that it finds exactly what a scan of every entity of the
// group finds, at a cost that does not grow with the size of the group.
#pragma once

#include "ads.h"
#include "core/owned.h"
#include "opening_model/opening_read.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_joint.h"
#include "wall_engine/wall_name_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the cuts of an opening read of its insert: every side of every component of the wall cuts
// the same opening, and the insert does not change while its wall is drawn.
struct opening_insert_read {
    double rotation = 0.0, xscale = 1.0;
    // opening_read_values of the insert's own data: 1 with its kind and values.
    int values_read = 0;
    std::string kind;
    opening_values values;
};

struct wall_index_entry {
    enum { OTHER, BASELINE, MARKER } kind = OTHER;
    ads_name entity = {0, 0};
    // A baseline's start and end, or a marker's insertion point twice (UCS; the world's while the
    // UCS is the world's, wall_read_mode).
    ads_point a = {0, 0, 0}, b = {0, 0, 0};
    double start_height = 1.0, end_height = 1.0;  // 13003, 13004 (1.0 when missing)
    int has_start_height = 0, has_end_height = 0;
    double rotation = 0.0;  // a marker's rotation in that system
    double width = 0.0;     // a marker's X scale: the signed opening width
    double box[4] = {0, 0, 0, 0};  // plan extent: x low, y low, x high, y high
    // What take_up takes of a baseline, kept while regenerating until it takes it: the baseline
    // is not read again, and the lists read are not held meanwhile.
    std::unique_ptr<baseline_kept> record;
    // A marker's link to its opening insert (OPEN_TAG_INSERT), kept alike; link_kept 0 when not.
    std::string insert_link;
    int link_kept = 0, has_link = 0;
    // The joints (wall_index::joints) at a baseline's start and end, -1 where none.
    int joint[2] = {-1, -1};
};

// A marker's group key and X scale as the whole read takes them (baseline_group_key), read by the
// selection of the same command.
struct wall_marker_key {
    std::string layer;
    ads_point normal = {0, 0, 1};
    double scale = 1.0;  // |41|, 1 when missing
};

struct wall_index {
    // With enabled 0 every entry is a candidate (the scan of the whole group).
    int enabled = 1;
    std::vector<wall_index_entry> entries;  // in the group set's order

    // Reads the set unless it is the one read last (same name and size).
    void use(const ads_name set);
    void clear();
    // The joints of many ends among the baselines, gathered by their points as the set is read.
    std::vector<std::shared_ptr<wall_joint>> joints;

    // The positions of the entries whose boxes meet the box, ascending, but for the members of
    // the joints skip_a and skip_b (-1 for none).
    const std::vector<int>& candidates(const double box[4], int skip_a = -1, int skip_b = -1);
    // The joint whose point is exactly that plan point; -1 when none.
    int joint_at(const ads_point p) const;
    // The record kept of the baseline, taken out of the index; null when none is kept.
    std::unique_ptr<baseline_kept> take_record(const ads_name e);
    // The link kept of the marker: 1 with has_link and the handle (when has_link), 0 when none
    // is kept.
    int kept_link(const ads_name marker, int* has_link, std::string& handle) const;
    // Every record and link kept is dropped (the entities may be written from now on).
    void drop_records();

    // Lists of the group's entities that a command read already (with at least the baseline
    // data) while nothing was written: their entries are made at once, and the next read of a set
    // takes them instead of reading those entities again. Handing is open only within a
    // wall_index_handing scope and until that read; forget drops an entity's entry before the
    // entity is written.
    void hand(const ads_name e, rb_ptr list);
    void forget(const ads_name e);
    bool handing() const { return handing_; }
    // What the cuts read of an opening insert, from the list a selection read of it with the
    // program's own data (and the baseline's, of which it has none), kept until the handing
    // scope ends: the walls' work writes no insert. take_insert: 0 when none is kept.
    void hand_insert(const ads_name e, const resbuf* list);
    int take_insert(const ads_name e, opening_insert_read& out);
    // A marker's key read by the selection, its list handed too (hand), kept while handing is
    // open; null when none is kept.
    void hand_marker_key(const ads_name e, wall_marker_key key);
    const wall_marker_key* marker_key(const ads_name e) const;

private:
    friend class wall_index_handing;
    bool handing_ = false;
    // The entries made of the lists handed, by entity name.
    wall_name_table<wall_index_entry> handed_;
    // The inserts kept by hand_insert, by entity name.
    wall_name_table<opening_insert_read> inserts_;
    // The markers' keys kept by hand_marker_key.
    wall_name_table<wall_marker_key> marker_keys_;
    wall_index_entry* take_handed(const ads_name e);
    void end_handing();
    int64_t set_[2] = {0, 0};
    long size_ = -1;
    double cell_ = 1.0, x0_ = 0.0, y0_ = 0.0;
    // (cell key, entry position) of every cell an entry lies in, sorted: a cell's entries in
    // ascending order next to each other.
    std::vector<std::pair<int64_t, int>> cells_;
    std::vector<int> large_;  // entries over too many cells, checked by their boxes on every query
    std::vector<int> run_end_;  // for each place in cells_, the end of its run of one joint's members
    // Each entry's box, extent (for its margin) and joints, side by side: the queries look at
    // many entries and need only these of each.
    struct spot {
        double box[4];
        double extent;
        int joint[2];
    };
    std::vector<spot> spots_;
    std::vector<unsigned> seen_;
    unsigned stamp_ = 0;
    std::vector<int> found_;
    // The entries with a record or a link kept: the entity's name (its first half) and the
    // entry's position, sorted.
    std::vector<std::pair<int64_t, int>> kept_;
    // The positions kept under the name's first half.
    std::pair<const std::pair<int64_t, int>*, const std::pair<int64_t, int>*> kept_of(int64_t first) const;
    void build();
    void gather_joints();
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, int>> joint_points_;  // sorted
    int64_t key(long i, long j) const { return (static_cast<int64_t>(i) << 32) ^ static_cast<uint32_t>(j); }
};

// Opens the handing of read lists to the session's index for its extent (an update from the
// user's selection: nothing is written until the walls are read).
class wall_index_handing {
public:
    wall_index_handing();
    ~wall_index_handing();
    wall_index_handing(const wall_index_handing&) = delete;
    wall_index_handing& operator=(const wall_index_handing&) = delete;
};

// 1: what hand_insert is given is kept, a handed list of a line or an insert is read into a
// record of its own kind, a selected marker's list and key are handed, and what a wall's first
// read takes of a baseline is kept (0 for a cross-check: each insert and marker is read again,
// each handed list read through a record of any kind, each baseline read again whole).
extern int wall_index_reads_kept;
// The inserts taken and the handed lists read into their own kind so far, a count for the
// cross-check.
extern long wall_index_reads_taken;

// The margin by which plan boxes are grown: more than any tolerance a scan compares with.
double wall_index_margin(const double box[4]);
// The same from the box's extent (its largest coordinate's size).
double wall_index_extent(const double box[4]);
double wall_index_margin_of(double extent);
