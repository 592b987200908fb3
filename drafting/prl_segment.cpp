// The segment list of a two-line band: each segment drawn and mitred to the one before, the
// last taken back, and the band closed. Newest node first; the start node (first point, start
// cap) at the tail; a segment joined to the next keeps its drawn node (the erased entities) behind
// its joined node (the entities made again), so that undo can bring it back by erasing again.
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drafting/prl_lines.h"
#include "drawing/owned_rec.h"
#include "drawing/vec.h"

#include <numbers>
#include <utility>

using planx::settings;

namespace {

// Works out the two offset lines of each new segment, mitres them to the segment before and
// records the outcome in a list that later calls read back. prl_segment takes its end points from
// prl_offset_points, which cuts them against the entity names in the head node's RB. Those names
// stand as right line, left line, end cap, and prl_close looks them up by the same positions.
// ads_entdel works as a switch, erasing a live entity and restoring an erased one, so the caps may
// only be switched when their present state is known.
constexpr double half_pi = std::numbers::pi / 2;

// Cuts the start of the new line a-b to the previous line named n-th in the head's RB; an
// equal direction only sets collinear.
int cut_to_previous(const nlist* head, int n, ads_point a, const ads_point b, double angle, int* collinear) {
    ads_name prev;
    if (!head || !prl_names_at(head->RB, n, prev)) return 1;
    line_rec l;
    if (!prl_read_line(prev, l.r, nullptr)) return 0;
    if (prl_same_angle(prl_line_angle(l.r), angle)) {
        *collinear = 1;
        return 1;
    }
    ads_point x;
    // The 0 treats both lines as endless, so a crossing beyond either end still counts. Only the
    // start a moves; b stays where it was.
    if (ads_inters(a, b, l.r.start, l.r.end, 0, x) != RTNORM) return 0;
    ads_point_set(x, a);
    return 1;
}

}  // namespace

int prl_offset_points(const ads_point p, const ads_point q, int justification, double width, const nlist* head,
                      ads_point lp, ads_point lq, ads_point rp, ads_point rq, int* collinear) {
    const double a = angle_normalize(ads_angle(p, q));
    // With a width of 6, PRL_LEFT gives 0 to the left of p-q and 6 to the right, PRL_RIGHT the
    // reverse, and any other value 3 on each side.
    const double left = justification == PRL_LEFT ? 0.0 : justification == PRL_RIGHT ? width : width / 2;
    const double right = justification == PRL_LEFT ? width : justification == PRL_RIGHT ? 0.0 : width / 2;
    ads_polar(p, a + half_pi, left, lp);
    ads_polar(q, a + half_pi, left, lq);
    *collinear = 0;
    // The left line has index 1, so two names must be there. The start node is made without an RB
    // and leads to no cut.
    if (head && rb_count(head->RB) >= 2 && !cut_to_previous(head, 1, lp, lq, a, collinear)) return 0;
    ads_polar(p, a - half_pi, right, rp);
    ads_polar(q, a - half_pi, right, rq);
    if (head && head->RB && !cut_to_previous(head, 0, rp, rq, a, collinear)) return 0;
    return 1;
}

int prl_segment(const ads_point p, const ads_point q, int justification, double width, nlist** list,
                const ent_line& rec, int first, ads_point left_start, ads_point right_start) {
    ads_point lp, lq, rp, rq;
    int collinear = 0;
    nlist* head = first ? nullptr : *list;
    if (!prl_offset_points(p, q, justification, width, head, lp, lq, rp, rq, &collinear)) return 0;
    const bool caps = settings().line_caps != 0;
    if (first) {
        ads_name cap;
        if (!prl_make_line(rec, lp, rp, cap)) return 0;
        ads_point_set(lp, left_start);
        ads_point_set(rp, right_start);
        nlist* start = nlist_new(nullptr, nullptr, nullptr, justification, 0, width, p, nullptr);
        ads_name_set(cap, start->ENAME);
        const nlist_ptr replaced{std::exchange(*list, start)};
        // The start cap is made even with caps off, because prl_close_ends refuses a tail that has
        // no entity name.
        if (!caps) ads_entdel(cap);
    } else {
        ads_name prev_left, prev_right;
        if (!head || !prl_names_at(head->RB, 1, prev_left) || !prl_names_at(head->RB, 0, prev_right)) {
            show_alert("ERROR: Could not find all of the lines.");
            return 0;
        }
        rb_ptr joined;
        const ads_real* starts[] = {lp, rp};
        const ads_name* prevs[] = {&prev_left, &prev_right};
        for (int side = 0; side < 2; ++side) {
            line_rec l;
            if (!prl_read_line(*prevs[side], l.r, nullptr)) return 0;
            ads_entdel(*prevs[side]);
            ads_name made;
            // Lines in the same direction have no crossing to mitre at. If the band goes from 4 to
            // 6 wide about its centre, old end and new start lie 1 apart on each side; a bridge
            // line fills that step and the old line keeps its length.
            if (collinear && !prl_same_point(l.r.end, starts[side])) {
                ads_name bridge;
                if (!prl_make_line(rec, l.r.end, starts[side], bridge)) return 0;
                prl_names_add(slot_of(joined), bridge, 0);
                if (!prl_make_line(rec, l.r.start, l.r.end, made)) return 0;
            } else if (!prl_make_line(rec, l.r.start, starts[side], made)) {
                return 0;
            }
            // The 1 puts a name in front and the 0 at the back, so right and left stay at 0 and 1
            // even with bridges: right, left, left bridge, right bridge.
            prl_names_add(slot_of(joined), made, 1);
        }
        ads_name old_cap;
        // The erased cap stays named in the old drawn node, from which undo restores it.
        if (caps && prl_names_at(head->RB, 2, old_cap)) ads_entdel(old_cap);
        // The old head's justification, width and end point are copied because prl_undo_segment
        // reads them from this node.
        nlist* node = nlist_new(nullptr, nullptr, nullptr, head->INT1, 0, head->REAL, head->POINT, joined.release());
        nlist_insert(list, node, NLIST_FIRST);
    }
    rb_ptr drawn;
    ads_name cap, left, right;
    if (caps) {
        if (!prl_make_line(rec, lq, rq, cap)) return 0;
    }
    if (!prl_make_line(rec, lp, lq, left)) return 0;
    prl_names_add(slot_of(drawn), left, 0);
    if (!prl_make_line(rec, rp, rq, right)) return 0;
    prl_names_add(slot_of(drawn), right, 1);
    if (caps) prl_names_add(slot_of(drawn), cap, 0);
    nlist_insert(list, nlist_new(nullptr, nullptr, nullptr, justification, 0, width, q, drawn.release()), NLIST_FIRST);
    return 1;
}

// After two segments the list runs drawn 2, joined 1, drawn 1, start, so two steps back from the
// tail reach joined 1, the live lines of the first segment. After one segment there is no such
// node and closing is refused.
bool prl_close_ends(nlist* list, nlist** head, nlist** tail, nlist** first_joined) {
    nlist* t = list;
    while (t && t->NEXT) t = t->NEXT;
    *tail = t;
    *first_joined = t && t->PREV ? t->PREV->PREV : nullptr;
    *head = list;
    return t && (t->ENAME[0] != 0 || t->ENAME[1] != 0) && *first_joined && *head != *first_joined;
}

int prl_close(nlist** list) {
    nlist *head = nullptr, *tail = nullptr, *first_joined = nullptr;
    if (!prl_close_ends(*list, &head, &tail, &first_joined)) return 0;
    for (int n : {1, 0}) {
        ads_name last_name, first_name;
        if (!prl_names_at(head->RB, n, last_name) || !prl_names_at(first_joined->RB, n, first_name)) return 0;
        line_rec last, first;
        if (!prl_read_line(last_name, last.r, "*") || !prl_read_line(first_name, first.r, "*")) return 0;
        ads_point x;
        // Parallel lines have no crossing, and closing then ends with 0.
        if (ads_inters(last.r.start, last.r.end, first.r.start, first.r.end, 0, x) != RTNORM) return 0;
        ads_entdel(last_name);
        ads_entdel(first_name);
        ads_name made;
        if (!prl_make_line(last.r, last.r.start, x, made) || !prl_make_line(first.r, x, first.r.end, made)) return 0;
    }
    // With caps off the start cap is already erased, and ads_entdel would bring it back.
    if (settings().line_caps) {
        ads_name cap;
        if (prl_names_at(head->RB, 2, cap)) ads_entdel(cap);
        ads_entdel(tail->ENAME);
    }
    return 1;
}

int prl_undo_segment(nlist** list, ads_point point, int count, int* justification, double* width) {
    if (!*list) return 0;
    rb_erase((*list)->RB);
    nlist_delete_head(list);
    nlist* head = *list;
    if (!head) return 0;
    ads_point_set(head->POINT, point);
    if (justification) *justification = head->INT1;
    if (width) *width = head->REAL;
    if (count > 1) {
        // From drawn 2, joined 1, drawn 1, start, the first node is already gone. Erasing joined 1
        // and switching drawn 1 back on leaves drawn 1, start, as before the second segment.
        rb_erase(head->RB);
        nlist_delete_head(list);
        if (*list) rb_erase((*list)->RB);
    } else {
        if (settings().line_caps && (head->ENAME[0] || head->ENAME[1])) ads_entdel(head->ENAME);
        nlist_delete_head(list);
    }
    return 1;
}
