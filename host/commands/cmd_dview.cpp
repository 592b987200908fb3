// DVIEW: the objects to show while the view is set (RETURN: the host's own preview), then view
// options until eXit. POints sets target and camera (the view centred on the target), Distance
// the camera's distance and perspective on, Zoom the lens (in perspective) or the height, TWist
// the view twist, CLip the clipping planes, PAn moves the view, Off turns the perspective off,
// Undo takes back the last option. Hide is recorded.
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_view.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

// Bits of view_mode. The last one says where the front clipping plane sits: at the stored front
// distance when set, at the camera when clear.
constexpr int kPerspective = 1, kFront = 2, kBack = 4, kFrontNotAtEye = 16;

// The direction vector runs from the target to the camera, so its length is the camera distance.
double distance(const db::ViewportView& v) { return geom::geom_length(v.direction); }

// In perspective the height follows the lens and the distance.
void lens_height(db::ViewportView& v) {
    // Does nothing outside perspective, so callers must set the perspective bit and the new
    // direction or lens first.
    if (v.view_mode & kPerspective) v.height = geom::geom_lens_height(distance(v), v.lens);
}

}  // namespace

Task cmd_dview(Ctx& c) {
    std::vector<db::ObjId> shown;
    co_await select_objects(c, shown);
    // Lives for one run of the command, so Undo cannot go back past the view DVIEW started with.
    std::vector<db::ViewportView> undo;
    for (;;) {
        Reply r = co_await c.ask("CAmera/TArget/Distance/POints/PAn/Zoom/TWist/CLip/Hide/Off/Undo/<eXit>: ", kEmpty,
                                 "CAmera TArget Distance POints PAn Zoom TWist CLip Hide Off Undo eXit");
        if (r.kind == Reply::Empty || r.is("eXit")) co_return;
        // Read afresh on each pass. The options work on this copy, and the view itself changes at
        // the end of the loop, so an option that continues early leaves it alone.
        db::ViewportView v = sv_view_state();
        if (r.is("Undo")) {
            if (undo.empty()) {
                c.say("Nothing to undo.");
                continue;
            }
            sv_set_view_state(undo.back());
            undo.pop_back();
            continue;
        }
        db::ViewportView before = v;
        if (r.is("Off")) {
            v.view_mode &= ~kPerspective;
        } else if (r.is("Hide")) {
            continue;
        } else if (r.is("POints")) {
            db::Point3 t_shown = view_shown_point(v.target);
            Reply t = co_await c.ask("Enter target point <" + point_text(t_shown) + ">: ", kPoint | kEmpty);
            geom::Vec3 target = t.kind == Reply::Point ? view_input_point(t.pt) : v.target;
            // Taken from the old target, so RETURN at the camera prompt keeps the camera in place
            // while the target moves. With the target at the origin and direction (0,0,10), a new
            // target (3,0,0) gives direction (-3,0,10).
            geom::Vec3 eye = geom::geom_add(v.target, v.direction);
            Reply e = co_await c.ask("Enter camera point <" + point_text(view_shown_point(eye)) + ">: ", kPoint | kEmpty);
            if (e.kind == Reply::Point) eye = view_input_point(e.pt);
            geom::Vec3 dir = geom::geom_sub(eye, target);
            if (!(geom::geom_length(dir) > 0)) {
                c.say("Camera and target points may not be coincident.");
                continue;
            }
            v.target = target;
            v.direction = dir;
            // The view centre is measured from the target, so zero puts the target in the middle.
            v.center_x = v.center_y = 0;
            lens_height(v);
        } else if (r.is("Distance")) {
            Reply d = co_await c.ask("New camera/target distance <" + number_text(distance(v)) + ">: ", kNumber | kEmpty);
            double want = d.kind == Reply::Number ? d.number : distance(v);
            if (!(want > 0)) c.fail("Value must be positive and nonzero.");
            geom::Vec3 unit;
            // A direction without length cannot be scaled, so the camera goes straight above the
            // target.
            if (!geom::geom_unit(v.direction, unit)) unit = {0, 0, 1};
            v.direction = geom::geom_scale(unit, want);
            // Set even when RETURN keeps the distance, and before lens_height, which depends on
            // it.
            v.view_mode |= kPerspective;
            lens_height(v);
        } else if (r.is("Zoom")) {
            if (v.view_mode & kPerspective) {
                Reply z = co_await c.ask("Adjust lenslength <" + number_text(v.lens) + "mm>: ", kNumber | kEmpty);
                if (z.kind == Reply::Number) {
                    if (!(z.number > 0)) c.fail("Value must be positive and nonzero.");
                    v.lens = z.number;
                }
                lens_height(v);
            } else {
                Reply z = co_await c.ask("Adjust zoom scale factor <1>: ", kNumber | kEmpty);
                if (z.kind == Reply::Number) {
                    if (!(z.number > 0)) c.fail("Value must be positive and nonzero.");
                    // A larger factor shows less of the drawing: height 10 with factor 2 becomes
                    // 5.
                    v.height /= z.number;
                }
            }
        } else if (r.is("TWist")) {
            // The twist is held in radians and turned into degrees for the prompt alone.
            Reply a = co_await c.ask("New view twist <" + number_text(v.twist * 180 / std::numbers::pi) + ">: ",
                                     kAngle | kEmpty);
            if (a.kind == Reply::Number) v.twist = a.number;
        } else if (r.is("PAn")) {
            Reply a = co_await c.ask("Displacement base point: ", kPoint);
            Reply b = co_await c.ask("Second point: ", kPoint);
            geom::Vec2 p = display_of(to_wcs(a.pt)), q = display_of(to_wcs(b.pt));
            // The centre moves against the displacement so that the picture follows it: dragging
            // from x = 1 to x = 4 lowers center_x by 3.
            v.center_x -= q.x - p.x;
            v.center_y -= q.y - p.y;
        } else if (r.is("CLip")) {
            Reply k = co_await c.ask("Back/Front/<Off>: ", kEmpty, "Back Front Off");
            if (k.kind == Reply::Empty || k.is("Off")) {
                // Switches both planes off but keeps their distances, so ON can bring them back
                // later.
                v.view_mode &= ~(kFront | kBack);
            } else if (k.is("Back")) {
                Reply d = co_await c.ask("ON/OFF/<Distance from target> <" + number_text(v.back) + ">: ",
                                         kNumber | kEmpty, "ON OFF");
                if (d.is("OFF")) {
                    v.view_mode &= ~kBack;
                } else {
                    if (d.kind == Reply::Number) v.back = d.number;
                    // ON, RETURN and a number all switch the plane on; just the number changes its
                    // distance.
                    v.view_mode |= kBack;
                }
            } else {
                Reply d = co_await c.ask("Eye/ON/OFF/<Distance from target> <" + number_text(v.front) + ">: ",
                                         kNumber | kEmpty, "Eye ON OFF");
                if (d.is("OFF")) {
                    v.view_mode &= ~kFront;
                } else if (d.is("Eye")) {
                    // The stored front distance is kept but no longer used for the plane's
                    // position until a number is given.
                    v.view_mode = (v.view_mode | kFront) & ~kFrontNotAtEye;
                } else {
                    if (d.kind == Reply::Number) {
                        v.front = d.number;
                        v.view_mode |= kFrontNotAtEye;
                    }
                    // ON or RETURN leaves kFrontNotAtEye as it was, so the plane returns where it
                    // last stood, at the camera or at its distance.
                    v.view_mode |= kFront;
                }
            }
        } else {
            c.fail("DVIEW option " + r.text + " is not available here.");
        }
        // An option that changed nothing is not recorded, so each Undo takes back a visible
        // change.
        if (v == before) continue;
        undo.push_back(before);
        sv_set_view_state(v);
    }
}

}  // namespace planx::host::cmd
