// A fresh drawing and session per test, small makers for the entities the selection tests use,
// and a stand-in LISP evaluator: "(ent N)" is the entity named by id N, "(ss N)" the selection set
// of serial N, "(pt X Y)" a point, "nil" nil.
#pragma once

#include "ads.h"
#include "host/db/db_drawing.h"
#include "host/db/db_entities.h"
#include "host/db/db_entmake.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_undo.h"
#include "host/host_setup.h"
#include "host/select/sel_drag.h"
#include "host/select/sel_hooks.h"
#include "host/select/sel_sets.h"
#include "host/session/host_state.h"
#include "host/session/in_keywords.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"
#include "host/session/link_session.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace planx::select::testing {

using db::Group;
using db::GroupList;
using db::ObjId;
using db::Point3;
using Name = std::array<std::int64_t, 2>;
using S = std::int16_t;

inline std::string str(const char* s) { return s; }

// Parses just enough for the forms listed at the top: the first word picks the kind of buffer, and
// the numbers after it fill the buffer.
inline host::LispEval fake_lisp(const std::string& text) {
    host::LispEval r;
    // Drops the first and last character, taken to be the parentheses, so "(ent 5)" is read as
    // "ent 5". Texts of two characters or fewer are read as they are.
    std::istringstream in(text.size() > 2 ? text.substr(1, text.size() - 2) : text);
    std::string head;
    in >> head;
    // Nil is the untouched default result: no value buffer and no error.
    if (text == "nil" || text == "(quote nil)") return r;
    if (head == "ent" || head == "ss") {
        long id = 0;
        in >> id;
        r.value = host::link::rb_new(head == "ent" ? RTENAME : RTPICKS);
        r.value->resval.rlname[0] = id;
        // The second half ties the name to the current drawing. Its sign separates the kinds, so
        // entity 3 and selection set 3 never share a name.
        r.value->resval.rlname[1] = head == "ent" ? host::drawing().tag : -host::drawing().tag;
        return r;
    }
    if (head == "pt") {
        r.value = host::link::rb_new(RT3DPOINT);
        in >> r.value->resval.rpoint[0] >> r.value->resval.rpoint[1];
        return r;
    }
    // Any other head fails the way an undefined function would, which lets tests exercise the
    // error path.
    r.status = RTERROR;
    r.error = "; error: no function definition: " + head;
    return r;
}

class SelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the hooks are installed, so that each test sets them up on a freshly reset
        // host.
        host::reset_host();
        host::session_hooks().eval_lisp = fake_lisp;
        // The pending ads_initget as the session would hand it over.
        sel_set_prompt_control_source([this] {
            // Hands the control over once: the copy is returned, and both pending_ and the host's
            // own ads_initget state are cleared, so a second prompt gets no keywords. The lambda
            // holds this and is valid only while the fixture lives.
            PromptControl c = pending_;
            pending_ = {};
            ads_initget(0, nullptr);
            return c;
        });
    }
    void TearDown() override { host::reset_host(); }

    db::Drawing& d() { return host::drawing(); }

    void answers(const std::vector<std::string>& lines) { host::input::source().set_lines(lines); }
    std::string out() const { return host::transcript().text(); }
    // Records the same bits and keywords twice, in the host and in pending_, since the prompt
    // control source reads the latter. Null keywords count as an empty list.
    void initget(int bits, const char* keywords) {
        ads_initget(bits, keywords);
        pending_ = {bits, host::input::parse_keywords(keywords ? keywords : "")};
    }

    // Sends the groups through ads_entmake and returns the id of the drawing's last entity, or 0
    // if there is none. A refusal fails the test without stopping it, so the id may then be that
    // of an older entity.
    ObjId make(const GroupList& g) {
        db::ResbufPtr rb(db::groups_to_resbuf(d(), g));
        int rc = ads_entmake(rb.get());
        // The message reads the first group as text, so a list should start with its type, group
        // 0.
        EXPECT_TRUE(rc == RTNORM || rc == RTKWORD) << "entmake of " << (g.empty() ? "" : *g[0].str());
        ads_name n;
        if (ads_entlast(n) != RTNORM) return 0;
        return db::name_id(d(), n);
    }
    ObjId line(Point3 a, Point3 b, const char* layer = "0") {
        return make({{0, str("LINE")}, {8, str(layer)}, {10, a}, {11, b}});
    }
    ObjId circle(Point3 c, double r, const char* layer = "0") {
        return make({{0, str("CIRCLE")}, {8, str(layer)}, {10, c}, {40, r}});
    }
    ObjId arc(Point3 c, double r, double a0, double a1) {
        return make({{0, str("ARC")}, {10, c}, {40, r}, {50, a0}, {51, a1}});
    }
    // A block definition of the given entities (each a group list).
    void block(const char* name, const std::vector<GroupList>& members, Point3 base = {0, 0, 0}, int flags = 0) {
        // Order matters: the members made between BLOCK and ENDBLK go into the definition, not
        // into the drawing itself.
        make({{0, str("BLOCK")}, {2, str(name)}, {70, S(flags)}, {10, base}});
        for (const auto& m : members) make(m);
        make({{0, str("ENDBLK")}});
    }
    ObjId insert(const char* name, Point3 at, double scale = 1, double rot = 0) {
        // The one scale goes to all three axes, and rot is in radians. Uneven scales need a direct
        // call to make.
        return make({{0, str("INSERT")}, {2, str(name)}, {10, at}, {41, scale}, {42, scale}, {43, scale}, {50, rot}});
    }
    // A 2D polyline through the points (bulges per vertex), optionally closed.
    ObjId polyline(const std::vector<Point3>& pts, const std::vector<double>& bulges = {}, int flags = 0) {
        make({{0, str("POLYLINE")}, {66, S(1)}, {10, Point3{0, 0, 0}}, {70, S(flags)}});
        // Vertices beyond the end of bulges get 0, a straight segment, so the list may be shorter
        // than the points.
        for (std::size_t i = 0; i < pts.size(); ++i)
            make({{0, str("VERTEX")}, {10, pts[i]}, {42, i < bulges.size() ? bulges[i] : 0.0}});
        // The id is taken after SEQEND, once the whole polyline is complete.
        return make({{0, str("SEQEND")}});
    }

    Name name_of(ObjId id) {
        Name n{0, 0};
        db::make_name(d(), id, n.data());
        return n;
    }
    ObjId id_of(const ads_name n) { return db::name_id(d(), n); }
    // The id must exist, as the pointer is dereferenced unchecked.
    const db::Entity& ent(ObjId id) { return *d().entity(id); }

    // The ids of a selection set, as a set for order-free comparison.
    std::set<ObjId> members(const ads_name ss) {
        std::set<ObjId> out;
        int32_t n = 0;
        // A name that is no valid set looks the same as an empty set to the caller. Repeated
        // members collapse as well, so duplicates cannot be seen from the result.
        if (ads_sslength(ss, &n) != RTNORM) return out;
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            EXPECT_EQ(ads_ssname(ss, i, e), RTNORM);
            out.insert(id_of(e));
        }
        return out;
    }

    // Filled by initget and emptied by the source installed in SetUp.
    PromptControl pending_;
};

inline void expect_near(const Point3& a, const Point3& b, double tol = 1e-9) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "coordinate " << i;
}

}  // namespace planx::select::testing
