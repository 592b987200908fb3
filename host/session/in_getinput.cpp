// ads_getinput: the text behind the last RTKWORD answer, a keyword typed at a prompt or the name
// of a block definition that ENDBLK has just completed.
#include "ads.h"
#include "host/session/host_state.h"
#include "host/session/in_prompt.h"

#include <cstring>

namespace {

// The host answers with at most this many characters, as its own input line holds.
constexpr std::size_t kMaxInput = ADS_MAXANSWER;

}  // namespace

extern "C" int ads_getinput(char* str) {
    if (str == nullptr) {
        planx::host::set_errno(72);
        return RTERROR;
    }
    const std::string& text = planx::host::input::last_keyword();
    std::size_t n = std::min(text.size(), kMaxInput);
    std::memcpy(str, text.data(), n);
    str[n] = '\0';
    return RTNORM;
}
