// What new walls and doors get from the records seam when the records tool is not there: no kind
// has record styles attached, so a new object gets no default records, quietly.
#include "core/owned.h"
#include "core/tool_hooks.h"
#include "support/hooks_double.h"
#include "walls/walls_fixture.h"

namespace {

using namespace walls_test;

class RecordServices : public WallsTest {};

TEST_F(RecordServices, WithoutTheRecordsToolNewObjectsGetNoRecords) {
    planx::test::hooks_double absent([](tool_hooks& t) {
        t.record_styles = nullptr;
        t.record_defaults = nullptr;
    });
    for (const char* kind : {"BASELINE", "DOOR", "WINDOW"}) {
        const nlist_ptr keep(nlist_new("left over", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
        nlist* names = keep.get();
        EXPECT_EQ(recobmap_get_styles(kind, &names), 0) << kind;
        EXPECT_EQ(names, nullptr);
        nlist* records = nullptr;
        EXPECT_EQ(rec_load_default_records(nullptr, &records), 0);
        EXPECT_EQ(records, nullptr);
    }
    EXPECT_EQ(out(), "") << "quietly";
}

}  // namespace
