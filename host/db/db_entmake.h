// Making entities as ads_entmake does: single entities, complex entities in steps, block
// definitions, DIMSTYLE entries; what is under construction belongs to the drawing.
#pragma once

#include "host/db/db_errno.h"
#include "host/db/db_group.h"

#include <memory>
#include <optional>
#include <string>

struct resbuf;

namespace planx::db {

class Drawing;
struct Construction;
struct ChainParts;

// ads_entmake and ads_entmod on group lists (entity names as EntRef of the drawing, -3 before the
// extended data): the status the call answers and the errno of a refusal. Making ENDBLK answers
// RTKWORD; db_last_block_name then gives the block's name.
Outcome make_entity(Drawing& d, const GroupList& list);
Outcome make_entity(Drawing& d, GroupList&& list);  // takes the groups out of `list`
Outcome modify_entity(Drawing& d, const GroupList& list);
Outcome modify_entity(Drawing& d, GroupList&& list);
// The same of a chain read up to its -3 (resbuf_to_parts): extended data with nothing wrong in
// them go from the program's buffers straight to the packed form; any other is read as groups
// and takes the route above, refusals and all.
Outcome make_entity(Drawing& d, ChainParts&& parts);
Outcome modify_entity(Drawing& d, ChainParts&& parts);
// ads_entmod of a chain whose groups before its -3 are the entity's stored ones as they are
// (given back with new extended data): the call's answer, the groups neither read nor packed
// again. Nothing, with nothing done, for any other list: resbuf_to_parts and the route above.
std::optional<Outcome> modify_as_stored(Drawing& d, const resbuf* rb);

// ads_entmake of a chain with nothing wrong in it, packed straight from the program's buffers
// where it is read (db_entpack.h, db_xdata_pack.h), parts of complex entities and block members
// too: the call's answer. Nothing, with nothing done, for any other list (refused, a block's
// header or end, a dimension, a solid, ...): the routes above read it. `paper_space` tells
// whether paper space is current; asked only for a list that names no space outside a block
// definition, which those routes put in paper space then.
std::optional<Outcome> make_from_buffers(Drawing& d, const resbuf* rb, bool (*paper_space)());

// The name of the block the last ENDBLK completed in the drawing (the *U<n> given to an anonymous
// one); empty before any.
const std::string& db_last_block_name(const Drawing& d);

// True while a complex entity or a block definition is under construction.
bool db_making_complex(const Drawing& d);
bool db_making_block(const Drawing& d);

// Abandons whatever is under construction (what ads_entmake(NULL) does).
void db_abandon_construction(Drawing& d);

// While it lives, the drawing has nothing under construction: the host defines a block of its
// own (a drawing file inserted, a hatch, a dimension) on a construction state of its own, and the
// application's open block definition or complex entity comes back untouched afterwards.
class ConstructionAside {
public:
    explicit ConstructionAside(Drawing& d);
    ~ConstructionAside();
    ConstructionAside(const ConstructionAside&) = delete;
    ConstructionAside& operator=(const ConstructionAside&) = delete;

private:
    Drawing& d_;
    std::unique_ptr<Construction> saved_;
};

// A table entry keeps the entities it names (330 to 369) as their handles, as a drawing file does;
// a name that leads to nothing becomes handle "0".
void table_refs_to_handles(const Drawing& d, GroupList& groups);

}  // namespace planx::db
