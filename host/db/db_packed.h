// The packed form of a record's groups, kept tags and extended data: what a record read from a
// file holds until something asks for its lists. Groups are a 16-bit code, a value kind and the
// value inline (reals and integers in their bytes, points as three reals, texts and binary chunks
// with their length in front); kept tags are runs of a subclass name and its tags as text;
// extended data is each application's name and its groups. Everything lives in one store per
// drawing, so that reading allocates nothing per group and the drawing is freed in a few steps.
#pragma once

#include "host/db/db_group.h"
#include "host/db/db_raw.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace planx::db {

struct KeptTags;
using Kept = std::vector<KeptTags>;
struct XdataSection;
using Xdata = std::vector<XdataSection>;

using Bytes = std::span<const std::byte>;

// Append-only room for packed records: large chunks that stay where they are until the store
// goes, so that a packed record can point into it.
class PackStore {
public:
    PackStore() = default;
    PackStore(const PackStore&) = delete;
    PackStore& operator=(const PackStore&) = delete;

    std::byte* allocate(std::size_t n);

private:
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::byte* at_ = nullptr;
    std::size_t left_ = 0;
};

// Packs a record's lists into the store one after the other (groups, kept tags, extended data);
// answers where they start and the size of each (a list that is empty packs to nothing).
struct PackedLists {
    const std::byte* data = nullptr;
    std::size_t groups = 0, kept = 0, xdata = 0;
};
PackedLists pack_lists(PackStore& store, const GroupList& groups, const Kept& kept, const Xdata& xdata);

// The lists back, exactly as they were packed.
void unpack_groups(Bytes packed, GroupList& out);
void unpack_kept(Bytes packed, Kept& out);
void unpack_xdata(Bytes packed, Xdata& out);
// The applications of packed extended data in order, as views into the store.
void each_packed_app(Bytes packed, const std::function<void(std::string_view)>& each);

// Visits packed groups in order without building the list; `each` receives a group that lives
// until it returns, and returns false to stop.
template <class Each>
void each_packed_group(Bytes packed, Each each);

// The same walk one group at a time: reads the group at `at` into `g` (keeping the room of a text
// it holds) and answers where the next one starts.
std::size_t read_packed_group(Bytes packed, std::size_t at, Group& g);
// Where the next group starts, without reading this one.
std::size_t skip_packed_group(Bytes packed, std::size_t at);
// Where the first group with this code starts; packed.size() when there is none.
std::size_t find_packed_group(Bytes packed, int code);
// The text of the group at `at`, a view into the store; null when it holds no text.
std::optional<std::string_view> packed_text(Bytes packed, std::size_t at);

template <class Each>
void each_packed_group(Bytes packed, Each each) {
    Group g;
    for (std::size_t at = 0; at < packed.size();) {
        at = read_packed_group(packed, at, g);
        if (!each(static_cast<const Group&>(g))) return;
    }
}

}  // namespace planx::db

// ---- Reading in place: the groups, kept tags and extended data of a record as views, without
// building its lists (what the writer walks). Texts and binary chunks are views into the store,
// or into the decoded lists they were taken from, and live as long as those.
namespace planx::db {

struct GroupRef {
    int code = 0;
    std::uint8_t kind = 0;       // the index of the value's type in Value
    Point3 point{};              // a real is point[0]
    std::int64_t integer = 0;    // the 16-, 32- and 64-bit integers and an EntRef's id
    std::string_view bytes;      // a text or a binary chunk
};
struct TagRef {
    int code = 0;
    std::string_view value;
};
// A run of kept tags (its subclass) or an application's extended data: its items in a list of
// their own, from `first`, `count` of them.
struct RunRef {
    std::string_view name;
    std::size_t first = 0, count = 0;
};

// The group at `at` of packed groups; answers where the next one starts.
std::size_t read_packed_ref(Bytes packed, std::size_t at, GroupRef& g);
GroupRef group_ref(const Group& g);

// Clear the lists and fill them: every group; every run of kept tags with its tags; every
// application's extended data with its groups.
void packed_group_refs(Bytes packed, std::vector<GroupRef>& out);
void group_refs(const GroupList& groups, std::vector<GroupRef>& out);
void packed_kept_refs(Bytes packed, std::vector<RunRef>& runs, std::vector<TagRef>& tags);
void kept_refs(const Kept& kept, std::vector<RunRef>& runs, std::vector<TagRef>& tags);
void packed_xdata_refs(Bytes packed, std::vector<RunRef>& apps, std::vector<GroupRef>& groups);
void xdata_refs(const Xdata& xdata, std::vector<RunRef>& apps, std::vector<GroupRef>& groups);

}  // namespace planx::db
