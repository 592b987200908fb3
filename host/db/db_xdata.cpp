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

// Which codes are extended data (1000 to 1071 with a kind), made before any list is read.
constexpr int kFirstXdata = 1000, kLastXdata = 1071;
const std::array<bool, kLastXdata - kFirstXdata + 1> kXdataCodes = [] {
    std::array<bool, kLastXdata - kFirstXdata + 1> k{};
    for (int c = kFirstXdata; c <= kLastXdata; ++c)
        k[static_cast<std::size_t>(c - kFirstXdata)] = group_kind(c) != GroupKind::None;
    return k;
}();

inline bool xdata_code(int code) {
    return code >= kFirstXdata && code <= kLastXdata && kXdataCodes[static_cast<std::size_t>(code - kFirstXdata)];
}

// One application's list with nothing wrong in it: its groups after the name are data groups,
// braces balanced, no second application.
bool one_sound_section(std::span<const Group> groups) {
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

// The sections of any list, its groups moved into them.
int parse_sections(const Drawing& d, std::span<Group> groups, Xdata& out) {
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

// The one application of a sound list, when it is registered.
std::string* sound_app(const Drawing& d, std::span<Group> groups) {
    if (!one_sound_section(groups)) return nullptr;
    auto* app = std::get_if<std::string>(&groups.front().value);
    return app != nullptr && app_registered(d, *app) ? app : nullptr;
}

// The one section of a sound list, its application's name taken from the list.
XdataSection& app_section(Xdata& out, std::string& app) {
    out.reserve(1);
    XdataSection& sec = out.emplace_back();
    sec.app = std::move(app);
    upper_name(sec.app);
    return sec;
}

}  // namespace

int parse_xdata(const Drawing& d, GroupList groups, Xdata& out) {
    out.clear();
    // Most lists hold one application and nothing wrong: the list becomes its section's groups.
    if (std::string* app = sound_app(d, groups)) {
        app_section(out, *app);
        groups.erase(groups.begin());
        out.back().groups = std::move(groups);
        return 0;
    }
    return parse_sections(d, groups, out);
}

int parse_xdata(const Drawing& d, std::span<Group> groups, Xdata& out) {
    out.clear();
    // A sound list of one application: its groups after the name are moved into their section at once.
    if (std::string* app = sound_app(d, groups)) {
        app_section(out, *app).groups.assign(std::make_move_iterator(groups.begin() + 1),
                                             std::make_move_iterator(groups.end()));
        return 0;
    }
    return parse_sections(d, groups, out);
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
