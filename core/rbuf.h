// Result-buffer helpers: entity-list groups, handles, chains of result buffers and their text.
#pragma once

#include "ads.h"

#include <string>

// The first element of a chain whose type code is code, or null.
resbuf* ent_assoc(resbuf* list, int code);
// The handle (group 5) of an entity; a null ename means the last entity of the drawing. 1 or 0.
int ent_handle(const int64_t* ename, std::string& out);
// 1 when the entity can be read (it exists and is not erased).
int ent_exists(const ads_name ename);
// 1 when the handle names an existing entity; ename receives its name.
int handle_exists(const char* handle, ads_name ename);
// Sets flag to def unless it already holds 0 or 1.
void bool_or_default(int& flag, int def);
// Erases the entity named by each element of a chain of entity names.
void rb_erase(const resbuf* chain);

// 1 when an external application of this base name is loaded; path receives its full path,
// upper-cased, when given.
int app_loaded(const char* name, std::string* path);

// Chain building. An empty chain becomes the element or chain given.
void rb_link(resbuf** head, resbuf* rb, int front);
void rb_append(resbuf** head, resbuf* chain);
// Releases the first element (front set, or a chain of one) or else the last.
void rb_drop_end(resbuf** head, int front);
// Takes rb out of the chain and releases it; next receives its successor when given.
void rb_unlink(resbuf** head, resbuf* rb, resbuf** next);
int rb_count(const resbuf* chain);

// The value kind of a type code, so DXF groups and RT codes are handled alike.
int dxf_restype(int code);
// 1 when rb_dup copies an element of this type code.
int rb_copyable(int code);
// A copy of one element (null, with the -2029 report, for a kind that cannot be copied).
resbuf* rb_dup(const resbuf* rb);
// A copy of a chain in order; elements that cannot be copied are reported and left out.
resbuf* rb_dup_chain(const resbuf* chain);
// One element as text: "(code . value)", or "code<TAB>value" with tab set.
std::string rb_to_text(const resbuf* rb, int tab);
