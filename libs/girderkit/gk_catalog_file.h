// The catalogue file reader shared by the six catalogue windows.
#pragma once

#include <functional>

#include "girderkit/gk_catalogs.h"

namespace gk {

// A numeric field read as the C library's atof reads it: 0.0 when it starts with no number.
double FieldValue(const CString& field);

// Calls add for every line of exactly fieldCount fields; false when the file cannot be opened.
bool ReadCatalogFile(const char* fileName, int fieldCount, const std::function<void(const CStringArray&)>& add);

}  // namespace gk
