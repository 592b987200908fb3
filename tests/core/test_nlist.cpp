/*
 * Exercises a doubly linked list whose nodes hold strings, numbers, a point, a result-buffer
 * chain, a data block and a nested list. The fixture owns one list: tests fill it and TearDown
 * frees what is left, so a node that is unlinked or moved to another list has to be freed by the
 * test itself. Orders are compared as text built by names, which checks the back links on the way.
 * Calls that can change the head take the address of the list pointer.
 */
#include "core/nlist.h"

#include "core/settings.h"
#include "core/names.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The list as text, node by node; also checks the back links.
std::string names(const nlist* list) {
    std::string s;
    const nlist* prev = nullptr;
    for (const nlist* n = list; n; prev = n, n = n->NEXT) {
        EXPECT_EQ(n->PREV, prev) << "back link of " << (n->STR1 ? n->STR1 : "(null)");
        if (!s.empty()) s += ",";
        s += n->STR1 ? n->STR1 : "-";
        if (n->STR2) s += std::string("/") + n->STR2;
    }
    return s;
}

struct list_fixture : ::testing::Test {
    nlist* list = nullptr;
    void SetUp() override { th::reset(); }
    void TearDown() override { nlist_free(&list); }
    void add_all(std::initializer_list<const char*> texts, int order = NLIST_LAST) {
        for (const char* t : texts) nlist_add(&list, t, order);
    }
};

struct order_case {
    int order;
    std::vector<std::pair<const char*, const char*>> nodes;  // STR1, STR2
    const char* expected;
};

struct real_case {
    int order;
    std::vector<std::pair<const char*, double>> nodes;  // name, REAL
    const char* expected;
};

}  // namespace

using Nlist = list_fixture;

TEST_F(Nlist, InsertKeepsEachStringOrder) {
    // Under NLIST_STR1_UP a new node goes in front of the first equal one, unless that is the
    // head, which only a strictly smaller node displaces: a, a/1, a/2 ends as a,a/2,a/1. The
    // orders 42 and -1 match no sorting and insert at the front. The _CASE orders tell capitals
    // from small letters and rank the capitals lower, so "C" comes before "a" going up.
    const order_case cases[] = {
        {NLIST_FIRST, {{"a", nullptr}, {"b", nullptr}, {"c", nullptr}}, "c,b,a"},
        {NLIST_LAST, {{"a", nullptr}, {"b", nullptr}, {"c", nullptr}}, "a,b,c"},
        {42, {{"a", nullptr}, {"b", nullptr}}, "b,a"},
        {-1, {{"a", nullptr}, {"b", nullptr}}, "b,a"},
        {NLIST_STR1_UP, {{"b", nullptr}, {"A", nullptr}, {"c", nullptr}, {"B", nullptr}}, "A,B,b,c"},
        {NLIST_STR1_UP, {{"X", nullptr}, {"x", nullptr}}, "X,x"},
        {NLIST_STR1_UP, {{"X", nullptr}, {"W", nullptr}}, "W,X"},
        {NLIST_STR1_UP, {{"a", nullptr}, {"a", "1"}, {"a", "2"}}, "a,a/2,a/1"},
        {NLIST_STR12_UP, {{"a", "2"}, {"a", "1"}, {"b", "0"}, {"A", "3"}}, "a/1,a/2,A/3,b/0"},
        {NLIST_STR12_UP, {{"b", "x"}, {"a", "z"}, {"B", "a"}}, "a/z,B/a,b/x"},
        {NLIST_STR1_DOWN, {{"a", nullptr}, {"C", nullptr}, {"b", nullptr}}, "C,b,a"},
        {NLIST_STR1_DOWN, {{"b", nullptr}, {"B", nullptr}}, "b,B"},
        {NLIST_STR1_UP_CASE, {{"b", nullptr}, {"B", nullptr}}, "B,b"},
        {NLIST_STR1_UP_CASE, {{"a", nullptr}, {"C", nullptr}, {"b", nullptr}}, "C,a,b"},
        {NLIST_STR1_DOWN_CASE, {{"a", nullptr}, {"B", nullptr}, {"b", nullptr}}, "b,a,B"},
    };
    for (const auto& c : cases) {
        for (auto [s1, s2] : c.nodes)
            nlist_insert(&list, nlist_new(s1, s2, nullptr, 0, 0, 0.0, nullptr, nullptr), c.order);
        EXPECT_EQ(names(list), c.expected) << "order " << c.order;
        // This also sets list to null, so the next case starts from an empty list.
        nlist_free(&list);
    }
}

TEST_F(Nlist, InsertKeepsEachRealOrder) {
    // Ties work as they do for strings: c with 2.0 goes between b with 1.0 and a with 2.0, while a
    // second 2.0 stays behind an equal head.
    const real_case cases[] = {
        {NLIST_REAL_UP, {{"a", 2.0}, {"b", 1.0}, {"c", 2.0}}, "b,c,a"},
        {NLIST_REAL_UP, {{"a", 1.0}, {"b", 3.0}, {"c", 2.0}}, "a,c,b"},
        {NLIST_REAL_DOWN, {{"a", 1.0}, {"b", 3.0}, {"c", 2.0}}, "b,c,a"},
        {NLIST_REAL_DOWN, {{"a", 2.0}, {"b", 2.0}}, "a,b"},
    };
    for (const auto& c : cases) {
        for (auto [s, r] : c.nodes) nlist_insert(&list, nlist_new(s, nullptr, nullptr, 0, 0, r, nullptr, nullptr), c.order);
        EXPECT_EQ(names(list), c.expected) << "order " << c.order;
        nlist_free(&list);
    }
}

TEST_F(Nlist, NewCopiesItsStringsAndTakesTheChain) {
    char text[] = "wall";
    ads_point p = {1, 2, 3};
    resbuf* rb = ads_newrb(RTSHORT);
    // The strings are copied, so changing text afterwards does not reach the node, while rb is
    // stored as the same pointer and belongs to the node from here on.
    nlist* n = nlist_new(text, nullptr, "x", 7, -2, 1.5, p, rb);
    text[0] = 'b';
    EXPECT_STREQ(n->STR1, "wall");
    EXPECT_EQ(n->STR2, nullptr);
    EXPECT_STREQ(n->STR3, "x");
    EXPECT_EQ(n->INT1, 7);
    EXPECT_EQ(n->INT2, -2);
    EXPECT_EQ(n->INDEX, 0);
    EXPECT_EQ(n->POINT[Z], 3.0);
    EXPECT_EQ(n->RB, rb);
    EXPECT_TRUE(ads_name_nil(n->ENAME));
    nlist* m = nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    EXPECT_EQ(m->POINT[X], 0.0);
    nlist_insert(&list, n, NLIST_LAST);
    nlist_insert(&list, m, NLIST_LAST);
    EXPECT_EQ(nlist_add(&list, "z", NLIST_LAST)->INT1, 1);
}

TEST_F(Nlist, InsertAtCountsFromOne) {
    // n is the number of nodes left ahead of the new one: 0 puts it at the front and 2 gives
    // a,b,x,c. Past the end it is appended, and -3 acts like 1.
    const struct {
        int n;
        const char* expected;
    } cases[] = {{0, "x,a,b,c"}, {1, "a,x,b,c"}, {2, "a,b,x,c"}, {3, "a,b,c,x"}, {10, "a,b,c,x"}, {-3, "a,x,b,c"}};
    for (const auto& c : cases) {
        add_all({"a", "b", "c"});
        nlist_insert_at(&list, nlist_new("x", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), c.n);
        EXPECT_EQ(names(list), c.expected) << "n " << c.n;
        nlist_free(&list);
    }
    nlist_insert_at(&list, nlist_new("x", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), 5);
    EXPECT_EQ(names(list), "x");
}

TEST_F(Nlist, UnlinkTellsWhatToSelectNext) {
    // next is the node after the removed one; when the last node goes it is the one before, or
    // none if keep is 1. pos is a zero-based place as text: removing c gives "1", the place of b,
    // with keep 0, and "2", its own old place, with keep 1.
    const struct {
        const char* text;
        int keep;
        const char* next;  // null: none
        const char* pos;
        const char* rest;
    } cases[] = {
        {"a", 0, "b", "0", "b,c"}, {"b", 0, "c", "1", "a,c"}, {"B", 1, "c", "1", "a,c"},
        {"c", 0, "b", "1", "a,b"}, {"c", 1, nullptr, "2", "a,b"}, {"a", 1, "b", "0", "b,c"},
    };
    for (const auto& c : cases) {
        add_all({"a", "b", "c"});
        nlist* next = nullptr;
        std::string pos = "unset";
        nlist* n = nlist_unlink_str1(&list, c.text, &next, &pos, c.keep);
        ASSERT_NE(n, nullptr) << c.text;
        EXPECT_EQ(n->NEXT, nullptr);
        EXPECT_EQ(n->PREV, nullptr);
        EXPECT_EQ(name_icmp(n->STR1, c.text), 0);
        if (c.next) {
            ASSERT_NE(next, nullptr) << c.text;
            EXPECT_STREQ(next->STR1, c.next);
        } else {
            EXPECT_EQ(next, nullptr) << c.text;
        }
        EXPECT_EQ(pos, c.pos) << c.text << " keep " << c.keep;
        EXPECT_EQ(names(list), c.rest);
        nlist_free(&n);
        nlist_free(&list);
    }
}

TEST_F(Nlist, UnlinkingTheOnlyNodeEmptiesTheList) {
    add_all({"only"});
    // Starts non-null so that the check below shows that the call resets it.
    nlist* next = list;
    std::string pos;
    nlist* n = nlist_unlink_str1(&list, "ONLY", &next, &pos, 0);
    EXPECT_NE(n, nullptr);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(pos, "0");
    nlist_free(&n);
}

TEST_F(Nlist, UnlinkAndDeleteRefuseWhatIsNotThere) {
    nlist* empty = nullptr;
    EXPECT_EQ(nlist_unlink_str1(nullptr, "a", nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(nlist_unlink_str1(&empty, "a", nullptr, nullptr, 0), nullptr);
    add_all({"a", "b"});
    EXPECT_EQ(nlist_unlink_str1(&list, "z", nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(nlist_unlink_node(&list, nullptr, nullptr, nullptr, 0), nullptr);
    // The stranger has the same text as a listed node, so the refusal shows that nlist_delete_node
    // looks for the node itself and not for its name. It stays the test's to free.
    nlist* stranger = nlist_new("a", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
    EXPECT_EQ(nlist_delete_node(&list, stranger, nullptr, nullptr, 0), 0);
    EXPECT_EQ(names(list), "a,b");
    nlist_free(&stranger);
    EXPECT_EQ(nlist_delete_str1(&list, "A", nullptr, nullptr, 0), 1);
    EXPECT_EQ(nlist_delete_node(&list, list, nullptr, nullptr, 0), 1);
    EXPECT_EQ(list, nullptr);
    nlist_delete_head(&list);
    EXPECT_EQ(list, nullptr);
}

TEST_F(Nlist, DeleteHeadAndJoinAndCount) {
    add_all({"a", "b"});
    nlist* other = nullptr;
    nlist_add(&other, "c", NLIST_LAST);
    nlist_add(&other, "d", NLIST_LAST);
    // Joining links the nodes of other in place, so they now belong to list and must not be freed
    // through other as well.
    nlist_join(&list, other);
    EXPECT_EQ(names(list), "a,b,c,d");
    EXPECT_EQ(nlist_count(list), 4);
    nlist_delete_head(&list);
    EXPECT_EQ(names(list), "b,c,d");
    nlist* empty = nullptr;
    nlist_join(&empty, list);
    // The nodes now hang from empty; without this line TearDown would free them a second time.
    list = nullptr;
    EXPECT_EQ(names(empty), "b,c,d");
    nlist_free(&empty);
    EXPECT_EQ(nlist_count(nullptr), 0);
}

TEST_F(Nlist, NthAndSearches) {
    add_all({"a", "b", "c"});
    nlist_set_str(&list->NEXT->STR4, "Four");
    list->NEXT->INDEX = 9;
    list->NEXT->NEXT->INT1 = 5;
    list->NEXT->NEXT->REAL = 2.5;
    nlist_set_str(&list->NEXT->NEXT->STR2, "Two");
    // nlist_nth counts from zero; a negative number gives the head, and a number past the end
    // gives null.
    EXPECT_EQ(nlist_nth(list, -3), list);
    EXPECT_EQ(nlist_nth(list, 0), list);
    EXPECT_STREQ(nlist_nth(list, 2)->STR1, "c");
    EXPECT_EQ(nlist_nth(list, 3), nullptr);
    EXPECT_STREQ(nlist_find_str(list, "B", 1)->STR1, "b");
    // The last argument picks the string field: 4 searches STR4, where b holds "Four". Numbers
    // without a field, such as 0 and 6, find nothing, even for a text that is in the list.
    EXPECT_STREQ(nlist_find_str(list, "four", 4)->STR1, "b");
    EXPECT_EQ(nlist_find_str(list, "four", 5), nullptr);
    EXPECT_EQ(nlist_find_str(list, "a", 6), nullptr);
    EXPECT_EQ(nlist_find_str(list, "a", 0), nullptr);
    EXPECT_STREQ(nlist_find_str12(list, "C", "two")->STR1, "c");
    EXPECT_EQ(nlist_find_str12(list, "b", "two"), nullptr);
    EXPECT_STREQ(nlist_find_int1(list, 5)->STR1, "c");
    EXPECT_STREQ(nlist_find_int1(list, 1)->STR1, "a");  // nlist_add sets INT1 to 1
    EXPECT_STREQ(nlist_find_index(list, 9)->STR1, "b");
    EXPECT_EQ(nlist_find_index(list, 8), nullptr);
}

TEST_F(Nlist, FindRealUsesTheRealTolerance) {
    // The search takes its tolerance from the settings; for both checks to hold, the default must
    // lie between 1e-9 and 1e-7.
    settings_defaults();
    add_all({"a"});
    list->REAL = 1.0;
    EXPECT_EQ(nlist_find_real(list, 1.0 + 1e-9), list);
    EXPECT_EQ(nlist_find_real(list, 1.0 + 1e-7), nullptr);
    settings_free();
}

TEST_F(Nlist, WildcardPatternsInTheList) {
    // The patterns are in the list and the name to test is the argument, so "WALL*" takes in
    // "WALL-1".
    add_all({"WALL*", "DOOR"});
    EXPECT_EQ(nlist_wcmatch(list, "WALL-1"), 1);
    EXPECT_EQ(nlist_wcmatch(list, "DOOR"), 1);
    EXPECT_EQ(nlist_wcmatch(list, "WINDOW"), 0);
    EXPECT_EQ(nlist_wcmatch(nullptr, "DOOR"), 0);
}

TEST_F(Nlist, CopyIsDeepButLeavesTheDataBlock) {
    add_all({"a", "b"});
    nlist_set_str(&list->STR4, "s4");
    nlist_set_str(&list->STR5, "s5");
    list->INDEX = 3;
    list->ENAME[0] = 77;
    list->RB = ads_buildlist(RTSTR, "text", RTSHORT, 4, 0);
    // Only the original owns this block; a copy that shared the pointer would free it a second
    // time.
    list->DATA = std::malloc(16);
    nlist_add(&list->NESTED, "inner", NLIST_LAST);
    nlist* copy = nlist_copy(list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(names(copy), "a,b");
    EXPECT_NE(copy->STR1, list->STR1);
    EXPECT_STREQ(copy->STR4, "s4");
    EXPECT_STREQ(copy->STR5, "s5");
    EXPECT_EQ(copy->INDEX, 3);
    EXPECT_EQ(copy->ENAME[0], 77);
    EXPECT_EQ(copy->DATA, nullptr);
    ASSERT_NE(copy->RB, nullptr);
    EXPECT_NE(copy->RB, list->RB);
    EXPECT_STREQ(copy->RB->resval.rstring, "text");
    EXPECT_EQ(copy->RB->rbnext->resval.rint, 4);
    ASSERT_NE(copy->NESTED, nullptr);
    EXPECT_NE(copy->NESTED, list->NESTED);
    EXPECT_STREQ(copy->NESTED->STR1, "inner");
    nlist* one = nlist_copy_node(list->NEXT);
    // The source node has a back link to a, so the null PREV shows that a single copied node
    // stands outside the chain.
    EXPECT_EQ(one->NEXT, nullptr);
    EXPECT_EQ(one->PREV, nullptr);
    EXPECT_EQ(nlist_copy(nullptr), nullptr);
    nlist_free(&one);
    nlist_free(&copy);  // the data block goes with the original only (the sanitizer checks)
}

TEST_F(Nlist, FreeReleasesNestedListsAtEveryLevel) {
    add_all({"top"});
    nlist_add(&list->NESTED, "mid", NLIST_LAST);
    nlist_add(&list->NESTED->NESTED, "low", NLIST_LAST);
    // The block and the chain sit at the third level, so they would leak if nlist_free did not go
    // down through the nested lists.
    list->NESTED->NESTED->DATA = std::malloc(8);
    list->NESTED->NESTED->RB = ads_buildlist(RTSTR, "x", 0);
    nlist_free(&list);
    EXPECT_EQ(list, nullptr);
    nlist_free(&list);
    nlist_free(nullptr);
}
