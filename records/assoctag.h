// Associative tags: annotation blocks whose attributes show values of the object they are
// attached to, linked both ways by handle (the tag holds its object under 10025, the object its
// tags under 10026, newest first), so that a tag can be brought up to date and an object can
// find its tags.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/tool_hooks.h"
#include "drawing/owned_rec.h"
#include "records/assoctag_file.h"

#include <string>
#include <utility>
#include <vector>

// {source, attribute tag} of each field a tag block asks for (source "ACAD", "PLANX" or "*").
using assoctag_fields = std::vector<std::pair<std::string, std::string>>;

// What Add and the attaching runs keep between tags: the prepared tag INSERT, the block's
// specs and the insertion flags.
struct assoctag_run {
    insert_rec ins;
    std::string block;
    assoctag_specs specs;
    int flags = 0;
    bool chosen = false;
};

// The user chooses a tag block (assoctag.dfl made with its defaults when missing); the block is
// defined in the drawing. 1 with the choice (the block name in choice.block), else 0.
int assoctag_choose_block(assoctag_choice& choice);
// The tag INSERT of the chosen block prepared: scale, properties, rotation, the tag's extended
// data (object handle "0" for now) and the insertion flags (drag adds cursor dragging).
void assoctag_prepare(assoctag_run& run, const assoctag_choice& choice, bool drag);

// The values {STR1 attribute tag, STR2 raw value} of the object for the fields; the object is
// resolved first (a tag to its object, a wall piece to its baseline), ename becomes it. 1 with
// its handle and kind, 0 when it cannot be resolved (no values).
int assoctag_collect_values(ads_name object, const assoctag_fields& fields, nlist** values, std::string& handle,
                            std::string& kind);
// 1 to go on with the object, 0 to skip it (the user did not want a second tag of the block).
int assoctag_confirm_duplicate(ads_name object, const std::string& block);
// The tag's handle put first in the object's tag list (stale ones dropped). 1, or 0 when the
// object could not be rewritten (a locked layer is reported once in reported).
int assoctag_add_link(const ads_name object, const std::string& tag_handle, nlist** reported);
// Each ATTRIB of the tag whose tag names a value gets that value. 1 when all were written.
int assoctag_set_attribs(const ads_name tag, const nlist* values, nlist** reported);

// The handles of the brace group (or single 1005 item) under the tag in an application's
// extended data.
std::vector<std::string> assoctag_handles(resbuf* section, int tag);

// The actions of TAGS.
void assoctag_add();
void assoctag_update();
void assoctag_identify();
// A tag on the object at the point without picking (the first call chooses the block). 1 when a
// tag was placed.
int assoctag_attach(assoctag_run& run, const ads_name object, const ads_point point);

// C:NRV_PLANX_TAGS.
int cmd_tags();
// The tag hooks other tools reach the runs through.
assoctag_run* assoctag_run_new();
int assoctag_run_attach(assoctag_run& run, const ads_name object, const ads_point point);
void assoctag_run_free(assoctag_run* run);
