// Symbols of NrvUtil that its callers link against.
#pragma once

#define NRVUTIL_API __attribute__((visibility("default")))
