// Hooks with no behaviour that commands call before anything else; the true ones give 1.
#pragma once

int hook_true_1();
int hook_true_2();
int hook_true_3();
int hook_true_4();
int hook_true_5();
int hook_true_6();
int hook_true_7();
int hook_true_8();
int hook_true_9();
int hook_true_10();
void hook_empty_1();
void hook_empty_2();
void hook_empty_3();
void hook_empty_4();
