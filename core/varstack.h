// The host's system variables: typed readers and writers that report failures one standard way,
// and the variable stack on which a tool saves a variable's old value while it sets a new one.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "core/owned.h"

#include <cstddef>
#include <string>

// The stack: newest entry first; STR1 the name as pushed, RB the value the host had.
extern nlist_ptr var_stack;

// Readers: on RTNORM with the expected type the output is filled; else -2010 is reported and
// the output left as it was.
int getvar_int(const char* name, int* out);
void getvar_real(const char* name, double* out);
void getvar_str(const char* name, std::string& out);
void getvar_point(const char* name, ads_point out);
void getvar_point2d(const char* name, ads_point out);

// Writers: -2009 on failure. setvar_int gives the host's result.
int setvar_int(const char* name, int v);
void setvar_real(const char* name, double x);
void setvar_str(const char* name, const char* text);
void setvar_point2d(const char* name, const ads_point pt);

// Save the current value on the stack (-2011 when it cannot be read), then set the new one.
void var_push_int(const char* name, int v);
void var_push_real(const char* name, double x);
void var_push_point2d(const char* name, const ads_point pt);
void var_push_str(const char* name, const char* text);
// Restores the newest entry of this name (case-insensitive) and drops it.
void var_pop(const char* name);
// Pops the top entry until the stack is empty, at most 50 times.
void var_pop_all();
// Drops every entry without restoring it.
void var_stack_discard();
// The number of entries; a command context keeps it as its mark at entry.
std::size_t var_stack_depth();
// Pops the top entry while the stack holds more than mark entries, at most 50 times.
void var_pop_to(std::size_t mark);
// Drops the entries above the mark without restoring them.
void var_stack_discard_to(std::size_t mark);
