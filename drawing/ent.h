// Typed entity records: one plain record per host entity kind, each the common header, the
// kind's fields and the record's own extended-data chain; the record of any kind; initialisers,
// header operations and the variable parts (chunks, MLINE vertices, LEADER and SPLINE chains).
#pragma once

#include "ads.h"

#include <cstddef>
#include <cstdint>

// Builder modes.
enum { ENT_MAKE = 200, ENT_MODIFY = 201 };

// coord_mode: the convention of a record's points.
enum { COORD_UCS = 1, COORD_WCS = 0, COORD_STORED = -1 };

// Text fields hold names of any table entry a drawing may bring (255 characters) and text values
// up to ent_text_max. An entity with a longer one is not read into a record (ent_read.h), so
// that writing the record back never cuts it; ent_set_text cuts what the program itself sets.
inline constexpr std::size_t ent_name_max = 255;
inline constexpr std::size_t ent_text_max = 2047;
// A new table entry's name is at most this long (the host makes no longer ones).
inline constexpr std::size_t ent_new_name_max = 31;
using ent_name_text = char[ent_name_max + 1];
using ent_value_text = char[ent_text_max + 1];

// Copies text into a record's text field, cut at the field's size; null empties it.
void ent_copy_text(char* field, std::size_t size, const char* text);
template <std::size_t N>
void ent_set_text(char (&field)[N], const char* text) {
    ent_copy_text(field, N, text);
}

struct ent_header {
    int coord_mode;     // coord_mode of the record's points
    ads_name ename;     // -1
    ent_name_text type; // 0
    ent_name_text handle;   // 5
    ent_name_text ltype;    // 6
    ent_name_text layer;    // 8; empty: the current layer
    ent_name_text material; // written as extended data of _NRV_RDX
    double ltscale;     // 48
    int invisible;      // 60
    int color;          // 62
    int space;          // 67
    int32_t g90;        // 90
};

// A text piece of a solid's data or an MTEXT, with the group code it came with (1 or 3).
struct ent_chunk {
    char* text;
    int code;
    ent_chunk* next;
};

struct ent_mline_param {
    double value;  // 41
    ent_mline_param* next;
};

struct ent_mline_vertex {
    ads_point point;  // 10
    ent_mline_param* params;
    ent_mline_vertex* next;
};

struct ent_3dface {
    ent_header h;
    ads_point p1, p2, p3, p4;  // 10 .. 13
    int edge_flags;            // 70
    resbuf* xdata;
};

// 3DSOLID, BODY and REGION share one layout.
struct ent_3dsolid {
    ent_header h;
    ent_chunk* chunks;  // 1 and 3
    int version;        // 70
    resbuf* xdata;
};
using ent_body = ent_3dsolid;
using ent_region = ent_3dsolid;

struct ent_arc {
    ent_header h;
    ads_point center;    // 10
    double thickness;    // 39
    double radius;       // 40
    double start_angle;  // 50
    double end_angle;    // 51
    ads_point extrusion; // 210
    resbuf* xdata;
};

struct ent_attdef {
    ent_header h;
    ent_value_text value;   // 1
    ent_value_text tag;     // 2
    ent_value_text prompt;  // 3
    ent_name_text style;    // 7
    ads_point p10, p11;     // first and second alignment points
    double thickness;       // 39
    double height;          // 40
    double width;           // 41
    double rotation;        // 50
    double oblique;         // 51
    int att_flags;          // 70
    int gen_flags;          // 71
    int hjust;              // 72
    int field_len;          // 73
    int vjust;              // 74
    ads_point extrusion;    // 210
    resbuf* xdata;
};

struct ent_attrib {
    ent_header h;
    ent_value_text value;  // 1
    ent_value_text tag;    // 2
    ent_name_text style;   // 7
    ads_point p10, p11;
    double thickness, height, width, rotation, oblique;  // 39, 40, 41, 50, 51
    int att_flags, gen_flags, hjust, field_len, vjust;   // 70 .. 74
    ads_point extrusion;
    resbuf* xdata;
};

struct ent_circle {
    ent_header h;
    ads_point center;  // 10
    double thickness;  // 39
    double radius;     // 40
    ads_point extrusion;
    resbuf* xdata;
};

struct ent_dimension {
    ent_header h;
    ent_value_text text;    // 1
    ent_name_text block;    // 2
    ent_name_text dimstyle; // 3
    ads_point p10, p11, p12, p13, p14, p15, p16;
    double leader_len;      // 40
    double a50, a51, a52, a53;
    int dim_type;           // 70
    ads_point extrusion;
    resbuf* xdata;
};

struct ent_ellipse {
    ent_header h;
    ads_point center;     // 10
    ads_point major_end;  // 11, relative to the centre
    double ratio;         // 40
    double start_param;   // 41
    double end_param;     // 42
    resbuf* xdata;
};

struct ent_insert {
    ent_header h;
    ent_name_text block;  // 2
    ads_point point;      // 10
    double xscale, yscale, zscale;  // 41, 42, 43
    double col_spacing, row_spacing;  // 44, 45
    double rotation;      // 50
    int attribs_follow;   // 66
    int columns, rows;    // 70, 71
    ads_point extrusion;
    resbuf* xdata;
};

struct ent_leader {
    ent_header h;
    ent_name_text dimstyle;  // 3
    resbuf* vertices;        // 10 each
    double text_height;      // 40
    double text_width;       // 41
    int arrowhead;           // 71
    int path_type;           // 72
    int creation;            // 73
    int hook_dir;            // 74
    int hook_line;           // 75
    int vertex_count;        // 76
    int color77;             // 77
    ads_point extrusion;     // 210
    ads_point horiz_dir;     // 211
    ads_point offset;        // 212
    ads_name annotation;     // 340
    resbuf* xdata;
};

struct ent_line {
    ent_header h;
    ads_point start;  // 10
    ads_point end;    // 11
    double thickness;
    ads_point extrusion;
    resbuf* xdata;
};

struct ent_mline {
    ent_header h;
    ent_name_text style;         // 2
    ent_mline_vertex* vertices;  // 10, with the 41 values after each
    double scale;                // 40
    resbuf* xdata;
};

struct ent_mtext {
    ent_header h;
    ent_chunk* chunks;     // 1 and 3
    ent_name_text style;   // not read
    ads_point point;       // 10
    double height;         // 40
    double rect_width;     // 41
    double rotation;       // 50
    int attachment;        // 71
    int direction;         // 72
    resbuf* xdata;
};

struct ent_point {
    ent_header h;
    ads_point point;    // 10
    double thickness;   // 39
    double xangle;      // 50
    ads_point extrusion;
    resbuf* xdata;
};

struct ent_polyline {
    ent_header h;
    ads_point point;     // 10, the elevation
    double thickness;    // 39
    double start_width;  // 40
    double end_width;    // 41
    int vertices_follow; // 66
    int flags;           // 70
    int m_count, n_count;      // 71, 72
    int m_density, n_density;  // 73, 74
    int smooth_type;           // 75
    ads_point extrusion;
    resbuf* xdata;
};

struct ent_ray {
    ent_header h;
    ads_point point;      // 10
    ads_point direction;  // 11
    resbuf* xdata;
};
using ent_xline = ent_ray;

struct ent_seqend {
    ent_header h;
    ads_name owner;  // -2
    resbuf* xdata;
};

struct ent_shape {
    ent_header h;
    ent_name_text name;  // 2
    ads_point point;     // 10
    double thickness;    // 39
    double size;         // 40
    double xscale;       // 41
    double rotation;     // 50
    double oblique;      // 51
    ads_point extrusion;
    resbuf* xdata;
};

// SOLID and TRACE share one layout.
struct ent_solid {
    ent_header h;
    ads_point p1, p2, p3, p4;  // 10 .. 13
    double thickness;
    ads_point extrusion;
    resbuf* xdata;
};
using ent_trace = ent_solid;

struct ent_spline {
    ent_header h;
    resbuf* control;  // 10 each
    resbuf* fit;      // 11 each
    ads_point start_tangent;  // 12
    ads_point end_tangent;    // 13
    resbuf* knots;    // 40 each
    double knot_tol;  // 42
    int flags;        // 70
    int degree;       // 71
    int knot_count;   // 72
    int control_count;  // 73
    int fit_count;      // 74
    resbuf* xdata;
};

struct ent_text {
    ent_header h;
    ent_value_text value;  // 1
    ent_name_text style;   // 7
    ads_point p10, p11;
    double thickness, height, width, rotation, oblique;  // 39, 40, 41, 50, 51
    int gen_flags, hjust, vjust;                         // 71, 72, 73
    ads_point extrusion;
    resbuf* xdata;
};

struct ent_tolerance {
    ent_header h;
    ent_value_text text;     // 1
    ent_name_text dimstyle;  // 3
    ads_point point;         // 10
    double angle;            // 50
    resbuf* xdata;
};

// Vertex flags.
enum { VTX_3DPOLY = 32, VTX_MESH = 64, VTX_PFACE_FACE = 128 };

struct ent_vertex {
    ent_header h;
    ads_point point;     // 10
    double start_width;  // 40
    double end_width;    // 41
    double bulge;        // 42
    double tangent;      // 50
    int flags;           // 70
    int i71, i72, i73, i74;  // corner indexes of a polyface face record
    resbuf* xdata;
};

struct ent_viewport {
    ent_header h;
    ads_point center;  // 10
    double width;      // 40
    double height;     // 41
    int status;        // 68
    int id;            // 69
    resbuf* xdata;
};

struct ent_endblk {
    ent_header h;
    resbuf* xdata;
};

// ent_type_code: the kind of the record in an ent_any.
enum ent_type_code {
    ET_3DFACE = 100, ET_3DSOLID, ET_ARC, ET_ATTDEF, ET_ATTRIB, ET_BODY, ET_CIRCLE, ET_DIMENSION, ET_ELLIPSE,
    ET_INSERT, ET_LEADER, ET_LINE, ET_MLINE, ET_MTEXT, ET_POINT, ET_POLYLINE, ET_RAY, ET_REGION, ET_SEQEND,
    ET_SHAPE, ET_SOLID, ET_SPLINE, ET_TEXT, ET_TOLERANCE, ET_TRACE, ET_VERTEX, ET_VIEWPORT, ET_XLINE, ET_ENDBLK
};

// A record of any kind, held in place; rec points at the storage. It owns the record's
// extended-data chain and variable parts and releases them when it goes; it is moved, never
// copied, so that no two records share a chain.
struct ent_any {
    int type;
    void* rec;
    union {
        ent_header h;
        ent_3dface face;
        ent_3dsolid solid3d;
        ent_arc arc;
        ent_attdef attdef;
        ent_attrib attrib;
        ent_circle circle;
        ent_dimension dimension;
        ent_ellipse ellipse;
        ent_insert insert;
        ent_leader leader;
        ent_line line;
        ent_mline mline;
        ent_mtext mtext;
        ent_point point;
        ent_polyline polyline;
        ent_ray ray;
        ent_seqend seqend;
        ent_shape shape;
        ent_solid solid;
        ent_spline spline;
        ent_text text;
        ent_tolerance tolerance;
        ent_vertex vertex;
        ent_viewport viewport;
        ent_endblk endblk;
    } store;

    ent_any();
    ~ent_any();
    ent_any(ent_any&& other) noexcept;
    ent_any& operator=(ent_any&& other) noexcept;
    ent_any(const ent_any&) = delete;
    ent_any& operator=(const ent_any&) = delete;
    ent_header* header() { return static_cast<ent_header*>(rec); }
};

// The host type name of a code ("LINE"), null outside 100..128; and the code of a type name
// (compared exactly), 0 when none.
const char* ent_type_name(int code);
int ent_type_from_name(const char* type);

// Header operations.
void ent_init_header(ent_header& h, const char* type);
void ent_copy_header(ent_header& dst, const ent_header& src, int with_name, int with_type);
void ent_use_current_props(ent_header& h, int clear_layer, int current_color, int current_ltype);

// Initialisers: every field to its default.
void ent_init_3dface(ent_3dface& r);
void ent_init_3dsolid(ent_3dsolid& r);
void ent_init_arc(ent_arc& r);
void ent_init_attdef(ent_attdef& r);
void ent_init_attrib(ent_attrib& r);
void ent_init_body(ent_body& r);
void ent_init_circle(ent_circle& r);
void ent_init_dimension(ent_dimension& r);
void ent_init_ellipse(ent_ellipse& r);
void ent_init_insert(ent_insert& r);
void ent_init_leader(ent_leader& r);
void ent_init_line(ent_line& r);
void ent_init_mline(ent_mline& r);
void ent_init_mtext(ent_mtext& r);
void ent_init_point(ent_point& r);
void ent_init_polyline(ent_polyline& r);
void ent_init_ray(ent_ray& r);
void ent_init_region(ent_region& r);
void ent_init_seqend(ent_seqend& r);
void ent_init_shape(ent_shape& r);
void ent_init_solid(ent_solid& r);
void ent_init_spline(ent_spline& r);
void ent_init_text(ent_text& r);
void ent_init_tolerance(ent_tolerance& r);
void ent_init_trace(ent_trace& r);
void ent_init_vertex(ent_vertex& r);
void ent_init_viewport(ent_viewport& r);
void ent_init_xline(ent_xline& r);
void ent_init_endblk(ent_endblk& r);
// The initialiser of a type code on raw storage; 0 for a code outside 100..128.
int ent_init_code(int code, void* rec);

// The extended-data chain of the record held (still the record's), made the record's, released.
resbuf* ent_any_xdata(ent_any& any);
void ent_any_set_xdata(ent_any& any, resbuf* chain);
void ent_any_free(ent_any& any);
// Releases the variable parts of the record held.
void ent_free_parts(ent_any& any);
// Releases the extended data and variable parts of a record of that code in raw storage; nothing
// for a code outside 100..128.
void ent_release_record(int code, void* rec);

// Variable parts.
void ent_chunk_append(ent_chunk** head, ent_chunk* chunk, ent_chunk** tail);
void ent_chunk_list_free(ent_chunk** head);
void ent_mline_vertex_append(ent_mline_vertex** head, ent_mline_vertex* vertex);
void ent_mline_vertex_list_free(ent_mline_vertex** head);
void ent_mline_param_append(ent_mline_param** head, double value);
