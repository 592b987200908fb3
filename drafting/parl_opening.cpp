// Stand-ins until the parallel-line tool is built: both refuse with a message and failure. They
// are weak, so a build that has the tool (or a test's doubles) replaces them.
#include "drafting/parl_opening.h"

namespace {
void not_available() { ads_printf("\nThe Parallel Lines tool is not available in this build."); }
}  // namespace

[[gnu::weak]] int parl_opening_update(ent_insert&, ent_insert&, int) {
    not_available();
    return 0;
}
[[gnu::weak]] int parl_opening_casing_recut(ent_insert&, double, double, int) {
    not_available();
    return 0;
}
