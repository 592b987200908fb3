#include "host/commands/cmd_interp.h"

#include "host/session/host_state.h"
#include "host/session/in_findfile.h"

#include "host/commands/cmd_core.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_undo.h"
#include "host/dxf/dxf.h"
#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_resbuf.h"
#include "host/session/host_session.h"
#include "host/session/in_parse.h"
#include "host/session/link_hooks.h"
#include "host/session/link_session.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

#include <cctype>
#include <deque>
#include <memory>
#include <sstream>
#include <unordered_map>

namespace planx::host::cmd {

namespace {

struct Running {
    const CommandDef* def = nullptr;
    std::unique_ptr<Ctx> ctx;
    Task task;
    Task::Handle current;
    std::size_t entry = 0;
    bool step = false;              // the command is an undo step of its own
    std::int64_t step_drawing = 0;  // in the journal of this drawing
    db::Journal::Savepoint start;   // where the journal stood when it began
};

// A step ends in the journal it began in: a drawing opened meanwhile has its own.
void end_step(const Running& r) {
    if (r.step && drawing().tag == r.step_drawing) drawing().journal().end_step();
}

// A command that changes its selection whole and fails changes nothing: what it did before it
// failed is taken back.
void roll_back(const Running& r) {
    if (r.step && r.def->whole && drawing().tag == r.step_drawing) drawing().journal().roll_back(r.start);
}

struct State {
    std::vector<std::unique_ptr<Running>> stack;  // transparent commands above the one they interrupt
    std::vector<JournalEntry> journal;
    bool driving = false;  // a command is running: a LISP answer may not start another one
    // Commands waiting at a prompt while a transparent application command or LISP function
    // runs: what it sends answers the innermost one.
    std::vector<Ctx*> answering;
};

State& state() { return session().part<State>(); }

std::string canonical(const std::string& sent) {
    std::size_t skip = sent.find_first_not_of("_.'");
    std::string n = skip == std::string::npos ? std::string() : sent.substr(skip);
    for (auto& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

const CommandDef* find(const std::string& sent) {
    // The table is fixed: its names looked up through a map made once (the first of a name wins,
    // as the scan in table order found it).
    static const std::unordered_map<std::string, const CommandDef*> by_name = [] {
        std::unordered_map<std::string, const CommandDef*> m;
        for (const CommandDef& d : cmd_table()) m.emplace(d.name, &d);
        return m;
    }();
    auto found = by_name.find(canonical(sent));
    return found == by_name.end() ? nullptr : found->second;
}

void say(const std::string& line) { transcript().print("\n" + line); }

// A cancelled command keeps what it says it keeps, inside its own step.
void keep_on_cancel(Running& r) {
    auto keep = std::move(r.ctx->on_cancel);
    r.ctx->on_cancel = nullptr;
    if (!keep || (r.step && drawing().tag != r.step_drawing)) return;
    try {
        keep(*r.ctx);
    } catch (const CmdError& x) {
        say(x.what());
    } catch (const CmdCancel&) {
    }
}

// Ends the top command after its task finished; the answers it left go back to the caller.
int finish(std::deque<Input>& leftover) {
    State& s = state();
    std::unique_ptr<Running> r = std::move(s.stack.back());
    s.stack.pop_back();
    int rc = RTNORM;
    JournalEntry& e = s.journal[r->entry];
    e.end = JournalEntry::End::Done;
    if (auto err = r->task.handle().promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const CmdError& x) {
            say(x.what());
            e.end = JournalEntry::End::Failed;
            rc = RTERROR;
        } catch (const CmdCancel&) {
            e.end = JournalEntry::End::Cancelled;
            rc = RTCAN;
            keep_on_cancel(*r);
        } catch (const std::exception& x) {
            say(std::string("; error: ") + x.what());
            e.end = JournalEntry::End::Failed;
            rc = RTERROR;
        }
        if (rc == RTERROR) roll_back(*r);
    }
    // A viewport moved, made or erased, or the paper view changed: the statuses follow, in the
    // command's own step.
    if (r->step && drawing().tag == r->step_drawing) layout_refresh();
    end_step(*r);
    for (auto& in : r->ctx->pending) leftover.push_back(std::move(in));
    return rc;
}

// Runs the top command as far as its answers go. True when it ended (rc set).
bool drive(std::deque<Input>& leftover, int& rc) {
    Running& r = *state().stack.back();
    r.ctx->waiting.reset();
    // A transparent command runs inside the drive of the one it interrupts.
    struct Driving {
        bool& flag;
        bool was;
        explicit Driving(bool& f) : flag(f), was(f) { flag = true; }
        ~Driving() { flag = was; }
    } driving(state().driving);
    r.current.resume();
    if (!r.task.done()) return false;
    rc = finish(leftover);
    return true;
}

void show_waiting_prompt() {
    State& s = state();
    if (s.stack.empty()) return;
    Ctx& c = *s.stack.back()->ctx;
    if (c.waiting && c.echo && !c.prompt_shown && !c.interactive_) {
        transcript().prompt("\n" + c.waiting->prompt);
        c.prompt_shown = true;
    }
}

// The journal's answers live in a vector that grows: point the running contexts at them again.
void repoint_journal() {
    State& s = state();
    for (auto& r : s.stack) r->ctx->journal = &s.journal[r->entry].answers;
}

bool start(const std::string& sent, std::deque<Input> rest, bool interactive, std::deque<Input>& leftover, int& rc) {
    State& s = state();
    const CommandDef* def = find(sent);
    if (!def) {
        say("Unknown command \"" + canonical(sent) + "\".  Press F1 for help.");
        rc = RTERROR;
        return true;
    }
    auto r = std::make_unique<Running>();
    r->def = def;
    r->ctx = std::make_unique<Ctx>(def->name);
    r->ctx->interactive_ = interactive;
    r->ctx->echo = interactive || sv_get_int("cmdecho") != 0;
    r->ctx->pending = std::move(rest);
    s.journal.push_back(JournalEntry{def->name, sent, {}, JournalEntry::End::Active});
    r->entry = s.journal.size() - 1;
    if (!interactive && r->ctx->echo) {
        transcript().prompt("\nCommand: ");
        transcript().answer(sent);
    }
    // UNDO and U set no variable: the note would be a step of its own for them to take back.
    if (def->undo_step) {
        drawing().journal().begin_step(def->name);
        r->step = true;
        r->step_drawing = drawing().tag;
        sv_set_str("cmdnames", def->name);
        r->start = drawing().journal().savepoint();
    }
    r->task = def->run(*r->ctx);
    r->task.handle().promise().current = &r->current;
    r->current = r->task.handle();
    s.stack.push_back(std::move(r));
    repoint_journal();
    return drive(leftover, rc);
}

int feed(std::deque<Input> inputs) {
    State& s = state();
    if (s.driving && !s.answering.empty()) {
        // A transparent command answering the prompt it was typed at; an empty call cancels
        // the waiting command once it is back.
        Ctx& waiting = *s.answering.back();
        if (inputs.empty()) waiting.transparent_cancel = true;
        for (auto& in : inputs) waiting.transparent_answers.push_back(std::move(in));
        return RTNORM;
    }
    if (s.driving) {
        // A LISP answer of a running command calling (command ...): the command is in the middle
        // of taking an answer and cannot take others now.
        say("; error: a host command cannot be started while one is taking an answer");
        return RTERROR;
    }
    if (inputs.empty()) {
        cmd_cancel();
        return RTNORM;
    }
    int rc = RTNORM;
    while (!inputs.empty()) {
        const Input& first = inputs.front();
        bool transparent = !s.stack.empty() && first.kind == Input::Text && !first.text.empty() &&
                           first.text[0] == '\'' && find(first.text) && find(first.text)->transparent;
        std::deque<Input> leftover;
        bool ended;
        if (!s.stack.empty() && !transparent) {
            Ctx& c = *s.stack.back()->ctx;
            for (auto& in : inputs) c.pending.push_back(std::move(in));
            inputs.clear();
            ended = drive(leftover, rc);
        } else {
            if (first.kind != Input::Text) {
                say("Unknown command \"" + (first.kind == Input::Number ? number_text(first.number) : std::string("?")) +
                    "\".  Press F1 for help.");
                cmd_cancel();
                return RTERROR;
            }
            std::string sent = first.text;
            inputs.pop_front();
            ended = start(sent, std::move(inputs), false, leftover, rc);
            inputs.clear();
            repoint_journal();
        }
        if (ended && rc != RTNORM) {
            cmd_cancel();
            return rc;
        }
        inputs = std::move(leftover);
    }
    show_waiting_prompt();
    return rc;
}

std::optional<Input> input_of(const resbuf* rb) {
    Input in;
    switch (rb->restype) {
    case RTSTR:
        in.text = rb->resval.rstring ? rb->resval.rstring : "";
        if (in.text == "\\") in.kind = Input::Pause;
        return in;
    case RTREAL:
    case RTANG:
    case RTORINT:
        in.kind = Input::Number;
        in.number = rb->resval.rreal;
        return in;
    case RTSHORT:
        in.kind = Input::Number;
        in.integer = true;
        in.number = rb->resval.rint;
        return in;
    case RTLONG:
        in.kind = Input::Number;
        in.integer = true;
        in.number = rb->resval.rlong;
        return in;
    case RTPOINT:
    case RT3DPOINT:
        in.kind = Input::Point;
        in.pt = {rb->resval.rpoint[0], rb->resval.rpoint[1],
                 rb->restype == RTPOINT ? sv_get_real("elevation") : rb->resval.rpoint[2]};
        return in;
    case RTENAME:
    case RTPICKS:
        in.kind = rb->restype == RTENAME ? Input::Ename : Input::Picks;
        ads_name_set(rb->resval.rlname, in.name);
        return in;
    case RTNIL:
        return in;  // nil answers RETURN
    default: return std::nullopt;
    }
}

}  // namespace

const std::vector<JournalEntry>& cmd_journal() { return state().journal; }
void cmd_journal_clear() {
    State& s = state();
    // Entries of running commands stay: they are still being written.
    std::vector<JournalEntry> keep;
    for (auto& r : s.stack) {
        keep.push_back(std::move(s.journal[r->entry]));
        r->entry = keep.size() - 1;
    }
    s.journal = std::move(keep);
    repoint_journal();
}

struct StandIn {
    std::function<std::optional<int>(const resbuf*)> f;
};

std::function<std::optional<int>(const resbuf*)>& stand_in() { return session().part<StandIn>().f; }

void cmd_set_stand_in(std::function<std::optional<int>(const resbuf* answers)> f) { stand_in() = std::move(f); }

int cmd_feed(const resbuf* answers) {
    if (stand_in())
        if (std::optional<int> rc = stand_in()(answers)) return *rc;
    std::deque<Input> inputs;
    for (const resbuf* rb = answers; rb && rb->restype != RTNONE; rb = rb->rbnext) {
        // A pick: (entity point) names the entity, picked at the point.
        if (rb->restype == RTLB && rb->rbnext && rb->rbnext->restype == RTENAME && rb->rbnext->rbnext &&
            (rb->rbnext->rbnext->restype == RTPOINT || rb->rbnext->rbnext->restype == RT3DPOINT) &&
            rb->rbnext->rbnext->rbnext && rb->rbnext->rbnext->rbnext->restype == RTLE) {
            Input in;
            in.kind = Input::Ename;
            ads_name_set(rb->rbnext->resval.rlname, in.name);
            const resbuf* at = rb->rbnext->rbnext;
            in.pt = {at->resval.rpoint[0], at->resval.rpoint[1],
                     at->restype == RTPOINT ? sv_get_real("elevation") : at->resval.rpoint[2]};
            in.picked = true;
            inputs.push_back(std::move(in));
            rb = rb->rbnext->rbnext->rbnext;
            continue;
        }
        if (rb->restype == RTLB || rb->restype == RTLE) continue;
        auto in = input_of(rb);
        if (!in) {
            say("Invalid answer type " + std::to_string(rb->restype) + " for a host command.");
            cmd_cancel();
            return RTERROR;
        }
        inputs.push_back(std::move(*in));
    }
    return feed(std::move(inputs));
}

bool cmd_active() { return !state().stack.empty(); }
int cmd_active_bits() { return cmd_active() ? 1 : 0; }

void cmd_cancel() {
    State& s = state();
    // Shown only for a command the transcript shows: one the program ran with cmdecho off ends
    // as quietly as it ran.
    bool any = std::any_of(s.stack.begin(), s.stack.end(), [](const auto& r) { return r->ctx->echo; });
    while (!s.stack.empty()) {
        std::unique_ptr<Running> r = std::move(s.stack.back());
        s.stack.pop_back();
        if (s.journal[r->entry].end == JournalEntry::End::Active) s.journal[r->entry].end = JournalEntry::End::Cancelled;
        keep_on_cancel(*r);
        end_step(*r);
        // r's task is destroyed here, releasing what the command held.
    }
    if (any) say("*Cancel*");
}

bool cmd_known(const std::string& name) { return find(name) != nullptr; }

bool cmd_names_command(const std::string& word) {
    std::string t = input::trim(word);
    if (t.empty() || t.find_first_of(" \t") != std::string::npos) return false;
    return cmd_known(t) || names_command(t);
}

Transparent run_transparent(Ctx& waiting, const std::string& typed) {
    State& s = state();
    if (const CommandDef* def = find(typed)) {
        if (!def->transparent) {
            say("** That command may not be invoked transparently **");
            return Transparent::Refused;
        }
        // It takes its answers from the script and ends before the waiting command goes on.
        std::deque<Input> leftover;
        int rc = RTNORM;
        start(typed, {}, true, leftover, rc);
        return Transparent::Ran;
    }
    s.answering.push_back(&waiting);
    struct Answered {
        std::vector<Ctx*>& stack;
        ~Answered() { stack.pop_back(); }
    } answered{s.answering};
    if (run_transparent_application(canonical(typed))) return Transparent::Ran;
    say("Unknown command \"" + canonical(typed) + "\".  Press F1 for help.");
    return Transparent::Refused;
}

bool cmd_run_line(const std::string& line) {
    State& s = state();
    if (s.driving) return false;
    std::istringstream words(line);
    std::deque<Input> inputs;
    for (std::string w; words >> w;) inputs.push_back(Input{Input::Text, w});
    if (inputs.empty()) return false;
    int rc = RTNORM;
    std::deque<Input> leftover;
    bool ended;
    if (!s.stack.empty()) {
        // A command the application left waiting takes the typed answers, then the script's.
        Ctx& c = *s.stack.back()->ctx;
        c.interactive_ = true;
        c.echo = true;
        c.prompt_shown = true;
        for (auto& in : inputs) c.pending.push_back(std::move(in));
        ended = drive(leftover, rc);
    } else {
        if (!find(inputs.front().text)) return false;
        std::string sent = inputs.front().text;
        inputs.pop_front();
        ended = start(sent, std::move(inputs), true, leftover, rc);
    }
    (void)ended;
    // Words the command did not take start the next commands, as a blank would.
    while (!leftover.empty() && s.stack.empty()) {
        std::string sent = leftover.front().text;
        leftover.pop_front();
        std::deque<Input> rest = std::move(leftover);
        leftover.clear();
        if (!find(sent)) {
            say("Unknown command \"" + canonical(sent) + "\".  Press F1 for help.");
            break;
        }
        start(sent, std::move(rest), true, leftover, rc);
    }
    return true;
}

void cmd_install_lisp(lisp::Evaluator& ev) {
    ev.set_variable("PAUSE", lisp::Value::string("\\"));
    ev.define("command", [](const lisp::Args& args) -> lisp::Result {
        if (args.empty()) {
            cmd_cancel();
            return lisp::Result::of(lisp::Value::nil());
        }
        lisp::ChainResult chain = lisp::to_chain(args);
        if (!chain.ok()) return lisp::Result::fail(chain.error);
        int rc = cmd_feed(chain.chain.get());
        if (rc == RTERROR) return lisp::Result::fail("; error: the host command was refused");
        if (rc == RTCAN) return lisp::Result::fail("; error: Function cancelled");
        return lisp::Result::of(lisp::Value::nil());
    });
}


std::string cmd_find_file(const std::string& name) { return find_file(name).value_or(std::string()); }

}  // namespace planx::host::cmd

extern "C" int ads_cmd(const struct resbuf* rbp) { return planx::host::cmd::cmd_feed(rbp); }
