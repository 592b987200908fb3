/*
 * Turns the host's entity data lists into typed records. A reader by name fetches the list, and
 * read_list then fills the header through ent_parse_header, stores each known group through
 * fill_field and last converts the points with convert_point. Lists are held in rb_ptr, so every
 * way out releases them, while extended data is cut off and passes to the record. The functions
 * after the typed readers fetch single values or walk a polyline's vertices with ads_entnext.
 */
#include "drawing/ent_read.h"

#include "core/mem.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "drawing/ent_kinds.h"
#include "drawing/ucs.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* own_app = "_NRV_PLANX";

// A record would cut a name or text of the entity: it is not read, so that no tool writes it back cut.
void too_long_notice() {
    ads_printf("%s", "\nERROR: An entity holds a name or text too long to be edited; it is left as it is.");
}

// Converts p in place. Any mode other than COORD_STORED and COORD_UCS is taken as world
// coordinates, so a WCS point changes only for COORD_UCS. Only the ECS case uses extrusion, and
// only the vertex case uses ename.
void convert_point(ads_point p, space sp, int coord_mode, const ads_point extrusion, const ads_name ename) {
    if (coord_mode == COORD_STORED || sp == space::none) return;
    bool to_ucs = coord_mode == COORD_UCS;
    switch (sp) {
    case space::wcs:
        if (to_ucs) pt_wcs_to_ucs(p, p);
        break;
    case space::ecs:
        if (to_ucs) pt_ecs_to_ucs(p, p, extrusion);
        else pt_ecs_to_wcs(p, p, extrusion);
        break;
    case space::vertex:  // a 2D vertex without its owner's extrusion: the vertex entity's own system
        pt_trans(p, p, CS_ENTITY, to_ucs ? CS_UCS : CS_WCS, 0, ename, nullptr);
        break;
    default: break;
    }
}

// Whether a text of the list fits a field of size bytes whole.
bool fits(const resbuf* rb, std::size_t size) {
    // Strictly less, to leave room for the closing zero: a field of 32 bytes takes at most 31
    // characters. A null text fits.
    return !rb->resval.rstring || std::strlen(rb->resval.rstring) < size;
}

// 0 when a text is too long for its field (the record would cut it).
int fill_field(void* rec, const kind_field& f, const resbuf* rb, ent_chunk** chunk_tail) {
    // A group code that repeats in the list overwrites a plain field, so its last value stays; the
    // chunk, chain and multiline kinds append instead and keep list order.
    switch (f.kind) {
    case fk::text:
        if (!fits(rb, f.size)) return 0;
        ent_copy_text(field_ptr<char>(rec, f), f.size, rb->resval.rstring);
        break;
    case fk::point: ads_point_set(rb->resval.rpoint, field_ptr<ads_real>(rec, f)); break;
    case fk::real: *field_ptr<double>(rec, f) = rb->resval.rreal; break;
    // The record's field must be a full int although the group is a 16-bit one, since a whole int
    // is written through the pointer.
    case fk::int16: *field_ptr<int>(rec, f) = rb->resval.rint; break;
    case fk::int32: *field_ptr<int32_t>(rec, f) = rb->resval.rlong; break;
    case fk::ename: ads_name_set(rb->resval.rlname, field_ptr<int64_t>(rec, f)); break;
    case fk::chunks: {
        auto* c = static_cast<ent_chunk*>(safe_malloc(sizeof(ent_chunk)));
        c->text = safe_strdup(rb->resval.rstring ? rb->resval.rstring : "");
        // The group code stays with each piece, so that pieces that came under different codes can
        // still be told apart.
        c->code = rb->restype;
        c->next = nullptr;
        ent_chunk_append(field_ptr<ent_chunk*>(rec, f), c, chunk_tail);
        break;
    }
    case fk::rb_chain: {
        // Copied, because the list this node belongs to is released as soon as the reading ends.
        resbuf* item = rb_dup(rb);
        if (!item) break;
        resbuf** link = field_ptr<resbuf*>(rec, f);
        while (*link) link = &(*link)->rbnext;
        *link = item;
        break;
    }
    case fk::ml_vertex: {
        auto* v = static_cast<ent_mline_vertex*>(safe_malloc(sizeof(ent_mline_vertex)));
        ads_point_set(rb->resval.rpoint, v->point);
        v->params = nullptr;
        ent_mline_vertex_append(field_ptr<ent_mline_vertex*>(rec, f), v);
        break;
    }
    case fk::ml_param: {
        // A parameter belongs to the vertex read last before it, so this relies on list order:
        // after two points, the next values go to the second one.
        ent_mline_vertex* v = *field_ptr<ent_mline_vertex*>(rec, f);
        if (!v) break;  // values before the first vertex have no owner
        while (v->next) v = v->next;
        ent_mline_param_append(&v->params, rb->resval.rreal);
        break;
    }
    }
    return 1;
}

// The record of the kind from the entity's list, released once read.
int read_list(int code, rb_ptr list, void* rec, int coord_mode, int* found, const ads_real* owner_extrusion) {
    const ent_kind& k = *ent_kind_of(code);
    // Must come before any group is read: a group absent from the list leaves its field as
    // initialised here.
    ent_init_code(code, rec);
    // Relies on every record type having its ent_header at the very start.
    auto& h = *static_cast<ent_header*>(rec);
    int r = ent_parse_header(list.get(), h, k.type, found);
    // Another kind, or a header text too long. Only the header has been written so far, so the
    // record has no chains to release.
    if (r != -1) return r;
    ent_chunk* tail = nullptr;
    int whole = 1;
    for (resbuf* rb = list.get(); rb && whole; rb = rb->rbnext) {
        if (rb->restype == -3) {
            *xdata_slot(rec, k) = rb->rbnext;
            // The record now owns the nodes after the -3 marker. Without this cut, releasing the
            // list would free them under the record.
            rb->rbnext = nullptr;
            break;
        }
        // Groups the kind's table does not know are passed over.
        if (const kind_field* f = kind_field_of(k, rb->restype)) whole = fill_field(rec, *f, rb, &tail);
    }
    list.reset();
    if (!whole) {
        too_long_notice();
        // Frees the chunks and chains gathered before the text that was too long. found may
        // already be 1 here, so the return value has to be looked at first.
        ent_release_record(code, rec);
        return 0;
    }
    h.coord_mode = coord_mode;
    if (code == ET_SEQEND) h.coord_mode = COORD_STORED;
    if (coord_mode == COORD_STORED) return 1;
    // Points are converted only now, with the whole list read, because the extrusion an ECS point
    // depends on can stand after that point in the list.
    const ads_real* extrusion = kind_extrusion(k, rec);
    for (const auto& f : k.fields) {
        if (f.kind != fk::point || f.sp == space::none) continue;
        space sp = point_space(k, f, rec);
        const ads_real* ecs = extrusion;
        // With the owner's extrusion at hand a vertex is an ordinary ECS point; without it,
        // convert_point goes by the vertex's entity name.
        if (sp == space::vertex && owner_extrusion) {
            sp = space::ecs;
            ecs = owner_extrusion;
        }
        convert_point(field_ptr<ads_real>(rec, f), sp, coord_mode, ecs, h.ename);
    }
    return 1;
}

int read_kind(int code, const ads_name e, void* rec, int coord_mode, const char* app, int* found,
              const ads_real* owner_extrusion) {
    rb_ptr list;
    if (!ent_get_list(e, app, slot_of(list))) return 0;
    return read_list(code, std::move(list), rec, coord_mode, found, owner_extrusion);
}

// The entity's list with the extended data asked for, as ent_get_list reads it; null unreported.
resbuf* fetch_list(const ads_name ename, const char* app) {
    if (!app) return ads_entget(ename);
    // A one-node list on the stack: the zeroed rbnext ends it, so extended data is asked for under
    // a single name.
    resbuf apps{};
    apps.restype = RTSTR;
    apps.resval.rstring = const_cast<char*>(*app ? app : own_app);
    return ads_entgetx(ename, &apps);
}

int get_group_text(const ads_name e, int code, char* out, std::size_t size) {
    rb_ptr list(ads_entget(e));
    resbuf* g = list ? ent_assoc(list.get(), code) : nullptr;
    // An unreadable list and a missing group end in the same report, and out is left untouched.
    if (!g) {
        report_u_error(msg_code::dbase_access, nullptr, code);
        return 0;
    }
    ent_copy_text(out, size, g->resval.rstring);
    return 1;
}

}  // namespace

int ent_get_list(const ads_name ename, const char* app, resbuf** out) {
    resbuf* list = fetch_list(ename, app);
    if (!list) {
        report_u_error(msg_code::entget_failed, nullptr, 0);
        return 0;
    }
    *out = list;
    return 1;
}

int ent_parse_header(const resbuf* list, ent_header& h, const char* type, int* found) {
    // Stops at the -3 marker, since what follows is extended data and not header groups.
    for (const resbuf* rb = list; rb && rb->restype != -3; rb = rb->rbnext) {
        const int code = rb->restype;
        // These four groups go into fields of type ent_name_text, so their length is checked
        // before the copy. This failure leaves found unwritten.
        if ((code == 0 || code == 5 || code == 6 || code == 8) && !fits(rb, sizeof(ent_name_text))) {
            too_long_notice();
            return 0;
        }
        switch (rb->restype) {
        case -1: ads_name_set(rb->resval.rlname, h.ename); break;
        case 0: ent_set_text(h.type, rb->resval.rstring); break;
        case 5: ent_set_text(h.handle, rb->resval.rstring); break;
        case 6: ent_set_text(h.ltype, rb->resval.rstring); break;
        case 8: ent_set_text(h.layer, rb->resval.rstring); break;
        case 48: h.ltscale = rb->resval.rreal; break;
        case 60: h.invisible = rb->resval.rint; break;
        case 62: h.color = rb->resval.rint; break;
        case 67: h.space = rb->resval.rint; break;
        case 90: h.g90 = rb->resval.rlong; break;
        default: break;
        }
    }
    // Compared only after the whole scan, so the header is filled for another kind too. Asked for
    // "LINE" and given "ARC", the result is 1 with found 0, or 0 when found is null. A null type
    // accepts every kind.
    if (!type || std::strcmp(type, h.type) == 0) {
        if (found) *found = 1;
        return -1;
    }
    if (found) {
        *found = 0;
        return 1;
    }
    return 0;
}

// The record reaches read_kind as a void pointer, so the compiler cannot check T against code: a
// mismatched pair would write one kind's fields into another kind's record. VERTEX is written out
// below because it takes the owner's extrusion as well.
#define READER(name, T, code) \
    int ent_read_##name(const ads_name e, T& r, int coord_mode, const char* app, int* found) { \
        return read_kind(code, e, &r, coord_mode, app, found, nullptr); \
    }
READER(3dface, ent_3dface, ET_3DFACE)
READER(3dsolid, ent_3dsolid, ET_3DSOLID)
READER(arc, ent_arc, ET_ARC)
READER(attdef, ent_attdef, ET_ATTDEF)
READER(attrib, ent_attrib, ET_ATTRIB)
READER(body, ent_body, ET_BODY)
READER(circle, ent_circle, ET_CIRCLE)
READER(dimension, ent_dimension, ET_DIMENSION)
READER(ellipse, ent_ellipse, ET_ELLIPSE)
READER(insert, ent_insert, ET_INSERT)
READER(leader, ent_leader, ET_LEADER)
READER(line, ent_line, ET_LINE)
READER(mline, ent_mline, ET_MLINE)
READER(mtext, ent_mtext, ET_MTEXT)
READER(point, ent_point, ET_POINT)
READER(polyline, ent_polyline, ET_POLYLINE)
READER(ray, ent_ray, ET_RAY)
READER(region, ent_region, ET_REGION)
READER(seqend, ent_seqend, ET_SEQEND)
READER(shape, ent_shape, ET_SHAPE)
READER(solid, ent_solid, ET_SOLID)
READER(spline, ent_spline, ET_SPLINE)
READER(text, ent_text, ET_TEXT)
READER(tolerance, ent_tolerance, ET_TOLERANCE)
READER(trace, ent_trace, ET_TRACE)
READER(viewport, ent_viewport, ET_VIEWPORT)
READER(xline, ent_xline, ET_XLINE)

int ent_read_vertex(const ads_name e, ent_vertex& r, int coord_mode, const char* app, int* found,
                    const ads_point owner_extrusion) {
    return read_kind(ET_VERTEX, e, &r, coord_mode, app, found, owner_extrusion);
}

// A failed fetch is passed on as null and reported by ent_read_any_list.
int ent_read_any(const ads_name e, ent_any& any, int coord_mode, const char* app) {
    // One read gives the kind and the record: the list asked for starts with the entity's type.
    return ent_read_any_list(fetch_list(e, app), any, coord_mode);
}

int ent_read_any_list(resbuf* taken, ent_any& any, int coord_mode) {
    rb_ptr list(taken);
    const resbuf* g = list ? ent_assoc(list.get(), 0) : nullptr;
    if (!g) {
        report_u_error(msg_code::dbase_access, nullptr, 0);
        return 0;
    }
    ent_name_text type;
    // Copied out because the list is released before the message below prints the name.
    ent_copy_text(type, sizeof type, g->resval.rstring);
    int code = ent_type_from_name(type);
    if (code == 0) {
        list.reset();
        ads_printf("\nU_ERROR: Unknown entity type encountered! (\"%s\")", type);
        return 0;
    }
    any.type = code;
    // rec points into any itself, so it holds only while any stays in place.
    any.rec = &any.store;
    if (code == ET_ENDBLK) {
        ent_init_code(code, any.rec);
        return 1;
    }
    return read_list(code, std::move(list), any.rec, coord_mode, nullptr, nullptr) ? 1 : 0;
}

int ent_read_line_list(resbuf* list, ent_line& r, int coord_mode, int* found) {
    // The rb_ptr takes the list at once, so it is released on failure and for another kind too.
    return read_list(ET_LINE, rb_ptr(list), &r, coord_mode, found, nullptr);
}

int ent_read_insert_list(resbuf* list, ent_insert& r, int coord_mode, int* found) {
    return read_list(ET_INSERT, rb_ptr(list), &r, coord_mode, found, nullptr);
}

int ent_get_type(const ads_name e, char* out, std::size_t size) { return get_group_text(e, 0, out, size); }
int ent_get_layer(const ads_name e, char* out, std::size_t size) { return get_group_text(e, 8, out, size); }

// 0 stands both for an unreadable entity and for one without group 39; nothing is reported and out
// keeps the caller's value.
int ent_get_thickness(const ads_name e, double* out) {
    rb_ptr list(ads_entget(e));
    if (!list) return 0;
    resbuf* g = ent_assoc(list.get(), 39);
    if (g) *out = g->resval.rreal;
    return g ? 1 : 0;
}

void ent_get_extrusion(const ads_name e, ads_point out) {
    // The world Z axis is set first, so it is the answer when the entity cannot be read or has no
    // group 210.
    out[X] = 0.0;
    out[Y] = 0.0;
    out[Z] = 1.0;
    const rb_ptr list{ads_entget(e)};
    if (!list) return;
    if (resbuf* g = ent_assoc(list.get(), 210)) ads_point_set(g->resval.rpoint, out);
}

int ent_read_header(const ads_name e, ent_header& h) {
    const rb_ptr list{ads_entget(e)};
    if (!list) {
        report_u_error(msg_code::entget_failed, nullptr, 0);
        return 0;
    }
    // Needed first, as the parser writes only the groups it meets.
    ent_init_header(h, nullptr);
    ent_parse_header(list.get(), h, nullptr, nullptr);
    return 1;
}

int pface_face_points(const ent_vertex& face, ads_point c1, ads_point c2, ads_point c3, ads_point c4,
                      ent_polyline& pline) {
    // A fourth index of 0 means a three-cornered face.
    const int corners = face.i74 != 0 ? 4 : 3;
    ads_name cur;
    ads_name_set(face.h.ename, cur);
    int found = 0;
    // Forward to the SEQEND, whose owner is the polyline.
    for (;;) {
        ads_name next;
        if (ads_entnext(cur, next) != RTNORM) return 0;
        ads_name_set(next, cur);
        ent_vertex v;
        if (!ent_read_vertex(cur, v, COORD_STORED, nullptr, &found, nullptr)) return 0;
        // cur now names the first entity after the vertices, which has to be the SEQEND.
        if (!found) break;
    }
    ent_seqend seq;
    if (!ent_read_seqend(cur, seq, COORD_STORED, nullptr, &found) || !found) return 0;
    if (!ent_read_polyline(seq.owner, pline, COORD_STORED, nullptr, nullptr) || !(pline.flags & 64)) return 0;
    // Indices count from 1, and in DXF a negative one only marks an invisible edge. Indices 5, -2,
    // 7, 0 become 5, 2, 7, 0: vertex 2 fills c2, vertex 5 c1 and vertex 7 c3, then c4 is copied
    // from c3. The 0 matches nothing, as number is at least 1 when compared.
    const int index[4] = {std::abs(face.i71), std::abs(face.i72), std::abs(face.i73), std::abs(face.i74)};
    ads_real* out[4] = {c1, c2, c3, c4};
    int number = 0, got = 0;
    ads_name_set(pline.h.ename, cur);
    for (;;) {
        ads_name next;
        if (ads_entnext(cur, next) != RTNORM) return 0;
        ads_name_set(next, cur);
        ent_vertex v;
        // The corners come out in UCS, although pline was read with stored coordinates. Reaching
        // the SEQEND before all corners are found gives 0, possibly with some corners already
        // written.
        if (!ent_read_vertex(cur, v, COORD_UCS, nullptr, &found, nullptr) || !found) return 0;
        // Position vertices carry both bits. Face records lack the mesh bit and must not be
        // counted, or the numbering would shift.
        if ((v.flags & (VTX_PFACE_FACE | VTX_MESH)) != (VTX_PFACE_FACE | VTX_MESH)) continue;
        ++number;
        for (int i = 0; i < 4; ++i)
            if (number == index[i]) {
                ads_point_set(v.point, out[i]);
                ++got;
                break;
            }
        if (got == corners) {
            if (corners == 3) ads_point_set(c3, c4);
            return 1;
        }
    }
}

int pline_has_bulge(const ads_name pline) {
    ent_polyline p;
    // Read only to make sure of the kind: with found null, anything but a polyline gives 0.
    if (!ent_read_polyline(pline, p, COORD_STORED, nullptr, nullptr)) return 0;
    ads_name cur;
    ads_name_set(pline, cur);
    for (;;) {
        ads_name next;
        if (ads_entnext(cur, next) != RTNORM) return 0;
        ads_name_set(next, cur);
        ent_vertex v;
        int found = 0;
        // The SEQEND ends the walk here as another kind, so 0 means no bulge as well as a failed
        // read.
        if (!ent_read_vertex(cur, v, COORD_STORED, nullptr, &found, nullptr) || !found) return 0;
        if (v.bulge != 0.0) return 1;
    }
}
