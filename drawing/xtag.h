// The program's object data in extended data: under one application, numbered tags (1070 items),
// each followed by one value item or one brace group. Fetching, finding, reading through typed
// getters and cursors, and replacing, adding, taking and deleting tag values.
#pragma once

#include "ads.h"
#include "core/nlist.h"

#include <cstddef>
#include <string>
#include <vector>

// The program's own application, the default wherever an application is null or empty.
inline constexpr const char* xtag_default_app = "_NRV_PLANX";

// The entity's data with the application's extended data: whole is the caller's list, xdata
// points into it at the 1001 item (null without such data). 1, or 0 after reporting -1001.
int xdata_entget(const ads_name ename, const char* app, resbuf** whole, resbuf** xdata);
// The extended data alone, from the 1001 item on (the caller's). 1 when there is some.
int xdata_get(const ads_name ename, const char* app, resbuf** xdata);
// The first 1001 item of exactly this name, or null.
resbuf* xdata_find_app(resbuf* chain, const char* app);
resbuf* rb_last(resbuf* chain);
// One node per application (STR1 its name, RB copies of its items), sorted by name, behind a
// node "*" holding a copy of the whole chain.
void xdata_split_apps(const resbuf* xdata, nlist** list);
// Puts 1002 "{" in front of the chain and 1002 "}" behind it.
void xdata_wrap_group(resbuf** chain);

// The tag item in the first application section, or null; before receives the item in front.
resbuf* xtag_find(resbuf* list, int tag, resbuf** before);
// The tag items of count tags (null for one not there), each as xtag_find finds it, in one walk.
void xtag_find_each(resbuf* list, const int* tags, std::size_t count, resbuf** at);
// Sets the tag's value (one item or one brace group, taken over) or, with a null value, removes
// the pair. An empty list is created for the application first.
void xtag_put(resbuf** list, int tag, resbuf* value, const char* app);
// Unlinks the tag and its value and gives the value (a group's inner items, null for an empty
// group).
resbuf* xtag_take(resbuf** list, int tag);
// Sets the tag's value as xtag_put does, but hands the value it replaces (unlinked, null when
// there was none) to the caller rather than releasing it.
resbuf* xtag_exchange(resbuf** list, int tag, resbuf* value, const char* app);
int xtag_delete(resbuf** list, int tag);
// The still existing entity whose handle is the tag's value. 1 with found, else 0.
int xtag_entity(const ads_name ename, int tag, ads_name found, const char* app);

// Cursors: read the item at the cursor when it has the type, then step. 1, or 0 unchanged.
int xcur_int(resbuf** cur, int* out);
int xcur_real(resbuf** cur, double* out);
int xcur_point(resbuf** cur, ads_point out);
int xcur_wpos(resbuf** cur, ads_point out);
int xcur_wdir(resbuf** cur, ads_point out);
int xcur_string(resbuf** cur, std::string& out);
int xcur_handle(resbuf** cur, std::string& out);
int xcur_is_open(const resbuf* item);
int xcur_is_close(const resbuf* item);

// Getters: 1 with the value; else out unchanged, the -2013 warning when warn is set, and 0.
int xtag_get_int(resbuf* list, int tag, int* out, int warn);
int xtag_get_real(resbuf* list, int tag, double* out, int warn);
int xtag_get_point(resbuf* list, int tag, ads_point out, int warn);
int xtag_get_wdir(resbuf* list, int tag, ads_point out, int warn);
int xtag_get_string(resbuf* list, int tag, std::string& out, int warn);
int xtag_get_handle(resbuf* list, int tag, std::string& out, int warn);
// The same, the tag's item found already (null when it is not there).
int xtag_get_int_at(resbuf* item, int tag, int* out, int warn);
int xtag_get_real_at(resbuf* item, int tag, double* out, int warn);
int xtag_get_string_at(resbuf* item, int tag, std::string& out, int warn);
int xtag_get_handle_at(resbuf* item, int tag, std::string& out, int warn);

// Setters: one new item as the tag's value.
void xtag_set_int(resbuf** list, int tag, int value, const char* app);
void xtag_set_real(resbuf** list, int tag, double value, const char* app);
void xtag_set_point(resbuf** list, int tag, const ads_point value, const char* app);
void xtag_set_wdir(resbuf** list, int tag, const ads_point value, const char* app);
void xtag_set_string(resbuf** list, int tag, const char* value, const char* app);
void xtag_set_handle(resbuf** list, int tag, const char* value, const char* app);
// Sets the tag's value to a brace group of text items of one type (1000 or 1005), one per text;
// a group of such items already there is rewritten in place. No texts give an empty group.
void xtag_set_text_group(resbuf** list, int tag, int type, const std::vector<std::string>& texts, const char* app);
