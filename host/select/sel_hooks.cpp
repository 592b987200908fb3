/*
 * Hands a prompt its control bits and keywords through a replaceable function kept in the host
 * session, which by default takes the session's own pending ones.
 */
#include "host/select/sel_hooks.h"

#include "host/session/host_session.h"
#include "host/session/in_prompt.h"

namespace planx::select {

namespace {

PromptControl take_session_pending() {
    host::input::PendingInitget p = host::input::take_pending_initget();
    return {p.bits, std::move(p.keywords)};
}

struct ControlSource {
    std::function<PromptControl()> take = take_session_pending;
};

std::function<PromptControl()>& source() { return host::session().part<ControlSource>().take; }

}  // namespace

void sel_set_prompt_control_source(std::function<PromptControl()> take) {
    // A null function brings the default back; calling an empty std::function would throw.
    source() = take ? std::move(take) : std::function<PromptControl()>(take_session_pending);
}

PromptControl sel_take_prompt_control() { return source()(); }

}  // namespace planx::select
