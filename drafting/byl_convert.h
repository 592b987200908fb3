// BYL_2_BYB: a symbol drawing prepared for use as a block, its layer-0 entities and those of its
// block definitions taking the colour and linetype of their insert, and, in a 3D symbol drawing,
// linetype names that are no linetypes of acad.lin kept as rendering materials.
#pragma once

#include "ads.h"
#include "core/nlist.h"

#include <string>

// The change of one entity's data list (with its _NRV_RDX extended data): on layer "0" a BYLAYER
// colour and linetype become BYBLOCK; with three_d the material follows the linetype (BYLAYER
// none, BYBLOCK "BYBLOCK", a name of acad_lin unchanged, any other name itself). 1 when the list
// changed.
int byl_convert_list(resbuf** list, const nlist* acad_lin, bool three_d, bool material);

// 1 for a drawing name whose third character is "Q" or "Z" (quick 3D or 3D symbols).
bool byl_three_d_name(const std::string& name);

int cmd_byl_2_byb();
