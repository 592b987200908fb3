/*
 * Gives each hook its own definition: ten report 1 to the caller, and four return at once without
 * any effect.
 */
#include "core/hooks.h"

int hook_true_1() { return 1; }
int hook_true_2() { return 1; }
int hook_true_3() { return 1; }
int hook_true_4() { return 1; }
int hook_true_5() { return 1; }
int hook_true_6() { return 1; }
int hook_true_7() { return 1; }
int hook_true_8() { return 1; }
int hook_true_9() { return 1; }
int hook_true_10() { return 1; }
void hook_empty_1() {}
void hook_empty_2() {}
void hook_empty_3() {}
void hook_empty_4() {}
