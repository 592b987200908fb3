#include "core/program_session.h"

#include "core/clone_props.h"
#include "core/context.h"
#include "core/nlist.h"
#include "core/picker_state.h"
#include "core/rundefs.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "core/work_record.h"

namespace {

// No context open, nothing it saved for a command's end, no pick-first set or selection held.
void command_state_reset() {
    cmd_context_reset();
    saved_cmdecho = 0;
    saved_clayer.clear();
    SS_count = 0;
}

void running_defaults_reset() { dfl_registry.reset(); }
void clone_props_reset() { clone_entity_props.reset(); }
void picker_reset() { picker_ctx = nullptr; }

}  // namespace

program_session::program_session() : parts_("The program-session part") {
    // Every core part is added once here, so none can be refused.
    (void)parts_.add("settings", planx::reset_settings);
    (void)parts_.add("command context", command_state_reset);
    (void)parts_.add("variable stack", var_stack_discard);
    (void)parts_.add("working records", work_unhang_all);
    (void)parts_.add("running defaults", running_defaults_reset);
    (void)parts_.add("clone properties", clone_props_reset);
    (void)parts_.add("picker", picker_reset);
}

reg_status program_session::add_part(const std::string& name, part_reset reset) {
    if (reset == nullptr) return reg_refuse(reg_status::unknown, parts_.what(), name);
    return parts_.add(name, reset);
}

void program_session::reset() {
    for (const auto& [name, reset] : parts_) reset();
}

program_session& planx_session() {
    static program_session session;
    return session;
}
