// A fresh drawing per test and short ways to hand lists to the entity calls.
#pragma once

#include "ads.h"
#include "host/ads/ads_redraw.h"
#include "host/db/db_drawing.h"
#include "host/db/db_entmake.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_tables.h"
#include "host/db/db_undo.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace planx::db {

// Readable groups in failure messages.
inline void PrintTo(const Group& g, std::ostream* os) {
    *os << "(" << g.code << " ";
    // The alternatives are told apart in print as well as in type: a 16-bit 3 prints as 3s and a
    // 32-bit 3 as 3. Without the suffix, two groups that differ only in integer width would look
    // equal in a failure message.
    std::visit(
        [os](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) *os << "-";
            else if constexpr (std::is_same_v<T, std::string>) *os << '"' << v << '"';
            else if constexpr (std::is_same_v<T, Point3>) *os << v[0] << "," << v[1] << "," << v[2];
            else if constexpr (std::is_same_v<T, EntRef>) *os << "<" << v.id << ">";
            else if constexpr (std::is_same_v<T, Binary>) *os << "[" << v.size() << " bytes]";
            else if constexpr (std::is_same_v<T, std::int16_t>) *os << v << "s";
            else *os << v;
        },
        g.value);
    *os << ")";
}

}  // namespace planx::db

namespace planx::db::testing {

using Name = std::array<std::int64_t, 2>;
using S = std::int16_t;

// Makes a literal a std::string before it goes into a group, so the value takes the string
// alternative.
inline std::string str(const char* s) { return s; }

// The host keeps one current drawing for the whole process. Resetting it before and after each
// test keeps entities, undo steps and half-built definitions from reaching the next one.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override { host::reset_host(); }
    void TearDown() override { host::reset_host(); }

    Drawing& d() { return host::drawing(); }

    // ads_entmake / ads_entmod of a group list (entity names as EntRef of the current drawing).
    int make(const GroupList& g) {
        ResbufPtr rb(groups_to_resbuf(d(), g));
        return ads_entmake(rb.get());
    }
    int mod(const GroupList& g) {
        ResbufPtr rb(groups_to_resbuf(d(), g));
        return ads_entmod(rb.get());
    }

    // A failure is recorded with EXPECT because ASSERT cannot be used in a function that returns a
    // value; the caller then gets {0, 0}.
    Name last() {
        Name n{0, 0};
        EXPECT_EQ(ads_entlast(n.data()), RTNORM);
        return n;
    }

    // ads_entget / ads_entgetx as a group list; nullopt for NULL.
    std::optional<GroupList> get(const Name& n) { return take(ads_entget(n.data())); }
    // Builds a string list of application names in the order given. link points at the place where
    // the next node goes, so no case is needed for the first one; with no names, head stays null
    // and is passed as such.
    std::optional<GroupList> getx(const Name& n, std::vector<const char*> apps) {
        resbuf* head = nullptr;
        resbuf** link = &head;
        for (const char* a : apps) {
            *link = ads_newrb(RTSTR);
            (*link)->resval.rstring = dup_cstr(a);
            link = &(*link)->rbnext;
        }
        ResbufPtr owned(head);
        return take(ads_entgetx(n.data(), head));
    }
    // Takes over the list: it is released on return, so callers must not use rb afterwards. Null
    // becomes nullopt, which lets a test tell no answer from an empty list.
    std::optional<GroupList> take(resbuf* rb) {
        if (rb == nullptr) return std::nullopt;
        ResbufPtr owned(rb);
        return resbuf_to_groups(d(), rb);
    }

    // The list without -1 and 5, which change from one drawing to the next.
    static GroupList stable(GroupList g) {
        // 105 is the handle code of a DIMSTYLE entry, which uses it in place of 5.
        std::erase_if(g, [](const Group& x) { return x.code == -1 || x.code == 5 || x.code == 105; });
        return g;
    }

    Name name_of(ObjId id) {
        Name n{0, 0};
        make_name(d(), id, n.data());
        return n;
    }
    ObjId id_of(const Name& n) { return name_id(d(), n.data()); }

    Name line(Point3 a = {0, 0, 0}, Point3 b = {1, 0, 0}, const char* layer = "0") {
        EXPECT_EQ(make({{0, str("LINE")}, {8, str(layer)}, {10, a}, {11, b}}), RTNORM);
        return last();
    }

    void regapp(const char* app) { ASSERT_EQ(ads_regapp(app), RTNORM); }

    void lock_layer(const char* name) {
        const TableEntry* e = d().find_entry("LAYER", name);
        ASSERT_NE(e, nullptr);
        // Bit 4 of group 70 is locked; the OR keeps the layer's other flags. The change goes
        // through edit, since find_entry gives a const entry.
        set_group(d().edit(e->id)->groups(), {70, S(group_int(e->groups(), 70) | 4)});
    }
};

}  // namespace planx::db::testing
