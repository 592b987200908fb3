// The writer's pieces: completing a drawing for R2000, the objects a new file needs, and the
// sections.
#pragma once

#include "host/db/db_drawing.h"
#include "host/dxf/dxf_out.h"

namespace planx::dxf {

// Adds what an R2000 file needs and the drawing lacks: the nine tables, the standard entries,
// registered applications for every extended datum, layers that entities name, the layout
// blocks, handles of new block definitions, and objects for a drawing that has none.
void prepare_for_write(db::Drawing& d);

// The root dictionary, groups, layouts, multiline and plot styles of a minimal R2000 file,
// with the classes they need; sets the layouts of the model and paper space block records.
void make_objects(db::Drawing& d, db::ObjId model, db::ObjId paper);
// Names the layout of a block's record (its 340 group).
void set_layout(db::Drawing& d, db::ObjId block, db::Handle layout);

void write_drawing(const db::Drawing& d, Out& o);

// A record's lists as views (db_packed.h): read in place from its packed form, or pointing into
// its decoded lists; both are written by one route, so that they give the same text.
struct RecordRefs {
    std::vector<db::GroupRef> groups;
    std::vector<db::RunRef> kept;  // runs of `tags`
    std::vector<db::TagRef> tags;
    std::vector<db::RunRef> xdata;  // runs of `xgroups`
    std::vector<db::GroupRef> xgroups;

    void fill(const db::Record& r);
    void fill_groups(const db::Record& r);
    void fill_kept(const db::Record& r);
};

// The kept tags of one subclass of a record, from its views.
void kept_of(Out& o, const RecordRefs& r, std::string_view subclass);

// group_int over views: the first group with the code, when it is an integer of 16 or 32 bits.
int ref_int(const std::vector<db::GroupRef>& groups, int code, int dflt = 0);
const db::GroupRef* find_ref(const std::vector<db::GroupRef>& groups, int code);
const db::GroupRef* find_ref(const db::GroupRef* groups, std::size_t n, int code);

// A POLYLINE read from an LWPOLYLINE goes back as one while it still is a 2D polyline whose
// vertices hold nothing an LWPOLYLINE cannot: its data after the common part, and the $HANDSEED
// that leaves out its vertices' handles when they are the newest.
bool written_lightweight(const db::Drawing& d, const db::Entity& e);
void write_lwpolyline_data(const db::Drawing& d, const db::Entity& e, Out& o);
db::Handle written_handseed(const db::Drawing& d);

}  // namespace planx::dxf
