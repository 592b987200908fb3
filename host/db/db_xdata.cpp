#include "host/db/db_xdata.h"

#include "host/db/db_errno.h"

#include <algorithm>

namespace planx::db {

SplitList split_at_xdata(const GroupList& list) {
    SplitList s;
    for (const auto& g : list) {
        if (s.has_xdata) {
            s.xdata.push_back(g);
        } else if (g.code == -3) {
            s.has_xdata = true;
        } else {
            s.groups.push_back(g);
        }
    }
    return s;
}

bool app_registered(const Drawing& d, const std::string& app) { return d.find_entry("APPID", app) != nullptr; }

int parse_xdata(const Drawing& d, const GroupList& groups, Xdata& out) {
    out.clear();
    int depth = 0;
    for (const auto& g : groups) {
        if (g.code == 1001) {
            if (depth != 0) return err::kXdataNesting;
            const std::string* app = g.str();
            if (app == nullptr || !app_registered(d, *app)) return err::kXdataApp;
            out.push_back({upper(*app), {}});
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
        out.back().groups.push_back(g);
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

GroupList xdata_view(const Xdata& x, const std::function<bool(const std::string& app)>& wanted) {
    GroupList out;
    for (const auto& sec : x) {
        if (!wanted(sec.app)) continue;
        if (out.empty()) out.emplace_back(-3, std::monostate{});
        out.emplace_back(1001, upper(sec.app));
        out.insert(out.end(), sec.groups.begin(), sec.groups.end());
    }
    return out;
}

}  // namespace planx::db
