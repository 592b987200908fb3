/*
 * Wraps the host's entity picks in loops that check the entity type and handle keywords, empty
 * answers and cancelling, and turns what was picked into something a tool can use. Both pick
 * functions share the helpers for types, keywords and repeated asking, and clear errno before each
 * try because the decision to ask again depends on it. The container chain from a nested pick
 * feeds resolve_nested_pick, which chooses between the part and its container and then moves from
 * vertices and attributes to their owners. Selections can also be split by extrusion direction
 * into groups that own their sets.
 */
#include "app/pick.h"

#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/tbl.h"
#include "core/owned.h"

#include <cmath>
#include <cstring>

using planx::settings;

namespace {

std::string keyword_read() {
    // One byte more than the longest answer, and zeroed, so the text is terminated and is empty if
    // the host writes nothing.
    char buf[ADS_MAXANSWER + 1] = {};
    ads_getinput(buf);
    return buf;
}

int keyword_answer(std::string* kw_answer, int* none_flag) {
    // The keyword is fetched before the null test, so it is taken from the host even when the
    // caller gave nowhere to put it.
    std::string kw = keyword_read();
    if (!kw_answer) {
        report_u_error(msg_code::kword_null, nullptr, 0);
        return 0;
    }
    if (none_flag) *none_flag = 0;
    *kw_answer = kw;
    return 1;
}

// 1 when the picked entity has the required type; else the notice and 0 (-1 when unreadable).
int type_ok(const ads_name e, const char* required_type) {
    if (!required_type) return 1;
    char type[64] = {};
    if (!ent_get_type(e, type)) return -1;
    // The comparison is exact, so LINE does not accept an LWPOLYLINE.
    if (std::strcmp(type, required_type) == 0) return 1;
    ads_printf("\nSelected entity is type %s, must be %s.", type, required_type);
    return 0;
}

// What a pick that found nothing does: 1 to ask again, 0 to end with none_flag.
bool ask_again(int allow_none, bool errno_forces) {
    int err = 0;
    getvar_int("errno", &err);
    // Where an empty answer is not allowed, the user is asked again whatever errno says. Where it
    // is allowed, errno 7 still asks again if errno_forces is set, and other values end the pick.
    if (!allow_none || (errno_forces && err == 7)) {
        ads_printf("%s", "\nNo entity selected.");
        return true;
    }
    return false;
}

// A record read as the host stores it, without extended data; the record frees itself.
struct read_rec {
    ent_any any;
    bool ok = false;
    // Test ok before using the record, and the type before reading a member of the store, because
    // only the member for that type is filled.
    read_rec(const ads_name e, int mode = COORD_STORED) { ok = ent_read_any(e, any, mode, nullptr) != 0; }
    const char* type() { return any.header()->type; }
};

const char* container_block(read_rec& r) {
    if (r.any.type == ET_INSERT) return r.any.store.insert.block;
    if (r.any.type == ET_DIMENSION) return r.any.store.dimension.block;
    return "";
}

// Asks whether the owner of a vertex or attribute is meant: 1 owner, 0 keep, -1 cancelled.
int ask_owner(const char* question) {
    std::string answer;
    if (!prompt_kword_default(0, "Yes No", question, "Y", answer, nullptr)) return -1;
    return answer == "No" ? 0 : 1;
}

}  // namespace

// A return of 1 covers three outcomes: an entity, a keyword, or an allowed empty answer. The
// caller tells them apart by kw_answer, which is cleared on entry, and by none_flag; entity_out
// and point_out are written only for an entity. 0 means cancelled, refused during a dialog, or
// unreadable.
int pick_entity(const char* keywords, const char* prompt, ads_name entity_out, ads_point point_out,
                const char* required_type, std::string* kw_answer, int allow_none, int* none_flag) {
    if (dialog_active(1)) return 0;
    if (kw_answer) kw_answer->clear();
    snap_off snap;
    for (;;) {
        // ask_again reads errno after the pick, so a value left by an earlier failure must not be
        // there.
        setvar_int("errno", 0);
        // The host applies the keyword list to the next input request only, so it is set again on
        // each round.
        ads_initget(0, keywords);
        ads_name e = {0, 0};
        ads_point p = {0, 0, 0};
        int rc = ads_entsel(prompt, e, p);
        if (rc == RTCAN) {
            setvar_int("errno", 0);
            return 0;
        }
        if (rc == RTKWORD) return keyword_answer(kw_answer, none_flag);
        if (rc == RTNORM) {
            int t = type_ok(e, required_type);
            if (t < 0) return 0;
            // A wrong type has already been reported by type_ok, so the user simply picks again.
            if (t == 0) continue;
            if (entity_out) ads_name_set(e, entity_out);
            if (point_out) ads_point_set(p, point_out);
            if (none_flag) *none_flag = 0;
            return 1;
        }
        if (ask_again(allow_none, true)) continue;
        if (none_flag) *none_flag = 1;
        setvar_int("errno", 0);
        return 1;
    }
}

// Works like pick_entity for parts inside blocks, with the transformation matrix and container
// chain added. With a fixed point there is no second round: a wrong type gives 0, and an empty
// spot gives 0 or, with allow_none, 1 and none_flag set.
int pick_nentity(const char* keywords, const char* prompt, ads_name entity_out, ads_point point, int pick_here,
                 ads_matrix matrix_out, resbuf** containers_out, const char* required_type, std::string* kw_answer,
                 int allow_none, int* none_flag) {
    if (dialog_active(1)) return 0;
    if (kw_answer) kw_answer->clear();
    // Cleared first, so the caller can release the chain after any outcome that gets past the
    // dialog test.
    if (containers_out) *containers_out = nullptr;
    snap_off snap;
    // Without a point there is nowhere to pick by itself, so the user is asked despite pick_here.
    const bool here = pick_here && point;
    for (;;) {
        setvar_int("errno", 0);
        ads_initget(0, keywords);
        ads_name e = {0, 0};
        ads_point p = {0, 0, 0};
        if (here) ads_point_set(point, p);
        ads_matrix m;
        rb_ptr chain;
        int rc = ads_nentselp(prompt, e, p, here ? 1 : 0, m, slot_of(chain));
        if (rc == RTCAN) {
            setvar_int("errno", 0);
            return 0;
        }
        if (rc == RTKWORD) return keyword_answer(kw_answer, none_flag);
        if (rc == RTNORM) {
            int t = type_ok(e, required_type);
            if (t < 0) return 0;
            if (t == 0) {
                // A fixed point would give the same entity again.
                if (here) return 0;
                continue;
            }
            if (entity_out) ads_name_set(e, entity_out);
            if (point) ads_point_set(p, point);
            if (matrix_out) std::memcpy(matrix_out, m, sizeof(ads_matrix));
            // Ownership passes to the caller here; on the other ways out rb_ptr frees the chain.
            if (containers_out) *containers_out = chain.release();
            if (none_flag) *none_flag = 0;
            return 1;
        }
        chain.reset();
        // Asking again at a fixed point would find nothing forever.
        if (!here && ask_again(allow_none, true)) continue;
        if (here && !allow_none) return 0;
        if (none_flag) *none_flag = 1;
        setvar_int("errno", 0);
        return 1;
    }
}

// Takes over the set: the name is copied and the destructor frees it, so the caller must not free
// it as well.
ss_group::ss_group(const ads_point dir, const ads_name set) {
    ads_point_set(dir, normal);
    ads_name_set(set, ss);
}

ss_group::ss_group(ss_group&& other) noexcept {
    ads_point_set(other.normal, normal);
    ads_name_set(other.ss, ss);
    // The zeroed name stops the moved-from group from freeing the set that the new group now owns.
    other.ss[0] = other.ss[1] = 0;
}

ss_group& ss_group::operator=(ss_group&& other) noexcept {
    // Without this test a self-assignment would free the set it is about to keep. The vector uses
    // this operator to shift groups when one is inserted at the front.
    if (this != &other) {
        ss_free(ss);
        ads_point_set(other.normal, normal);
        ads_name_set(other.ss, ss);
        other.ss[0] = other.ss[1] = 0;
    }
    return *this;
}

ss_group::~ss_group() { ss_free(ss); }

std::vector<ss_group> ss_group_by_normal(const ads_name ss) {
    std::vector<ss_group> groups;
    int32_t n = 0;
    if (ads_sslength(ss, &n) != RTNORM) return groups;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) continue;
        // The world Z direction is the starting value, as for an entity without an extrusion of
        // its own.
        ads_point dir = {0, 0, 1};
        ent_get_extrusion(e, dir);
        auto g = groups.begin();
        // Each entity is compared with the direction of the group's first member, so the reference
        // does not drift as members join. (0,0,1) and (0,0,-1) form separate groups.
        for (; g != groups.end(); ++g)
            if (std::fabs(g->normal[X] - dir[X]) <= settings().fuzzpt_tol &&
                std::fabs(g->normal[Y] - dir[Y]) <= settings().fuzzpt_tol &&
                std::fabs(g->normal[Z] - dir[Z]) <= settings().fuzzpt_tol)
                break;
        if (g == groups.end()) {
            ads_name set;
            if (!ss_new(set)) return groups;
            // Inserting invalidates the old iterator, so g is taken from the result before it is
            // used below.
            g = groups.insert(groups.begin(), ss_group(dir, set));
        }
        ads_name result;
        ads_ssadd(e, g->ss, result);
    }
    return groups;
}

int osnap_point(const ads_point point, const char* mode, ads_point point_out) {
    int pickbox = 3;
    getvar_int("pickbox", &pickbox);
    // The aperture is lowered or raised to the pick box size just for this snap. Nothing may
    // return between the push and the pop, or the user's setting would stay changed.
    var_push_int("aperture", pickbox);
    int rc = ads_osnap(point, mode, point_out);
    var_pop("aperture");
    return rc == RTNORM;
}

// Walks forward through the drawing until a SEQEND turns up. From the second vertex of a
// four-vertex polyline it reads vertices 3 and 4 and then the SEQEND, which names the polyline.
// Pass only vertices or attributes: from another entity the walk would run on to the next SEQEND,
// whatever that belongs to.
int ent_owner(const ads_name entity, ads_name owner_out) {
    ads_name cur;
    ads_name_set(entity, cur);
    for (;;) {
        ads_name next;
        if (ads_entnext(cur, next) != RTNORM) return 0;
        read_rec r(next);
        if (!r.ok) return 0;
        if (r.any.type == ET_SEQEND) {
            ads_name_set(r.any.store.seqend.owner, owner_out);
            return 1;
        }
        ads_name_set(next, cur);
    }
}

int rb_last_ename(const resbuf* chain, ads_name name_out) {
    if (!chain) return 0;
    while (chain->rbnext) chain = chain->rbnext;
    ads_name_set(chain->resval.rlname, name_out);
    return 1;
}

// Works in two steps. Inside containers it first chooses between the picked part and the outermost
// insert, by flag or by asking; then a vertex or attribute is replaced by its owner unless the
// flags or the user keep it. A cancelled question or an unreadable entity gives 0 and leaves
// entity_out unwritten.
int resolve_nested_pick(const ads_name picked, ads_name entity_out, const resbuf* containers, int flags) {
    {
        read_rec r(picked);
        if (!r.ok) return 0;
        if (settings().spy) {
            ads_printf("\nSPY: nentselp enttype is %s", r.type());
            if (containers) ads_printf("%s", "\nSPY: Container Blocks -->");
            for (const resbuf* c = containers; c; c = c->rbnext) {
                read_rec cr(c->resval.rlname);
                if (!cr.ok) return 0;
                ads_printf("\nSPY:    ENTTYPE: %-15s BLKNAME: %s", cr.type(), container_block(cr));
            }
        }
    }
    ads_name candidate;
    ads_name_set(picked, candidate);
    if (containers) {
        ads_name outer;
        rb_last_ename(containers, outer);
        read_rec o(outer);
        if (!o.ok) return 0;
        bool use_picked;
        // NEST_PICKED is tested first, so it wins when NEST_OUTER is set too. An outermost
        // container that is not an INSERT raises no question either.
        if (o.any.type != ET_INSERT || (flags & NEST_PICKED)) {
            use_picked = true;
        } else if (flags & NEST_OUTER) {
            use_picked = false;
        } else {
            char path[512] = {};
            std::string answer;
            // The two questions differ in their default: plain RETURN takes the entity for an Xref
            // but the whole insert for an ordinary block.
            if (blk_xref_path(o.any.store.insert.block, path, sizeof path)) {
                ads_printf("%s", "\nThe entity picked is part of an Xref.");
                if (!prompt_kword_default(0, "Xref Entity", "\nUse the Xref or the entity picked? Xref/", "Entity",
                                          answer, nullptr))
                    return 0;
                use_picked = answer == "Entity";
            } else {
                ads_printf("%s", "\nThe entity picked is a sub-entity of a block Insert.");
                if (!prompt_kword_default(0, "Block Entity", "\nUse the block or the entity picked? Entity/", "Block",
                                          answer, nullptr))
                    return 0;
                use_picked = answer == "Entity";
            }
        }
        if (use_picked) {
            read_rec inner(containers->resval.rlname);
            if (!inner.ok) return 0;
            // Parts of a dimension stand for the dimension itself. For a line in a dimension
            // inside an insert, the picked choice gives the DIMENSION and the outer choice gives
            // the INSERT.
            if (inner.any.type == ET_DIMENSION) ads_name_set(containers->resval.rlname, candidate);
        } else {
            ads_name_set(outer, candidate);
        }
    }
    read_rec c(candidate);
    if (!c.ok) return 0;
    // The keep bit beats the ask bit, and with neither the owner is taken without asking. For a
    // VERTEX, flags 0x01 and 0x05 return it as picked, 0x04 asks, and 0 returns the POLYLINE.
    auto owner_or_keep = [&](int keep_bit, int ask_bit, const char* question) {
        if (flags & keep_bit) {
            ads_name_set(candidate, entity_out);
            return 1;
        }
        if (flags & ask_bit) {
            int take = ask_owner(question);
            if (take < 0) return 0;
            if (!take) {
                ads_name_set(candidate, entity_out);
                return 1;
            }
        }
        return ent_owner(candidate, entity_out);
    };
    if (c.any.type == ET_VERTEX)
        return owner_or_keep(NEST_VERTEX, NEST_ASK_VERTEX,
                             "\nThe entity selected is a VERTEX, use its POLYLINE header instead? ");
    if (c.any.type == ET_ATTRIB)
        return owner_or_keep(NEST_ATTRIB, NEST_ASK_ATTRIB,
                             "\nThe entity selected is an ATTRIBUTE, use its INSERT header instead? ");
    ads_name_set(candidate, entity_out);
    return 1;
}

int pick_orientation(double* angle_out) {
    ads_name e;
    ads_point pick;
    // With no keywords and no empty answer allowed, a return of 1 here means that e and pick are
    // filled.
    if (!pick_entity(nullptr, "\nSelect entity: ", e, pick, nullptr, nullptr, 0, nullptr)) return 0;
    read_rec r(e, COORD_UCS);
    if (!r.ok) return 0;
    double angle = 0;
    switch (r.any.type) {
    // The angle, in radians, runs from start to end, so the same line drawn the other way round
    // gives the opposite direction.
    case ET_LINE: angle = ads_angle(r.any.store.line.start, r.any.store.line.end); break;
    case ET_ARC: {
        const ent_arc& a = r.any.store.arc;
        ads_point p1, p2;
        // An arc's direction is that of its chord from start to end. With centre (0,0), radius 1
        // and angles 0 to 90 degrees, the chord runs from (1,0) to (0,1), which is 135 degrees.
        ads_polar(a.center, a.start_angle, a.radius, p1);
        ads_polar(a.center, a.end_angle, a.radius, p2);
        angle = ads_angle(p1, p2);
        break;
    }
    case ET_POLYLINE: {
        ads_name base;
        // A wall is tried first, because its baseline gives the direction without depending on
        // where the user picked.
        if (pick_wall_baseline(e, base)) {
            line_rec line;
            if (!ent_read_line(base, line.r, COORD_UCS, nullptr, nullptr)) return 0;
            angle = ads_angle(line.r.start, line.r.end);
            break;
        }
        ads_point end, mid;
        if (!osnap_point(pick, "_END", end) || !osnap_point(pick, "_MID", mid)) {
            // Without both snaps the polyline's segment under the pick is unknown.
            ads_printf("%s", "\nEntity selected has no determinable orientation.");
            return 0;
        }
        // The direction points from the segment's midpoint to the end snapped at the pick, so on a
        // horizontal segment a pick near the right end gives 0 and one near the left end gives pi.
        angle = ads_angle(mid, end);
        break;
    }
    case ET_TEXT: angle = r.any.store.text.rotation; break;
    case ET_INSERT: angle = r.any.store.insert.rotation; break;
    default:
        ads_printf("%s", "\nEntity selected has no determinable orientation.");
        ads_printf("%s", "\nMust be a LINE, ARC, POLYLINE, TEXT, or INSERT entity.");
        return 0;
    }
    if (angle_out) *angle_out = angle;
    return 1;
}
