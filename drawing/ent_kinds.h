// The layout of every entity record as data: which group fills which field, its default, and
// where the host keeps each point. The initialisers, readers and builders all work from it.
#pragma once

#include "drawing/ent.h"

#include <cstddef>
#include <cstdint>
#include <span>

enum class fk : std::uint8_t {
    text,     // char array of size bytes
    point,    // ads_point
    real,     // double
    int16,    // int holding a 16-bit group
    int32,    // int32_t
    ename,    // ads_name
    chunks,   // ent_chunk list (groups 1 and 3)
    rb_chain, // resbuf chain, one item per occurrence, type code = group code
    ml_vertex,  // ent_mline_vertex list: each 10 starts a vertex
    ml_param,   // 41 values of the latest MLINE vertex
};

// Where the host keeps a point: not converted, WCS, the record's ECS, or by the flags
// (POLYLINE: WCS with 8 or 16; VERTEX: WCS with 32, 64 or 128, else the owner's ECS).
enum class space : std::uint8_t { none, wcs, ecs, pline, vertex };

struct kind_field {
    short code;
    fk kind;
    space sp;
    std::uint16_t off;
    std::uint16_t size;
    double dflt[3];  // real and integer defaults in dflt[0]; points all three
    const char* text_dflt;
};

// What the builder does with a new entity's material: never, with materials non-zero, or only
// with materials exactly 1.
enum class material_rule : std::uint8_t { never, on, exactly_one };

struct ent_kind {
    int code;
    const char* type;
    std::size_t size;
    std::span<const kind_field> fields;
    std::uint16_t xdata_off;
    bool builder;         // has a builder of its own
    bool ucs_extrusion;   // a new entity made from UCS points gets the UCS Z axis as extrusion
    material_rule material;
};

// The kind of a type code, or null outside 100..128.
const ent_kind* ent_kind_of(int code);

// Field access on raw record storage.
template <class T>
T* field_ptr(void* rec, const kind_field& f) {
    return reinterpret_cast<T*>(static_cast<char*>(rec) + f.off);
}
inline resbuf** xdata_slot(void* rec, const ent_kind& k) {
    return reinterpret_cast<resbuf**>(static_cast<char*>(rec) + k.xdata_off);
}
// The field of a group code, or null.
const kind_field* kind_field_of(const ent_kind& k, int code);
// The record's extrusion (group 210), or null for a kind without one.
ads_real* kind_extrusion(const ent_kind& k, void* rec);
// The effective storage of a point field by the record's flags: wcs, ecs, or vertex for a 2D vertex.
space point_space(const ent_kind& k, const kind_field& f, void* rec);
