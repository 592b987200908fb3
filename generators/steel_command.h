// C:NRV_PLANX_STEEL: structural steel members placed from the section tables, each a block of
// the section's outline inserted with the member's length.
#pragma once

#include "core/work_record.h"
#include "core/nlist.h"
#include "core/owned.h"

#include <string>

struct steel_state : work_record {
    int dcl_id = -1;
    int kind = 0;
    std::string selection = "0";
    nlist_ptr sections;
    double length = 0.0;  // the last length given, the next one's default
};

int cmd_steel();
// The series of members of one section; 1 on Exit, 0 on cancel or failure.
int steel_insert(steel_state& st);
// The section block from its outline; 1 when the block is defined.
int steel_build_block(steel_state& st, const nlist* section, const std::string& name, int flat);
// The name of a section's block: the table's name, or for a plan drawing its flat twin.
std::string steel_block_name(const nlist* section, int flat);
