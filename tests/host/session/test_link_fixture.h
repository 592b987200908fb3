// A session over the test application, with a small stand-in LISP evaluator: "(NAME args)" calls
// the application's function NAME with integer, real and string arguments; a few fixed
// expressions give fixed values; anything unbalanced is an error.
#pragma once

#include "apps/testapp.h"
#include "host/db/db_resbuf.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"
#include "host/session/link_registry.h"
#include "host/session/link_session.h"
#include "host/session/tr_transcript.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace planx::host::testing {

inline LispEval fake_lisp(const std::string& text) {
    LispEval r;
    int depth = 0;
    for (char c : text) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (depth != 0) {
        r.status = RTERROR;
        r.error = "; error: malformed list on input";
        return r;
    }
    if (text == "(list 1.5 2.5)") {
        r.value = link::rb_new(RTLB);
        resbuf* a = link::rb_new(RTREAL);
        resbuf* b = link::rb_new(RTREAL);
        resbuf* e = link::rb_new(RTLE);
        a->resval.rreal = 1.5;
        b->resval.rreal = 2.5;
        r.value->rbnext = a;
        a->rbnext = b;
        b->rbnext = e;
        return r;
    }
    if (text == "(quote Yes)") {
        r.value = link::rb_string("Yes");
        return r;
    }
    if (text == "(+ 40 2)") {
        r.value = link::rb_new(RTSHORT);
        r.value->resval.rint = 42;
        return r;
    }
    if (text == "nil" || text == "(quote nil)") return r;
    std::istringstream in(text.substr(1, text.size() - 2));
    std::string name;
    in >> name;
    auto code = link::find_function(name);
    if (!code) {
        r.status = RTERROR;
        r.error = "; error: no function definition: " + name;
        return r;
    }
    resbuf* args = nullptr;
    resbuf** tail = &args;
    std::string tok;
    while (in >> tok) {
        resbuf* rb;
        if (tok.front() == '"') {
            rb = link::rb_string(tok.substr(1, tok.size() - 2));
        } else if (tok.find('.') != std::string::npos) {
            rb = link::rb_new(RTREAL);
            rb->resval.rreal = std::stod(tok);
        } else {
            rb = link::rb_new(RTSHORT);
            rb->resval.rint = static_cast<short>(std::stoi(tok));
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    // ads_exit unwinds through here: the arguments are held so that they go either way.
    std::unique_ptr<resbuf, void (*)(resbuf*)> held(args, link::rb_free);
    link::CallResult c = link::call_function(*code, args);
    r.status = c.status;
    r.value = c.value;
    r.printable = !c.is_void;
    if (c.status != RTNORM) r.error = "; error: " + name + " failed";
    return r;
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fresh();
        testapp_log() = TestAppLog{};
    }
    // The host as at the start, with the stand-in evaluator.
    static void fresh() {
        reset_host();
        session_hooks().eval_lisp = fake_lisp;
    }
    void TearDown() override { reset_host(); }
    RunResult run(const std::vector<std::string>& lines) {
        input::source().set_lines(lines);
        return run_application(testapp_main, {"/opt/PLANX/PLANXWIN.EXE"});
    }
    // Feeds answers to direct calls of the prompt functions.
    void answers(const std::vector<std::string>& lines) { input::source().set_lines(lines); }
    std::string out() const { return transcript().text(); }
};

}  // namespace planx::host::testing
