#include "host/db/db_xdata.h"

#include "host/db/db_entcheck.h"
#include "host/db/db_errno.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>

namespace planx::db {

namespace {

GroupList::const_iterator xdata_mark(const GroupList& list) {
    return std::find_if(list.begin(), list.end(), [](const Group& g) { return g.code == -3; });
}

}  // namespace

SplitList split_at_xdata(const GroupList& list) {
    SplitList s;
    auto part = xdata_mark(list);
    s.has_xdata = part != list.end();
    s.groups.assign(list.begin(), part);
    if (s.has_xdata) s.xdata.assign(part + 1, list.end());
    return s;
}

// The list itself becomes the groups: only the extended data is moved.
SplitList split_at_xdata(GroupList&& list) {
    SplitList s;
    auto part = list.begin() + (xdata_mark(list) - list.cbegin());
    s.has_xdata = part != list.end();
    if (s.has_xdata) {
        s.xdata.assign(std::make_move_iterator(part + 1), std::make_move_iterator(list.end()));
        list.erase(part, list.end());
    }
    s.groups = std::move(list);
    return s;
}

bool app_registered(const Drawing& d, const std::string& app) { return entry_exists(d, "APPID", app); }

namespace {

// Whether a code is one of extended data (1000 to 1071 with a kind), answered from a table.
bool xdata_code(int code) {
    constexpr int kFirst = 1000, kLast = 1071;
    static const auto known = [] {
        std::array<bool, kLast - kFirst + 1> k{};
        for (int c = kFirst; c <= kLast; ++c) k[static_cast<std::size_t>(c - kFirst)] = group_kind(c) != GroupKind::None;
        return k;
    }();
    return code >= kFirst && code <= kLast && known[static_cast<std::size_t>(code - kFirst)];
}

}  // namespace

namespace {

// One application's list with nothing wrong in it: its groups after the name are data groups,
// braces balanced, no second application.
bool one_sound_section(const GroupList& groups) {
    if (groups.empty() || groups.front().code != 1001) return false;
    int depth = 0;
    for (auto it = groups.begin() + 1; it != groups.end(); ++it) {
        if (it->code == 1001 || !xdata_code(it->code)) return false;
        if (it->code != 1002) continue;
        const std::string* s = it->str();
        if (s != nullptr && *s == "{") ++depth;
        else if (s == nullptr || *s != "}" || --depth < 0) return false;
    }
    return depth == 0;
}

}  // namespace

int parse_xdata(const Drawing& d, GroupList groups, Xdata& out) {
    out.clear();
    // Most lists hold one application and nothing wrong: the list becomes its section's groups.
    if (one_sound_section(groups)) {
        auto* app = std::get_if<std::string>(&groups.front().value);
        if (app != nullptr && app_registered(d, *app)) {
            out.reserve(1);
            XdataSection& sec = out.emplace_back();
            sec.app = std::move(*app);
            upper_name(sec.app);
            groups.erase(groups.begin());
            sec.groups = std::move(groups);
            return 0;
        }
    }
    int depth = 0;
    auto is_app = [](const Group& x) { return x.code == 1001; };
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        Group& g = *it;
        if (g.code == 1001) {
            if (depth != 0) return err::kXdataNesting;
            auto* app = std::get_if<std::string>(&g.value);
            if (app == nullptr || !app_registered(d, *app)) return err::kXdataApp;
            if (out.capacity() == 0) out.reserve(1);  // most lists have one application
            XdataSection& sec = out.emplace_back();
            // The name is the section's own: taken, upper case as the program mostly gives it.
            sec.app = std::move(*app);
            upper_name(sec.app);
            // The section runs to the next application's name: room for all of it at once.
            sec.groups.reserve(static_cast<std::size_t>(std::find_if(it + 1, groups.end(), is_app) - it - 1));
            continue;
        }
        if (!xdata_code(g.code)) return err::kBadXdataType;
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
            if (g.code == 1002) {
                n += 1;
                continue;
            }
            // By the value's type, looked at once; the others (none, names, 64-bit integers) cost
            // their code alone.
            n += std::visit(
                [](const auto& x) -> std::size_t {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Binary>)
                        return x.size() + 1;
                    else if constexpr (std::is_same_v<T, double>)
                        return 8;
                    else if constexpr (std::is_same_v<T, Point3>)
                        return 24;
                    else if constexpr (std::is_same_v<T, std::int16_t>)
                        return 2;
                    else if constexpr (std::is_same_v<T, std::int32_t>)
                        return 4;
                    else
                        return 0;
                },
                g.value);
        }
    }
    return n;
}

namespace {

template <class Given>
void merge_sections(Xdata& stored, Given& given) {
    for (auto& sec : given) {
        auto it = std::find_if(stored.begin(), stored.end(), [&](const XdataSection& s) { return same_name(s.app, sec.app); });
        if (sec.groups.empty()) {
            if (it != stored.end()) stored.erase(it);
        } else if (it != stored.end()) {
            if constexpr (std::is_const_v<Given>) it->groups = sec.groups;
            else it->groups = std::move(sec.groups);
        } else {
            if constexpr (std::is_const_v<Given>) stored.push_back(sec);
            else stored.push_back(std::move(sec));
        }
    }
}

}  // namespace

void merge_xdata(Xdata& stored, const Xdata& given) { merge_sections(stored, given); }
void merge_xdata(Xdata& stored, Xdata&& given) { merge_sections(stored, given); }

}  // namespace planx::db
