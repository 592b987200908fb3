// Symbols of NrvUi that its callers link against.
#pragma once

#define NRVUI_API __attribute__((visibility("default")))
