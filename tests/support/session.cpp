/*
 * Brings the host and the program back to a known start between tests and gives access to the
 * captured transcript. A cleared transcript is not empty but holds one mark character, which is
 * taken off again on reading.
 */
#include "support/session.h"

#include "core/hostcall.h"
#include "core/program_session.h"
#include "core/settings.h"
#include "host/host_setup.h"
#include "host/session/tr_transcript.h"
#include "program/planx_register.h"

#include <gtest/gtest.h>

namespace planx::test {

// The host as a new process has it; its transcript is captured and shown nowhere.
void reset_session() { host::reset_host(); }

namespace {

constexpr char mark = '#';

}  // namespace

void clear_transcript() {
    host::transcript().clear();
    host::transcript().print(std::string(1, mark));
}

// "#abc" reads as "abc"; a text that does not begin with the mark is returned whole.
std::string transcript_text() {
    const std::string& t = host::transcript().text();
    return t.empty() || t[0] != mark ? t : t.substr(1);
}

void register_program() {
    host_calls_set(host_calls_ads());
    // Remembering the length first limits the failure message to what the registration itself
    // printed.
    const std::size_t from = host::transcript().text().size();
    EXPECT_EQ(planx_register(), reg_status::ok)
        << "two parts of the program claim one thing:" << host::transcript().text().substr(from);
}

// Session and settings go back to their starting state before the parts register again.
void reset_program() {
    planx_session().reset();
    settings_defaults();
    register_program();
}

}  // namespace planx::test
