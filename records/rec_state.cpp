/*
 * Holds two remembered names, which start and reset to "standard".
 */
#include "records/rec_state.h"

std::string rec_current_style = "standard";
std::string report_last_template = "standard";

void rec_state_reset() {
    rec_current_style = "standard";
    report_last_template = "standard";
}
