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

void write_drawing(const db::Drawing& d, Out& o);

}  // namespace planx::dxf
