// What new walls and doors ask of the records tool before it is built: no kind has record styles
// attached, so a new object gets no default records.
#include "core/tool_hooks.h"
#include "walls/walls_fixture.h"

namespace {

using namespace walls_test;

class RecordServices : public WallsTest {};

TEST_F(RecordServices, NewObjectsGetNoRecords) {
    for (const char* kind : {"BASELINE", "DOOR", "WINDOW"}) {
        nlist* names = nlist_new("left over", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
        nlist* keep = names;
        EXPECT_EQ(recobmap_get_styles(kind, &names), 0) << kind;
        EXPECT_EQ(names, nullptr);
        nlist_free(&keep);
        nlist* records = nullptr;
        EXPECT_EQ(rec_load_default_records(nullptr, &records), 0);
        EXPECT_EQ(records, nullptr);
    }
    EXPECT_EQ(out(), "") << "quietly";
}

}  // namespace
