/*
 * Turns typed records back into result-buffer lists and hands them to the host, to make a new
 * entity or to modify an existing one. Most builders run through make_kind, which corrects colour
 * and linetype, converts points into copies, lays the groups out in one block of nodes and hangs
 * the extended data behind them. The record is changed on the way where a correction applies.
 * Lists made by the caller go through entmake_list and entmod_list, which first clear dead handles
 * in the extended data. A failed make abandons what is under construction, so a complex entity
 * must then be started again from its head.
 */
#include "drawing/entmake.h"

#include "core/mem.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/context.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drawing/ent_kinds.h"
#include "drawing/ucs.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using planx::settings;

namespace {

constexpr const char* rdx_app = "_NRV_RDX";
// Goes out through rb_short, so it has to stay within 32767.
constexpr int material_tag = 29000;

// The node owns its copy of the text, unlike node_block::text, which borrows. A null text becomes
// an empty one.
resbuf* rb_text(int code, const char* s) {
    resbuf* rb = safe_newrb(code);
    rb->resval.rstring = safe_strdup(s ? s : "");
    return rb;
}
resbuf* rb_point(int code, const ads_point p) {
    resbuf* rb = safe_newrb(code);
    ads_point_set(p, rb->resval.rpoint);
    return rb;
}
// The value is narrowed to 16 bits, so it should lie between -32768 and 32767.
resbuf* rb_short(int code, int v) {
    resbuf* rb = safe_newrb(code);
    rb->resval.rint = static_cast<short>(v);
    return rb;
}

// Appends behind the tail and moves the tail.
void push(resbuf**& tail, resbuf* rb) {
    *tail = rb;
    tail = &rb->rbnext;
}

// Returns the address of the last null link, which is head itself for an empty list, so appending
// needs no special case.
resbuf** list_end(resbuf** head) {
    while (*head) head = &(*head)->rbnext;
    return head;
}

// Materials are written only for new entities, and not for an empty name or BYLAYER. With the
// setting at 2, kinds under the rule on get theirs and kinds under exactly_one do not; with 1 both
// do.
bool material_written(const ent_kind& k, const ent_header& h, int mode) {
    if (mode != ENT_MAKE || h.material[0] == '\0' || std::strcmp(h.material, "BYLAYER") == 0) return false;
    switch (k.material) {
    case material_rule::on: return settings().materials != 0;
    case material_rule::exactly_one: return settings().materials == 1;
    default: return false;
    }
}

// Takes the list over: it is released when the call ends, whether the host accepted it or not.
int send(rb_ptr list, int mode) { return mode == ENT_MAKE ? ads_entmake(list.get()) : ads_entmod(list.get()); }


// The nodes of a list that the host only reads and that goes right after: one block, linked
// when complete, texts pointing at the record's own.
class node_block {
public:
    // The room is reserved for the largest list. Nodes are linked only at the end, because a
    // vector that grows moves its nodes and would break links made earlier.
    explicit node_block(std::size_t most) { nodes_.reserve(most); }
    resbuf& add(int code) {
        resbuf& rb = nodes_.emplace_back();
        rb.restype = static_cast<short>(code);
        return rb;
    }
    // Borrows the text, so the record must outlive the host call. Such nodes must not reach
    // xdata_clear_stale_handles, which frees texts.
    void text(int code, const char* s) { add(code).resval.rstring = const_cast<char*>(s ? s : ""); }
    void point(int code, const ads_point p) {
        resbuf& rb = add(code);  // the setters are macros: the node is added once
        ads_point_set(p, rb.resval.rpoint);
    }
    void name(int code, const ads_name n) {
        resbuf& rb = add(code);
        ads_name_set(n, rb.resval.rlname);
    }
    void real(int code, double v) { add(code).resval.rreal = v; }
    void int16(int code, int v) { add(code).resval.rint = static_cast<short>(v); }
    // The chain of the nodes, the last one followed by rest.
    resbuf* link(resbuf* rest) {
        // Runs from the back so that each node can point at a successor already in place. With
        // three nodes, the third gets rest, the second the third, the first the second, and the
        // first is returned. An empty block gives rest itself.
        for (std::size_t i = nodes_.size(); i-- > 0;) {
            nodes_[i].rbnext = rest;
            rest = &nodes_[i];
        }
        return rest;
    }

private:
    std::vector<resbuf> nodes_;
};

// The header groups (-1, 0, 5, 8, 6, 60, 62) of a record whose colour and linetype are checked.
void header_groups(node_block& out, const ent_header& h, int color) {
    out.name(-1, h.ename);
    out.text(0, h.type);
    out.text(5, h.handle);
    // An empty layer name is left out, not sent.
    if (h.layer[0] != '\0') out.text(8, h.layer);
    out.text(6, h.ltype);
    out.int16(60, h.invisible);
    out.int16(62, color);
}

// Adds at most one node for a field. A point passed in replaces the record's own, which lets the
// caller write converted coordinates without changing the record.
void write_field(node_block& out, const ent_kind& k, const kind_field& f, void* rec, const ads_real* point) {
    switch (f.kind) {
    case fk::text: out.text(f.code, field_ptr<char>(rec, f)); break;
    case fk::point: out.point(f.code, point ? point : field_ptr<ads_real>(rec, f)); break;
    case fk::real: {
        double v = *field_ptr<double>(rec, f);
        // The host refuses a zero scale; the record keeps its own value.
        if (k.code == ET_INSERT && (f.code == 41 || f.code == 42 || f.code == 43) && v == 0.0) v = 0.00001;
        // A scale of 0.0 on an INSERT goes out as 0.00001, while one of 0.5 is sent unchanged.
        out.real(f.code, v);
        break;
    }
    case fk::int16: out.int16(f.code, *field_ptr<int>(rec, f)); break;
    case fk::int32: out.add(f.code).resval.rlong = *field_ptr<int32_t>(rec, f); break;
    case fk::ename: out.name(f.code, field_ptr<int64_t>(rec, f)); break;
    default: break;  // variable parts belong to kinds without a builder
    }
}

// A converted copy of a point by where the host keeps it.
void convert_out(const ads_real* in, ads_real* out, space sp, int coord_mode, const ads_real* ecs) {
    // The plain copy is already the result for stored coordinates and for a world point given in
    // WCS.
    ads_point_set(in, out);
    if (coord_mode == COORD_STORED) return;
    if (sp == space::wcs) {
        if (coord_mode == COORD_UCS) pt_ucs_to_wcs(in, out);
    } else if (coord_mode == COORD_UCS) {
        // Any space other than wcs ends up here or in the branch below, so ecs must point to an
        // extrusion in both.
        pt_ucs_to_ecs(in, out, ecs);
    } else {
        pt_wcs_to_ecs(in, out, ecs);
    }
}

// The record's colour and linetype corrected as the host takes them; color receives the colour
// written. 0 while a dialog is active (unless the caller has just asked) or without a type name.
int props_checked(ent_header& h, int* color_out, bool dialog_asked = false) {
    if (!dialog_asked && dialog_active(1)) return 0;
    if (h.type[0] == '\0') {
        show_error("\nU_ERROR-P: No entity type specified in entmake_props().");
        return 0;
    }
    // Valid colours run from 0 (BYBLOCK) to 256 (BYLAYER). A value of 300 becomes 7 both in the
    // list and in the record.
    int color = static_cast<short>(h.color);
    if (color < 0 || color > 256) {
        ads_printf("\nWARNING: Entity color out of range, switching to color 7.");
        color = 7;
        h.color = 7;
    }
    if (h.ltype[0] == '\0') ent_set_text(h.ltype, "BYLAYER");
    // The comparison is case-sensitive; any other spelling is looked up as a linetype of its own.
    if (std::strcmp(h.ltype, "BYLAYER") != 0 && std::strcmp(h.ltype, "BYBLOCK") != 0) {
        std::string name = h.ltype;
        if (!ltype_ensure_loaded(name, 0)) {
            ads_printf("\nWARNING: Could not use linetype \"%s\", switching to \"%s\".", h.ltype, "CONTINUOUS");
            name = "CONTINUOUS";
        }
        // Whatever name holds after the lookup goes back into the record, so the header groups
        // send the same linetype.
        ent_set_text(h.ltype, name.c_str());
    }
    *color_out = color;
    return 1;
}

// checked: the caller has found the record's xdata sent as is (xdata_sent_as_is).
int make_kind(int code, void* rec, int mode, int coord_mode, const ads_real* owner_extrusion, bool checked = false) {
    const ent_kind& k = *ent_kind_of(code);
    auto& h = *static_cast<ent_header*>(rec);
    // Asked once here, which is why props_checked is told below that the dialog question is
    // settled.
    if (dialog_active(1)) return 0;

    ads_real* extrusion = kind_extrusion(k, rec);
    // A new flat entity in UCS coordinates takes the Z axis of the UCS as its extrusion. This has
    // to happen before the points are converted and the fields written, as both use the value.
    // Polylines with flag 8 (3D polyline) or 16 (3D mesh) keep theirs.
    if (mode == ENT_MAKE && coord_mode == COORD_UCS && k.ucs_extrusion && extrusion) {
        bool flat = code != ET_POLYLINE || !(static_cast<ent_polyline*>(rec)->flags & (8 | 16));
        if (flat) ucs_z_axis(extrusion);
    }
    const ads_point world_z = {0.0, 0.0, 1.0};
    const ads_real* ecs = extrusion ? extrusion : world_z;
    // A vertex lies in the plane of its polyline, so the owner's extrusion decides; without one,
    // world Z is assumed.
    if (code == ET_VERTEX) ecs = owner_extrusion ? owner_extrusion : world_z;

    int color = 0;
    if (!props_checked(h, &color, true)) return 0;
    // Room for one node per field and the seven header groups.
    node_block nodes(k.fields.size() + 7);
    header_groups(nodes, h, color);
    for (const auto& f : k.fields) {
        if (f.kind == fk::point && f.sp != space::none) {
            ads_point out;
            space sp = point_space(k, f, rec);
            // Every space but wcs is handed on as ecs, including a vertex point.
            convert_out(field_ptr<ads_real>(rec, f), out, sp == space::wcs ? space::wcs : space::ecs, coord_mode,
                        ecs);
            write_field(nodes, k, f, rec, out);
        } else {
            write_field(nodes, k, f, rec, nullptr);
        }
    }

    bool material = material_written(k, h, mode);
    // The host refuses extended data of an application that is not registered, so the name must be
    // known before the list is sent.
    if (material && !reg_app(rdx_app)) return 0;
    resbuf* own = *xdata_slot(rec, k);
    resbuf marker{};  // heads a lent chain that has no -3 of its own
    rb_ptr copy;
    resbuf* xdata = nullptr;
    // The record's chain can be lent without a copy only when nothing is added and no handle needs
    // clearing. The record goes on owning it.
    if (own && !material && (checked || xdata_sent_as_is(own))) {
        // A copy would equal the record's own chain: the host reads that one.
        marker.restype = -3;
        marker.rbnext = own;
        xdata = own->restype == -3 ? own : &marker;
    } else if (own || material) {
        // Works on a copy, since a material is appended and dead handles are rewritten, and
        // neither may show in the record.
        resbuf* chain = rb_dup_chain(own);
        resbuf** xtail = list_end(&chain);
        if (material) {
            push(xtail, rb_text(1001, rdx_app));
            push(xtail, rb_short(1070, material_tag));
            push(xtail, rb_text(1000, h.material));
        }
        // The host expects the extended data under a -3 node. A record without its own data and
        // with material OAK gives -3, then 1001 with the application name, 1070 with the tag and
        // 1000 with OAK.
        if (chain->restype != -3) {
            resbuf* head = safe_newrb(-3);
            head->rbnext = chain;
            chain = head;
        }
        // Only the copied chain is owned here; the nodes belong to the block and a lent chain to
        // the record.
        copy.reset(chain);
        xdata_clear_stale_handles(chain);
        xdata = chain;
    }
    const resbuf* list = nodes.link(xdata);
    const int rc = mode == ENT_MAKE ? ads_entmake(list) : ads_entmod(list);
    copy.reset();
    if (rc == RTNORM) return 1;
    if (code == ET_INSERT) ads_printf("\nERROR: Blkname = \"%s\"", static_cast<ent_insert*>(rec)->block);
    entmake_report(mode, k.type, h.layer);
    return 0;
}

}  // namespace

// Tells whether a chain can go to the host unchanged: each code must be copyable and each 1005
// handle must be "0" or lead to an entity. An empty chain passes.
int xdata_sent_as_is(const resbuf* chain) {
    for (; chain; chain = chain->rbnext) {
        if (!rb_copyable(chain->restype)) return 0;
        if (chain->restype != 1005) continue;
        // A link to no entity ("0") stays "0" when stale links are cleared.
        const char* h = chain->resval.rstring;
        ads_name e;
        if (!h || (std::strcmp(h, "0") != 0 && ads_handent(h, e) != RTNORM)) return 0;
    }
    return 1;
}

// The caller vouches for the extended data, so the chain is not walked again. A material to be
// written still forces a copy.
int entmake_text_checked(ent_text& r, int mode, int coord_mode) {
    return make_kind(ET_TEXT, &r, mode, coord_mode, nullptr, true);
}

int entmake_insert_checked(ent_insert& r, int mode, int coord_mode) {
    return make_kind(ET_INSERT, &r, mode, coord_mode, nullptr, true);
}

int entmake_props(ent_header& h, rb_ptr& list) {
    int color = 0;
    if (!props_checked(h, &color, true)) return 0;
    node_block nodes(7);
    header_groups(nodes, h, color);
    // The block's texts point into h and its nodes die with this call, so the list gets full
    // copies. The caller's earlier list is then hung behind the header groups; when the check
    // above fails, that list stays as it was.
    resbuf* head = rb_dup_chain(nodes.link(nullptr));
    *list_end(&head) = list.release();
    list.reset(head);
    return 1;
}

#define BUILDER(name, T, code) \
    int entmake_##name(T& r, int mode, int coord_mode) { return make_kind(code, &r, mode, coord_mode, nullptr); }
BUILDER(3dface, ent_3dface, ET_3DFACE)
BUILDER(arc, ent_arc, ET_ARC)
BUILDER(attdef, ent_attdef, ET_ATTDEF)
BUILDER(attrib, ent_attrib, ET_ATTRIB)
BUILDER(circle, ent_circle, ET_CIRCLE)
BUILDER(dimension, ent_dimension, ET_DIMENSION)
BUILDER(insert, ent_insert, ET_INSERT)
BUILDER(line, ent_line, ET_LINE)
BUILDER(point, ent_point, ET_POINT)
BUILDER(polyline, ent_polyline, ET_POLYLINE)
BUILDER(shape, ent_shape, ET_SHAPE)
BUILDER(solid, ent_solid, ET_SOLID)
BUILDER(text, ent_text, ET_TEXT)
BUILDER(trace, ent_trace, ET_TRACE)

int entmake_vertex(ent_vertex& r, int mode, int coord_mode, const ads_point owner_extrusion) {
    return make_kind(ET_VERTEX, &r, mode, coord_mode, owner_extrusion);
}

// Takes colour, space, linetype and layer from the owner when one is given, overwriting those in
// r. The coordinate mode is ignored.
int entmake_seqend(ent_seqend& r, int mode, int, const ent_header* owner) {
    if (owner) {
        r.h.color = owner->color;
        r.h.space = owner->space;
        std::memcpy(r.h.ltype, owner->ltype, sizeof r.h.ltype);
        std::memcpy(r.h.layer, owner->layer, sizeof r.h.layer);
    }
    rb_ptr list;
    if (!entmake_props(r.h, list)) return 0;
    if (send(std::move(list), mode) == RTNORM) return 1;
    entmake_report(mode, "SEQEND", r.h.layer);
    return 0;
}

int entmake_block(const tbl_block& b, int mode, int coord_mode) {
    ads_point base;
    ads_point_set(b.base, base);
    // Only a new block has its base point converted, and into a copy, so b stays unchanged.
    if (coord_mode == COORD_UCS && mode == ENT_MAKE) {
        ads_point zaxis = {0.0, 0.0, 1.0};
        ucs_z_axis(zaxis);
        pt_ucs_to_ecs(b.base, base, zaxis);
    }
    rb_ptr list(rb_text(0, "BLOCK"));
    resbuf** tail = &list->rbnext;
    push(tail, rb_text(1, b.xref));
    push(tail, rb_text(2, b.name));
    push(tail, rb_point(10, base));
    push(tail, rb_short(70, b.flags));
    if (send(std::move(list), mode) == RTNORM) return 1;
    entmake_report(mode, "BLOCK", "");
    return 0;
}

int entmake_endblk(char* name, std::size_t size) {
    // The host answers a finished block definition with RTKWORD, not RTNORM, and then holds the
    // block's name for ads_getinput.
    if (send(rb_ptr(rb_text(0, "ENDBLK")), ENT_MAKE) != RTKWORD) {
        entmake_report(ENT_MAKE, "ENDBLK", "");
        return 0;
    }
    if (name && size) {
        char answer[ADS_MAXANSWER + 1] = "";
        ads_getinput(answer);
        ent_copy_text(name, size, answer);
    }
    return 1;
}

int entmake_cancel() {
    // Each call abandons one level under construction; only the last answer is of interest.
    (void)ads_entmake(nullptr);
    (void)ads_entmake(nullptr);
    return ads_entmake(nullptr);
}

int entmake_any(ent_any& any, int mode, int coord_mode) {
    switch (any.type) {
    // A viewport is passed over and counted as success, so a loop that copies entities does not
    // stop at one.
    case ET_VIEWPORT: return 1;
    case ET_SEQEND: return entmake_seqend(any.store.seqend, mode, coord_mode, nullptr);
    // No owner is known here, so the vertex is taken to lie in a plane with world Z as its
    // extrusion.
    case ET_VERTEX: return entmake_vertex(any.store.vertex, mode, coord_mode, nullptr);
    default: break;
    }
    const ent_kind* k = ent_kind_of(any.type);
    // Some kinds can be read but have no builder; they are turned down here.
    if (!k || !k->builder) {
        ads_printf("\nUnknown entity type encountered! (\"%s\")", any.header()->type);
        return 0;
    }
    return make_kind(any.type, any.rec, mode, coord_mode, nullptr);
}

// Sends four vertices in UCS coordinates, repeating c3 when c4 is null. tmpl carries the other
// properties and is left holding the last corner tried.
int entmake_face_vertices(ent_vertex& tmpl, const ads_point c1, const ads_point c2, const ads_point c3,
                          const ads_point c4, const ads_point extrusion) {
    const ads_real* corners[4] = {c1, c2, c3, c4 ? c4 : c3};
    for (const ads_real* c : corners) {
        ads_point_set(c, tmpl.point);
        if (!entmake_vertex(tmpl, ENT_MAKE, COORD_UCS, extrusion)) return 0;
    }
    return 1;
}

// Appends without walking the list, so head and tail must both be null at the start and be passed
// together from then on. The data pointer is stored as given.
void mesh_face_add(mesh_face** head, mesh_face** tail, int* count, int a, int b, int c, void* data) {
    auto* f = static_cast<mesh_face*>(safe_malloc(sizeof(mesh_face)));
    *f = mesh_face{a, b, c, data, nullptr};
    if (*tail) (*tail)->next = f;
    else *head = f;
    *tail = f;
    ++*count;
}

int entmake_marker_point(ads_name out) {
    ent_point p;
    ent_init_point(p);
    // The point is hidden; its name is what the caller wants, and ads_entlast gives it right after
    // the make.
    p.h.invisible = 1;
    if (!entmake_point(p, ENT_MAKE, COORD_STORED)) return 0;
    return ads_entlast(out) == RTNORM ? 1 : 0;
}

// Rewrites each 1005 handle that leads to no entity as "0", in place. The old text is released
// with free, so the chain must own its texts as rb_text nodes do.
void xdata_clear_stale_handles(resbuf* chain) {
    for (resbuf* rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype != 1005) continue;
        ads_name e;
        if (rb->resval.rstring && ads_handent(rb->resval.rstring, e) == RTNORM) continue;
        std::free(rb->resval.rstring);
        rb->resval.rstring = safe_strdup("0");
    }
}

// The list stays the caller's to release, though its dead handles may have been rewritten.
int entmake_list(resbuf* list) {
    xdata_clear_stale_handles(list);
    if (ads_entmake(list) == RTNORM) return 1;
    report_u_error(msg_code::entmake_failed, nullptr, 0);
    return 0;
}

int entmod_list(resbuf* list, int unlock, nlist** reported) {
    xdata_clear_stale_handles(list);
    return entmod_list_checked(list, unlock, reported);
}

// Expects handles already cleared, as entmod_list does. layer points into the list and is the
// first group 8 found.
int entmod_list_checked(resbuf* list, int unlock, nlist** reported) {
    const char* layer = nullptr;
    for (resbuf* rb = list; rb && !layer; rb = rb->rbnext)
        if (rb->restype == 8) layer = rb->resval.rstring;
    if (ads_entmod(list) == RTNORM) return 1;
    int err = 0;
    getvar_int("ERRNO", &err);
    // Error 35 is handled as a locked layer; any other error, or a list that names no layer, gets
    // the general report.
    if (err != 35 || !layer) {
        report_u_error(msg_code::entmod_failed, nullptr, 0);
        return 0;
    }
    if (unlock) {
        ads_command(RTSTR, "'_.LAYER", RTSTR, "_Unlock", RTSTR, layer, RTSTR, "", RTNONE);
        // The result is kept until the layer is locked again, so the lock returns even when the
        // second try fails. Such a failure goes on to the alert.
        int rc = ads_entmod(list);
        ads_command(RTSTR, "'_.LAYER", RTSTR, "_Lock", RTSTR, layer, RTSTR, "", RTNONE);
        if (rc == RTNORM) return 1;
    } else if (reported) {
        // With a list of reported layers the alert comes once per layer: the first refusal on
        // WALLS adds the name and shows it, later ones return 0 silently.
        if (nlist_find_str(*reported, layer, 1)) return 0;
        nlist_add(reported, layer, NLIST_FIRST);
    }
    std::string text = "Modification of entity denied.\nLayer \"";
    text += layer;
    text += "\" is locked.";
    show_alert(text.c_str());
    return 0;
}

// For a make it also drops the levels still under construction. For a modification it shows the
// locked-layer alert only when a layer name is given, so the empty name from entmake_block leads
// to the general message.
void entmake_report(int mode, const char* type, const char* layer) {
    if (mode == ENT_MAKE) {
        ads_printf("\nU_ERROR: Attempting ads_entmake() of \"%s\" entity ...", type);
        (void)ads_entmake(nullptr);  // abandoning always succeeds
        (void)ads_entmake(nullptr);
        report_ads_errno();
        return;
    }
    int err = 0;
    getvar_int("ERRNO", &err);
    if (err == 35 && layer && layer[0]) {
        std::string text = "Modification of ";
        text += type;
        text += " entity denied.\nLayer \"";
        text += layer;
        text += "\" is locked.";
        show_alert(text.c_str());
        return;
    }
    ads_printf("\nU_ERROR: Attempting ads_entmod() of \"%s\" entity ...", type);
    report_ads_errno();
}
