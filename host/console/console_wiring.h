// Connects the session's hooks to the host modules that serve them (conversions, variables,
// LISP, host commands, the DXF reader and writer, the path layer).
#pragma once

namespace planx::console {

void wire_host();

}  // namespace planx::console
