#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_lisp.h"
#include "host/session/link_rb.h"
#include "host/session/link_registry.h"
#include "host/session/link_state.h"
#include "host/session/tr_transcript.h"

#include <cctype>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace planx::host::link {

namespace {

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void say(const std::string& line) { transcript().print("\n" + line); }

// The path for a session command: on the same line, or asked for on the next one.
std::string path_argument(const std::string& rest, const std::string& prompt) {
    if (!rest.empty()) return rest;
    input::Line l = input::read_answer(prompt);
    if (l.kind != input::Line::Text) return {};
    return input::trim(l.text);
}

bool write_drawing(const std::string& path) {
    std::string error;
    auto& h = session_hooks();
    if (!h.save_drawing || !h.save_drawing(drawing(), path, error)) {
        state().save_error = error.empty() ? "write failed" : error;
        say("Cannot save the drawing to \"" + path + "\": " + state().save_error);
        return false;
    }
    state().save_error.clear();
    drawing().set_modified(false);
    return true;
}

void load_request() {
    send(RQXLOAD, [](int answer) {
        if (answer != RSRSLT) transcript().trace("the application did not load (answer " + std::to_string(answer) + ")");
    });
}

// `then` runs once the drawing is written (or could not be).
void save_as(const std::string& command, const std::string& path, bool rename, std::function<void()> then = {}) {
    set_session_var("CMDNAMES", command);
    set_session_var("SAVENAME", path);
    set_session_var("SAVEFILE", state().drawing_path);
    if (rename) state().output_pending = false;
    send(RQSAVE, [path, rename, then](int) {
        if (write_drawing(path) && rename) set_drawing_path(path);
        if (then) then();
    });
}

// SAVE: to the run's output while the first drawing is not saved yet, else to the drawing's own
// file, else to a file asked for. False when no file was given; `then` runs once it is written.
bool save_drawing(const std::string& rest, std::function<void()> then = {}) {
    State& s = state();
    if (s.output_pending) {
        save_as("SAVEAS", s.output_path, true, std::move(then));
        return true;
    }
    std::string path = s.drawing_path.empty() ? path_argument(rest, "Save drawing as: ") : s.drawing_path;
    if (path.empty()) return false;
    save_as("SAVE", path, s.drawing_path.empty(), std::move(then));
    return true;
}

// Before another drawing replaces this one, the host asks what becomes of its unsaved changes:
// Yes saves them first, No drops them, Cancel (as ^C and the end of the input) keeps the drawing.
// `then` runs once the drawing may go: at once, or when it is saved.
void unless_kept(std::function<void()> then) {
    if (!drawing().modified()) {
        then();
        return;
    }
    static const std::vector<input::Keyword> answers = input::parse_keywords("Yes No Cancel");
    std::string name = var_string("DWGNAME");
    for (;;) {
        input::Line l = input::read_answer("\nSave changes to " + name + "? [Yes/No/Cancel] <Yes>: ");
        if (l.kind != input::Line::Text) return;
        std::string t = input::trim(l.text);
        std::optional<std::string> answer = input::match_keyword(answers, t.empty() ? "Yes" : t);
        if (!answer) {
            say("Invalid option keyword.");
            continue;
        }
        if (*answer == "Cancel") return;
        if (*answer == "No") {
            then();
            return;
        }
        // The drawing goes only when it was written: a failed save keeps it, and what it holds.
        save_drawing({}, [then] {
            if (state().save_error.empty()) then();
        });
        return;
    }
}

// Ends the session (`command` names what the program is told ends it, if anything): the drawing
// goes to the run's output first, as SAVEAS when its name differs.
void end_session(const std::string& command, RunEnd how) {
    auto end = [command, how] {
        if (!command.empty()) set_session_var("CMDNAMES", command);
        send(RQEND, [how](int) {
            if (how == RunEnd::End && state().output_path.empty()) {
                if (state().drawing_path.empty()) say("The drawing has no name and was not saved.");
                else write_drawing(state().drawing_path);
            }
            throw Unwind{how, 0};
        });
    };
    const std::string& out = state().output_path;
    if (out.empty()) {
        end();
        return;
    }
    bool rename = state().drawing_path != out;
    save_as(rename ? "SAVEAS" : "SAVE", out, rename, end);
}

void run_lisp(const std::string& text) {
    auto& h = session_hooks();
    if (!h.eval_lisp) {
        say("; error: LISP is not available");
        return;
    }
    LispEval r = h.eval_lisp(text);
    if (r.status != RTNORM) {
        rb_free(r.value);
        say(r.error.empty() ? "; error: bad LISP expression" : r.error);
        return;
    }
    if (r.printable) say(!r.shown.empty() ? r.shown : h.print_lisp ? h.print_lisp(r.value) : std::string("?"));
    rb_free(r.value);
}

// An undo step around an application command; it ends in the journal it began in, since the
// command may open another drawing meanwhile.
class AppStep {
public:
    explicit AppStep(const std::string& name) : tag_(drawing().tag) {
        drawing().journal().begin_step(name);
    }
    ~AppStep() {
        if (drawing().tag == tag_) drawing().journal().end_step();
    }
    AppStep(const AppStep&) = delete;
    AppStep& operator=(const AppStep&) = delete;

private:
    std::int64_t tag_;
};

// Words after a command's name answer its first prompts, as a blank does on the host's command line.
void answer_with_words(const std::string& rest) {
    std::vector<std::string> words;
    std::istringstream in(rest);
    for (std::string w; in >> w;) words.push_back(w);
    input::source().push_front(words);
}

// An application command typed at the command line; false when the application has none.
bool run_app_command(const std::string& name, const std::string& rest) {
    if (!state().app_present) return false;
    auto code = find_function("C:" + name);
    if (!code) return false;
    answer_with_words(rest);
    // The whole command is one undo step, as a host command is: U takes back all it did.
    auto step = std::make_shared<AppStep>(name);
    if (has_handler(*code)) {
        CallResult r = call_function(*code, nullptr);
        rb_free(r.value);
        return true;
    }
    // No handler registered: the program dispatches the request itself (ads_getfuncode).
    push_frame(*code, nullptr);
    send(RQSUBR, [step](int) { rb_free(pop_frame().value); });
    return true;
}

bool run_session_command(const std::string& name, const std::string& rest) {
    State& s = state();
    if (name == "SAVE" || name == "QSAVE") {
        save_drawing(rest);
        return true;
    }
    if (name == "SAVEAS") {
        std::string path = path_argument(rest, "Save drawing as: ");
        if (!path.empty()) save_as("SAVEAS", path, true);
        return true;
    }
    if (name == "END") {
        end_session("END", RunEnd::End);
        return true;
    }
    if (name == "QUIT") {
        set_session_var("CMDNAMES", "QUIT");
        send(RQQUIT, [](int) { throw Unwind{RunEnd::Quit, 0}; });
        return true;
    }
    if (name == "NEW") {
        std::string path = rest;
        unless_kept([path] {
            set_session_var("CMDNAMES", "NEW");
            send(RQQUIT, [path](int) {
                set_drawing(db::Drawing::new_drawing());
                set_drawing_path(path);
                state().output_pending = false;
            });
            load_request();
        });
        return true;
    }
    if (name == "OPEN") {
        std::string path = path_argument(rest, "Enter name of drawing to open: ");
        if (path.empty()) return true;
        std::string error;
        auto& h = session_hooks();
        std::unique_ptr<db::Drawing> d = h.open_drawing ? h.open_drawing(path, error) : nullptr;
        if (!d) {
            say("Cannot open drawing \"" + path + "\": " + (error.empty() ? "read failed" : error));
            return true;
        }
        auto holder = std::make_shared<std::unique_ptr<db::Drawing>>(std::move(d));
        unless_kept([holder, path] {
            set_session_var("CMDNAMES", "OPEN");
            send(RQQUIT, [holder, path](int) {
                set_drawing(std::move(*holder));
                set_drawing_path(path);
                state().output_pending = false;
            });
            load_request();
        });
        return true;
    }
    if (name == "UNLOAD") {
        if (!s.app_present) {
            say("The application is not loaded.");
            return true;
        }
        send(RQXUNLD, [](int) {
            clear_functions();
            throw Unwind{RunEnd::Returned, 0, true};
        });
        return true;
    }
    return false;
}

}  // namespace

void command_step() {
    State& s = state();
    if (s.input_ended) return;
    // Nothing is shown for a prompt that no line will answer.
    if (!input::interactive()) {
        for (;;) {
            auto next = input::source().peek();
            if (!next) break;
            std::string t = input::trim(*next);
            if (t.empty() || t[0] == ';') {
                input::source().next();
                continue;
            }
            break;
        }
        if (input::source().exhausted()) {
            s.input_ended = true;
            end_session("", RunEnd::EndOfInput);
            return;
        }
    }
    ++s.command_entries;
    input::Line l = input::read_answer("\nCommand: ");
    if (l.kind == input::Line::End) {
        s.input_ended = true;
        end_session("", RunEnd::EndOfInput);
        return;
    }
    if (l.kind != input::Line::Text) return;
    planx::host::run_command_line(l.text);
    if (const auto& ended = session().links().command_ended) ended();
}

}  // namespace planx::host::link

namespace planx::host {

void run_command_line(const std::string& line) {
    using namespace link;
    std::string t = input::trim(line);
    if (t.empty()) return;
    if (t[0] == '(') {
        run_lisp(t);
        return;
    }
    std::size_t sp = t.find_first_of(" \t");
    std::string word = t.substr(0, sp);
    std::string rest = sp == std::string::npos ? std::string() : input::trim(t.substr(sp));
    // "_" (the global name) and "." (the built-in command) prefixes mean the same here.
    std::string name = upper(word);
    std::size_t skip = name.find_first_not_of("_.'");
    name = skip == std::string::npos ? std::string() : name.substr(skip);
    if (name.empty()) return;
    if (run_session_command(name, rest)) return;
    if (run_app_command(name, rest)) return;
    auto& h = session_hooks();
    if (h.host_command && h.host_command(t)) return;
    // A command a script defined (defun C:NAME), run as (C:NAME) with its value shown; the
    // host's own commands come first, as on the host.
    if (lisp_command_defined(name)) {
        answer_with_words(rest);
        AppStep step(name);
        run_lisp("(C:" + name + ")");
        return;
    }
    say("Unknown command \"" + upper(word) + "\".  Press F1 for help.");
}

bool names_command(const std::string& word) {
    using namespace link;
    std::string name = upper(input::trim(word));
    std::size_t skip = name.find_first_not_of("_.'");
    if (skip == std::string::npos || name.find_first_of(" \t") != std::string::npos) return false;
    name = name.substr(skip);
    static const char* const session_commands[] = {"SAVE", "QSAVE", "SAVEAS", "END", "QUIT", "NEW", "OPEN", "UNLOAD"};
    for (const char* c : session_commands)
        if (name == c) return true;
    if (state().app_present && find_function("C:" + name)) return true;
    return lisp_command_defined(name);
}

bool run_transparent_application(const std::string& name) {
    using namespace link;
    if (name.empty()) return false;
    if (state().app_present) {
        auto code = find_function("C:" + name);
        if (code && has_handler(*code)) {
            CallResult r = call_function(*code, nullptr);
            rb_free(r.value);
            return true;
        }
    }
    if (!lisp_command_defined(name)) return false;
    auto& h = session_hooks();
    if (!h.eval_lisp) return false;
    LispEval r = h.eval_lisp("(C:" + name + ")");
    if (r.status != RTNORM) say(r.error.empty() ? "; error: bad LISP expression" : r.error);
    rb_free(r.value);
    return true;
}

}  // namespace planx::host
