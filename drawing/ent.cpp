#include "drawing/ent.h"

#include "core/mem.h"
#include "core/names.h"
#include "drawing/color.h"
#include "core/context.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drawing/ent_kinds.h"

#include <cstdlib>
#include <cstring>
#include <string>

void ent_copy_text(char* field, std::size_t size, const char* text) {
    if (size == 0) return;
    // One byte of the field is held back for the terminator, and a null text is stored as empty.
    copy_n(field, text ? text : "", size - 1);
}

// Type 0 marks an empty holder. The zeroed store leaves each owned pointer null.
ent_any::ent_any() : type(0), rec(&store) { std::memset(static_cast<void*>(&store), 0, sizeof store); }

ent_any::~ent_any() { ent_release_record(type, rec); }

ent_any::ent_any(ent_any&& other) noexcept : type(other.type), rec(&store) {
    std::memcpy(static_cast<void*>(&store), &other.store, sizeof store);
    // rec points either into the holder's own store or to a record elsewhere. Only the latter may
    // be taken over; a pointer into the other's store would dangle once that object is gone.
    if (other.rec != &other.store) rec = other.rec;
    // The source is emptied so that its destructor does not free the chains that now belong here.
    other.type = 0;
    other.rec = &other.store;
    std::memset(static_cast<void*>(&other.store), 0, sizeof other.store);
}

ent_any& ent_any::operator=(ent_any&& other) noexcept {
    // Assigning an object to itself would release and then clear its own record.
    if (this != &other) {
        // Must come before type and rec are overwritten, since both are needed to find what the
        // old record owns.
        ent_release_record(type, rec);
        type = other.type;
        std::memcpy(static_cast<void*>(&store), &other.store, sizeof store);
        rec = other.rec != &other.store ? other.rec : &store;
        other.type = 0;
        other.rec = &other.store;
        std::memset(static_cast<void*>(&other.store), 0, sizeof other.store);
    }
    return *this;
}

const char* ent_type_name(int code) {
    const ent_kind* k = ent_kind_of(code);
    return k ? k->type : nullptr;
}

int ent_type_from_name(const char* type) {
    if (!type) return 0;
    // The first letters compared before the whole names: every entity read asks.
    for (int code = ET_3DFACE; code <= ET_ENDBLK; ++code) {
        const char* name = ent_kind_of(code)->type;
        if (name[0] == type[0] && std::strcmp(name, type) == 0) return code;
    }
    return 0;
}

void ent_init_header(ent_header& h, const char* type) {
    h.coord_mode = COORD_STORED;
    ads_name_clear(h.ename);
    ent_set_text(h.type, type);
    ent_set_text(h.handle, "0");
    ent_set_text(h.ltype, "BYLAYER");
    ent_set_text(h.layer, "0");
    ent_set_text(h.material, "");
    h.ltscale = 1.0;
    h.invisible = 0;
    h.color = 256;
    h.space = 0;
    h.g90 = 0;
}

// Copies the common properties with the handle. The entity name and type go along only on request,
// and coord_mode, invisible and g90 of the target stay as they were.
void ent_copy_header(ent_header& dst, const ent_header& src, int with_name, int with_type) {
    std::memcpy(dst.layer, src.layer, sizeof dst.layer);
    std::memcpy(dst.ltype, src.ltype, sizeof dst.ltype);
    std::memcpy(dst.material, src.material, sizeof dst.material);
    std::memcpy(dst.handle, src.handle, sizeof dst.handle);
    dst.ltscale = src.ltscale;
    dst.color = src.color;
    dst.space = src.space;
    if (with_name) ads_name_set(src.ename, dst.ename);
    if (with_type) std::memcpy(dst.type, src.type, sizeof dst.type);
}

void ent_use_current_props(ent_header& h, int clear_layer, int current_color, int current_ltype) {
    if (clear_layer) h.layer[0] = '\0';
    if (current_color) {
        std::string text;
        int color = 7;
        getvar_str("CECOLOR", text);
        // An unreadable CECOLOR leaves the text empty: white, as for a text that is no colour.
        if (!color_from_text(text.c_str(), &color) || color < 0) color = 7;
        h.color = color;
    }
    if (current_ltype) {
        // Starts from the present linetype because getvar_str leaves its output alone on failure,
        // so an unreadable CELTYPE keeps it.
        std::string text = h.ltype;
        getvar_str("CELTYPE", text);
        ent_set_text(h.ltype, text.c_str());
    }
}

int ent_init_code(int code, void* rec) {
    const ent_kind* k = ent_kind_of(code);
    if (!k) return 0;
    // Clears the whole record first, which gives names, chains and lists their null start. The
    // header and field defaults have to come after it.
    std::memset(rec, 0, k->size);
    // Relies on each record type beginning with its ent_header.
    ent_init_header(*static_cast<ent_header*>(rec), k->type);
    for (const auto& f : k->fields) {
        switch (f.kind) {
        case fk::text: ent_copy_text(field_ptr<char>(rec, f), f.size, f.text_dflt); break;
        case fk::point: for (int i = 0; i < 3; ++i) field_ptr<ads_real>(rec, f)[i] = f.dflt[i]; break;
        case fk::real: *field_ptr<double>(rec, f) = f.dflt[0]; break;
        // The kind names the width of the stored group value; the field in the record is a plain
        // int.
        case fk::int16: *field_ptr<int>(rec, f) = static_cast<int>(f.dflt[0]); break;
        case fk::int32: *field_ptr<int32_t>(rec, f) = static_cast<int32_t>(f.dflt[0]); break;
        default: break;  // names, chains and lists start null
        }
    }
    return 1;
}

// Makes one typed initializer for each record type. The code must belong to the type T, because
// ent_init_code clears as many bytes as the kind of that code says.
#define INIT(name, T, code) \
    void ent_init_##name(T& r) { ent_init_code(code, &r); }
INIT(3dface, ent_3dface, ET_3DFACE)
INIT(3dsolid, ent_3dsolid, ET_3DSOLID)
INIT(arc, ent_arc, ET_ARC)
INIT(attdef, ent_attdef, ET_ATTDEF)
INIT(attrib, ent_attrib, ET_ATTRIB)
INIT(body, ent_body, ET_BODY)
INIT(circle, ent_circle, ET_CIRCLE)
INIT(dimension, ent_dimension, ET_DIMENSION)
INIT(ellipse, ent_ellipse, ET_ELLIPSE)
INIT(insert, ent_insert, ET_INSERT)
INIT(leader, ent_leader, ET_LEADER)
INIT(line, ent_line, ET_LINE)
INIT(mline, ent_mline, ET_MLINE)
INIT(mtext, ent_mtext, ET_MTEXT)
INIT(point, ent_point, ET_POINT)
INIT(polyline, ent_polyline, ET_POLYLINE)
INIT(ray, ent_ray, ET_RAY)
INIT(region, ent_region, ET_REGION)
INIT(seqend, ent_seqend, ET_SEQEND)
INIT(shape, ent_shape, ET_SHAPE)
INIT(solid, ent_solid, ET_SOLID)
INIT(spline, ent_spline, ET_SPLINE)
INIT(text, ent_text, ET_TEXT)
INIT(tolerance, ent_tolerance, ET_TOLERANCE)
INIT(trace, ent_trace, ET_TRACE)
INIT(vertex, ent_vertex, ET_VERTEX)
INIT(viewport, ent_viewport, ET_VIEWPORT)
INIT(xline, ent_xline, ET_XLINE)
INIT(endblk, ent_endblk, ET_ENDBLK)

namespace {

// Reports an unknown type on the command line for the extended-data functions below; the two
// release functions skip unknown types silently.
const ent_kind* any_kind(const ent_any& any) {
    const ent_kind* k = ent_kind_of(any.type);
    if (!k) ads_printf("\nU_ERROR: Unknown entity type encountered! (%d)", any.type);
    return k;
}

}  // namespace

resbuf* ent_any_xdata(ent_any& any) {
    const ent_kind* k = any_kind(any);
    return k ? *xdata_slot(any.rec, *k) : nullptr;
}

void ent_any_set_xdata(ent_any& any, resbuf* chain) {
    // Only the pointer is replaced. The former chain is not released here, so a caller that no
    // longer needs it calls ent_any_free first.
    if (const ent_kind* k = any_kind(any)) *xdata_slot(any.rec, *k) = chain;
}

// Releases the extended data alone; texts, lists and other chains of the record stay.
void ent_any_free(ent_any& any) {
    const ent_kind* k = any_kind(any);
    if (!k) return;
    resbuf** slot = xdata_slot(any.rec, *k);
    if (*slot) ads_relrb(*slot);
    *slot = nullptr;
}

namespace {

// Frees the lists and chains the field table marks as owned and sets each to null, so a second
// call finds nothing to free.
void free_parts(const ent_kind& k, void* rec) {
    for (const auto& f : k.fields) {
        switch (f.kind) {
        case fk::chunks: ent_chunk_list_free(field_ptr<ent_chunk*>(rec, f)); break;
        case fk::rb_chain: {
            resbuf** chain = field_ptr<resbuf*>(rec, f);
            if (*chain) ads_relrb(*chain);
            *chain = nullptr;
            break;
        }
        case fk::ml_vertex: ent_mline_vertex_list_free(field_ptr<ent_mline_vertex*>(rec, f)); break;
        default: break;
        }
    }
}

}  // namespace

void ent_free_parts(ent_any& any) {
    if (const ent_kind* k = ent_kind_of(any.type)) free_parts(*k, any.rec);
}

// Frees what the record owns, never the memory of the record itself. A null record or an unknown
// code is ignored, which lets ent_any call it while empty.
void ent_release_record(int code, void* rec) {
    const ent_kind* k = ent_kind_of(code);
    if (!k || !rec) return;
    free_parts(*k, rec);
    resbuf** slot = xdata_slot(rec, *k);
    if (*slot) ads_relrb(*slot);
    *slot = nullptr;
}

void ent_chunk_append(ent_chunk** head, ent_chunk* chunk, ent_chunk** tail) {
    // Cleared so that a chunk taken from another list does not bring its old followers along.
    chunk->next = nullptr;
    // With a tail kept by the caller, appending needs no walk through the list. That tail must be
    // the last chunk of this very list; a null one falls back to walking from the head.
    if (tail && *tail) {
        (*tail)->next = chunk;
    } else if (!*head) {
        *head = chunk;
    } else {
        ent_chunk* last = *head;
        while (last->next) last = last->next;
        last->next = chunk;
    }
    if (tail) *tail = chunk;
}

void ent_chunk_list_free(ent_chunk** head) {
    for (ent_chunk* c = *head; c;) {
        // Read before the chunk is freed, as the link is gone afterwards.
        ent_chunk* next = c->next;
        std::free(c->text);
        std::free(c);
        c = next;
    }
    *head = nullptr;
}

void ent_mline_vertex_append(ent_mline_vertex** head, ent_mline_vertex* vertex) {
    vertex->next = nullptr;
    // Points to the link to be filled rather than to a vertex, so an empty list needs no case of
    // its own.
    ent_mline_vertex** link = head;
    while (*link) link = &(*link)->next;
    *link = vertex;
}

void ent_mline_vertex_list_free(ent_mline_vertex** head) {
    for (ent_mline_vertex* v = *head; v;) {
        ent_mline_vertex* next = v->next;
        // The parameters belong to their vertex and go first, while it can still be reached.
        for (ent_mline_param* p = v->params; p;) {
            ent_mline_param* pn = p->next;
            std::free(p);
            p = pn;
        }
        std::free(v);
        v = next;
    }
    *head = nullptr;
}

void ent_mline_param_append(ent_mline_param** head, double value) {
    // Freed with std::free in ent_mline_vertex_list_free, so the item has to come from the malloc
    // family.
    auto* item = static_cast<ent_mline_param*>(safe_malloc(sizeof(ent_mline_param)));
    item->value = value;
    item->next = nullptr;
    ent_mline_param** link = head;
    while (*link) link = &(*link)->next;
    *link = item;
}
