// Builds a report's table without drawing it: a row for each object picked, holding its field
// values; equal rows merged into a quantity (or totalled where they stand); computed fields
// filled; rows ordered, with sub-totals; joined fields put together in their column.
#pragma once

#include "ads.h"
#include "records/rep_def.h"

#include <list>
#include <optional>
#include <string>
#include <vector>

enum { REP_ROW_DATA = 300, REP_ROW_SUBTOTAL = 301 };

// One cell: the text shown and the number behind it. In a sub-total row value holds the sum.
struct report_cell {
    std::string text;
    int index = 0;         // the field's INDEX
    bool empty = true;
    double value = 0.0;
    double rounded = 0.0;  // the value as its text shows it
};

struct report_row {
    int kind = REP_ROW_DATA;
    int index = 0;                     // order in which the rows were made
    std::vector<std::string> handles;  // every object merged into the row
    std::vector<report_cell> cells;    // at most one per field, in no particular order

    report_cell* cell(int index);
    const report_cell* cell(int index) const;
    // The cell of the column when it holds text (a missing or empty one counts as absent).
    const report_cell* present(int index) const;
};

using report_rows = std::list<report_row>;

// 1 with rows; -1 (with a message) if none of the objects yielded a value; 0 if the working set
// failed. handles: the objects the user picked (picked may be null).
int report_collect_rows(const ads_name selection, const report_fields& fields, report_rows& rows,
                        std::vector<std::string>& handles, const ads_name picked);
// The rows of report_collect_rows as report_condense_quantity leaves them, with the same
// messages, made in one pass: an object whose values were met before joins its row at once.
int report_collect_condensed(const ads_name selection, const report_fields& fields, report_rows& rows,
                             std::vector<std::string>& handles, const ads_name picked);
// A cell of the field for the value text.
report_cell report_cell_make(const report_field& field, const std::string& value);

void report_condense_quantity(const report_fields& fields, report_rows& rows);
void report_totals_in_place(const report_fields& fields, report_rows& rows, const std::vector<int>& columns);
void report_eval_functions(report_fields& fields, report_rows& rows);
int report_sort(const report_fields& fields, report_rows& rows);
void report_subtotals(const report_fields& fields, const std::vector<const report_field*>& keys, report_rows& rows);
void report_concatenate(report_fields& fields, report_rows& rows);

// The format's markers filled with the texts in order.
std::string concat_format_apply(const std::string& format, const std::vector<std::string>& texts);
// How many texts the format takes.
int concat_format_count(const std::string& format);

// excluded: columns left out of the comparison; null leaves out the quantity field.
int report_rows_match(const report_row& a, const report_row& b, const report_fields& fields,
                      const std::vector<int>* excluded);
int report_quantity_factor(const report_fields& fields, const report_row& row, const report_field& field);

// The field with that INDEX, or null.
const report_field* report_field_at(const report_fields& fields, int index);
// The quantity field (PLANX:_quantity), or null.
const report_field* report_quantity_field(const report_fields& fields, bool exact);

// A number as the host writes it in a unit mode and precision (the current ones for -1).
std::string report_rtos(double value, int mode, int precision);
