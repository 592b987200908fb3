// CAS files: one casing style in the data-file format, read into and written from the casing
// working record.
#pragma once

#include "openings/casings/casing_work.h"

// Writes the record as a CAS file; 1, or 0 after the -2003 warning.
int casing_style_write_file(const casing_work& rec, const char* path);
// Resets the record and reads a CAS file over it; empty values keep the reset's, and so does an
// approach angle out of range (with a warning). 1, or 0 after the -2002 warning.
int casing_style_read_file(casing_work& rec, const char* path);
