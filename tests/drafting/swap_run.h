// The swappable-symbol tools' tests: the drafting run with the partition, seating, toilet and
// opening blocks installed, and a reader of every insert with its scales and program data.
#pragma once

#include "dr_run.h"

namespace dr_test {

struct placed {
    std::string block, handle, layer;
    pt at{};
    double xs = 1, ys = 1, zs = 1, rotation = 0;  // rotation in degrees
    std::vector<std::pair<int, std::string>> xdata;
    std::string tag(int code) const;  // the item after the tag, "" without one
};

class SwapRun : public DraftRun {
public:
    using DraftRun::entities;

protected:
    void SetUp() override;
    // The install tree's block file of the library folder, for the host's INSERT.
    std::string block_file(const char* folder, const char* name) const;
    // Every insert of the drawing that is not erased, in drawing order; of one block when given
    // (case-insensitive).
    static std::vector<placed> inserts(const char* block = nullptr);
};

}  // namespace dr_test
