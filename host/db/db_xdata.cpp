#include "host/db/db_xdata.h"

#include "host/db/db_entcheck.h"
#include "host/db/db_errno.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace planx::db {

namespace {

template <class List>
SplitList split(List& list) {
    SplitList s;
    auto part = list.begin();
    for (; part != list.end() && part->code != -3; ++part) {}
    s.has_xdata = part != list.end();
    auto move_or_copy = [](auto from, auto to, GroupList& out) {
        if constexpr (std::is_const_v<List>)
            out.assign(from, to);
        else
            out.assign(std::make_move_iterator(from), std::make_move_iterator(to));
    };
    move_or_copy(list.begin(), part, s.groups);
    if (s.has_xdata) move_or_copy(part + 1, list.end(), s.xdata);
    return s;
}

}  // namespace

SplitList split_at_xdata(const GroupList& list) { return split(list); }
SplitList split_at_xdata(GroupList&& list) { return split(list); }

bool app_registered(const Drawing& d, const std::string& app) { return entry_exists(d, "APPID", app); }

int parse_xdata(const Drawing& d, GroupList groups, Xdata& out) {
    out.clear();
    int depth = 0;
    auto is_app = [](const Group& x) { return x.code == 1001; };
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        Group& g = *it;
        if (g.code == 1001) {
            if (depth != 0) return err::kXdataNesting;
            const std::string* app = g.str();
            if (app == nullptr || !app_registered(d, *app)) return err::kXdataApp;
            out.push_back({upper(*app), {}});
            // The section runs to the next application's name: room for all of it at once.
            out.back().groups.reserve(static_cast<std::size_t>(std::find_if(it + 1, groups.end(), is_app) - it - 1));
            continue;
        }
        if (g.code < 1000 || g.code > 1071 || group_kind(g.code) == GroupKind::None) return err::kBadXdataType;
        if (out.empty()) return err::kXdataApp;
        if (g.code == 1002) {
            const std::string* s = g.str();
            if (s != nullptr && *s == "{") {
                ++depth;
            } else if (s != nullptr && *s == "}") {
                if (--depth < 0) return err::kXdataNesting;
            } else {
                return err::kXdataNesting;
            }
        }
        out.back().groups.push_back(std::move(g));
    }
    return depth == 0 ? 0 : err::kXdataNesting;
}

std::size_t xdata_size(const Xdata& x) {
    std::size_t n = 0;
    for (const auto& sec : x) {
        n += 1 + sec.app.size() + 1;
        for (const auto& g : sec.groups) {
            n += 1;
            if (g.code == 1002)
                n += 1;
            else if (const auto* s = g.str())
                n += s->size() + 1;
            else if (const auto* b = std::get_if<Binary>(&g.value))
                n += b->size() + 1;
            else if (std::holds_alternative<double>(g.value))
                n += 8;
            else if (std::holds_alternative<Point3>(g.value))
                n += 24;
            else if (std::holds_alternative<std::int16_t>(g.value))
                n += 2;
            else if (std::holds_alternative<std::int32_t>(g.value))
                n += 4;
        }
    }
    return n;
}

void merge_xdata(Xdata& stored, const Xdata& given) {
    for (const auto& sec : given) {
        auto it = std::find_if(stored.begin(), stored.end(), [&](const XdataSection& s) { return same_name(s.app, sec.app); });
        if (sec.groups.empty()) {
            if (it != stored.end()) stored.erase(it);
        } else if (it != stored.end()) {
            it->groups = sec.groups;
        } else {
            stored.push_back(sec);
        }
    }
}

}  // namespace planx::db
