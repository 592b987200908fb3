#include "host/select/sel_hooks.h"

#include "ads.h"

namespace planx::select {

namespace {

PromptControl drop_pending() {
    ads_initget(0, nullptr);
    return {};
}

std::function<PromptControl()>& source() {
    static std::function<PromptControl()> take = drop_pending;
    return take;
}

}  // namespace

void sel_set_prompt_control_source(std::function<PromptControl()> take) {
    source() = take ? std::move(take) : std::function<PromptControl()>(drop_pending);
}

PromptControl sel_take_prompt_control() { return source()(); }

}  // namespace planx::select
