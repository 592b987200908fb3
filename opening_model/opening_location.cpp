/*
 * Finds where an opening goes, by asking the user or by reading a LISP argument list. The
 * interactive loop asks in one of two modes, then sorts the picked entity into a wall or the first
 * of two parallel lines, and asks again when the pick cannot be used. The list reader takes one
 * group of four items at a time and moves the caller's cursor on. Both ways snap the near point to
 * the drawing and refuse locked layers.
 */
#include "opening_model/opening_location.h"

#include "app/pick.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/tbl.h"

#include <string>

namespace {

// Endpoint and intersection while a base point is asked.
constexpr int base_snap_modes = 33;

// The nearest point of what lies under the pick; the pick itself when nothing snaps.
void snap_near(const ads_point pick, ads_point out) {
    // A failed snap copies the raw pick, so out is set either way.
    if (!osnap_point(pick, "_NEA", out)) ads_point_set(pick, out);
}

// "\nPick point NEAR wall: " answered with an entity; its snapped point goes to near_out.
int pick_near_wall(ads_name picked, ads_point near_out) {
    ads_point pick = {0, 0, 0};
    int none = 0;
    // An empty answer counts as a cancel, and near_out is then left untouched.
    if (!pick_entity(nullptr, "\nPick point NEAR wall: ", picked, pick, nullptr, nullptr, 1, &none) || none) return 0;
    snap_near(pick, near_out);
    return 1;
}

// The base point with the snap modes of a base point; 0 on cancel or an empty answer.
int ask_base_point(const char* keywords, const char* prompt, ads_point base_out, std::string& kw) {
    int none = 0;
    var_push_int("osmode", base_snap_modes);
    int ok = prompt_point(0, keywords, nullptr, prompt, base_out, &kw, &none, nullptr);
    // The snap modes are put back before the answer is looked at, so a cancel restores them too.
    var_pop("osmode");
    return ok && !none;
}

const char* pick_keywords(int count, bool array) {
    // Undo is left out while nothing has been placed, and Array when the caller gave no
    // array_flag.
    if (count == 0) return array ? "Array Basepoint" : "Basepoint";
    return array ? "Undo Array Basepoint" : "Undo Basepoint";
}

const char* pick_prompt(int count, bool array) {
    if (count == 0) return array ? "\nArray/Basepoint/Pick point NEAR wall: " : "\nBasepoint/Pick point NEAR wall: ";
    return array ? "\nArray/Basepoint/Undo/Pick point NEAR wall: " : "\nBasepoint/Undo/Pick point NEAR wall: ";
}

enum class answer { ended, undo, picked };

// The offset mode: a base point (or Undo), then the pick near the wall.
answer ask_offset_mode(int count, ads_point base_out, ads_point near_out, int* near_given, ads_name picked) {
    std::string kw;
    // With no openings placed the keyword list is null, so Undo cannot be answered. Cancel and an
    // empty answer both end the placement.
    if (!ask_base_point(count ? "Undo" : nullptr, count ? "\nUndo/Basepoint: " : "\nBasepoint: ", base_out, kw))
        return answer::ended;
    if (kw == "Undo") return answer::undo;
    if (!pick_near_wall(picked, near_out)) return answer::ended;
    *near_given = 1;
    return answer::picked;
}

answer ask_pick_mode(int count, ads_point base_out, double* offset, ads_point near_out, int* near_given,
                     ads_name picked, int* array_flag) {
    std::string kw;
    ads_point pick = {0, 0, 0};
    int none = 0;
    // The same question takes a pick or a keyword: after a keyword, pick and picked hold no
    // location and each branch below has to ask for its own.
    if (!pick_entity(pick_keywords(count, array_flag != nullptr), pick_prompt(count, array_flag != nullptr), picked,
                     pick, nullptr, &kw, 1, &none) ||
        none)
        return answer::ended;
    if (kw == "Undo") return answer::undo;
    // This keyword is offered when array_flag is not null, so the flag can be written without a
    // test. It is set to 1 here and not cleared, so the caller has to start it at 0.
    if (kw == "Array") {
        if (!pick_near_wall(picked, near_out)) return answer::ended;
        *array_flag = 1;
        *near_given = 0;
        return answer::picked;
    }
    if (kw == "Basepoint") {
        std::string unused;
        if (!ask_base_point(nullptr, "\nBasepoint: ", base_out, unused)) return answer::ended;
        // offset is both the default shown and the place for the answer, so the value entered is
        // the default of the next Basepoint.
        if (!prompt_dist_default(RSG_NONEG, nullptr, base_out, "\nOffset distance from basepoint ", *offset, -1, -1,
                                 offset, nullptr, nullptr))
            return answer::ended;
        if (!pick_near_wall(picked, near_out)) return answer::ended;
        *near_given = 1;
        return answer::picked;
    }
    // A plain pick: near_given stays 0, which tells the caller that no base point or offset was
    // asked.
    snap_near(pick, near_out);
    *near_given = 0;
    return answer::picked;
}

// The opposite LINE, never the first one again; 0 on cancel.
int pick_second_line(const ads_name first, ads_name second_out) {
    // Picking the first line again gives an alert and another try; leaving the loop needs a
    // different line or a cancel.
    for (;;) {
        ads_point pick;
        if (!pick_entity(nullptr, "\nPick point on opposite parallel line: ", second_out, pick, "LINE", nullptr, 0,
                         nullptr))
            return 0;
        if (!ads_name_equal(first, second_out)) return 1;
        show_alert("The same line cannot be used twice.");
    }
}

bool is_line(const ads_name e) {
    char type[32] = "";
    return ent_get_type(e, type) && std::string(type) == "LINE";
}

// The layer of the entity when it is locked.
bool locked_layer(const ads_name e, std::string& layer_out) {
    char layer[ent_name_max + 1] = "";
    // An entity whose layer cannot be read counts as not locked. layer_out is written when the
    // layer is locked and otherwise keeps its value.
    if (!ent_get_layer(e, layer) || !layer_is_locked(layer)) return false;
    layer_out = layer;
    return true;
}

}  // namespace

int opening_check_locked(const ads_name entity, const ads_name second) {
    std::string layer;
    // The second entity is looked at when the first is not locked, so with both locked the alert
    // names the first one's layer.
    if (!locked_layer(entity, layer) && !(second && locked_layer(second, layer))) return 0;
    // The wording follows from second alone: a null second means that entity is a wall.
    const char* what = second ? "Selected line is on layer \"" : "Selected wall is on layer \"";
    show_alert((what + layer + "\" which is locked.").c_str());
    return 1;
}

int opening_pick_location(int offset_mode, ads_point base_out, double* offset, ads_point near_out,
                          int* near_given, ads_name wall_out, ads_name second_out, int* count, int* is_wall,
                          const char* kind_name, int* array_flag) {
    // Each continue starts again from the first question, so is_wall goes back to 1 and the picked
    // name is cleared.
    for (;;) {
        *is_wall = 1;
        ads_name picked = {0, 0};
        answer a = offset_mode ? ask_offset_mode(*count, base_out, near_out, near_given, picked)
                               : ask_pick_mode(*count, base_out, offset, near_out, near_given, picked, array_flag);
        if (a == answer::ended) return 0;
        if (a == answer::undo) {
            // One U command stands for one opening. The count drops after the command has worked:
            // from 2 to 1, and at 0 the next prompt no longer offers Undo.
            if (host_cmd_texts({"_.U"}) != RTNORM) {
                report_u_error(msg_code::command_failed, "_.U", 0);
                return 0;
            }
            --*count;
            continue;
        }
        // The picked entity can be any part of a wall; wall_out receives the baseline, not the
        // part that was picked. A locked baseline leads to a new question.
        if (pick_wall_baseline(picked, wall_out)) {
            if (opening_check_locked(wall_out, nullptr)) continue;
            return 1;
        }
        if (!is_line(picked)) {
            ads_printf("%s", "\nThe entity selected is not part of a Wall or a line segment.");
            continue;
        }
        *is_wall = 0;
        ads_name_set(picked, wall_out);
        ads_printf("%s", ("\nA Wall was not selected. A " + std::string(kind_name ? kind_name : "") +
                          " will be inserted into parallel lines.")
                             .c_str());
        // A cancel at the second line ends the whole placement and does not go back to the first
        // pick.
        if (!pick_second_line(wall_out, second_out)) return 0;
        // A lock on either line drops both, and the user starts again with the first.
        if (opening_check_locked(wall_out, second_out)) continue;
        return 1;
    }
}

// At the end of the list: 0. A group of another shape: 0, the cursor unmoved, after a message
// naming the part that is wrong.
int opening_api_location(ads_point base_out, ads_point near_out, int* near_given, ads_name wall_out, int* is_wall,
                         double* offset, const resbuf** cursor) {
    // Each step along the list tests the one before, so a short list leaves the later pointers
    // null.
    const resbuf* e = *cursor;
    const resbuf* base = e ? e->rbnext : nullptr;
    const resbuf* near = base ? base->rbnext : nullptr;
    const resbuf* dist = near ? near->rbnext : nullptr;
    // The end of the list ends the placements; a group of another shape is said so, by its part.
    if (!e) return 0;
    // The parts are tested in list order, so the message names the first wrong one, and each null
    // test comes before the type is read. A group with its base point missing altogether is
    // reported by whatever stands in that place.
    const char* wrong = e->restype != RTENAME                  ? "wall entity"
                        : !base || base->restype != RT3DPOINT ? "base point"
                        : !near || near->restype != RT3DPOINT ? "point near the wall"
                        : !dist || dist->restype != RTREAL    ? "offset from the base point (a real)"
                                                              : nullptr;
    if (wrong) {
        ads_printf("%s", (std::string("\nPLANX_API_ERROR: A placement group's ") + wrong +
                          " is missing or of another type; no more openings are placed.")
                             .c_str());
        return 0;
    }
    *cursor = dist->rbnext;
    // The cursor is already past the group here, so an entity that is no wall or a locked layer
    // returns 0 with the group used up, unlike a group of the wrong shape.
    ads_point_set(base->resval.rpoint, base_out);
    snap_near(near->resval.rpoint, near_out);
    *near_given = 1;
    *offset = dist->resval.rreal;
    if (!pick_wall_baseline(e->resval.rlname, wall_out)) {
        ads_printf("%s", "\nPLANX_API_ERROR: Invalid wall entity passed!");
        *is_wall = 0;
        return 0;
    }
    // A locked layer leaves is_wall as the caller had it, though the base point, near point and
    // offset have been written.
    if (opening_check_locked(wall_out, nullptr)) return 0;
    *is_wall = 1;
    return 1;
}
