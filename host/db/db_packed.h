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
