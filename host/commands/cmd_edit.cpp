#include "host/commands/cmd_edit.h"

#include "host/commands/cmd_blocks.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_tables.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"

namespace planx::host::cmd {

namespace {

bool world_kind(const std::string& t) { return t == "LINE" || t == "POINT" || t == "3DFACE" || t == "VIEWPORT"; }
bool entity_kind(const std::string& t) {
    return t == "ARC" || t == "CIRCLE" || t == "TEXT" || t == "INSERT" || t == "ATTRIB" || t == "ATTDEF" ||
           t == "SHAPE" || t == "SOLID" || t == "TRACE";
}

void shift(db::GroupList& g, const geom::Vec3& d, std::initializer_list<int> codes) {
    for (auto& x : g) {
        bool hit = false;
        for (int c : codes) hit = hit || x.code == c;
        if (!hit) continue;
        if (auto* p = std::get_if<db::Point3>(&x.value)) *p = geom::geom_add(*p, d);
    }
}

geom::Vec3 in_ecs(const db::GroupList& g, const geom::Vec3& d) {
    geom::Frame f;
    if (!geom::geom_ecs_frame(db::group_point(g, 210, {0, 0, 1}), f)) return d;
    return geom::geom_from_wcs(f, d, true);
}

}  // namespace

std::vector<db::GroupList> lists_of(db::ObjId id) { return entity_lists(drawing(), {id}); }

bool displace(std::vector<db::GroupList>& lists, const geom::Vec3& d) {
    const db::GroupList* poly = nullptr;
    for (auto& g : lists) {
        std::string type = g.empty() || !g.front().str() ? "" : *g.front().str();
        if (world_kind(type)) {
            shift(g, d, {10, 11, 12, 13});
        } else if (entity_kind(type)) {
            shift(g, in_ecs(g, d), type == "SOLID" || type == "TRACE" ? std::initializer_list<int>{10, 11, 12, 13}
                                                                      : std::initializer_list<int>{10, 11});
        } else if (type == "POLYLINE") {
            poly = &g;
            bool is3d = (db::group_int(g, 70) & (8 | 16 | 64)) != 0;
            if (!is3d) {
                geom::Vec3 e = in_ecs(g, d);
                shift(g, {0, 0, e[2]}, {10});
            }
        } else if (type == "VERTEX") {
            if (!poly) return false;
            bool is3d = (db::group_int(*poly, 70) & (8 | 16 | 64)) != 0;
            if ((db::group_int(g, 70) & 128) && !(db::group_int(g, 70) & 64)) continue;  // a face record
            shift(g, is3d ? d : in_ecs(*poly, d), {10});
        } else if (type == "SEQEND") {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

void write_back(db::ObjId id, const std::vector<db::GroupList>& lists) {
    db::Drawing& d = drawing();
    const db::Entity* e = d.entity(id);
    if (!e || lists.empty()) return;
    std::vector<db::ObjId> parts{id};
    for (db::ObjId s : e->subs)
        if (const db::Entity* se = d.entity(s); se && !se->dead()) parts.push_back(s);
    for (std::size_t i = 0; i < parts.size() && i < lists.size(); ++i)
        d.edit(parts[i])->groups.assign(lists[i].begin() + 1, lists[i].end());
}

bool editable(db::ObjId id) {
    const db::Entity* e = drawing().entity(id);
    if (!e || e->erased || e->dead()) return false;
    return !db::layer_locked(drawing(), db::group_str(e->groups, 8, "0"));
}

}  // namespace planx::host::cmd
