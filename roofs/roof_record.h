// The roof tool's working record: what the user chose (shape, pitch, overhangs, thicknesses,
// options, components), the dimensions derived from it, the footprint and projection planes in
// the current UCS, the roof being replaced and the links to parent and child roofs, and the
// entity records of the mesh under construction. One per run of the command, hung.
#pragma once

#include "core/dlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/work_record.h"
#include "drawing/ent.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"

#include <array>
#include <string>
#include <vector>

// A point of the footprint or of a plane (UCS while the tool works, WCS when stored).
using roof_pt = std::array<double, 3>;
// A plane or a footprint: four points, a triangle repeating its third.
using roof_quad = std::array<roof_pt, 4>;

// Roof shapes (tag 17601). ROOF_RIDGE_HALF is only ever set while the second half of a
// Projected Ridge is built.
enum {
    ROOF_HIP = 1,
    ROOF_GABLE = 2,
    ROOF_SHED = 3,
    ROOF_POLYGON = 4,
    ROOF_GABLE_HIP = 5,
    ROOF_PROJ_RIDGE = 6,
    ROOF_PROJ_HIP = 7,
    ROOF_PROJ_GABLE = 8,
    ROOF_PROJ_SHED = 9,
    ROOF_PROJ_POLYGON = 10,
    ROOF_RIDGE_HALF = 12,
};

// The tool's actions (mode), and the read modes of roof_read besides Modify and Update.
enum { ROOF_ADD = 0, ROOF_MODIFY = 1, ROOF_UPDATE = 2, ROOF_READ_CHILD = 4, ROOF_READ_MATCH = 5 };

// Face components (tag 17607).
enum { ROOF_EXTERIOR = 0, ROOF_FASCIA = 1, ROOF_SOFFIT = 2, ROOF_INTERIOR = 3 };

// Entries of the dims table and of the pitch tables.
enum { DIM_RISE, DIM_RUN, DIM_EAVE, DIM_GABLE, DIM_FASCIA, DIM_RAFTER, DIM_WALL, DIM_COUNT };
enum { PITCH_RUN, PITCH_RISE_1, PITCH_RISE_2, PITCH_RISE_3, PITCH_RISE_4, PITCH_COUNT };

// Component ids of the roof's PROPS list.
inline constexpr double roof_id_fascia = 6000, roof_id_exterior = 6001, roof_id_interior = 6002,
                        roof_id_soffit = 6003, roof_id_roof = 6004;

// Tags of the roof's extended data.
enum {
    ROOF_TAG_KIND = 12000,
    ROOF_TAG_PROPS = 12010,
    ROOF_TAG_NORMAL = 12016,
    ROOF_TAG_TYPE = 17601,
    ROOF_TAG_PITCH = 17602,
    ROOF_TAG_DIMS = 17603,
    ROOF_TAG_SOFFITS = 17604,
    ROOF_TAG_INTERIOR = 17605,
    ROOF_TAG_PROJECTED = 17606,
    ROOF_TAG_COMPONENT = 17607,
    ROOF_TAG_CORNERS = 17608,
    ROOF_TAG_PARENT_PLANE = 17610,
    ROOF_TAG_RIDGE_PLANE = 17611,
    ROOF_TAG_PARENT = 17612,
    ROOF_TAG_RIDGE_PARENT = 17613,
    ROOF_TAG_FACE = 17614,
    ROOF_TAG_RIDGE_FACE = 17615,
    ROOF_TAG_CHILDREN = 17616,
    ROOF_TAG_BASE_POINTS = 17617,
};

inline constexpr const char* roof_kind = "ROOF";
inline constexpr const char* roof_rdx_app = "_NRV_RDX";
inline constexpr int roof_material_tag = 29000;
inline constexpr int roof_dfl_id = 5000;

// The face builders' messages.
inline constexpr const char* roof_msg_no_intersection = "No Planar intersection found.";
inline constexpr const char* roof_msg_bad_planes = "Roof planes have the same pitch or do not intersect.";

// The PROPS nodes a roof is built with: its four parts and the roof itself (any may be null).
struct roof_nodes {
    nlist* fascia = nullptr;
    nlist* exterior = nullptr;
    nlist* interior = nullptr;
    nlist* soffit = nullptr;
    nlist* roof = nullptr;
};

struct roof_record : work_record {
    roof_record();
    ~roof_record();
    roof_record(const roof_record&) = delete;
    roof_record& operator=(const roof_record&) = delete;

    int dcl_id = 0;
    // The shapes offered: STR1 name, STR2 preview slide, STR3 complex-pitch slide, INT1 code,
    // INT2 1 for a projected shape, INDEX the position.
    nlist_ptr shape_list;
    std::string shape_index = "0";
    int type = ROOF_HIP;
    int projected = 0;
    int soffits = 0;
    int interior = 0;
    int reproject = 0;
    eb_dist dims[DIM_COUNT];
    eb_dist pitch[PITCH_COUNT];
    eb_dist pitch_edit[PITCH_COUNT];
    nlist_ptr props;

    // Derived by roof_derive and roof_span_derive.
    double section_angle[4] = {0, 0, 0, 0};
    double eave_drop = 0, heel_height = 0, wall_height_1 = 0, wall_height_2 = 0, fascia_6 = 0, side_overhang = 0;
    double run_1 = 0, run_2 = 0, ridge_rise = 0, hip_run_3 = 0, hip_run_4 = 0;

    // The footprint (its z the top of the wall) and the projection planes, in the current UCS.
    roof_quad corners{};
    roof_quad parent_plane{};
    roof_quad ridge_plane{};

    // The mesh under construction: header, vertex template and the pending faces (a = edge
    // bits, b = component, c = face code, data = the component node).
    owned_rec<ent_polyline, ent_init_polyline> header;
    owned_rec<ent_vertex, ent_init_vertex> vertex;
    mesh_face* faces = nullptr;
    mesh_face* faces_tail = nullptr;
    int face_count = 0;

    ads_name roof_ent = {0, 0};
    ads_name orig_ent = {0, 0};
    std::string orig_handle;
    int mode = ROOF_ADD;
    int orig_present = 0;
    roof_pt normal{0, 0, 1};
    // The outline of a polyline-driven roof, in the current UCS.
    std::vector<roof_pt> base_points;
    std::string parent_handle;
    int parent_face = 0;
    std::string ridge_parent_handle;
    int ridge_parent_face = 0;
    std::vector<std::string> children;

    double dim(int i) const { return dims[i].value; }
    double rise(int section) const { return pitch[section].value; }
};

// The record of the running roof command.
roof_record& roof_current();

// The pending faces discarded.
void roof_faces_clear(roof_record& r);
