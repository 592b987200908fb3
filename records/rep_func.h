// Function fields: report columns computed from other numeric fields by a postfix expression,
// built from the function templates of rep_func.dfl.
#pragma once

#include "records/rep_def.h"

// The templates of rep_func.dfl (written from the built-in ones when missing).
std::vector<report_function> rep_func_load();
// Adds a function field, or modifies the one at position modify (the fields' size: none).
// 1 when the fields were changed.
int rep_func_run(int dcl_id, report_fields& fields, std::size_t modify);
// "(formula)", or "(formula) N" when another function field (skip aside) has that name.
std::string function_field_name(const std::string& formula, const report_fields& fields, const report_field* skip);
