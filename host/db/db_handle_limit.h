// The last handle: a drawing hands out none past FFFFFFFFFFFFFFFF.
#pragma once

#include <stdexcept>

namespace planx::db {

// A fresh handle asked for when the last one is taken: nothing is made.
struct HandlesExhausted : std::runtime_error {
    HandlesExhausted() : std::runtime_error("no handle is left: the drawing holds handle FFFFFFFFFFFFFFFF") {}
};

}  // namespace planx::db
