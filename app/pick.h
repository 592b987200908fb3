// Entity picks: the host's picks with the program's rules (no picks during a dialog, snap off
// while picking when the user wants it, type checks, keyword answers as text), the grouping of a
// selection by extrusion, and the turning of a nested pick into the entity a tool works on. The
// selection sets themselves are the core's (core/selset.h).
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/selset.h"

#include <string>
#include <vector>

// Flags of resolve_nested_pick.
enum {
    NEST_VERTEX = 0x01,      // a VERTEX is the result as picked
    NEST_ATTRIB = 0x02,      // an ATTRIB is the result as picked
    NEST_ASK_VERTEX = 0x04,  // ask whether a VERTEX's POLYLINE is meant
    NEST_ASK_ATTRIB = 0x08,  // ask whether an ATTRIB's INSERT is meant
    NEST_PICKED = 0x10,      // inside an insert: the entity picked, without asking
    NEST_OUTER = 0x20,       // inside an insert: the outermost insert, without asking
};

// Outputs, kw_answer and none_flag may be null. required_type is a host type name or null.
int pick_entity(const char* keywords, const char* prompt, ads_name entity_out, ads_point point_out,
                const char* required_type, std::string* kw_answer, int allow_none, int* none_flag);
// With pick_here set and a point given the host picks at the point without asking. The container
// chain (innermost first) goes to containers_out (the caller releases it) or is released.
int pick_nentity(const char* keywords, const char* prompt, ads_name entity_out, ads_point point, int pick_here,
                 ads_matrix matrix_out, resbuf** containers_out, const char* required_type, std::string* kw_answer,
                 int allow_none, int* none_flag);

// The entities of a selection that share one extrusion direction, in a selection set of their
// own that the group frees.
struct ss_group {
    ads_point normal{0, 0, 1};
    ads_name ss{0, 0};

    ss_group() = default;
    ss_group(const ads_point dir, const ads_name set);
    ss_group(ss_group&& other) noexcept;
    ss_group& operator=(ss_group&& other) noexcept;
    ss_group(const ss_group&) = delete;
    ss_group& operator=(const ss_group&) = delete;
    ~ss_group();
};

// One group per extrusion direction (within the point tolerance of the first entity met with
// it), the newest direction first.
std::vector<ss_group> ss_group_by_normal(const ads_name ss);

// An object snap at the point with the aperture of the pick box.
int osnap_point(const ads_point point, const char* mode, ads_point point_out);
// The owner of a sub-entity: the entity named by the SEQEND that follows it.
int ent_owner(const ads_name entity, ads_name owner_out);
// The entity name of a chain's last element (the outermost container); 0 for an empty chain.
int rb_last_ename(const resbuf* chain, ads_name name_out);
int resolve_nested_pick(const ads_name picked, ads_name entity_out, const resbuf* containers, int flags);
// The direction of a picked LINE, ARC, POLYLINE (a wall's baseline), TEXT or INSERT, in the UCS.
int pick_orientation(double* angle_out);

