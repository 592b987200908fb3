/*
 * Holds the drafting tools' shared settings; the reset repeats two starting values by hand, so
 * change both places together.
 */
#include "drafting/dr_state.h"

#include <numbers>

nlist_ptr clone_saved_props;
std::string keynote_file_name;
std::string mparl_last_template = "standard";
double elevpt_text_angle = std::numbers::pi / 4;
xy_aid_state xy_aid;

void dr_state_reset() {
    clone_saved_props.reset();
    keynote_file_name.clear();
    mparl_last_template = "standard";
    elevpt_text_angle = std::numbers::pi / 4;
    xy_aid = {};
}
