#include "drafting/dr_state.h"

nlist* clone_saved_props = nullptr;
std::string keynote_file_name;
std::string mparl_last_template = "standard";
