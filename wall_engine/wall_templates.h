// The entity templates of wall entities: one data list per kind (LINE of a 2D wall; POLYLINE
// header, mesh VERTEX, face VERTEX and SEQEND of a polyface mesh), built once per session, with
// direct handles on the groups that change from one entity to the next.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/owned.h"

// One template: its list and the groups that change.
struct ent_template {
    rb_ptr list;
    resbuf* ltype = nullptr;   // 6
    resbuf* layer = nullptr;   // 8
    resbuf* color = nullptr;   // 62
    resbuf* p10 = nullptr;
    resbuf* p11 = nullptr;
    resbuf* extrusion = nullptr;  // 210
    resbuf* handle = nullptr;     // 1005: the baseline's
    resbuf* role = nullptr;       // 1070 value of 13009
    resbuf* corner[4] = {nullptr, nullptr, nullptr, nullptr};  // 71 .. 74
    // The _NRV_RDX material data at the end of the list, and where it hangs (null: it is the list).
    resbuf* material = nullptr;
    resbuf** material_at = nullptr;

    ent_template() = default;
    ent_template(const ent_template&) = delete;
    ent_template& operator=(const ent_template&) = delete;
    ~ent_template();
    void reset();
};

struct wall_templates {
    ent_template line, pline, vertex, face, seqend;
};

// Builds the five templates into the session (the material application registered first when
// materials are on). 1, or 0 when something cannot be built.
int wall_templates_init();
// A text group's new value.
void template_set_text(resbuf* rb, const char* text);
// The baseline's handle in the LINE and POLYLINE templates, and the UCS Z axis as their 210.
void wall_templates_set_wall(const char* handle, const ads_point ucs_z);
// The properties of a component in a template: its layer (the wall layer for "0"), its linetype
// when it can be used (else CONTINUOUS after a warning), its colour; with face set the face
// template's material slot, else the POLYLINE's (materials and 3D on).
void wall_template_set_props(const nlist* props, ent_template& t, int face, const char* wall_layer);
