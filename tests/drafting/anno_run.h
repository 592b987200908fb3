// The cutting, labelling and sketching tools' tests: the drafting run with the ceiling-grid
// blocks installed too, and readers of what the shared entity view leaves out (arc angles,
// polyline bulges and flags, the lines inside a hatch).
#pragma once

#include "dr_run.h"

namespace dr_test {

class AnnoRun : public DraftRun {
public:
    using DraftRun::entities;

protected:
    void SetUp() override;
};

// A group of the entity with the handle (0 when it has none).
double real_of(const std::string& handle, int code);
int int_of(const std::string& handle, int code);
// The bulges of a polyline's vertices, in order.
std::vector<double> bulges(const std::string& handle);
// The LINEs inside the block an INSERT (a hatch) shows: start and end points.
std::vector<std::pair<pt, pt>> block_lines(const std::string& block);

}  // namespace dr_test
