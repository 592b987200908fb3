#include "drafting/dr_state.h"

#include <numbers>

nlist* clone_saved_props = nullptr;
std::string keynote_file_name;
std::string mparl_last_template = "standard";
double elevpt_text_angle = std::numbers::pi / 4;
xy_aid_state xy_aid;

void dr_state_reset() {
    nlist_free(&clone_saved_props);
    keynote_file_name.clear();
    mparl_last_template = "standard";
    elevpt_text_angle = std::numbers::pi / 4;
    xy_aid = {};
}
