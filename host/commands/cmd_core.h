// What every emulated host command is written against: the answers it asks for, the context
// that hands them out, and the shared helpers for entities made in the current UCS.
#pragma once

#include "ads.h"
#include "host/commands/cmd_task.h"
#include "host/db/db_group.h"
#include "host/geom/geom_vec.h"
#include "host/session/in_keywords.h"

#include <deque>
#include <map>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace planx::host::cmd {

// One answer as the application sent it, or a pause that the script answers.
struct Input {
    enum Kind { Text, Number, Point, Ename, Picks, Pause } kind = Text;
    std::string text;
    double number = 0;
    bool integer = false;
    db::Point3 pt{0, 0, 0};  // UCS; an entity's pick point when `picked`
    ads_name name = {0, 0};
    bool picked = false;  // an entity name sent with the point it was picked at
};

// What a prompt accepts.
enum Accept : unsigned {
    kEmpty = 1u,     // RETURN (the default, or the end of a list)
    kPoint = 2u,     // a point (UCS)
    kNumber = 4u,    // a number (typed as a distance)
    kText = 8u,      // any text (names, values)
    kEname = 16u,    // an entity name
    kPicks = 32u,    // a selection set
    kAngle = 64u,    // a number typed as an angle (degrees in the current units)
};

struct Question {
    std::string prompt;
    unsigned accept = 0;
    std::string keywords;  // as ads_initget takes them ("Group End Back")
    // A command name read from the script is no answer: the line stays for the command prompt
    // and the question gets RETURN (the starters end so at the next command).
    bool yields_to_commands = false;
};

struct Reply {
    enum Kind { Empty, Point, Number, Keyword, Text, Ename, Picks } kind = Empty;
    db::Point3 pt{0, 0, 0};  // UCS
    double number = 0;
    std::string text;  // keyword (global name) or text
    ads_name name = {0, 0};
    bool picked = false;  // an entity name that came with its pick point (pt)
    bool is(const char* keyword) const { return kind == Keyword && text == keyword; }
};

// A failed command: the message is shown on its own line and ads_command answers RTERROR.
struct CmdError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The user cancelled at a script prompt: ads_command answers RTCAN.
struct CmdCancel {};

class Ctx;

// Asks for one answer; the command is suspended until there is one.
struct Ask {
    Ctx* ctx;
    Question q;
    bool await_ready();
    void await_suspend(std::coroutine_handle<>) {}
    Reply await_resume();
    Reply got_{};
    bool has_ = false;
};

// The command's side of the interpreter.
class Ctx {
public:
    explicit Ctx(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    Ask ask(std::string prompt, unsigned accept, std::string keywords = {}) {
        return Ask{this, Question{std::move(prompt), accept, std::move(keywords)}};
    }
    Ask ask(Question q) { return Ask{this, std::move(q)}; }
    // A line of the command's output (messages, listings).
    void say(const std::string& line);
    // Ends the command with RTERROR and the message.
    [[noreturn]] void fail(const std::string& message);
    // Whether the answers are read from the script rather than sent (typed command, pause).
    bool interactive() const { return interactive_; }
    // What the command keeps of its work when it is cancelled (an empty call, ^C in the script):
    // run once, inside the command's undo step, after the command itself has stopped; it must
    // own what it needs.
    std::function<void(Ctx&)> on_cancel;

    // --- interpreter side ---
    std::deque<Input> pending;
    bool interactive_ = false;  // every missing answer is read from the script
    bool echo = true;           // prompts and answers shown (cmdecho)
    bool prompt_shown = false;
    std::optional<Question> waiting;
    std::vector<std::string>* journal = nullptr;  // answers of the journal entry
    // What a transparent command run at this command's prompt sent it (ads_command while the
    // command waits), and whether it cancelled the command (an empty call).
    std::deque<Input> transparent_answers;
    bool transparent_cancel = false;
    // Resolves the next answer to the question; none when the command must wait for one.
    std::optional<Reply> next(const Question& q);

private:
    std::optional<Reply> from_script(const Question& q, bool prompt_done);
    // 'NAME read at the prompt: runs it; the reply it sent, or none when the prompt is asked again.
    std::optional<Reply> after_transparent(const Question& q, const std::string& typed);
    std::string name_;
};

using CommandFn = Task (*)(Ctx&);

struct CommandDef {
    const char* name;  // upper case, without prefixes
    CommandFn run;
    bool undo_step = true;     // wrapped in an undo step of its own (UNDO and U are not)
    bool whole = false;        // changes all it selected or nothing: a failure takes back its step
    bool transparent = false;  // may run as 'NAME at another command's prompt
};

// 'NAME typed at a prompt of a running command: a transparent host command, an application
// command or a LISP C: function runs with the waiting command suspended; what it sends with
// ads_command lands in the waiting command's transparent_answers. Refused (the host's message
// shown): a host command that is not transparent, or a name that is no command.
enum class Transparent { Ran, Refused };
Transparent run_transparent(Ctx& waiting, const std::string& typed);

// ---- helpers for the commands ----

// UCS to WCS, points and directions.
geom::Vec3 to_wcs(const db::Point3& ucs);
geom::Vec3 dir_to_wcs(const db::Point3& ucs);
// The Z axis of the UCS in the WCS: the extrusion of entities made in it.
geom::Vec3 ucs_normal();
// A WCS point in the entity system of an extrusion.
geom::Vec3 wcs_to_ecs(const geom::Vec3& wcs, const geom::Vec3& normal);
// UCS point to the ECS of the UCS's own Z axis (ARC, CIRCLE, TEXT, INSERT, 2D polylines).
geom::Vec3 ucs_to_ecs(const db::Point3& ucs);
// The rotation in the ECS of an angle measured in the UCS.
double ucs_angle_to_ecs(double angle);

// The common groups of a new entity: current layer, colour, linetype, thickness; 210 when the
// UCS is not parallel to the world.
db::GroupList current_props(bool with_thickness, bool with_extrusion);
// Makes the entity (group 0 first); a refusal fails the command.
void make(Ctx& c, const db::GroupList& list);
// lastpoint after a point of a command.
void set_lastpoint(const db::Point3& ucs);
// Text of a number / point for the journal and the transcript.
std::string number_text(double v);
std::string point_text(const db::Point3& p);

// The answers of "Select objects:" as a list of entity names; tests may replace them.
using SelectObjects = std::function<Task(Ctx& c, std::vector<db::ObjId>& out)>;
void set_select_objects(SelectObjects hook);
// A window given while selecting (Window or Crossing): its two corners (UCS).
struct SelectWindow {
    db::Point3 a{0, 0, 0}, b{0, 0, 0};
};
// With `windows`, the windows given are noted there in order.
Task select_objects(Ctx& c, std::vector<db::ObjId>& out, std::vector<SelectWindow>* windows = nullptr);

}  // namespace planx::host::cmd

namespace planx::host::cmd {

// Where the last LINE or ARC ended and the direction it ran there (UCS), for continuation.
struct Continuation {
    bool valid = false;
    db::Point3 end{0, 0, 0};
    double angle = 0;
};
Continuation& continuation();

// What the commands remember between runs in a session (defaults offered, previous states);
// the session's reset starts it afresh.
struct SavedUcs {
    db::Point3 origin{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
    std::string name;
};
struct SavedView {
    db::Point3 center{0, 0, 0};
    double size = 0;
};
struct MenuGroup {
    std::string group;  // upper case
    std::string file;   // the menu file it was loaded from
};
struct CmdSession {
    Continuation continuation;
    std::vector<SavedUcs> ucs_previous;
    std::map<int, std::vector<SavedView>> view_previous;  // by view: 0 the tiled one, else the viewport
    double pline_width = 0, circle_radius = 1, donut_inside = 0.5, donut_outside = 1, text_rotation = 0;
    std::string last_block;
    std::vector<MenuGroup> menu_groups;
    std::string shown_slide;  // the last slide VSLIDE showed, and how many vectors and fills it held
    std::size_t shown_slide_items = 0;
};
CmdSession& cmd_session();

}  // namespace planx::host::cmd
