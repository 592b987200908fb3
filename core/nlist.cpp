/*
 * Implements the list on a few link helpers that keep NEXT, PREV and the head consistent;
 * inserting, copying and unlinking go through them. Nodes come from nlist_new and end in
 * free_node, which releases what they own. Freeing and copying call themselves again through
 * NESTED, so a nested list is handled like an outer one. Sorted inserts compare only against what
 * is already linked: a list stays sorted only while the same order is used for every insert.
 */
#include "core/nlist.h"

#include "core/mem.h"
#include "core/names.h"
#include "core/rbuf.h"
#include "core/settings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using planx::settings;

namespace {

// For sorting, a null string counts as an empty one; the searches below skip null strings instead.
const char* text_of(const char* s) { return s ? s : ""; }

// Key comparison of one order: negative when a's key sorts before b's.
int compare(int order, const nlist* a, const nlist* b) {
    // Gives the ascending result for the descending orders too; nlist_insert turns the sign.
    switch (order) {
    case NLIST_STR1_UP:
    case NLIST_STR1_DOWN:
        return name_icmp(text_of(a->STR1), text_of(b->STR1));
    case NLIST_STR12_UP: {
        int c = name_icmp(text_of(a->STR1), text_of(b->STR1));
        return c ? c : name_icmp(text_of(a->STR2), text_of(b->STR2));
    }
    case NLIST_REAL_UP:
    case NLIST_REAL_DOWN:
        return a->REAL < b->REAL ? -1 : (a->REAL > b->REAL ? 1 : 0);
    case NLIST_STR1_UP_CASE:
    case NLIST_STR1_DOWN_CASE:
        return std::strcmp(text_of(a->STR1), text_of(b->STR1));
    default:
        return 0;
    }
}

bool descending(int order) {
    return order == NLIST_STR1_DOWN || order == NLIST_REAL_DOWN || order == NLIST_STR1_DOWN_CASE;
}

void link_first(nlist** head, nlist* node) {
    node->PREV = nullptr;
    node->NEXT = *head;
    if (*head) (*head)->PREV = node;
    *head = node;
}

// Only a node other than the head is sure to have a PREV, so the head case must leave first.
void link_before(nlist** head, nlist* at, nlist* node) {
    if (at == *head) return link_first(head, node);
    node->PREV = at->PREV;
    node->NEXT = at;
    at->PREV->NEXT = node;
    at->PREV = node;
}

void link_after(nlist* at, nlist* node) {
    node->PREV = at;
    node->NEXT = at->NEXT;
    if (at->NEXT) at->NEXT->PREV = node;
    at->NEXT = node;
}

nlist* last_of(nlist* list) {
    while (list && list->NEXT) list = list->NEXT;
    return list;
}

// Does not look at NEXT or PREV: the caller must have unlinked the node or be dropping the whole
// list.
void free_node(nlist* n) {
    std::free(n->STR1);
    std::free(n->STR2);
    std::free(n->STR3);
    std::free(n->STR4);
    std::free(n->STR5);
    if (n->RB) ads_relrb(n->RB);
    nlist_free(&n->NESTED);
    std::free(n->DATA);
    std::free(n);
}

// Finds node's position and takes it out; shared by both unlink forms.
nlist* unlink_at(nlist** head, nlist* node, int pos, nlist** next_out, std::string* pos_out, int keep_pos) {
    nlist* prev = node->PREV;
    nlist* next = node->NEXT;
    nlist* select;
    int select_pos;
    // Chooses what a list box selects next. In A, B, C, removing A gives B at 0, removing B gives
    // C at 1, and removing C gives B at 1, or null at 2 with keep_pos. Removing the only node
    // gives null at 0, whatever keep_pos says.
    if (!prev) {
        select = next;
        select_pos = 0;
    } else if (next) {
        select = next;
        select_pos = pos;
    } else if (!keep_pos) {
        select = prev;
        select_pos = pos - 1;
    } else {
        select = nullptr;
        select_pos = pos;
    }
    if (prev) prev->NEXT = next;
    else *head = next;
    if (next) next->PREV = prev;
    // The neighbours were read before this; from here on the node is on its own and belongs to the
    // caller.
    node->NEXT = node->PREV = nullptr;
    if (next_out) *next_out = select;
    if (pos_out) *pos_out = std::to_string(select_pos);
    return node;
}

}  // namespace

nlist* nlist_new(const char* str1, const char* str2, const char* str3, int int1, int int2, double real,
                 const ads_real* point, resbuf* rb) {
    auto* n = static_cast<nlist*>(safe_malloc(sizeof(nlist)));
    // The zeros matter: STR4, STR5, NESTED and DATA are not set here, and free_node would
    // otherwise release stray pointers.
    std::memset(n, 0, sizeof *n);
    n->STR1 = safe_strdup(str1);
    n->STR2 = safe_strdup(str2);
    n->STR3 = safe_strdup(str3);
    n->INT1 = int1;
    n->INT2 = int2;
    n->REAL = real;
    if (point) ads_point_set(point, n->POINT);
    // The chain is not copied, so the caller must not release it afterwards.
    n->RB = rb;
    return n;
}

void nlist_set_str(char** field, const char* text) {
    // Copying before freeing lets text point into the string that is being replaced.
    char* copy = safe_strdup(text);
    std::free(*field);
    *field = copy;
}

nlist* nlist_add(nlist** head, const char* text, int order) {
    nlist* n = nlist_new(text, nullptr, nullptr, 1, 0, 0.0, nullptr, nullptr);
    nlist_insert(head, n, order);
    return n;
}

void nlist_insert(nlist** head, nlist* node, int order) {
    if (!head || !node) return;
    // Old links are overwritten without being followed, so a node still in another list must be
    // unlinked from it first.
    node->NEXT = node->PREV = nullptr;
    if (!*head) {
        *head = node;
        return;
    }
    if (order == NLIST_LAST) {
        link_after(last_of(*head), node);
        return;
    }
    // Catches NLIST_FIRST and every unknown value, so that only real sort orders reach the
    // comparison.
    if (order < NLIST_STR1_UP || order > NLIST_STR1_DOWN_CASE) {
        link_first(head, node);
        return;
    }
    // Descending orders mirror the ascending ones: flip the sign of the comparison.
    const int sign = descending(order) ? -1 : 1;
    // The head is passed only on a strict "before", while the loop below stops at an equal key. C
    // into A, C, D therefore lands before the old C, but C into C, D lands after it.
    if (sign * compare(order, node, *head) < 0) {
        link_first(head, node);
        return;
    }
    nlist* f = (*head)->NEXT;
    for (; f; f = f->NEXT) {
        if (sign * compare(order, node, f) <= 0) {
            link_before(head, f, node);
            return;
        }
    }
    // No later key stopped the walk, so the node becomes the last one.
    link_after(last_of(*head), node);
}

void nlist_insert_at(nlist** head, nlist* node, int n) {
    if (!head || !node) return;
    node->NEXT = node->PREV = nullptr;
    if (!*head || n == 0) {
        link_first(head, node);
        return;
    }
    if (n < 0) n = 1;
    nlist* at = *head;
    // For n = 2 in A, B, C this takes one step, to B, and the node goes between B and C.
    for (int i = 1; i < n && at->NEXT; ++i) at = at->NEXT;
    link_after(at, node);
}

nlist* nlist_copy_node(const nlist* node) {
    if (!node) return nullptr;
    // The RB chain is duplicated first because nlist_new takes over what it is given; sharing it
    // would release it twice.
    nlist* c = nlist_new(node->STR1, node->STR2, node->STR3, node->INT1, node->INT2, node->REAL, node->POINT,
                         rb_dup_chain(node->RB));
    c->STR4 = safe_strdup(node->STR4);
    c->STR5 = safe_strdup(node->STR5);
    c->INDEX = node->INDEX;
    ads_name_set(node->ENAME, c->ENAME);
    // Copies the whole nested list, which comes back here for each of its nodes. DATA stays null
    // from nlist_new.
    c->NESTED = nlist_copy(node->NESTED);
    return c;
}

nlist* nlist_copy(const nlist* list) {
    nlist* head = nullptr;
    nlist* tail = nullptr;
    for (; list; list = list->NEXT) {
        nlist* c = nlist_copy_node(list);
        // Keeping the tail makes each append one step instead of a walk from the head.
        if (tail) link_after(tail, c);
        else head = c;
        tail = c;
    }
    return head;
}

nlist* nlist_unlink_str1(nlist** head, const char* text, nlist** next_out, std::string* pos_out, int keep_pos) {
    if (!head || !*head) return nullptr;
    int pos = 0;
    // Nodes without a name are passed over but still counted, so the position matches the list box
    // row.
    for (nlist* n = *head; n; n = n->NEXT, ++pos)
        if (n->STR1 && text && name_icmp(n->STR1, text) == 0) return unlink_at(head, n, pos, next_out, pos_out, keep_pos);
    return nullptr;
}

nlist* nlist_unlink_node(nlist** head, nlist* node, nlist** next_out, std::string* pos_out, int keep_pos) {
    if (!head || !*head || !node) return nullptr;
    // The walk finds the position and also proves that the node is in this list; a foreign node
    // gives null and nothing changes.
    int pos = 0;
    for (nlist* n = *head; n; n = n->NEXT, ++pos)
        if (n == node) return unlink_at(head, n, pos, next_out, pos_out, keep_pos);
    return nullptr;
}

int nlist_delete_str1(nlist** head, const char* text, nlist** next_out, std::string* pos_out, int keep_pos) {
    nlist* n = nlist_unlink_str1(head, text, next_out, pos_out, keep_pos);
    // When nothing matched, next_out and pos_out keep what the caller had in them.
    if (!n) return 0;
    free_node(n);
    return 1;
}

int nlist_delete_node(nlist** head, nlist* node, nlist** next_out, std::string* pos_out, int keep_pos) {
    nlist* n = nlist_unlink_node(head, node, next_out, pos_out, keep_pos);
    if (!n) return 0;
    free_node(n);
    return 1;
}

void nlist_delete_head(nlist** head) {
    if (!head || !*head) return;
    nlist* n = *head;
    *head = n->NEXT;
    if (*head) (*head)->PREV = nullptr;
    free_node(n);
}

void nlist_free(nlist** head) {
    if (!head) return;
    // The head is cleared before any node goes, so the caller's pointer never refers to a freed
    // node.
    nlist* n = *head;
    *head = nullptr;
    while (n) {
        // NEXT must be read before the node is freed.
        nlist* next = n->NEXT;
        free_node(n);
        n = next;
    }
}

void nlist_set_nested(nlist* node, nlist* list) {
    nlist* old = node->NESTED;
    // A null list simply clears the field and frees the old one.
    node->NESTED = list;
    nlist_free(&old);
}

void nlist_join(nlist** head, nlist* list2) {
    if (!head || !list2) return;
    if (!*head) {
        *head = list2;
        list2->PREV = nullptr;
        return;
    }
    // The nodes are linked as they are, without sorting. The caller's own pointer to list2 must no
    // longer be used to free it.
    nlist* last = last_of(*head);
    last->NEXT = list2;
    list2->PREV = last;
}

int nlist_count(const nlist* list) {
    int n = 0;
    for (; list; list = list->NEXT) ++n;
    return n;
}

nlist* nlist_nth(nlist* list, int n) {
    for (int i = 0; list && i < n; ++i) list = list->NEXT;
    return list;
}

nlist* nlist_find_str(nlist* list, const char* text, int k) {
    if (k < 1 || k > 5 || !text) return nullptr;
    for (; list; list = list->NEXT) {
        // k counts from 1, the array from 0: k = 2 picks STR2.
        const char* f[] = {list->STR1, list->STR2, list->STR3, list->STR4, list->STR5};
        if (f[k - 1] && name_icmp(f[k - 1], text) == 0) return list;
    }
    return nullptr;
}

nlist* nlist_find_str12(nlist* list, const char* s1, const char* s2) {
    if (!s1 || !s2) return nullptr;
    for (; list; list = list->NEXT)
        if (list->STR1 && list->STR2 && name_icmp(list->STR1, s1) == 0 && name_icmp(list->STR2, s2) == 0)
            return list;
    return nullptr;
}

nlist* nlist_find_int1(nlist* list, int v) {
    for (; list; list = list->NEXT)
        if (list->INT1 == v) return list;
    return nullptr;
}

nlist* nlist_find_index(nlist* list, int v) {
    for (; list; list = list->NEXT)
        if (list->INDEX == v) return list;
    return nullptr;
}

nlist* nlist_find_real(nlist* list, double x) {
    // The difference may equal the tolerance, and the first node within it wins, even if a later
    // one is closer.
    for (; list; list = list->NEXT)
        if (std::fabs(list->REAL - x) <= settings().fuzzreal_tol) return list;
    return nullptr;
}

int nlist_wcmatch(const nlist* list, const char* text) {
    if (!text) return 0;
    for (; list; list = list->NEXT)
        if (list->STR1 && ads_wcmatch(text, list->STR1) == RTNORM) return 1;
    return 0;
}
