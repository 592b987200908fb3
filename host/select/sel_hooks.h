// The ads_initget waiting for the next prompt: entity picks and drags take keywords and bits from
// it. The session's own pending control by default; tests set their own.
#pragma once

#include "host/session/in_keywords.h"

#include <functional>
#include <vector>

namespace planx::select {

struct PromptControl {
    int bits = 0;
    std::vector<host::input::Keyword> keywords;  // as the session parsed ads_initget's list
};

// Takes (and clears) the pending ads_initget.
void sel_set_prompt_control_source(std::function<PromptControl()> take);
PromptControl sel_take_prompt_control();

}  // namespace planx::select
