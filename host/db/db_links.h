// Handles one record or object holds of others, read and rewritten where they are kept as text:
// brace groups (reactors, extension dictionary, an application's own), kept tags, objects and
// the 1005 groups of extended data. Copies use it to name their own copies, the writer to leave
// out links to what it does not write.
#pragma once

#include "host/db/db_drawing.h"

#include <functional>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>

namespace planx::db {

using HandleMap = std::unordered_map<Handle, Handle>;
// Of any memory resource: a set made and dropped at once (the writer's) takes its room in a few
// blocks, so that it leaves no scattered free nodes behind for the next allocations to sort.
using HandleSet = std::pmr::unordered_set<Handle>;

// Codes whose value names another record or object (pointers, owners, 1005 of extended data).
bool link_code(int code);

// The owner of an object: its head's 330 (a kept object's first 330 outside a brace group).
Handle object_owner(const DbObject& o);

// The handles of the objects (and their owners') found by `owner`: every object whose owner chain
// reaches one of `roots`, in the objects' order.
std::vector<Handle> objects_owned(const Objects& objects, const HandleSet& roots);

// Rewrites the links of a copy by `map`. Reactors naming what is not in the map and an extension
// dictionary not copied are dropped, any other link not in the map stays. `foreign_kind` is the
// entity kind for tags kept whole (a hatch keeps its boundary only when all of it was copied, an
// image its reactor object only when it was copied), empty for other tags.
void remap_tags(RawTags& tags, const HandleMap& map, std::string_view foreign_kind = {});
void remap_xdata(Xdata& x, const HandleMap& map);
void remap_object(DbObject& o, const HandleMap& map);

// Whether the object's reactors name `h`; adds `added` to them.
bool reactors_name(const DbObject& o, Handle h);
void add_reactor(DbObject& o, Handle added);

// The tags [0, tags.size()) as a file gets them when the records and objects of `gone` are not
// written: reactors, an extension dictionary, group members and dictionary entries naming them
// are left out, and a hatch (`kind`) whose boundary is among them loses its associativity.
// `out(code, value)` takes each tag written. Tags are anything with `code` and `value`.
template <class Tags, class Out>
void write_without(const HandleSet& gone, const Tags& tags, std::string_view kind, Out out);

bool named_gone(const HandleSet& gone, std::string_view value);

template <class Tags, class Out>
void write_without(const HandleSet& gone, const Tags& tags, std::string_view kind, Out out) {
    const std::size_t n = tags.size();
    std::string_view subclass;
    bool hatch_loose = false;  // a hatch that follows a boundary not written
    if (kind == "HATCH")
        for (std::size_t i = 0; i < n; ++i) {
            if (tags[i].code == 100) subclass = tags[i].value;
            if (subclass == "AcDbHatch" && tags[i].code == 97)
                for (std::size_t j = i + 1; j < n && tags[j].code == 330; ++j)
                    hatch_loose = hatch_loose || named_gone(gone, tags[j].value);
        }
    subclass = {};
    bool dictionary = kind == "DICTIONARY" || kind == "ACDBDICTIONARYWDFLT";
    for (std::size_t i = 0; i < n; ++i) {
        const int code = tags[i].code;
        std::string_view value = tags[i].value;
        if (code == 102 && value.starts_with("{")) {
            std::size_t end = i + 1;
            while (end < n && !(tags[end].code == 102 && tags[end].value == "}")) ++end;
            bool reactors = value == "{ACAD_REACTORS", xdict = value == "{ACAD_XDICTIONARY";
            if (reactors || xdict) {
                std::size_t kept = 0;
                for (std::size_t j = i + 1; j < end; ++j) kept += !named_gone(gone, tags[j].value);
                if (kept > 0 && (reactors || kept == end - i - 1)) {
                    out(code, value);
                    for (std::size_t j = i + 1; j < end; ++j)
                        if (!named_gone(gone, tags[j].value)) out(tags[j].code, tags[j].value);
                    if (end < n) out(tags[end].code, tags[end].value);
                }
                i = end;
                continue;
            }
        }
        if (code == 100) subclass = value;
        if (dictionary && code == 3 && i + 1 < n && (tags[i + 1].code == 350 || tags[i + 1].code == 360) &&
            named_gone(gone, tags[i + 1].value)) {
            ++i;
            continue;
        }
        if (subclass == "AcDbGroup" && code == 340 && named_gone(gone, value)) continue;
        if (hatch_loose && subclass == "AcDbHatch") {
            if (code == 71) {
                out(code, "0");
                continue;
            }
            if (code == 97 && i + 1 < n && tags[i + 1].code == 330) {
                out(code, "0");
                while (i + 1 < n && tags[i + 1].code == 330) ++i;
                continue;
            }
        }
        out(code, value);
    }
}

}  // namespace planx::db
