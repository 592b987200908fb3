// A fresh drawing, session and interpreter per test, and short ways to send answers.
#pragma once

#include "ads.h"
#include "host/commands/cmd_interp.h"
#include "host/db/db_drawing.h"
#include "host/db/db_entities.h"
#include "host/db/db_entmake.h"
#include "host/db/db_tables.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_undo.h"
#include "host/dxf/dxf.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"
#include "host/session/link_session.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace planx::host::cmd::testing {

using db::Point3;

// One answer as the application sends it.
struct A {
    int type = RTSTR;
    std::string s;
    double r = 0;
    Point3 p{0, 0, 0};
    ads_name n = {0, 0};
};
inline A S(std::string s) { return {RTSTR, std::move(s)}; }
inline A R(double r) { return {RTREAL, {}, r}; }
inline A I(int i) { return {RTSHORT, {}, static_cast<double>(i)}; }
inline A P(double x, double y) { return {RTPOINT, {}, 0, {x, y, 0}}; }
inline A P3(double x, double y, double z) { return {RT3DPOINT, {}, 0, {x, y, z}}; }
inline A PICKS(const ads_name n) {
    A a{RTPICKS};
    a.n[0] = n[0];
    a.n[1] = n[1];
    return a;
}
inline A E(const ads_name n) {
    A a{RTENAME};
    a.n[0] = n[0];
    a.n[1] = n[1];
    return a;
}
// An entity name with the point it was picked at, sent as the list (name point).
constexpr int kPickAt = 0;
inline A PICK_AT(const ads_name n, double x, double y) {
    A a{kPickAt};
    a.n[0] = n[0];
    a.n[1] = n[1];
    a.p = {x, y, 0};
    return a;
}
inline const A kPause = S("\\");
inline const A kEnter = S("");

inline resbuf* chain(const std::vector<A>& answers) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const A& a : answers) {
        if (a.type == kPickAt) {
            for (int t : {RTLB, RTENAME, RTPOINT, RTLE}) {
                resbuf* rb = link::rb_new(t);
                if (t == RTENAME) {
                    rb->resval.rlname[0] = a.n[0];
                    rb->resval.rlname[1] = a.n[1];
                }
                if (t == RTPOINT)
                    for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = a.p[static_cast<std::size_t>(i)];
                *tail = rb;
                tail = &rb->rbnext;
            }
            continue;
        }
        resbuf* rb = a.type == RTSTR ? link::rb_string(a.s) : link::rb_new(a.type);
        if (a.type == RTREAL) rb->resval.rreal = a.r;
        if (a.type == RTSHORT) rb->resval.rint = static_cast<short>(a.r);
        if (a.type == RTPOINT || a.type == RT3DPOINT)
            for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = a.p[static_cast<std::size_t>(i)];
        if (a.type == RTENAME || a.type == RTPICKS) {
            rb->resval.rlname[0] = a.n[0];
            rb->resval.rlname[1] = a.n[1];
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    return head;
}

// The drawing as the DXF writer gives it, and without the handle seed (handles are never given
// out twice, so a drawing taken back by undo differs there only).
inline std::string dxf_text() {
    dxf::DxfError err;
    std::string t = dxf::dxf_write_string(drawing(), &err);
    EXPECT_FALSE(t.empty()) << err.text();
    return t;
}
inline std::string without_handseed(const std::string& text) {
    static const std::regex seed("\\$HANDSEED\r?\n *5\r?\n[0-9A-Fa-f]+");
    return std::regex_replace(text, seed, "$$HANDSEED");
}

// An entity made through ads_entmake; the name of the last entity then (a complex entity's
// once its SEQEND is made).
inline A entmake(const db::GroupList& groups) {
    resbuf* rb = db::groups_to_resbuf(drawing(), groups);
    EXPECT_EQ(ads_entmake(rb), RTNORM);
    link::rb_free(rb);
    ads_name n = {0, 0};
    ads_entlast(n);
    return E(n);
}
inline db::ObjId id_of(const A& name) { return db::name_id(drawing(), name.n); }

// A 2D polyline in the world's XY plane made through ads_entmake, vertex by vertex (the bulge and
// widths of the segment leaving each); its name.
struct Vx {
    double x = 0, y = 0, bulge = 0, start = 0, end = 0;
};
inline A pline(const std::vector<Vx>& v, int flags = 0) {
    entmake({{0, std::string("POLYLINE")}, {66, std::int16_t{1}}, {10, Point3{0, 0, 0}}, {70, static_cast<std::int16_t>(flags)}});
    for (const Vx& x : v) {
        db::GroupList g{{0, std::string("VERTEX")}, {10, Point3{x.x, x.y, 0}}};
        if (x.start != 0) g.push_back({40, x.start});
        if (x.end != 0) g.push_back({41, x.end});
        if (x.bulge != 0) g.push_back({42, x.bulge});
        entmake(g);
    }
    return entmake({{0, std::string("SEQEND")}});
}

class CmdTest : public ::testing::Test {
protected:
    void SetUp() override { reset_host(); }
    void TearDown() override { reset_host(); }

    // Sends the answers as one ads_cmd call.
    int send(const std::vector<A>& answers) {
        resbuf* rb = chain(answers);
        int rc = ads_cmd(rb);
        link::rb_free(rb);
        return rc;
    }
    void script(const std::vector<std::string>& lines) { input::source().set_lines(lines); }

    const db::Entity* last() { return drawing().entity(db::last_entity(drawing())); }
    A last_name() {
        ads_name n;
        EXPECT_EQ(ads_entlast(n), RTNORM);
        return E(n);
    }
    // The live main entities of a kind, in the drawing's order.
    std::vector<const db::Entity*> live(const char* type) {
        std::vector<const db::Entity*> out;
        for (db::ObjId id : drawing().entities())
            if (const db::Entity* e = drawing().entity(id); e && !e->erased && !e->dead() && e->type == type) out.push_back(e);
        return out;
    }
    std::size_t live_count() {
        std::size_t n = 0;
        for (db::ObjId id : drawing().entities())
            if (const db::Entity* e = drawing().entity(id); e && !e->erased && !e->dead()) ++n;
        return n;
    }
    const JournalEntry& journal_last() { return cmd_journal().back(); }
    bool said(const std::string& text) { return transcript().text().find(text) != std::string::npos; }
    static void expect_point(const Point3& got, const Point3& want, double tol = 1e-9) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)], tol) << "coordinate " << i;
    }
};

}  // namespace planx::host::cmd::testing
