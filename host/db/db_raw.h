// Tags kept as read: what the model does not hold goes back into the file unchanged.
#pragma once

#include <string>
#include <vector>

namespace planx::db {

// A group kept as read, for writing back unchanged (the DXF value text).
struct RawTag {
    int code = 0;
    std::string value;
    bool operator==(const RawTag&) const = default;
};
using RawTags = std::vector<RawTag>;

}  // namespace planx::db
