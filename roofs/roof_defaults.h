// The roof record's starting values: its edit-box tables and components, the running-defaults
// file roofs.dfl, and the conversion of the tables between their defaults (inches or
// millimetres) and their values (the drawing's base unit). Rise and run are ratios and are
// never converted.
#pragma once

#include "roofs/roof_record.h"

#include <string>

// dims, pitch, pitch_edit and props filled with the built-in values.
void roof_tables_init(roof_record& r);
// roofs.dfl into the record's defaults; a missing file is written from them instead.
void roof_defaults_read(roof_record& r);
void roof_defaults_write(const roof_record& r, const std::string& path);
// The tables' defaults into their values and back; with first_two_plain entries 0 and 1 are
// ratios, otherwise every entry is.
void roof_units_from_defaults(eb_dist* table, int count, int first_two_plain);
void roof_units_to_defaults(eb_dist* table, int count, int first_two_plain);
// 1 when some entry a + step (below count) differs from entry a, for a = first, first + step, ...
int roof_pitch_differs(const eb_dist* table, int count, int first, int step);
// The rise follows the four section rises: *VARIES* while they differ, else section 1's rise.
void roof_rise_from_sections(roof_record& r);
// The four section rises take the rise, unless it is marked *VARIES*.
void roof_sections_from_rise(roof_record& r);
// The defaults taken from the record's values and written to the running-defaults copy.
void roof_defaults_save(roof_record& r);
