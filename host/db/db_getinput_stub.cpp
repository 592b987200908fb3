// PROVISIONAL: ads_getinput belongs to the session's input module, which answers with the last
// keyword. Until it lands, this answers with the name of the block the last ENDBLK completed, which
// is all the database needs of it. The session takes this over by deleting this file and
// registering db_on_block_defined(set_last_keyword) so that its own ads_getinput gives the name.
#include "host/db/db_entmake.h"
#include "host/db/db_errno.h"
#include "host/session/host_state.h"
#include "ads.h"

#include <cstring>

extern "C" int ads_getinput(char* str) {
    if (str == nullptr) {
        planx::host::set_errno(planx::db::err::kNullPointer);
        return RTERROR;
    }
    const std::string& name = planx::db::db_last_block_name();
    // The host's input buffers hold 132 characters; a block name is at most 31.
    std::size_t n = std::min<std::size_t>(name.size(), 131);
    std::memcpy(str, name.data(), n);
    str[n] = '\0';
    return name.empty() ? RTERROR : RTNORM;
}
