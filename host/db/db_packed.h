// The packed form of a record's groups, kept tags and extended data: what a record read from a
// file holds until something asks for its lists. Groups are a 16-bit code, a value kind and the
// value inline (reals and integers in their bytes, points as three reals, texts and binary chunks
// with their length in front; a point of z 0 as two reals, and a group's real of 0 as its kind
// alone); kept tags are runs of a subclass name and its tags as text;
// extended data is each application's name and its groups. Everything lives in one store per
// drawing, so that reading allocates nothing per group and the drawing is freed in a few steps.
#pragma once

#include "host/db/db_chunk.h"
#include "host/db/db_group.h"
#include "host/db/db_raw.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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
    // Gives back n bytes from allocate that nothing points into any more (a record's lists that
    // grew out of them): an allocate of about that size takes them again, so that a record
    // changed again and again does not leave a trail of its old lists.
    void release(const std::byte* p, std::size_t n);
    // Whether n bytes at p are this store's.
    bool holds(const std::byte* p, std::size_t n) const { return chunks_.holds(p, n); }

private:
    // Places given back, by size in steps of kStep bytes (a place in list k holds k steps or a
    // little more); larger ones are not kept.
    static constexpr std::size_t kStep = 16, kSteps = 128;
    ChunkRun chunks_;
    std::byte* at_ = nullptr;
    std::size_t left_ = 0;
    std::array<std::vector<std::byte*>, kSteps> free_;
};

// Packs a record's lists into the store one after the other (groups, kept tags, extended data);
// answers where they start and the size of each (a list that is empty packs to nothing).
struct PackedLists {
    const std::byte* data = nullptr;
    std::size_t groups = 0, kept = 0, xdata = 0;
};
PackedLists pack_lists(PackStore& store, const GroupList& groups, const Kept& kept, const Xdata& xdata);
// The same, or nothing packed when the lists would take more than `limit` bytes. A group the
// packed form cannot hold (logic_error) leaves the store as it was.
std::optional<PackedLists> pack_lists(PackStore& store, const GroupList& groups, const Kept& kept, const Xdata& xdata,
                                      std::size_t limit);
// The same with the extended data packed already (as append_packed packs them).
std::optional<PackedLists> pack_lists(PackStore& store, const GroupList& groups, const Kept& kept, Bytes xdata,
                                      std::size_t limit);

// Groups, kept tags or extended data alone packed, appended to `out`: the bytes pack_lists makes
// of them.
void append_packed(const GroupList& groups, std::vector<std::byte>& out);
void append_packed(const Kept& kept, std::vector<std::byte>& out);
void append_packed(const Xdata& xdata, std::vector<std::byte>& out);

// A record's lists packed as they are read, value by value, without building them: the bytes
// pack_lists makes of the same lists. Groups go to numbered runs that are joined in order (a
// reader may put groups it reads later before others); kept tags and extended data follow. Its
// room is kept from record to record.
class PackBuilder {
public:
    static constexpr std::size_t kRuns = 7;
    // The run of the extended data's groups: they belong to the application named last.
    static constexpr std::size_t kXdata = kRuns;

    void clear();

    void none(std::size_t run, int code);
    void text(std::size_t run, int code, std::string_view s);
    void real(std::size_t run, int code, double v);
    void point(std::size_t run, int code, const Point3& p);
    void int16(std::size_t run, int code, std::int16_t v);
    void int32(std::size_t run, int code, std::int32_t v);
    void int64(std::size_t run, int code, std::int64_t v);
    void binary(std::size_t run, int code, std::span<const unsigned char> b);
    void ename(std::size_t run, int code, EntRef v);
    bool run_empty(std::size_t run) const { return runs_[run].size == 0; }
    void clear_run(std::size_t run) { runs_[run].size = 0; }
    // A run's groups as packed so far, valid until the run changes.
    Bytes run_bytes(std::size_t run) const { return {runs_[run].data.get(), runs_[run].size}; }
    // Groups already packed (by this builder or another), appended to a run as they are.
    void raw(std::size_t run, Bytes packed);

    // A kept tag under `subclass`, joining the run of tags before it when that is of the same one.
    void keep(std::string_view subclass, int code, std::string_view value);
    // A run of no tags under `subclass`, after the others (never joined with the one before).
    void keep_run(std::string_view subclass);
    // Drops the runs of kept tags whose subclass `drop` answers true for; the rest keep their order.
    template <class Drop>
    void drop_kept_runs(Drop drop) {
        std::size_t to = 0, at = 0;
        for (std::size_t i = 0; i < kept_count_; ++i) {
            Run& r = kept_runs_[i];
            if (drop(std::string_view(r.name))) continue;
            std::size_t n = r.end - r.begin;
            if (n != 0 && at != r.begin) std::memmove(kept_.data.get() + at, kept_.data.get() + r.begin, n);
            r.begin = at;
            r.end = at + n;
            at += n;
            if (to != i) std::swap(kept_runs_[to], r);
            ++to;
        }
        kept_count_ = to;
        kept_.size = at;
    }
    // Starts an application's section of extended data.
    void app(std::string_view name);

    // The packed size of the lists, and the lists written at `at` (room for size() bytes).
    std::size_t size() const;
    PackedLists write(std::byte* at) const;
    // The lists themselves, for a record that is to hold them.
    void unpack(GroupList& groups, Kept& kept, Xdata& xdata) const;

private:
    struct Buffer {
        std::unique_ptr<std::byte[]> data;
        std::size_t size = 0, capacity = 0;
        // Room for n more bytes at the end, counted in.
        std::byte* grow(std::size_t n) {
            if (n > capacity - size) enlarge(n);
            std::byte* at = data.get() + size;
            size += n;
            return at;
        }
        void enlarge(std::size_t n);
    };
    struct Run {
        std::string name;  // the subclass or the application
        std::size_t begin = 0, end = 0, tags = 0;  // in kept_ or in the extended data's run
    };
    // A group's code and kind at the end of the run, and where its value of `value_size` goes.
    std::byte* group_head(std::size_t run, int code, unsigned char kind, std::size_t value_size) {
        if (code < INT16_MIN || code > INT16_MAX) code_out_of_range();
        std::byte* at = runs_[run].grow(sizeof(std::int16_t) + 1 + value_size);
        auto c = static_cast<std::int16_t>(code);
        std::memcpy(at, &c, sizeof c);
        at[sizeof c] = static_cast<std::byte>(kind);
        return at + sizeof c + 1;
    }
    [[noreturn]] static void code_out_of_range();
    std::size_t groups_size() const;
    std::size_t kept_size() const;
    std::size_t xdata_size() const;

    Buffer runs_[kRuns + 1];
    Buffer kept_;
    std::vector<Run> kept_runs_, apps_;  // the first kept_count_ and app_count_ are this record's
    std::size_t kept_count_ = 0, app_count_ = 0;
};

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

// The index of a value's type in Value, as GroupRef::kind tells it.
template <class T>
constexpr std::uint8_t value_kind() {
    return static_cast<std::uint8_t>(Value(T{}).index());
}
inline constexpr std::uint8_t kRealKind = value_kind<double>();
inline constexpr std::uint8_t kPointKind = value_kind<Point3>();
inline constexpr std::uint8_t kInt16Kind = value_kind<std::int16_t>();
inline constexpr std::uint8_t kInt32Kind = value_kind<std::int32_t>();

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
