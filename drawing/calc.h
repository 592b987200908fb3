// A small calculator of geometric functions called by name from the program's own code: the
// caller fills the argument slots, calls calc_call and reads calc_result.
#pragma once

#include "ads.h"

struct calc_value {
    int type;  // 0 point, 1 real
    ads_point point;
    double real;
};

enum { CALC_POINT = 0, CALC_REAL = 1 };
inline constexpr int calc_max_args = 5;
inline constexpr int calc_max_functions = 5;

// Error codes of the functions.
enum {
    CALC_ILLEGAL = 100,     // "Illegal Usage."
    CALC_ZERO_VEC = 101,    // "The 2D vector is zero length."
    CALC_COLINEAR = 102,    // "The points in function coincide or are colinear."
    CALC_IN_PLANE = 103,    // "The line lies on the plane."
    CALC_PARALLEL = 104,    // "The line is parallel to the plane."
};

struct calc_function {
    char name[32];
    void (*fn)();
};

extern calc_value calc_args[calc_max_args];
extern calc_value calc_result;

// Empties the registry and registers ANG, NOR, ILP, DPL and DPLP.
void calc_init();
// 1 when registered; 0 while an error is pending or with the registry full (alert).
int calc_register(const char* name, void (*fn)());
// Runs the function of exactly this name; 1 when it ran without error.
int calc_run(const char* name);
// Runs a function on the first count argument slots; errors alert only with report set. 1 or 0.
int calc_call(const char* name, int count, int report);
// Records a function's error (the first of a call counts).
void calc_error(int code);
// The argument count of the current call, for the functions.
int calc_arg_count();

// Puts a point in an argument slot (0-based).
void calc_set_arg(int slot, const ads_point p);
