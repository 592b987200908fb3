// nlist: the program's general-purpose list. A doubly linked list of uniform nodes; a list is
// held through its head pointer (null when empty) and operations that change it take the
// address of that head. Nodes own their strings, result-buffer chain, nested list and data block.
#pragma once

#include "ads.h"

#include <cstdint>
#include <string>

struct nlist {
    char* STR1;       // the node's name: key of the string orders and searches
    char* STR2;       // second key of order 3
    char* STR3;
    char* STR4;
    char* STR5;
    int32_t INDEX;
    int32_t INT1;
    int32_t INT2;
    double REAL;      // key of orders 4 and 6
    ads_point POINT;
    ads_name ENAME;
    resbuf* RB;       // released with ads_relrb
    nlist* NESTED;    // freed and copied recursively
    void* DATA;       // freed with free(); never copied
    nlist* NEXT;
    nlist* PREV;
};

// Orders of nlist_insert.
enum {
    NLIST_FIRST = 0,
    NLIST_LAST = 1,
    NLIST_STR1_UP = 2,       // case-insensitive
    NLIST_STR12_UP = 3,      // STR1, then STR2, case-insensitive
    NLIST_REAL_UP = 4,
    NLIST_STR1_DOWN = 5,     // case-insensitive
    NLIST_REAL_DOWN = 6,
    NLIST_STR1_UP_CASE = 7,  // byte order
    NLIST_STR1_DOWN_CASE = 8 // byte order
};

// A new unlinked node. Strings are copied (null stays null), point may be null (0,0,0), rb is
// taken over as it is. Never returns null: running out of memory ends the program.
nlist* nlist_new(const char* str1, const char* str2, const char* str3, int int1, int int2, double real,
                 const ads_real* point, resbuf* rb);
// Replaces one of a node's owned strings with a copy of text (null clears it).
void nlist_set_str(char** field, const char* text);

// Links a node with STR1 = text and INT1 = 1; returns the node.
nlist* nlist_add(nlist** head, const char* text, int order);
// Links node into a list kept in the given order (orders above; any other value = first).
void nlist_insert(nlist** head, nlist* node, int order);
// n = 0 or an empty list: first; otherwise after the n-th node counted from 1 (last when the
// list is shorter; a negative n counts as 1).
void nlist_insert_at(nlist** head, nlist* node, int n);

// Deep copies (strings, numbers, point, name, RB chain, NESTED); DATA is never copied.
nlist* nlist_copy(const nlist* list);
nlist* nlist_copy_node(const nlist* node);

// Take a node out of the list and give it to the caller (links cleared). next_out and pos_out
// (either may be null) receive the entry to select next in a list box and its 0-based position
// as text; with keep_pos non-zero, removing the last node gives null and its own position.
nlist* nlist_unlink_str1(nlist** head, const char* text, nlist** next_out, std::string* pos_out, int keep_pos);
nlist* nlist_unlink_node(nlist** head, nlist* node, nlist** next_out, std::string* pos_out, int keep_pos);
// The same, then the node is freed; 1 when one was removed.
int nlist_delete_str1(nlist** head, const char* text, nlist** next_out, std::string* pos_out, int keep_pos);
int nlist_delete_node(nlist** head, nlist* node, nlist** next_out, std::string* pos_out, int keep_pos);
void nlist_delete_head(nlist** head);
// Frees every node with all it owns and sets the head to null.
void nlist_free(nlist** head);
// The node's nested list replaced by list (taken over); the old one is freed.
void nlist_set_nested(nlist* node, nlist* list);

// Links list2 after the last node; its nodes now belong to the first list.
void nlist_join(nlist** head, nlist* list2);
int nlist_count(const nlist* list);
// The node at 0-based position n (the first for n <= 0), null when the list is shorter.
nlist* nlist_nth(nlist* list, int n);

// Searches: the first match in list order, or null. Texts compare case-insensitively.
nlist* nlist_find_str(nlist* list, const char* text, int k);   // k = 1..5 picks STR1..STR5
nlist* nlist_find_str12(nlist* list, const char* s1, const char* s2);
nlist* nlist_find_int1(nlist* list, int v);
nlist* nlist_find_index(nlist* list, int v);
nlist* nlist_find_real(nlist* list, double x);                  // within fuzzreal_tol
// 1 when text matches the wildcard pattern in some node's STR1 (the host's ads_wcmatch).
int nlist_wcmatch(const nlist* list, const char* text);
