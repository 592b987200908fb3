/*
 * Wraps the making of one anonymous block at a time: begin opens it, the entity methods add to it
 * and end closes it and keeps the name the host chose. The open_ flag ties these together, so a
 * builder that is reused or destroyed with a definition still open abandons it first. The entity
 * methods do not test the flag and count on a begin that succeeded.
 */
#include "stairs/stair_builder.h"

#include "drawing/entmake.h"
#include "drawing/tbl.h"

#include <cmath>

namespace {

void put(stair_pt p, ads_point out) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// The component's layer, colour, linetype and (unless lines) material on a fresh header.
void props(ent_header& h, const nlist* c, bool material) {
    if (!c) return;
    // An empty layer or linetype keeps what the init call put in the header, while the colour is
    // always taken over.
    if (c->STR3 && *c->STR3) ent_set_text(h.layer, c->STR3);
    h.color = c->INT2;
    if (c->STR4 && *c->STR4) ent_set_text(h.ltype, c->STR4);
    if (material && c->STR5) ent_set_text(h.material, c->STR5);
}

}  // namespace

stair_pt stair_polar(stair_pt p, double a, double d) { return {p.x + d * std::cos(a), p.y + d * std::sin(a), p.z}; }

stair_builder::~stair_builder() { cancel(); }

int stair_builder::begin() {
    cancel();
    tbl_block b;
    tbl_init_block(b);
    // For an anonymous block the host makes up the final name, so this one can't be used for
    // inserts; the name from ENDBLK can.
    ent_set_text(b.name, "*nrv");
    b.flags = BLK_ANONYMOUS;
    b.base[0] = b.base[1] = b.base[2] = 0.0;
    if (!entmake_block(b, ENT_MAKE, COORD_STORED)) return 0;
    open_ = true;
    return 1;
}

int stair_builder::end() {
    if (!open_) return 0;
    char name[ent_name_max + 1] = "";
    int ok = entmake_endblk(name, sizeof name);
    if (!ok) {
        // Here open_ is still true, so cancel really abandons the definition. name_ keeps the name
        // of the last block that was ended.
        cancel();
        return 0;
    }
    open_ = false;
    name_ = name;
    return 1;
}

void stair_builder::cancel() {
    if (!open_) return;
    entmake_cancel();
    open_ = false;
}

int stair_builder::face(stair_pt p1, stair_pt p2, stair_pt p3, stair_pt p4, int edges, const nlist* component) {
    ent_3dface f;
    ent_init_3dface(f);
    props(f.h, component, true);
    put(p1, f.p1);
    put(p2, f.p2);
    put(p3, f.p3);
    put(p4, f.p4);
    // The edge bits add up: STAIR_EDGE1 | STAIR_EDGE3 is 5 and hides the first and third edges.
    f.edge_flags = edges;
    return entmake_3dface(f, ENT_MAKE, COORD_STORED);
}

int stair_builder::line(stair_pt a, stair_pt b, const nlist* component) {
    ent_line l;
    ent_init_line(l);
    props(l.h, component, false);
    put(a, l.start);
    put(b, l.end);
    return entmake_line(l, ENT_MAKE, COORD_STORED);
}

// Unlike face and line, this does not initialise the entity: the caller passes a prepared arc, and
// its header is changed in place.
int stair_builder::arc(ent_arc& a, const nlist* component) {
    props(a.h, component, true);
    return entmake_arc(a, ENT_MAKE, COORD_STORED);
}

int stair_builder::insert(const std::string& block, stair_pt at, double rotation) {
    ent_insert r;
    ent_init_insert(r);
    // Layer "0", colour 0 (BYBLOCK) and BYBLOCK linetype and material let the nested insert take
    // on the properties of the stair's own insert.
    ent_set_text(r.h.layer, "0");
    r.h.color = 0;
    ent_set_text(r.h.ltype, "BYBLOCK");
    ent_set_text(r.h.material, "BYBLOCK");
    ent_set_text(r.block, block.c_str());
    put(at, r.point);
    r.xscale = r.yscale = r.zscale = 1.0;
    r.rotation = rotation;
    return entmake_insert(r, ENT_MAKE, COORD_STORED);
}
