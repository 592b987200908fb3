// The clear opening inside a band that follows an opening's outline: the glass of a sash.
#pragma once

// For the outline of the shape with height H, width W and spring S, and a band of width d: the
// inner height a (measured from d above the outline's bottom), inner width b and inner spring c.
// Gives 1.
int sash_inner_outline(int shape, double H, double W, double S, double d, double* a, double* b, double* c);
