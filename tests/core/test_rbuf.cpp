/*
 * Exercises the helpers for result-buffer chains: which value kind a code carries, the text form
 * of an element, copying, linking and removing, and look-ups of entities and loaded applications.
 * The tests build their chains with ads_buildlist or element by element, hand them to the helper
 * and compare the codes that remain, the values, or the text collected by th::printed(). The host
 * is simulated and its state is shared, so the fixture resets it before each test. A chain belongs
 * to the test that built it, and copies are released apart from their source.
 */
#include "core/rbuf.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Rbuf : ::testing::Test {
    void SetUp() override { th::reset(); }
};

// The caller owns the element until it is linked into a chain, and fills in resval itself when a
// value matters.
resbuf* rb_of(int type) {
    resbuf* rb = ads_newrb(type);
    return rb;
}

// Joins the codes with commas, so one comparison covers both the number and the order of the
// elements. A string followed by a short gives "5005,5003", and a null chain gives an empty text.
std::string types(const resbuf* chain) {
    std::string s;
    for (; chain; chain = chain->rbnext) {
        if (!s.empty()) s += ",";
        s += std::to_string(chain->restype);
    }
    return s;
}

}  // namespace

// The rows take range ends and codes just outside them: 1070 is a short, 1071 a long and 1072
// nothing. Negative codes and those from 5000 up come back unchanged, as -3 and 5016 do, while
// 4999 is still RTNONE.
TEST_F(Rbuf, ValueKindOfEveryCodeRange) {
    const struct {
        int code;
        int kind;
    } cases[] = {
        {0, RTSTR},       {9, RTSTR},       {100, RTSTR},     {102, RTSTR},    {105, RTSTR},    {300, RTSTR},
        {309, RTSTR},     {1000, RTSTR},    {1009, RTSTR},    {10, RT3DPOINT}, {19, RT3DPOINT}, {20, RTNONE},
        {210, RT3DPOINT}, {239, RT3DPOINT}, {1010, RT3DPOINT}, {1013, RT3DPOINT}, {38, RTREAL},  {59, RTREAL},
        {140, RTREAL},    {147, RTREAL},    {1038, RTREAL},   {1059, RTREAL},  {60, RTSHORT},   {79, RTSHORT},
        {170, RTSHORT},   {179, RTSHORT},   {270, RTSHORT},   {289, RTSHORT},  {1060, RTSHORT}, {1070, RTSHORT},
        {90, RTLONG},     {99, RTLONG},     {1071, RTLONG},   {310, RTENAME},  {369, RTENAME},  {-1, -1},
        {-3, -3},         {5016, 5016},     {5000, 5000},     {RTSTR, RTSTR},  {101, RTNONE},   {4999, RTNONE},
        {1072, RTNONE},   {370, RTNONE},    {80, RTNONE},
    };
    for (const auto& c : cases) EXPECT_EQ(dxf_restype(c.code), c.kind) << "code " << c.code;
}

TEST_F(Rbuf, ElementsAsText) {
    // A plain 0 ends the argument list of ads_buildlist, so group 0 has to be passed as RTDXF0.
    // The text below shows it as 0 again.
    resbuf* line = ads_buildlist(RTDXF0, "LINE", 0);
    // The second argument picks the form: 0 gives a dotted pair in parentheses, 1 gives code and
    // value parted by a tab.
    EXPECT_EQ(rb_to_text(line, 0), "(0 . \"LINE\")");
    EXPECT_EQ(rb_to_text(line, 1), "0\t\"LINE\"");
    ads_relrb(line);

    struct element_case {
        int type;
        // A lambda without captures converts to this pointer, so each row can write the union
        // member that belongs to its own code.
        void (*fill)(resbuf&);
        const char* text;
    };
    // RTPOINT shows two coordinates and code 10 shows three. Names are printed in hexadecimal,
    // padded to eight places, so 0x2a has six blanks in front of it. Codes without a printable
    // value show a fixed word.
    const element_case cases[] = {
        {40, [](resbuf& r) { r.resval.rreal = 2.5; }, "(40 . 2.5)"},
        {RTPOINT, [](resbuf& r) { r.resval.rpoint[0] = 1; r.resval.rpoint[1] = 2; }, "(5002 . (1, 2))"},
        {10, [](resbuf& r) { r.resval.rpoint[0] = 1; r.resval.rpoint[1] = 2; r.resval.rpoint[2] = 0.5; },
         "(10 . (1, 2, 0.5))"},
        {70, [](resbuf& r) { r.resval.rint = -3; }, "(70 . -3)"},
        {90, [](resbuf& r) { r.resval.rlong = 100000; }, "(90 . 100000)"},
        {-1, [](resbuf& r) { r.resval.rlname[0] = 0x2a; }, "(-1 . <Entity name:       2a>)"},
        {RTENAME, [](resbuf& r) { r.resval.rlname[0] = 0x12345678; }, "(5006 . <Entity name: 12345678>)"},
        {RTPICKS, [](resbuf& r) { r.resval.rlname[0] = 0xff; }, "(5007 . <Selection set:       ff>)"},
        {-2, [](resbuf& r) { r.resval.rlname[0] = 1; }, "(-2 . <Entity name reference:        1>)"},
        {-3, [](resbuf&) {}, "(-3 . Xdata APPID)"},
        {-4, [](resbuf&) {}, "(-4 . Conditional operator)"},
        {-5, [](resbuf&) {}, "(-5 . Persistent reactor chain)"},
        {RTLB, [](resbuf&) {}, "(5016 . LIST_BEGIN)"},
        {RTLE, [](resbuf&) {}, "(5017 . LIST_END)"},
        {RTNIL, [](resbuf&) {}, "(5019 . NIL)"},
        {RTT, [](resbuf&) {}, "(5021 . T)"},
        {20, [](resbuf&) {}, "(20 . Unknown type)"},
        {RTVOID, [](resbuf&) {}, "(5014 . Unknown type)"},
    };
    for (const auto& c : cases) {
        // The element lives on the stack with a null link, so it must not be given to ads_relrb.
        resbuf r{};
        r.restype = static_cast<short>(c.type);
        c.fill(r);
        EXPECT_EQ(rb_to_text(&r, 0), c.text) << "type " << c.type;
    }
}

TEST_F(Rbuf, DuplicatesEveryCopyableKind) {
    resbuf* chain = ads_buildlist(RTSTR, "abc", RTSHORT, 7, RTREAL, 1.5, RTLONG, 70000, 0);
    resbuf* pt = rb_of(10);
    pt->resval.rpoint[2] = 9.0;
    resbuf* en = rb_of(-1);
    en->resval.rlname[0] = 5;
    en->resval.rlname[1] = 6;
    resbuf* app = rb_of(-3);
    resbuf* bin = rb_of(1004);
    bin->resval.rbinary.clen = 3;
    // The buffer needs a heap block of its own because the element takes it over: the test never
    // frees it and leaves that to the release of the chain.
    bin->resval.rbinary.buf = static_cast<char*>(std::malloc(3));
    std::memcpy(bin->resval.rbinary.buf, "\x01\x02\x03", 3);
    rb_append(&chain, pt);
    rb_append(&chain, en);
    rb_append(&chain, app);
    rb_append(&chain, bin);
    resbuf* copy = rb_dup_chain(chain);
    EXPECT_EQ(types(copy), types(chain));
    // Nothing printed means that no element was refused, including the -3 element, which carries
    // no value here.
    EXPECT_EQ(th::printed(), "");
    resbuf* c = copy;
    // Both chains are released at the end, so a string shared between them would be released
    // twice.
    EXPECT_NE(c->resval.rstring, chain->resval.rstring);
    EXPECT_STREQ(c->resval.rstring, "abc");
    // Each of these checks also moves c one element on, so they depend on their order and none can
    // be dropped alone.
    EXPECT_EQ((c = c->rbnext)->resval.rint, 7);
    EXPECT_EQ((c = c->rbnext)->resval.rreal, 1.5);
    EXPECT_EQ((c = c->rbnext)->resval.rlong, 70000);
    EXPECT_EQ((c = c->rbnext)->resval.rpoint[2], 9.0);
    c = c->rbnext;
    EXPECT_EQ(c->resval.rlname[0], 5);
    EXPECT_EQ(c->resval.rlname[1], 6);
    // Two steps at once: over the -3 element, which has no value to compare, to the binary one.
    c = c->rbnext->rbnext;
    // The length has to be right before the comparison below reads three bytes.
    ASSERT_EQ(c->resval.rbinary.clen, 3);
    EXPECT_NE(c->resval.rbinary.buf, bin->resval.rbinary.buf);
    EXPECT_EQ(std::memcmp(c->resval.rbinary.buf, "\x01\x02\x03", 3), 0);
    ads_relrb(copy);
    ads_relrb(chain);
}

TEST_F(Rbuf, UncopyableKindsAreReportedAndLeftOut) {
    resbuf* lb = rb_of(RTLB);
    // A single refused element gives null and a message; in a chain it is skipped and copying goes
    // on, so 5005, 5016, 5003 becomes 5005, 5003.
    EXPECT_EQ(rb_dup(lb), nullptr);
    EXPECT_EQ(th::printed(), "\nU_ERROR: Unexpected RESTYPE 5016");
    resbuf* chain = ads_buildlist(RTSTR, "a", 0);
    // From here lb belongs to the chain and is released with it.
    rb_link(&chain, lb, 0);
    rb_link(&chain, rb_of(RTSHORT), 0);
    resbuf* copy = rb_dup_chain(chain);
    EXPECT_EQ(types(copy), "5005,5003");
    ads_relrb(copy);
    ads_relrb(chain);
    EXPECT_EQ(rb_dup(nullptr), nullptr);
}

// The copyable test agrees with the copy itself for every code of the entity and extended-data
// ranges and the result types.
TEST_F(Rbuf, CopyableAgreesWithTheCopy) {
    // The two runs reach past the known ranges at their ends, for instance to 1100 beyond 1071 and
    // to 4999 below the result types, so refusals are covered as well as copies.
    std::vector<int> codes;
    for (int code = -5; code <= 1100; ++code) codes.push_back(code);
    for (int code = 4999; code <= 5031; ++code) codes.push_back(code);
    for (int code : codes) {
        // The value stays as ads_newrb leaves it, so the copy must cope with strings and binary
        // data that nobody has filled in.
        resbuf* rb = rb_of(code);
        resbuf* copy = rb_dup(rb);
        EXPECT_EQ(rb_copyable(code) != 0, copy != nullptr) << "code " << code;
        if (copy) ads_relrb(copy);
        ads_relrb(rb);
    }
}

// The last argument of rb_link and rb_drop_end names the end to work on: 0 is the tail, 1 the
// head. Both take the address of the chain because its first element may change.
TEST_F(Rbuf, LinkDropAndUnlink) {
    resbuf* chain = nullptr;
    rb_link(&chain, rb_of(1), 0);
    rb_link(&chain, rb_of(2), 0);
    rb_link(&chain, rb_of(0), 1);
    EXPECT_EQ(types(chain), "0,1,2");
    EXPECT_EQ(rb_count(chain), 3);
    rb_drop_end(&chain, 0);
    EXPECT_EQ(types(chain), "0,1");
    rb_drop_end(&chain, 1);
    EXPECT_EQ(types(chain), "1");
    rb_drop_end(&chain, 0);  // a chain of one loses its only element either way
    EXPECT_EQ(chain, nullptr);
    // Dropping from an empty chain must do nothing; the loop below relies on chain still being
    // null.
    rb_drop_end(&chain, 0);

    for (int t : {10, 11, 12}) rb_link(&chain, rb_of(t), 0);
    resbuf* next = nullptr;
    // Noted beforehand, because the old head is no longer part of the chain after the call.
    resbuf* second = chain->rbnext;
    rb_unlink(&chain, chain, &next);
    EXPECT_EQ(chain, second);
    EXPECT_EQ(next, second);
    // An element that is not in the chain leaves the chain as it is and stays the property of the
    // test, which releases it below.
    resbuf* stranger = rb_of(99);
    rb_unlink(&chain, stranger, &next);
    EXPECT_EQ(types(chain), "11,12");
    // Removing the last element leaves no successor, so next becomes null.
    rb_unlink(&chain, chain->rbnext, &next);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(types(chain), "11");
    ads_relrb(stranger);
    ads_relrb(chain);
}

TEST_F(Rbuf, FindGroups) {
    resbuf* list = ads_buildlist(RTDXF0, "LINE", 8, "WALLS", 0);
    EXPECT_EQ(ent_assoc(list, 8)->resval.rstring, std::string("WALLS"));
    EXPECT_EQ(ent_assoc(list, 62), nullptr);
    ads_relrb(list);
}

TEST_F(Rbuf, HandlesOfEntities) {
    std::string handle = "unset";
    // A null name asks for the last entity, and the drawing has none yet.
    EXPECT_EQ(ent_handle(nullptr, handle), 0);
    EXPECT_NE(th::printed().find("\nU_ERROR: Could not retrieve last entity, ads_entlast()."), std::string::npos);

    ads_name a, b;
    th::add_entity("2A", a);
    EXPECT_EQ(ent_handle(nullptr, handle), 1);
    EXPECT_EQ(handle, "2A");
    // The host gives every entity a handle: an entity it cannot read is the failure left.
    th::add_entity(nullptr, b);
    th::erase_entity(b);
    EXPECT_EQ(ent_handle(b, handle), 0);
    // The failed call must leave the caller's text alone, so the handle read before is still
    // there.
    EXPECT_EQ(handle, "2A");
    EXPECT_NE(th::printed().find("\nU_ERROR: Could not retrieve entity data, ads_entget()."), std::string::npos);

    ads_name found;
    EXPECT_EQ(handle_exists("2A", found), 1);
    EXPECT_TRUE(ads_name_equal(found, a));
    EXPECT_EQ(handle_exists("FFFF", found), 0);
    EXPECT_EQ(ent_exists(a), 1);
    resbuf* names = rb_of(RTENAME);
    ads_name_set(a, names->resval.rlname);
    // Erases the entities named in the chain but not the chain itself, which is why it is released
    // separately.
    rb_erase(names);
    ads_relrb(names);
    EXPECT_EQ(ent_exists(a), 0);
    EXPECT_EQ(handle_exists("2A", found), 0);
}

TEST_F(Rbuf, BoolOrDefault) {
    const struct {
        // Only 0 and 1 count as given; other values take the default. The first two rows pair them
        // with the opposite default, so a wrong replacement would show: 0 with default 1 stays 0.
        int in, def, out;
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 0}, {-1, 1, 1}, {7, 1, 1}};
    for (const auto& c : cases) {
        int f = c.in;
        bool_or_default(f, c.def);
        EXPECT_EQ(f, c.out) << c.in;
    }
}

// The program releases the list the host hands it, as every list it obtains; each look-up gets
// a list of its own.
TEST_F(Rbuf, LoadedApplicationsByBaseName) {
    // The three names cover backslashes, slashes and a bare name. Folder, extension and case play
    // no part in the match, and the path is handed back in capitals.
    th::set_loaded({"c:\\acad\\acadapp.exp", "/opt/planx/rdx90.exe", "planxwin"});
    std::string path;
    EXPECT_EQ(app_loaded("RDX90", &path), 1);
    EXPECT_EQ(path, "/OPT/PLANX/RDX90.EXE");
    EXPECT_EQ(app_loaded("acadapp", nullptr), 1);
    EXPECT_EQ(app_loaded("PlanxWin", &path), 1);
    EXPECT_EQ(path, "PLANXWIN");
    // The whole base name has to match; being the beginning of rdx90 is not enough.
    EXPECT_EQ(app_loaded("rdx", &path), 0);
    th::reset();
    EXPECT_EQ(app_loaded("rdx90", &path), 0);
}
