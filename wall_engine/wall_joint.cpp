/*
 * Gathers the walls ending at one point into a joint whose members are sorted once by entry and
 * then reached through lists of positions ordered by angle, entity name and handle.
 * wall_joint_make settles the geometry up front, while wall_lines and ages are looked up on demand
 * and kept. Because the lists hold positions, the member order must stay fixed once the joint is
 * made. The listing route and the record count are shared by all joints.
 */
#include "wall_engine/wall_joint.h"

#include "core/rbuf.h"
#include "core/settings.h"
#include "wall_engine/wall_line.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using planx::settings;

namespace {

wall_listing listing = wall_listing::joints;
long records_made = 0;

// Members leaving the joint closer in angle than this are not trusted to meet as the joint says.
constexpr double least_angle_apart = 1e-6;

// by_entity is sorted and searched with this same order, which the binary search in member_of
// depends on.
bool name_less(const ads_name a, const ads_name b) { return a[0] != b[0] ? a[0] < b[0] : a[1] < b[1]; }

// Handles are hexadecimal: the shorter is the older.
bool older(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

}  // namespace

// The route in force is saved before it is replaced, so nested routes must end in the reverse of
// the order they began.
wall_listing_route::wall_listing_route(wall_listing route) : before_(listing) { listing = route; }
wall_listing_route::~wall_listing_route() { listing = before_; }
wall_listing wall_listing_current() { return listing; }
long wall_joint_records_made() { return records_made; }
void wall_joint_count_records(long n) { records_made += n; }

int wall_joint::member_of(const ads_name e) const {
    auto at = std::lower_bound(by_entity.begin(), by_entity.end(), e, [&](int k, const ads_name x) {
        return name_less(members[static_cast<std::size_t>(k)].entity, x);
    });
    // lower_bound gives the first name not less than e, so an absent entity lands on its successor
    // or on the end.
    if (at == by_entity.end() || !ads_name_equal(members[static_cast<std::size_t>(*at)].entity, e)) return -1;
    return *at;
}

wall_line* wall_joint::line_of(wall_joint_member& m) {
    // Only a found line is kept: after a null the session is asked again on the next call, as the
    // wall may be built in between.
    if (!m.line) m.line = wall_line_find(m.entity);
    return m.line;
}

bool wall_joint::all_found() {
    // The list starts with every position and only shrinks, so later calls look up just the
    // members still on it.
    if (!unfound_made) {
        unfound.resize(members.size());
        for (std::size_t k = 0; k < members.size(); ++k) unfound[k] = static_cast<int>(k);
        unfound_made = true;
    }
    std::erase_if(unfound, [&](int k) {
        const wall_line* l = line_of(members[static_cast<std::size_t>(k)]);
        if (!l) return false;
        // The first member found sets the reference style, even a null one, which is why
        // style_seen is kept apart from the pointer.
        if (!style_seen) style = l->style;
        else if (l->style != style) styles_differ = true;
        style_seen = true;
        return true;
    });
    return unfound.empty();
}

std::shared_ptr<wall_joint> wall_joint_make(const ads_point at, std::vector<wall_joint_member> members) {
    auto j = std::make_shared<wall_joint>();
    j->at[0] = at[0];
    j->at[1] = at[1];
    std::sort(members.begin(), members.end(), [](const wall_joint_member& x, const wall_joint_member& y) {
        return x.entry < y.entry;
    });
    j->members = std::move(members);
    const std::size_t n = j->members.size();
    const double tol = settings().fuzzpt_tol;
    bool plain = true, level = n > 0;
    for (std::size_t k = 0; k < n; ++k) {
        wall_joint_member& m = j->members[k];
        const ads_real* far = m.end == WALL_AT_START ? m.b : m.a;
        const double dx = far[0] - at[0], dy = far[1] - at[1];
        m.angle = std::atan2(dy, dx);
        // Negating the greater-than makes a NaN length clear plain too; the gap test below does
        // the same.
        if (!(std::sqrt(dx * dx + dy * dy) > 4 * tol)) plain = false;
        const wall_joint_member& first = j->members.front();
        if (!(m.a[2] == first.a[2] && m.b[2] == first.a[2] && m.start_height == first.start_height &&
              m.end_height == first.start_height && m.start_height > 0.0))
            level = false;
    }
    j->by_angle.resize(n);
    j->by_entity.resize(n);
    for (std::size_t k = 0; k < n; ++k) j->by_angle[k] = j->by_entity[k] = static_cast<int>(k);
    auto member = [&](int k) -> const wall_joint_member& { return j->members[static_cast<std::size_t>(k)]; };
    // Stable, so members at equal angles stay in entry order.
    std::stable_sort(j->by_angle.begin(), j->by_angle.end(), [&](int x, int y) { return member(x).angle < member(y).angle; });
    std::sort(j->by_entity.begin(), j->by_entity.end(), [&](int x, int y) { return name_less(member(x).entity, member(y).entity); });
    j->angle_rank.resize(n);
    for (std::size_t k = 0; k < n; ++k) j->angle_rank[static_cast<std::size_t>(j->by_angle[k])] = static_cast<int>(k);
    // The last gap wraps round to the first member: angles -3.0 and 3.0 give 6.0, then -6.0 + 2
    // pi, about 0.28. A lone member gets the full 2 pi.
    for (std::size_t k = 0; plain && k < n; ++k) {
        double gap = member(j->by_angle[(k + 1) % n]).angle - member(j->by_angle[k]).angle;
        if (k + 1 == n) gap += 2 * std::numbers::pi;
        if (!(gap > least_angle_apart)) plain = false;
    }
    if (plain) {
        // No two far ends together: sorted by x, a pair within the tolerances lies close in it.
        std::vector<std::pair<double, double>> far(n);
        for (std::size_t k = 0; k < n; ++k) {
            const wall_joint_member& m = j->members[k];
            const ads_real* p = m.end == WALL_AT_START ? m.b : m.a;
            far[k] = {p[0], p[1]};
        }
        std::sort(far.begin(), far.end());
        // The inner loop stops at the first x more than 4 * tol away, since all later ones lie
        // further still.
        for (std::size_t k = 0; plain && k < n; ++k)
            for (std::size_t i = k + 1; i < n && far[i].first - far[k].first <= 4 * tol; ++i)
                if (std::fabs(far[i].second - far[k].second) <= 4 * tol) plain = false;
    }
    j->plain = plain;
    j->level = level;
    if (level) {
        j->z = j->members.front().a[2];
        j->height = j->members.front().start_height;
    }
    return j;
}

const std::vector<int>& wall_joint_by_age(wall_joint& j) {
    if (j.by_age.size() == j.members.size()) return j.by_age;
    std::vector<std::string> handles(j.members.size());
    for (std::size_t k = 0; k < j.members.size(); ++k) ent_handle(j.members[k].entity, handles[k]);
    j.by_age.resize(j.members.size());
    for (std::size_t k = 0; k < j.by_age.size(); ++k) j.by_age[k] = static_cast<int>(k);
    // Handles were read beforehand, so comparing does not touch the drawing. Length decides first:
    // "9F" sorts before "1A0", which plain text order would reverse.
    std::sort(j.by_age.begin(), j.by_age.end(), [&](int x, int y) {
        return older(handles[static_cast<std::size_t>(x)], handles[static_cast<std::size_t>(y)]);
    });
    return j.by_age;
}
