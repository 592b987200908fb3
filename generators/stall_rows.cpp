/*
 * Takes both commands from their built-in defaults through the row loop to the saved settings. The
 * helpers share one stall_set, and each step relies on what the one before left in start, pitch,
 * count and last_partition. stall_fit must have set the two candidate directions before
 * choose_side draws its trials, and choose_side must leave a partition for place_stalls to
 * replace. place_stalls then moves start to the end of the piece it built, so the loop can go on
 * with the rest of the row. A cancel or failure travels back through the callers as 0.
 */
#include "generators/stall_rows.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/defdb.h"
#include "core/dlg.h"
#include "core/hostcmd.h"
#include "core/owned.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/slidedlg.h"
#include "core/support.h"
#include "core/varstack.h"
#include "drawing/blk.h"
#include "drawing/style_guard.h"
#include "generators/stall_contents.h"

#include <cmath>
#include <numbers>

using planx::dirs;
using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// A partition at the base point: as long as the stall less its thickness, as high as the stall
// above the floor gap, standing in the stall direction.
int partition(stall_set& s, ent_insert& rec, const ads_point base, double direction, ads_name ss) {
    // The caller's point is copied so that it stays on the floor. In 3D the copy rises by the gap
    // that is taken off the height: a height of 60 over a gap of 12 gives a panel 48 high with its
    // top at 60.
    ads_point at;
    ads_point_set(base, at);
    if (settings().draw_3d) at[2] += s.floor_gap.value;
    return swap_insert(rec, s.stall, at, s.length.value - s.thickness.value, s.thickness.value,
                       s.height.value - s.floor_gap.value, direction, &s.floor_gap.value, ss);
}

std::string status_text(const stall_set& s) {
    // The leading newline suits the command line; stall_options skips that one character when it
    // shows the same text in an alert.
    return "\nMaximum of " + std::to_string(s.count) + " stalls @ " + dist_text(s.width.value) + "w x " +
           dist_text(s.length.value) + "l " + "x " + dist_text(s.height.value) + "h ";
}

int ask_dist(const char* prompt, size_triple& t, double minimum, double maximum) {
    // The prompt works on a copy, so a cancel leaves the size as it was. The inch and mm defaults
    // are not touched here; save_values brings the one in use up to date.
    double v = t.value;
    if (!prompt_dist_range(6, nullptr, nullptr, prompt, t.value, minimum, maximum, -1, -1, &v, nullptr, nullptr))
        return 0;
    t.value = v;
    return 1;
}

int ask_dist(const char* prompt, double& value, double minimum, double maximum) {
    // Only the value of this temporary matters; it lets a plain double go through the same range
    // prompt.
    size_triple t;
    t.value = value;
    if (!ask_dist(prompt, t, minimum, maximum)) return 0;
    value = t.value;
    return 1;
}

int ask_yes_no(const char* prompt, int& on) {
    std::string kw;
    if (!prompt_kword_default(0, "Yes No", prompt, on ? "Yes" : "No", kw, nullptr)) return 0;
    on = kw == "Yes" ? 1 : 0;
    return 1;
}

// The size questions of Change; 0 when one is cancelled.
int change_sizes(stall_set& s, stall_door* door, fixture_set& f, stall_rails* rails) {
    // Answers go straight into the sets, so those given before a cancel stay. Null rails mean
    // urinals, which skip the handicap, dispenser and door questions. door is read only after the
    // return for null rails, so rails must come with a door.
    if (rails) {
        std::string kw;
        if (!prompt_kword_default(0, "Handicap Standard", "\nStandard stalls/Handicap stalls ",
                                  rails->handicap ? "Handicap" : "Standard", kw, nullptr))
            return 0;
        rails->handicap = kw == "Handicap" ? 1 : 0;
        if (rails->handicap && !stall_rail_prompts(s, *rails)) return 0;
        if (!ask_yes_no("\nInsert a seat cover dispenser? ", f.seat_on)) return 0;
        if (f.seat_on &&
            !ask_dist("\nSeat cover dispenser height ", f.seat_height, s.min_height.value, s.max_height.value))
            return 0;
        if (!ask_yes_no("\nInsert a toilet paper dispenser? ", f.paper_on)) return 0;
        if (f.paper_on &&
            (!ask_dist("\nToilet paper dispenser height ", f.paper_height, s.floor_gap.value, s.max_height.value) ||
             !ask_dist("\nToilet paper dispenser wall offset ", f.paper_offset, 0.0, s.max_length.value)))
            return 0;
    }
    // The width may grow to the whole row, which gives a single stall. stall_fit then makes the
    // new width the pitch and recounts: a width of 40 in a row of 200 gives 5 stalls with nothing
    // left.
    if (!ask_dist("\nStall width ", s.width, s.min_width.value, s.row_length)) return 0;
    stall_fit(s, 0);
    if (!ask_dist("\nStall length ", s.length, s.min_length.value, s.max_length.value) ||
        !ask_dist("\nStall height ", s.height, s.min_height.value, s.max_height.value) ||
        !ask_dist("\nStall floor gap ", s.floor_gap, 0.0, s.max_height.value))
        return 0;
    if (!rails) return 1;
    if (rails->handicap) {
        if (!ask_dist("\nToilet fixture offset from stall wall ", f.offset, 1.0, s.width.value)) return 0;
    } else {
        // A standard stall has its fixture in the middle, so the offset must follow the width just
        // answered: 36 gives 18.
        f.offset = s.width.value / 2;
    }
    if (!ask_dist("\nStall door width ", door->width, s.min_width.value, s.width.value - s.thickness.value))
        return 0;
    // The range depends on the door width answered just before. A stall 36 wide with partitions of
    // 1 and a door of 30 allows offsets from 1 to 6.
    if (rails->handicap &&
        !ask_dist("\nDoor offset from stall wall  ", door->offset, s.thickness.value,
                  s.width.value - door->width.value))
        return 0;
    return 1;
}

// Select: a fixture from the icon menu of the drawing's kind (plan or 3D).
void select_fixture(fixture_set& f) {
    // The nodes are appended in the order of f.icons, so a node's position in the list is also the
    // index of its icon.
    nlist_ptr icons;
    for (const fixture_icon& i : f.icons) {
        std::string slide;
        expand_path(dirs().sld_dirs.get(), settings().draw_3d ? i.model_slide : i.plan_slide, slide);
        nlist_insert(slot_of(icons), nlist_new(i.text.c_str(), slide.c_str(), nullptr, 0, 0, 0, nullptr, nullptr), NLIST_LAST);
    }
    const nlist* chosen = icon_menu("Fixtures", icons.get());
    // chosen is compared with the nodes of the list, so it has to become an index before
    // icons.reset() frees them. With no match the index stays -1 and the fixture is kept.
    int at = -1, k = 0;
    for (const nlist* n = icons.get(); n; n = n->NEXT, ++k)
        if (n == chosen) at = k;
    icons.reset();
    if (at < 0) return;
    const fixture_icon& i = f.icons[static_cast<std::size_t>(at)];
    block_item item{"", i.plan, i.model};
    // The new block must be defined before it replaces the fixture; on failure the old fixture and
    // its height stay together.
    if (!block_item_define(item)) return;
    f.fixture = item;
    double h = settings().metric ? i.mm : i.inch;
    unit_convert(settings().metric ? "mm" : "in", unit_base().c_str(), h, &h);
    f.height = h;
}

void close_row(const stall_set& s, const ads_point first_start) {
    // The guide line is drawn over from first_start, because place_stalls has moved s.start along
    // the row by now. The undo mark closes the group that stall_rows opened for this row.
    ads_grdraw(first_start, s.end, 0, 0);
    undo_mark(1);
}

// The first row has no endpoint to keep: RETURN asks again.
int ask_endpoint(stall_set& s, const ads_point start, bool have_end) {
    const std::string prompt = "\nEndpoint for row of " + s.kind_name + " stalls: ";
    for (;;) {
        ads_point end;
        // The prompt gets a copy of the last endpoint, so s.end changes only when a point is
        // really given. RETURN on a later row keeps the previous end.
        ads_point_set(s.end, end);
        int none = 0;
        if (!prompt_point(0, nullptr, start, prompt.c_str(), end, nullptr, &none, nullptr)) return 0;
        if (!none) {
            ads_point_set(end, s.end);
            return 1;
        }
        if (have_end) return 1;
    }
}

// The side the stalls stand on, from two trial partitions; 0 on cancel.
int choose_side(stall_set& s, ent_insert& rec) {
    // Both trials stand at s.start, one for each candidate direction, so the index of the picked
    // trial is also the index of its direction.
    ads_name trial[2];
    for (int i = 0; i < 2; ++i) {
        if (!partition(s, rec, s.start, s.candidates[i], nullptr)) return 0;
        ads_entlast(trial[i]);
    }
    // Snap is off during the pick so that the cursor is not pulled away from the block. It is
    // restored after the loop, which covers both a pick and a cancel.
    var_push_int("SNAPMODE", 0);
    int side = -1;
    while (side < 0) {
        ads_name e;
        if (!pick_entity(nullptr, "\nSelect stall to show direction: ", e, nullptr, "INSERT", nullptr, 0, nullptr))
            break;
        side = ads_name_equal(e, trial[0]) ? 0 : ads_name_equal(e, trial[1]) ? 1 : -1;
        if (side < 0) ads_printf("%s", "\nA stall block must be selected.");
    }
    var_pop("SNAPMODE");
    if (side < 0) {
        ads_entdel(trial[0]);
        ads_entdel(trial[1]);
        return 0;
    }
    s.direction = s.candidates[side];
    // Only the trial on the other side is erased. The chosen one stays as last_partition, because
    // place_stalls starts by deleting that entity.
    ads_entdel(trial[1 - side]);
    ads_name_set(trial[side], s.last_partition);
    return 1;
}

// The first stall of the row piece built and copied along it; 0 on failure or cancel.
int place_stalls(stall_set& s, stall_door* door, fixture_set& f, stall_rails* rails, ent_insert& rec) {
    ss_owner set;
    if (!ss_new(set.ss) || !stall_options(s, door, f, rails)) return 0;
    // last_partition stands at s.start: the chosen trial at first, later the far partition of the
    // piece before. It is deleted because the first partition below is drawn at the same place,
    // with the sizes now in force. The options come earlier, so a cancel there leaves it standing.
    ads_entdel(s.last_partition);
    ads_point second;
    ads_point_set(s.start, second);
    ads_polar(second, s.row_angle, s.pitch, second);
    ads_name last = {0, 0};
    if (!partition(s, rec, s.start, s.direction, nullptr) || !partition(s, rec, second, s.direction, nullptr))
        return 0;
    // Only the second partition is remembered for copying. The first closes the near end of the
    // piece and stays out of the set, so 5 stalls get 6 partitions.
    ads_entlast(last);
    ads_name_set(last, s.last_partition);
    if (!stall_fixtures(s, f, rails, set.ss)) return 0;
    if (door && !stall_front(s, *door, *rails, set.ss, rec)) return 0;
    if (rails && rails->handicap && !stall_grab_bars(s, *rails, set.ss)) return 0;
    const int count = s.count;
    // The start moves only after the placers have run, as the stall frame is measured from it. In
    // a row of 200, 5 stalls at 36 move it by 180 and leave a row length of 20.
    ads_polar(s.start, s.row_angle, count * s.pitch, s.start);
    s.row_length = ads_distance(s.start, s.end);
    if (count > 1) {
        // The second partition joins the set last, so the last entity after ARRAY is taken as the
        // far partition, which the next piece will replace.
        ads_ssadd(s.last_partition, set.ss, set.ss);
        // SNAPANG turns the array to the row's angle: one row with count columns, spaced by the
        // pitch. It is restored before the result is checked, so a failed command does not leave
        // the angle changed.
        var_push_real("SNAPANG", s.row_angle);
        rb_owner request(ads_buildlist(RTSTR, "_.ARRAY", RTPICKS, set.ss, RTSTR, "", RTSTR, "_Rectangular", RTSHORT, 1,
                                       RTSHORT, count, RTREAL, s.pitch, 0));
        const int rc = host_cmd(request.get());
        var_pop("SNAPANG");
        if (rc != RTNORM) {
            report_u_error(msg_code::command_failed, "_.ARRAY", 0);
            return 0;
        }
        ads_entlast(s.last_partition);
    }
    return 1;
}

}  // namespace

int stall_options(stall_set& s, stall_door* door, fixture_set& f, stall_rails* rails) {
    for (;;) {
        const std::string status = status_text(s);
        const std::string line = status + "with " + dist_text(s.leftover) + " left";
        ads_printf("\nDefault fixture block is %s", f.fixture.name.c_str());
        ads_printf("%s", line.c_str());
        int n = s.count;
        std::string kw;
        if (!prompt_int_default(6, "Select Change Fit", "\nSelect new fixture/Change stall size/Fit stalls/number of stalls ",
                                s.count, &n, &kw, nullptr))
            return 0;
        // An empty keyword means a number was given. Fewer stalls than the maximum are accepted
        // and lower the count; more bring the alert and the question again.
        if (kw.empty()) {
            if (n <= s.count) {
                s.count = n;
                return 1;
            }
            show_alert(status.c_str() + 1);
        } else if (kw == "Select") {
            select_fixture(f);
        } else if (kw == "Fit") {
            if (s.count > 0) {  // no stall fits the row: nothing to spread
                // The leftover is spread over the stalls: 5 stalls at 36 in a row of 200 become 40
                // wide. stall_fit then takes the width from this pitch.
                s.pitch = s.row_length / s.count;
                stall_fit(s, 1);
            }
        } else if (kw == "Change") {
            if (!change_sizes(s, door, f, rails)) return 0;
        }
    }
}

int stall_rows(stall_set& s, stall_door* door, fixture_set& f, stall_rails* rails) {
    ent_insert rec;
    swap_record(rec, "Stall wall", s.group);
    bool have_end = false;
    const std::string start_prompt = "\nStarting point for row of " + s.kind_name + " stalls: ";
    for (;;) {
        ads_point first_start = {0, 0, 0};
        int none = 0;
        if (!prompt_point(0, nullptr, nullptr, start_prompt.c_str(), first_start, nullptr, &none, nullptr)) return 0;
        if (none) return 1;
        if (!ask_endpoint(s, first_start, have_end)) return 0;
        have_end = true;
        ads_point_set(first_start, s.start);
        undo_mark(0);
        ads_grdraw(s.start, s.end, 2, 1);
        // Angle and length must be set before stall_fit, which derives the candidate directions
        // from the one and the count from the other.
        s.row_angle = ads_angle(s.start, s.end);
        s.row_length = ads_distance(s.start, s.end);
        stall_fit(s, 0);
        if (!choose_side(s, rec)) {
            undo_mark(1);
            return 0;
        }
        for (;;) {
            if (!place_stalls(s, door, f, rails, rec)) {
                undo_mark(1);
                return 0;
            }
            // The row ends without a question once the remainder is no longer than the least stall
            // width.
            if (!(s.min_width.value < s.row_length)) break;
            std::string kw;
            if (!prompt_kword_default(0, "Exit X Continue", "\nExit and start new row/", "Continue", kw, nullptr)) {
                undo_mark(1);
                return 0;
            }
            if (kw == "Exit" || kw == "X") break;
            // A remainder shorter than the pitch becomes one narrower stall: 24 left after stalls
            // of 36 gives a pitch of 24 and a count of 1. The narrower width stays in the set for
            // later rows.
            if (s.row_length < s.pitch) s.pitch = s.row_length;
            stall_fit(s, 1);
        }
        close_row(s, first_start);
    }
}

namespace {

// Both commands: the sets, their defaults and blocks, the rows, the settings kept.
int run_stalls(bool toilets) {
    cmd_entry(CMD_NO_UNDO | CMD_XDATA);
    stall_work w;
    work_scope hang(w);
    al_group(1998, w.stalls.group);
    al_group(toilets ? 2000 : 2001, w.fixtures.group);
    if (toilets) {
        al_group(1997, w.fixtures.accessory_group);
        al_group(1999, w.rails.group);
        toilets_defaults(w);
        toilets_read_settings(w);
        toilets_load_values(w);
        w.door.offset = w.stalls.thickness.value;
    } else {
        urinals_defaults(w);
        urinals_read_settings(w);
        urinals_load_values(w);
    }
    // Both starting offsets come from values that are zero until the load above has filled them,
    // so they must follow it.
    w.fixtures.offset = w.stalls.width.value / 2;
    // The blocks are defined before the first question. The chain stops at the first failure, and
    // then no row is asked for and no values are saved.
    bool defined = block_item_define(w.stalls.stall) && block_item_define(w.fixtures.fixture);
    if (toilets)
        defined = defined && block_item_define(w.fixtures.seat) && block_item_define(w.fixtures.paper) &&
                  block_item_define(w.rails.straight) && block_item_define(w.rails.corner) &&
                  block_item_define(w.door.door);
    if (defined) {
        w.fixtures.height = fixture_height_of(w.fixtures, w.fixtures.fixture.plan);
        // The result is not looked at, so sizes changed in the run are saved after a cancel too.
        stall_rows(w.stalls, toilets ? &w.door : nullptr, w.fixtures, toilets ? &w.rails : nullptr);
        std::string path;
        if (toilets) {
            // The values go back into the inch or mm defaults first, because the file is written
            // from those.
            toilets_save_values(w);
            if (dfl_write_path(toilets_dfl_id, path)) toilets_write_settings(w, path);
        } else {
            urinals_save_values(w);
            if (dfl_write_path(urinals_dfl_id, path)) urinals_write_settings(w, path);
        }
    }
    hang.end();
    cmd_exit();
    return RSRSLT;
}

}  // namespace

int cmd_toilets() { return run_stalls(true); }
int cmd_urinals() { return run_stalls(false); }
