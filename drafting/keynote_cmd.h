// C:NRV_PLANX_KEYNOTES: keynotes placed from a keynote file's dialog (Add), the text of a keynote
// picked in the drawing shown (Preview), and a legend of the keynotes of a selection (Legend).
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/work_record.h"
#include "drawing/owned_rec.h"

#include <string>

// The run data of Add, hung while its dialogs run.
struct keynote_dialog : work_record {
    int dcl_id = 0;
    nlist_ptr divisions;
    nlist* selected = nullptr;   // the keynote to place
    nlist* division = nullptr;   // the division shown
    nlist* magnified = nullptr;  // the keynote "knotes_magnify" shows
    std::string path;            // the keynote file shown
    int division_index = 0;
    int keynote_index = 0;
};

// The id of a keynote text (its program data) or of a keynote symbol (the attribute whose tag is
// exactly the keynote tag, the last one when several are). 1 with the id, else 0.
int keynote_id_of(const ads_name ent, const char* tag, std::string& id);
// The three actions; each gives 1.
int keynote_add(const char* tag);
int keynote_preview(const char* tag);
int keynote_legend(const char* tag);

int cmd_keynotes();
