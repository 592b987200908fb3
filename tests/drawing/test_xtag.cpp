/*
 * Checks the functions that find, read, set, exchange and remove tagged values in extended data
 * chains, where a 1070 item carries the tag number and the next item, or a whole brace group, is
 * its value. Most tests build a fresh chain with sample() or ads_buildlist, call the functions on
 * it and compare the text that show() makes of the result, so a change to show() alters the
 * expected texts throughout. Chains are handed between raw pointers and rb_ptr owners, and a value
 * put into a chain belongs to that chain from then on. The last test goes through real entities of
 * the drawing, and there the application must be registered before any data is attached.
 */
#include "drawing/entmake.h"
#include "drawing/xtag.h"
#include "drawing_fixture.h"

#include "core/owned.h"
#include "core/rbuf.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

// A chain as text: items separated by blanks, "code:value", braces bare.
std::string show(const resbuf* rb) {
    std::string out;
    // Follows rbnext and releases nothing, so the caller keeps the chain. A null chain gives an
    // empty text, and a chain cut off in the middle of a group prints as far as it goes.
    for (; rb; rb = rb->rbnext) {
        if (!out.empty()) out += ' ';
        switch (rb->restype) {
        case -3: out += "-3"; break;
        case 1002: out += rb->resval.rstring; break;
        case 1070: out += "i" + std::to_string(rb->resval.rint); break;
        case 1071: out += "l" + std::to_string(rb->resval.rlong); break;
        // Reals and distances print alike: 1040 and 1041 with 3.5 both give "r3.5". A test that
        // must tell the two codes apart cannot do it through this text.
        case 1040: case 1041: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "r%g", rb->resval.rreal);
            out += buf;
            break;
        }
        // The code stays in the text, because a position (1010) and a world direction (1013) with
        // the same coordinates would otherwise look equal: p1010(1,2,3) against p1013(1,2,3).
        case 1010: case 1011: case 1013: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "p%d(%g,%g,%g)", rb->restype, rb->resval.rpoint[0], rb->resval.rpoint[1],
                          rb->resval.rpoint[2]);
            out += buf;
            break;
        }
        case 1001: out += "@" + std::string(rb->resval.rstring); break;
        case 1005: out += "h" + std::string(rb->resval.rstring); break;
        // Reads rstring for whatever code is left, so a chain shown here may hold no further
        // numeric codes; a new one needs its own case above.
        default: out += "s" + std::string(rb->resval.rstring); break;
        }
    }
    return out;
}

// -3, the program's section and its pairs: 12000 "DOOR", 12022 10001 (a tag number as a value),
// 12010 a group that holds 1070 10002, 10003 3.5, and a second application with 10004.
resbuf* sample() {
    // The closing 0 ends the variable argument list, and the reals must be written as doubles
    // (3.5) because nothing converts them. Each call allocates a new chain that the caller has to
    // release.
    return ads_buildlist(-3, 1001, "_NRV_PLANX", 1070, 12000, 1000, "DOOR", 1070, 12022, 1070, 10001, 1070, 12010,
                         1002, "{", 1070, 10002, 1002, "{", 1000, "deep", 1002, "}", 1002, "}", 1070, 10003, 1041,
                         3.5, 1001, "OTHER", 1070, 10004, 1000, "x", 0);
}

class Xtag : public DrawingTest {};

TEST_F(Xtag, SearchRule) {
    const rb_ptr owner{sample()};
    resbuf* list = owner.get();
    struct Case {
        int tag;
        bool found;
    } cases[] = {
        {12000, true}, {12022, true}, {10001, false},  // a value, never a tag
        {12010, true}, {10002, false},                 // inside a group
        {10003, true}, {10004, false},                 // only in the second section
        {4242, false},
    };
    // A search has to step by pairs: after tag 12022 the item 10001 is consumed as its value, and
    // the group after 12010 is passed over as one value, which hides 10002.
    for (const auto& c : cases) EXPECT_EQ(xtag_find(list, c.tag, nullptr) != nullptr, c.found) << c.tag;
    resbuf* before = nullptr;
    resbuf* t = xtag_find(list, 12022, &before);
    ASSERT_NE(t, nullptr);
    // The third argument receives the item just ahead of the tag, here the 1000 "DOOR" that ends
    // the previous pair. That is the item whose link changes when a pair is cut out.
    EXPECT_EQ(before->restype, 1000);
}

// One walk for many tags finds each where the search for it alone does, whatever the order of
// the tags asked and however often one is asked.
TEST_F(Xtag, TagsFoundInOneWalkAreThoseFoundOneByOne) {
    struct Case {
        const char* name;
        resbuf* list;
    } cases[] = {
        {"sample", sample()},
        {"a tag twice", ads_buildlist(1001, "A", 1070, 7, 1000, "a", 1070, 7, 1000, "b", 1070, 8, 1040, 1.0, 0)},
        {"a dangling tag", ads_buildlist(1001, "A", 1070, 1, 1000, "a", 1070, 2, 0)},
        {"an unclosed group", ads_buildlist(1001, "A", 1070, 1, 1002, "{", 1070, 2, 1000, "x", 0)},
        {"tags alike in their low bits",
         ads_buildlist(1001, "A", 1070, 71, 1000, "a", 1070, -57, 1000, "b", 1070, 7, 1000, "c", 1070, 8264, 1040, 1.0, 0)},
        {"empty", nullptr},
    };
    // Deliberately unsorted, with 12000 asked twice and several tags that a given chain lacks. For
    // the low bits case, 7, 71 and -57 all leave 7 in their lowest six bits, and 8 and 8264 both
    // leave 8, so a match on those bits alone would give a wrong item.
    const int tags[] = {10004, 12010, 7, 12000, 2, 10003, 8, 12022, 1, 10002, 12000, 10001, 4242, -57};
    constexpr std::size_t n = std::size(tags);
    for (const auto& c : cases) {
        resbuf* at[n];
        // Takes over the chain built in the table, so each is released once, at the end of its
        // round.
        const rb_ptr owner{c.list};
        // The array has no initial values, so the walk must fill a slot for every tag asked, with
        // null for an absent one, even when the chain itself is null.
        xtag_find_each(c.list, tags, n, at);
        // Compares addresses, not contents: both ways must arrive at the same item of the chain,
        // which matters where tag 7 occurs twice.
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(at[i], xtag_find(c.list, tags[i], nullptr)) << c.name << " " << tags[i];
    }
}

TEST_F(Xtag, GettersReadTheirOwnTypesOnly) {
    rb_ptr owner{sample()};
    resbuf* list = owner.get();
    std::string s = "keep";
    EXPECT_EQ(xtag_get_string(list, 12000, s, 0), 1);
    EXPECT_EQ(s, "DOOR");
    double r = 0;
    EXPECT_EQ(xtag_get_real(list, 10003, &r, 0), 1);  // a 1041 distance as well as a 1040 real
    EXPECT_EQ(r, 3.5);
    int i = 77;
    EXPECT_EQ(xtag_get_int(list, 12022, &i, 0), 1);
    EXPECT_EQ(i, 10001);
    // Set back to a known number so that the next check shows a failed read leaves the caller's
    // variable untouched.
    i = 77;
    EXPECT_EQ(xtag_get_int(list, 12010, &i, 0), 0);  // a group is no integer
    EXPECT_EQ(i, 77);
    // The last argument asks for the warning when the value cannot be read. The calls with 0 fail
    // silently.
    EXPECT_EQ(xtag_get_int(list, 12000, &i, 1), 0);
    EXPECT_EQ(dt::printed(), "\nWARNING: Xdata for tag 12000 missing or not in expected format.");
    // Clears the captured output; otherwise the warning just checked would still be there when the
    // silent call is tested.
    dt::reset();
    EXPECT_EQ(xtag_get_int(list, 999, &i, 0), 0);
    EXPECT_EQ(dt::printed(), "");
    owner.reset();

    const rb_ptr l71{ads_buildlist(1001, "_NRV_PLANX", 1070, 1, 1071, 5, 0)};
    // The value 5 would fit an integer, yet the getter goes by the item's code and accepts 1070
    // but not 1071.
    EXPECT_EQ(xtag_get_int(l71.get(), 1, &i, 0), 0);  // a 1071 is not read as an integer
    const rb_ptr dangling{ads_buildlist(1001, "_NRV_PLANX", 1070, 1, 1000, "a", 1070, 2, 0)};
    EXPECT_EQ(xtag_get_int(dangling.get(), 2, &i, 1), 0);  // a tag without a value
}

TEST_F(Xtag, PutReplacesInPlace) {
    struct Case {
        const char* what;
        int tag;
        resbuf* value;
        const char* after;
    } cases[] = {
        {"group by item", 12010, ads_buildlist(1000, "flat", 0),
         "-3 @_NRV_PLANX i12000 sDOOR i12022 i10001 i12010 sflat i10003 r3.5 @OTHER i10004 sx"},
        {"item by group", 12000, ads_buildlist(1002, "{", 1070, 1, 1002, "}", 0),
         "-3 @_NRV_PLANX i12000 { i1 } i12022 i10001 i12010 { i10002 { sdeep } } i10003 r3.5 @OTHER i10004 sx"},
        {"removed", 12010, nullptr,
         "-3 @_NRV_PLANX i12000 sDOOR i12022 i10001 i10003 r3.5 @OTHER i10004 sx"},
        {"absent and removed", 555, nullptr,
         "-3 @_NRV_PLANX i12000 sDOOR i12022 i10001 i12010 { i10002 { sdeep } } i10003 r3.5 @OTHER i10004 sx"},
        {"appended", 555, ads_buildlist(1000, "new", 0),
         "-3 @_NRV_PLANX i12000 sDOOR i12022 i10001 i12010 { i10002 { sdeep } } i10003 r3.5 @OTHER i10004 sx "
         "i555 snew"},
    };
    for (const auto& c : cases) {
        rb_ptr list{sample()};
        // The value passes to the chain here, so each one in the table can be used for a single
        // case. A null value removes the tag together with its value, and does nothing if the tag
        // is absent.
        xtag_put(slot_of(list), c.tag, c.value, nullptr);
        EXPECT_EQ(show(list.get()), c.after) << c.what;
    }
    // Starts without a chain: the first setter has to create the -3 item and the application name
    // before its pair, and store the new head through the pointer's address.
    resbuf* list = nullptr;
    xtag_set_string(&list, 10001, "standard", "");
    // 70000 - 65536 = 4464, which is the i4464 expected below.
    xtag_set_int(&list, 12000, 70000, nullptr);  // the low 16 bits
    xtag_set_handle(&list, 13000, "1F", nullptr);
    const ads_point p = {1, 2, 3};
    xtag_set_point(&list, 10, p, nullptr);
    xtag_set_wdir(&list, 11, p, nullptr);
    xtag_set_real(&list, 12, 0.5, nullptr);
    // The tag is there already, so its value changes where it stands: the expected text has i10001
    // sother first and no second 10001 at the end.
    xtag_set_string(&list, 10001, "other", nullptr);
    EXPECT_EQ(show(list), "-3 @_NRV_PLANX i10001 sother i12000 i4464 i13000 h1F i10 p1010(1,2,3) i11 p1013(1,2,3) i12 r0.5");
    ads_point q;
    EXPECT_EQ(xtag_get_wdir(list, 11, q, 0), 1);
    // Tag 11 was stored as a direction (1013), so reading it as a point fails although the
    // coordinates have the same form.
    EXPECT_EQ(xtag_get_point(list, 11, q, 0), 0);
    std::string h;
    EXPECT_EQ(xtag_get_handle(list, 13000, h, 0), 1);
    EXPECT_EQ(h, "1F");
    // Ownership is taken after the last setter, since the setters work on the raw head pointer and
    // may change it.
    const rb_ptr owner{list};
    rb_ptr other;
    // With no chain yet, the name given becomes the application of the new section.
    xtag_set_int(slot_of(other), 1, 1, "_NRV_PLANX_BASELINE");
    EXPECT_EQ(show(other.get()), "-3 @_NRV_PLANX_BASELINE i1 i1");
}

// A group of texts set on the group there (its items rewritten in place) and texts set on the
// item there read as the value built afresh and put would; exchange gives back what put releases.
TEST_F(Xtag, ValuesRewrittenInPlaceReadAsFreshOnes) {
    auto fresh_group = [](int type, const std::vector<std::string>& texts) {
        resbuf* items = nullptr;
        resbuf** tail = &items;
        for (const auto& t : texts) {
            *tail = ads_buildlist(type, t.c_str(), 0);
            // Moves on to the link of the item just added, which keeps the texts in their order
            // without searching for the end. With no texts, items stays null and the wrapping
            // below yields a bare pair of braces.
            tail = &(*tail)->rbnext;
        }
        // Takes the address of the head because the opening brace becomes the new first item.
        xdata_wrap_group(&items);
        return items;
    };
    struct Case {
        const char* what;
        resbuf* before;  // the tag's value there, or null
        std::vector<std::string> texts;
    } cases[] = {
        {"absent", nullptr, {"2A", "2B"}},
        {"as many, longer", ads_buildlist(1002, "{", 1005, "1", 1005, "2", 1002, "}", 0), {"1FF", "200"}},
        {"as many, shorter", ads_buildlist(1002, "{", 1005, "1FFF", 1005, "2000", 1002, "}", 0), {"A", "B"}},
        {"more", ads_buildlist(1002, "{", 1005, "10", 1002, "}", 0), {"11", "12", "13"}},
        {"fewer", ads_buildlist(1002, "{", 1005, "10", 1005, "11", 1005, "12", 1002, "}", 0), {"13"}},
        {"none", ads_buildlist(1002, "{", 1005, "10", 1002, "}", 0), {}},
        {"an empty group", ads_buildlist(1002, "{", 1002, "}", 0), {"5"}},
        {"a group of other items", ads_buildlist(1002, "{", 1070, 3, 1005, "1", 1002, "}", 0), {"7", "8"}},
        {"a nested group", ads_buildlist(1002, "{", 1002, "{", 1005, "1", 1002, "}", 1002, "}", 0), {"7"}},
        {"one item", ads_buildlist(1005, "1", 0), {"7"}},
        {"an unclosed group", ads_buildlist(1002, "{", 1005, "1", 0), {"7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rb_ptr rewritten{sample()};
        rb_ptr built{sample()};
        // A null value given to put would mean removal, so for the absent case both chains are
        // left as sample() made them.
        if (c.before) {
            // The same value on both: a copy for the one built afresh.
            resbuf* copy = rb_dup_chain(c.before);
            // From here the chain of the table belongs to rewritten. The copy has to exist before
            // this call, or both lists would end up releasing the same items.
            xtag_put(slot_of(rewritten), 13001, c.before, nullptr);
            xtag_put(slot_of(built), 13001, copy, nullptr);
        }
        xtag_set_text_group(slot_of(rewritten), 13001, 1005, c.texts, nullptr);
        xtag_put(slot_of(built), 13001, fresh_group(1005, c.texts), nullptr);
        EXPECT_EQ(show(rewritten.get()), show(built.get()));
    }

    struct Text {
        const char* what;
        int tag;
        const char* text;
    } texts[] = {
        {"a string, shorter", 12000, "D"},
        {"a string, longer", 12000, "A DOOR OF A LONGER NAME"},
        {"over a group", 12010, "flat"},
        {"absent", 555, "new"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        rb_ptr set{sample()};
        rb_ptr put{sample()};
        xtag_set_string(slot_of(set), t.tag, t.text, nullptr);
        xtag_put(slot_of(put), t.tag, ads_buildlist(1000, t.text, 0), nullptr);
        EXPECT_EQ(show(set.get()), show(put.get()));
        // A second change on the same tag, this time from one item type to another: the code must
        // become 1005 along with the text, so that 12000 shows h3F and not s3F.
        xtag_set_handle(slot_of(set), t.tag, "3F", nullptr);
        xtag_put(slot_of(put), t.tag, ads_buildlist(1005, "3F", 0), nullptr);
        EXPECT_EQ(show(set.get()), show(put.get()));
    }

    rb_ptr list{sample()};
    // The old value comes back with its braces and now belongs to the caller, whereas xtag_take
    // strips the outer pair.
    rb_ptr old{xtag_exchange(slot_of(list), 12010, ads_buildlist(1000, "flat", 0), nullptr)};
    EXPECT_EQ(show(old.get()), "{ i10002 { sdeep } }");
    EXPECT_EQ(show(list.get()), "-3 @_NRV_PLANX i12000 sDOOR i12022 i10001 i12010 sflat i10003 r3.5 @OTHER i10004 sx");
    old.reset(xtag_exchange(slot_of(list), 555, ads_buildlist(1000, "new", 0), nullptr));
    EXPECT_EQ(old, nullptr) << "added";
    // A null value makes exchange a removal that still hands back what was there.
    old.reset(xtag_exchange(slot_of(list), 12000, nullptr, nullptr));
    EXPECT_EQ(show(old.get()), "sDOOR");
    EXPECT_EQ(show(list.get()), "-3 @_NRV_PLANX i12022 i10001 i12010 sflat i10003 r3.5 @OTHER i10004 sx i555 snew");
}

TEST_F(Xtag, Take) {
    rb_ptr list{sample()};
    // The outer braces are dropped and the items between them returned, so the nested group keeps
    // its own: i10002 { sdeep }.
    rb_ptr v{xtag_take(slot_of(list), 12010)};
    EXPECT_EQ(show(v.get()), "i10002 { sdeep }");
    v.reset(xtag_take(slot_of(list), 12000));
    EXPECT_EQ(show(v.get()), "sDOOR");
    EXPECT_EQ(show(list.get()), "-3 @_NRV_PLANX i12022 i10001 i10003 r3.5 @OTHER i10004 sx");
    v.reset(xtag_take(slot_of(list), 12000));
    EXPECT_EQ(v, nullptr);

    // No -3 and no application name in front: the tag functions accept a chain that starts
    // directly with a tag.
    rb_ptr empty{ads_buildlist(1070, 1, 1002, "{", 1002, "}", 1070, 2, 1000, "b", 0)};
    v.reset(xtag_take(slot_of(empty), 1));
    EXPECT_EQ(v, nullptr);  // an empty group: nothing back, the pair gone
    EXPECT_EQ(show(empty.get()), "i2 sb");
    // Removes the last pair, so the owner's own pointer must become null; this is why the
    // functions get its slot and not the chain.
    EXPECT_EQ(xtag_delete(slot_of(empty), 2), 1);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(xtag_delete(slot_of(empty), 2), 0);

    rb_ptr last{ads_buildlist(1001, "A", 1070, 1, 0)};
    v.reset(xtag_take(slot_of(last), 1));
    EXPECT_EQ(v, nullptr);  // the tag is the last item: left alone
    EXPECT_EQ(show(last.get()), "@A i1");

    // Without a closing brace the value extends to the end of the chain, so taking it leaves
    // nothing behind.
    rb_ptr open{ads_buildlist(1070, 1, 1002, "{", 1000, "a", 0)};  // never closed
    v.reset(xtag_take(slot_of(open), 1));
    EXPECT_EQ(show(v.get()), "sa");
    EXPECT_EQ(open, nullptr);
}

TEST_F(Xtag, CursorsAndWrapping) {
    rb_ptr owner{ads_buildlist(1000, "a", 0)};
    xdata_wrap_group(slot_of(owner));
    // Read after the wrapping, because the head is now the opening brace and no longer the "a"
    // item.
    resbuf* chain = owner.get();
    EXPECT_EQ(show(chain), "{ sa }");
    EXPECT_EQ(xcur_is_open(chain), 1);
    EXPECT_EQ(xcur_is_close(chain), 0);
    EXPECT_EQ(xcur_is_close(nullptr), 0);
    resbuf* cur = chain->rbnext;
    int i = 5;
    // A reader of the wrong type returns 0 and leaves the cursor where it is, so a caller can try
    // another type on the same item. A successful read moves it on, here to the closing brace.
    EXPECT_EQ(xcur_int(&cur, &i), 0);
    EXPECT_EQ(cur, chain->rbnext);
    std::string s;
    EXPECT_EQ(xcur_string(&cur, s), 1);
    EXPECT_EQ(s, "a");
    EXPECT_EQ(xcur_is_close(cur), 1);
    rb_ptr none;
    xdata_wrap_group(slot_of(none));
    EXPECT_EQ(show(none.get()), "{ }");
    resbuf* nul = nullptr;
    // A null cursor position counts as the end of the data and is refused before the output
    // pointer is used. The next call shows the same for a null cursor address.
    EXPECT_EQ(xcur_real(&nul, nullptr), 0);
    EXPECT_EQ(xcur_wpos(nullptr, nullptr), 0);
    EXPECT_EQ(rb_last(nullptr), nullptr);
}

TEST_F(Xtag, SplitByApplication) {
    const rb_ptr owner{ads_buildlist(-3, 1001, "B", 1000, "b", 1001, "a", 1070, 1, 0)};
    resbuf* xd = owner.get();
    nlist_ptr owned_list;
    xdata_split_apps(xd, slot_of(owned_list));
    nlist* list = owned_list.get();
    std::string names;
    for (nlist* n = list; n; n = n->NEXT) names += std::string(n->STR1) + ";";
    // The first entry, named *, stands for the whole chain. The applications follow as a, then B,
    // although the chain has B first.
    EXPECT_EQ(names, "*;a;B;");
    EXPECT_EQ(show(list->RB), show(xd));
    EXPECT_EQ(show(list->NEXT->RB), "@a i1");
    EXPECT_EQ(show(list->NEXT->NEXT->RB), "@B sb");
    // Three steps from the head: past -3, the name B and its string. The result points into xd
    // itself, so it must not be released separately.
    EXPECT_EQ(xdata_find_app(xd, "a"), xd->rbnext->rbnext->rbnext);
    EXPECT_EQ(xdata_find_app(xd, "A"), nullptr);  // exact names
}

TEST_F(Xtag, FetchingAndLinkedEntities) {
    // The host refuses extended data under an application name that is not registered, so the
    // second line could not be made without this.
    ASSERT_EQ(ads_regapp("_NRV_PLANX"), RTNORM);
    ent_line target;
    ent_init_line(target);
    target.end[X] = 1;
    ASSERT_EQ(entmake_line(target, ENT_MAKE, COORD_WCS), 1);
    ads_name te;
    // Has to be taken now: once the second line is made, ads_entlast returns that one.
    ASSERT_EQ(ads_entlast(te), RTNORM);
    std::string handle;
    ASSERT_EQ(ent_handle(te, handle), 1);

    ent_line l = target;
    // The copied record starts with no data of its own, so the setters build a separate chain for
    // the second line.
    l.xdata = nullptr;
    xtag_set_string(&l.xdata, 12000, "DOOR", nullptr);
    xtag_set_handle(&l.xdata, 13000, handle.c_str(), nullptr);
    // The record holds a bare pointer, so this owner releases the chain at the end of the test; it
    // is taken once the setters have finished with the head.
    const rb_ptr made_xdata{l.xdata};
    ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);

    rb_ptr whole;
    resbuf* xd = nullptr;
    ASSERT_EQ(xdata_entget(e, "", slot_of(whole), &xd), 1);
    ASSERT_NE(xd, nullptr);
    EXPECT_EQ(xd->restype, 1001);
    // xd points into the entity list held by whole, so it must not be used after this.
    whole.reset();
    rb_ptr got;
    ASSERT_EQ(xdata_get(e, nullptr, slot_of(got)), 1);
    // The section fetched starts at its application name, without the -3 item that leads a chain
    // built by the setters.
    EXPECT_EQ(show(got.get()), "@_NRV_PLANX i12000 sDOOR i13000 h" + handle);
    got.reset();
    EXPECT_EQ(xdata_get(te, nullptr, slot_of(got)), 0);
    EXPECT_EQ(got, nullptr);

    ads_name found;
    EXPECT_EQ(xtag_entity(e, 13000, found, nullptr), 1);
    EXPECT_TRUE(ads_name_equal(found, te));
    EXPECT_EQ(xtag_entity(e, 12000, found, nullptr), 0);  // not a handle that resolves
    EXPECT_EQ(xtag_entity(e, 4, found, nullptr), 0);
    // The second line still holds the handle under 13000 after this; what changes is that the
    // entity it refers to is erased, so the lookup must fail.
    ASSERT_EQ(ads_entdel(te), RTNORM);
    EXPECT_EQ(xtag_entity(e, 13000, found, nullptr), 0);  // erased

    // A made-up entity name that belongs to nothing in the drawing: the fetch must return 0 and
    // also report the failure, unlike the entity above that merely has no data.
    ads_name gone = {424242, 1};
    EXPECT_EQ(xdata_get(gone, nullptr, slot_of(got)), 0);
    EXPECT_NE(dt::printed().find("Could not retrieve entity data"), std::string::npos);
}

}  // namespace
