// Symbols of Girderkit that the host side links against.
#pragma once

#define GIRDERKIT_API __attribute__((visibility("default")))
