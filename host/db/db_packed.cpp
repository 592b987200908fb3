/*
 * Turns a record's groups, kept tags and extended data into one stretch of bytes and back. A
 * packed group is a two-byte code, a kind byte and the value. Whole lists are packed by measuring
 * first, taking exactly that room from a PackStore and then writing; PackBuilder instead collects
 * groups as they are read and writes them out in the same form. Reading either fills owning lists
 * or gives views into the packed bytes. Layer and linetype names of records are packed as numbers
 * into a process-wide table, so such bytes mean something only in the process that wrote them. The
 * measuring, writing, skipping and reading functions must agree on each kind to the byte.
 */
#include "host/db/db_packed.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_packed_writer.h"

#include "host/db/db_drawing.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <array>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace planx::db {

namespace packed_scan {

namespace {

// The names packed by number: kept for the process's life (packed bytes of any drawing may
// name them), at most 2^14 of them so that a number takes two bytes at most.
struct Names {
    // The highest number is 16383, the largest value that two 7-bit groups hold.
    static constexpr std::size_t kMost = std::size_t{1} << 14;
    std::deque<std::string> texts;  // by number; a deque keeps each where it is
    std::vector<std::string_view> views;  // of texts, for named_texts
    // The keys are views of the strings in `texts`, so a lookup by string_view makes no string,
    // and an entry of `texts` must not be moved or changed while it is a key here.
    std::unordered_map<std::string_view, std::int32_t> numbers;
    // The number of a text asked lately, by its length and end letters: most asks are of the
    // one or two names the last records had.
    std::array<std::int32_t, 64> memo;
    // -1 marks a slot no name has used yet; 0 could not, being the first name's number.
    Names() { memo.fill(-1); }
};

Names& names() {
    static Names n;
    return n;
}

}  // namespace

// Gives the number of a layer (8) or linetype (6) name, adding the name when it is new, or -1 when
// the text has to be packed whole. Once given, a number never changes, and a full table stays
// full. That is why the measuring pass and the writing pass, which each ask again, get the same
// answer.
std::int32_t name_number(int code, std::string_view text) {
    if (code != 8 && code != 6) return -1;
    Names& n = names();
    // The name "0" has length 1 and character code 48 at both ends: 7 + 144 + 48 = 199, and 199 %
    // 64 gives slot 7. An empty text has no end letters to take, so it goes to slot 0.
    const std::size_t slot =
        text.empty() ? 0
                     : (text.size() * 7 + static_cast<unsigned char>(text.front()) * 3 + static_cast<unsigned char>(text.back())) % 64;
    // Different names can share a slot, so the remembered number counts only when its text is the
    // one asked for. Otherwise the map decides and the slot is taken over below.
    if (const std::int32_t m = n.memo[slot]; m >= 0 && n.views[static_cast<std::size_t>(m)] == text) return m;
    std::int32_t m = -1;
    if (auto it = n.numbers.find(text); it != n.numbers.end())
        m = it->second;
    else if (n.texts.size() < Names::kMost) {
        m = static_cast<std::int32_t>(n.texts.size());
        // The view has to be of the stored copy, not of the caller's `text`, which may be gone
        // after the call. The deque matters here: a vector would move its strings when it grows,
        // and the views of short ones, kept inside the string object, would dangle.
        const std::string_view kept = n.texts.emplace_back(text);
        n.views.push_back(kept);
        n.numbers.emplace(kept, m);
        // Set again after each new name, because push_back may have moved the array of views and
        // the count has changed.
        named_texts = {n.views.data(), n.views.size()};
    } else {
        // The table is full: a new name gets no number and its callers pack the text itself. Names
        // already numbered are still found above.
        return -1;
    }
    n.memo[slot] = m;
    return m;
}

}  // namespace packed_scan

namespace {

constexpr std::size_t kChunk = kChunkSize;

// Lengths as 7-bit groups, low first: most texts of a drawing are shorter than 128 bytes.
std::size_t length_size(std::size_t n) {
    // Counts the bytes without writing them: 127 takes one, 128 takes two, and 300 takes two,
    // since 300 >> 7 is 2 and that is below 0x80.
    std::size_t k = 1;
    while (n >= 0x80) {
        n >>= 7;
        ++k;
    }
    return k;
}

// A cursor over packed bytes that checks each step against their end. `at_` must not start beyond
// the end, as the check in take() subtracts it from the size.
class Reader {
public:
    Reader(Bytes b, std::size_t at) : b_(b), at_(at) {}

    std::size_t at() const { return at_; }
    // Copied out with memcpy because packed values follow one another without padding, so a double
    // may start at any address.
    template <class T>
    T get() {
        T v;
        std::memcpy(&v, take(sizeof v), sizeof v);
        return v;
    }
    // The high bit of a byte says that another follows. 300 is stored as 0xAC 0x02: 0x2C gives 44,
    // then 2 << 7 adds 256.
    std::size_t length() {
        std::size_t n = 0;
        for (int shift = 0;; shift += 7) {
            auto c = get<unsigned char>();
            n |= static_cast<std::size_t>(c & 0x7f) << shift;
            if ((c & 0x80) == 0) return n;
        }
    }
    // The view points into the packed bytes and is good only as long as they are.
    std::string_view text() {
        std::size_t n = length();
        return {reinterpret_cast<const char*>(take(n)), n};
    }
    void skip(std::size_t n) { take(n); }

private:
    // Comparing `n` with what is left, rather than adding it to `at_`, keeps a huge length from
    // wrapping round and passing the check.
    const std::byte* take(std::size_t n) {
        // The store is written by this file alone: running past its end is a fault of ours.
        if (n > b_.size() - at_) throw std::logic_error("packed record ends early");
        const std::byte* p = b_.data() + at_;
        at_ += n;
        return p;
    }

    Bytes b_;
    std::size_t at_;
};

// The kind byte is the value's index in Value, or kFlatPoint: a point whose z is 0 (not -0), as
// most points of a drawing are, kept as x and y.
using packed_scan::kFlatPoint;
using packed_scan::kZeroReal;
using packed_scan::kNamedText;
using packed_scan::kFloatReal;
using packed_scan::kFloatPoint;
using packed_scan::kFloatFlatPoint;
using packed_scan::name_number;

// Compares bits and not values, since -0.0 == 0.0 would hold: a point with z of -0 keeps all three
// numbers, and one stored flat comes back with z of exactly +0.
bool flat(const Point3& p) { return std::bit_cast<std::uint64_t>(p[2]) == 0; }

// How a list packs: a record's groups short (reals of 0 as their kind alone, numbers a float
// holds as floats, layer and linetype names by number), extended data and kept tags whole.
enum class Reals : bool { Whole, ZeroShort };

// Chooses the kind byte for measuring and writing alike. In a record this may enter a new layer or
// linetype name into the table, so the number exists before the group is written.
unsigned char kind_of(const Group& g, Reals reals) {
    const bool record = reals == Reals::ZeroShort;
    if (const auto* p = std::get_if<Point3>(&g.value)) {
        // For records the float forms are considered too; outside them a point has only the flat
        // form and the full one.
        if (record) return packed_scan::record_point_kind(*p);
        return flat(*p) ? kFlatPoint : static_cast<unsigned char>(g.value.index());
    }
    if (record) {
        // `f` is only there because the call wants it; write_groups makes the float again from the
        // double.
        float f = 0;
        if (const auto* v = std::get_if<double>(&g.value)) return packed_scan::record_real_kind(*v, f);
        if (const auto* t = std::get_if<std::string>(&g.value); t != nullptr && name_number(g.code, *t) >= 0)
            return kNamedText;
    }
    return static_cast<unsigned char>(g.value.index());
}

// Counts the bytes write_groups will put for this group; a change to either needs the same change
// in the other. The text "ABC" under code 1 takes 3 for the head, 1 for the length and 3 for the
// letters: 7. A real of 0 takes 3 bytes in a record, but 3 and a whole double in extended data.
std::size_t group_size(const Group& g, Reals reals) {
    std::size_t n = sizeof(std::int16_t) + 1;
    const unsigned char kind = kind_of(g, reals);
    if (kind == kZeroReal) return n;
    if (kind == kFloatReal) return n + sizeof(float);
    if (kind == kFloatPoint || kind == kFloatFlatPoint) return n + packed_scan::point_value_size(kind);
    if (kind == kNamedText) return n + length_size(static_cast<std::size_t>(name_number(g.code, std::get<std::string>(g.value))));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // A group without a value is its code and kind byte alone.
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Binary>) {
                n += length_size(v.size()) + v.size();
            } else if constexpr (std::is_same_v<T, EntRef>) {
                n += sizeof v.id;
            } else if constexpr (std::is_same_v<T, Point3>) {
                // Must come to the same answer as kind_of, which writes kFlatPoint for just these
                // points when neither float form was chosen.
                n += flat(v) ? 2 * sizeof(double) : sizeof v;
            } else {
                n += sizeof v;
            }
        },
        g.value);
    return n;
}

}  // namespace

// Gives room for `n` bytes with no promise of alignment, which is why values are copied in and out
// by memcpy. Places given back are used first, then the current chunk, then a new one.
std::byte* PackStore::allocate(std::size_t n) {
    // A place given back first, from a few sizes up: what a grown record left fits the next.
    const std::size_t steps = (n + kStep - 1) / kStep;
    // The request is rounded up to steps while release() rounds down, so a place found under `k`
    // is at least `k` steps long and fits. Looking at no more than four sizes bounds both the
    // search and the room wasted in a place that is too long.
    for (std::size_t k = steps; k < std::min(steps + 4, kSteps); ++k)
        if (!free_[k].empty()) {
            std::byte* p = free_[k].back();
            free_[k].pop_back();
            return p;
        }
    // Above a quarter of a chunk, `at_` and `left_` are not touched, so what remains of the
    // current chunk still serves smaller requests.
    if (n > left_) {
        // A record larger than a chunk gets a chunk of its own; the current one goes on.
        if (n > kChunk / 4) return chunks_.own(n);
        at_ = chunks_.grow(n, left_);
    }
    std::byte* p = at_;
    at_ += n;
    left_ -= n;
    return p;
}

// Files a place for reuse under the whole steps it surely holds. Null, less than one step, a size
// too large for the lists and a place that holds() denies are passed over. The bytes may be handed
// out again by the next allocate(), so no view of them may be used afterwards.
void PackStore::release(const std::byte* p, std::size_t n) {
    const std::size_t steps = n / kStep;
    if (p == nullptr || steps == 0 || steps >= kSteps || !holds(p, n)) return;
    // The store owns the bytes; callers only see them as const, and allocate() needs them writable
    // again.
    free_[steps].push_back(const_cast<std::byte*>(p));
}

namespace {

// Also the length that stands in front of each application's groups in extended data, so it must
// match what write_groups puts.
std::size_t groups_size(const GroupList& groups, Reals reals) {
    std::size_t n = 0;
    for (const auto& g : groups) n += group_size(g, reals);
    return n;
}

// Writes the groups one after another with no count in front: a reader goes on until the bytes
// end, so whoever stores them has to keep their size. The writer is given a start address and no
// end, which makes the earlier measuring the only bound.
void write_groups(PackedWriter& w, const GroupList& groups, Reals reals) {
    for (const auto& g : groups) {
        // The code is stored in 16 bits; one outside that range would come back as another code,
        // so it is refused.
        if (g.code < INT16_MIN || g.code > INT16_MAX) throw std::logic_error("group code out of range");
        w.put(static_cast<std::int16_t>(g.code));
        unsigned char kind = kind_of(g, reals);
        w.put(kind);
        // The kinds tested from here on are not indexes of the value's type, or shorten it, so
        // they must be dealt with before the visit, which writes the value at its full size.
        if (kind == kZeroReal) continue;
        if (kind == kFloatReal) {
            // Nothing is lost in the cast: this kind is chosen only for numbers a float holds.
            w.put(static_cast<float>(std::get<double>(g.value)));
            continue;
        }
        if (kind == kFloatPoint || kind == kFloatFlatPoint) {
            std::byte room[3 * sizeof(float)];
            packed_scan::put_point(room, std::get<Point3>(g.value), kind);
            w.bytes(room, packed_scan::point_value_size(kind));
            continue;
        }
        if (kind == kNamedText) {
            // The number alone goes in, as a length of one or two bytes. The text is found again
            // through the names table.
            w.length(static_cast<std::size_t>(name_number(g.code, std::get<std::string>(g.value))));
            continue;
        }
        if (kind == kFlatPoint) {
            const auto& p = std::get<Point3>(g.value);
            w.put(p[0]);
            w.put(p[1]);
            continue;
        }
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                } else if constexpr (std::is_same_v<T, std::string>) {
                    w.text(v);
                } else if constexpr (std::is_same_v<T, Binary>) {
                    w.length(v.size());
                    w.bytes(v.data(), v.size());
                } else if constexpr (std::is_same_v<T, EntRef>) {
                    w.put(v.id);
                } else {
                    w.put(v);
                }
            },
            g.value);
    }
}

// An empty list takes no bytes at all, not even a count of 0, so a record without kept tags costs
// nothing; unpack_kept reads zero bytes as an empty list.
std::size_t kept_size(const Kept& kept) {
    if (kept.empty()) return 0;
    std::size_t n = length_size(kept.size());
    for (const auto& k : kept) {
        n += length_size(k.subclass.size()) + k.subclass.size() + length_size(k.tags.size());
        for (const auto& t : k.tags) n += sizeof(std::int16_t) + length_size(t.value.size()) + t.value.size();
    }
    return n;
}

// The layout is the number of subclasses, then for each its name, its number of tags and the tags.
// Tags need no kind byte, their values all being text.
void write_kept(PackedWriter& w, const Kept& kept) {
    if (kept.empty()) return;
    w.length(kept.size());
    for (const auto& k : kept) {
        w.text(k.subclass);
        w.length(k.tags.size());
        for (const auto& t : k.tags) {
            if (t.code < INT16_MIN || t.code > INT16_MAX) throw std::logic_error("group code out of range");
            w.put(static_cast<std::int16_t>(t.code));
            w.text(t.value);
        }
    }
}

// Extended data: the count of applications, then each one's name and its groups with their size
// in front.
std::size_t xdata_size(const Xdata& xdata) {
    if (xdata.empty()) return 0;
    std::size_t n = length_size(xdata.size());
    for (const auto& s : xdata) {
        // The groups are measured twice, here and again in write_xdata, because their size is
        // stored before them. With that size a reader can step over an application without looking
        // at its groups.
        std::size_t g = groups_size(s.groups, Reals::Whole);
        n += length_size(s.app.size()) + s.app.size() + length_size(g) + g;
    }
    return n;
}

void write_xdata(PackedWriter& w, const Xdata& xdata) {
    if (xdata.empty()) return;
    w.length(xdata.size());
    for (const auto& s : xdata) {
        w.text(s.app);
        w.length(groups_size(s.groups, Reals::Whole));
        write_groups(w, s.groups, Reals::Whole);
    }
}

}  // namespace

PackedLists pack_lists(PackStore& store, const GroupList& groups, const Kept& kept, const Xdata& xdata) {
    // No size exceeds SIZE_MAX, so the limited form always gives a value here and it can be taken
    // without a test.
    return *pack_lists(store, groups, kept, xdata, SIZE_MAX);
}

namespace {

// The lists packed into one room of the store; `put_xdata` writes the extended data's `xdata_bytes`.
template <class PutXdata>
std::optional<PackedLists> pack_into(PackStore& store, const GroupList& groups, const Kept& kept,
                                     std::size_t xdata_bytes, std::size_t limit, PutXdata put_xdata) {
    // Only the sizes are kept beside the address: groups, kept tags and extended data lie in this
    // order, and each part's start follows from the sizes before it.
    PackedLists p{nullptr, groups_size(groups, Reals::ZeroShort), kept_size(kept), xdata_bytes};
    const std::size_t n = p.groups + p.kept + p.xdata;
    // Decided before any room is taken, so a refusal leaves the store as it was. Names met while
    // measuring stay in the table.
    if (n > limit) return std::nullopt;
    // With nothing to pack the address stays null and the store is not asked.
    if (n == 0) return p;
    std::byte* at = store.allocate(n);
    // Writing can throw on a group code that does not fit 16 bits, which the measuring does not
    // look at.
    try {
        PackedWriter w(at);
        write_groups(w, groups, Reals::ZeroShort);
        write_kept(w, kept);
        put_xdata(w);
    } catch (...) {
        store.release(at, n);  // nothing points into it
        throw;
    }
    p.data = at;
    return p;
}

}  // namespace

std::optional<PackedLists> pack_lists(PackStore& store, const GroupList& groups, const Kept& kept, const Xdata& xdata,
                                      std::size_t limit) {
    return pack_into(store, groups, kept, xdata_size(xdata), limit, [&](PackedWriter& w) { write_xdata(w, xdata); });
}

// Takes extended data that is already in packed form and copies it as it is; the bytes must be
// what write_xdata or PackBuilder puts, as nothing here looks into them.
std::optional<PackedLists> pack_lists(PackStore& store, const GroupList& groups, const Kept& kept, Bytes xdata,
                                      std::size_t limit) {
    return pack_into(store, groups, kept, xdata.size(), limit,
                     [&](PackedWriter& w) { w.bytes(xdata.data(), xdata.size()); });
}

// Adds the packed groups after what `out` holds, in the record form and without a size in front.
// The caller can tell their extent from how much `out` grew.
void append_packed(const GroupList& groups, std::vector<std::byte>& out) {
    const std::size_t at = out.size();
    out.resize(at + groups_size(groups, Reals::ZeroShort));
    PackedWriter w(out.data() + at);
    write_groups(w, groups, Reals::ZeroShort);
}

void append_packed(const Kept& kept, std::vector<std::byte>& out) {
    const std::size_t at = out.size();
    out.resize(at + kept_size(kept));
    PackedWriter w(out.data() + at);
    write_kept(w, kept);
}

void append_packed(const Xdata& xdata, std::vector<std::byte>& out) {
    const std::size_t at = out.size();
    out.resize(at + xdata_size(xdata));
    PackedWriter w(out.data() + at);
    write_xdata(w, xdata);
}

// Doubling keeps the copying small over many additions: with 256 bytes of room, 250 used and 20
// wanted, the new room is 512. The first call gives at least 256. The bytes move, so an address
// taken from the buffer before is dead, and `size` is left for the caller to raise.
void PackBuilder::Buffer::enlarge(std::size_t n) {
    std::size_t cap = std::max({capacity * 2, size + n, std::size_t{256}});
    auto more = std::make_unique_for_overwrite<std::byte[]>(cap);
    if (size != 0) std::memcpy(more.get(), data.get(), size);
    data = std::move(more);
    capacity = cap;
}

void PackBuilder::code_out_of_range() { throw std::logic_error("group code out of range"); }

// Only sizes and counts go back to 0. The buffers and the entries of `kept_runs_` and `apps_`
// stay, so the next record fills them without new allocations; that is why the counts, not the
// vectors' sizes, say what is in use.
void PackBuilder::clear() {
    for (auto& r : runs_) r.size = 0;
    kept_.size = 0;
    kept_count_ = app_count_ = 0;
}

namespace {

// Writes the length and returns the address just after it, where the bytes it counts belong.
std::byte* put_length(std::byte* at, std::size_t n) {
    PackedWriter w(at);
    w.length(n);
    return at + length_size(n);
}

// Index of the value's type in Value, as the packed form's kind byte.
template <class T>
constexpr unsigned char kind_byte() {
    // Taken from the variant itself, so the number follows the order of types in Value. The
    // readers below spell the same numbers out as cases 0 to 8, so a new order there needs them
    // changed too.
    Value v{T{}};
    return static_cast<unsigned char>(v.index());
}

}  // namespace

void PackBuilder::none(std::size_t run, int code) { group_head(run, code, kind_byte<std::monostate>(), 0); }

// Names are numbered only outside extended data, as in kind_of. There the group is just its head
// and the number.
void PackBuilder::text(std::size_t run, int code, std::string_view s) {
    if (const std::int32_t n = run == kXdata ? -1 : name_number(code, s); n >= 0) {
        const auto number = static_cast<std::size_t>(n);
        // group_head makes the room and gives the place for the value, so the size passed to it
        // must be exactly what is written there. The address has to be used up before anything
        // else is added to the same run.
        put_length(group_head(run, code, kNamedText, length_size(number)), number);
        return;
    }
    std::byte* at = group_head(run, code, kind_byte<std::string>(), length_size(s.size()) + s.size());
    at = put_length(at, s.size());
    // An empty text may have a null address, which memcpy must not be given even for 0 bytes.
    if (!s.empty()) std::memcpy(at, s.data(), s.size());
}

void PackBuilder::real(std::size_t run, int code, double v) {
    float f = 0;
    // Extended data is sent straight to the default case and keeps its full double, 0 included.
    // For a record the call also fills `f`, which the float case stores.
    switch (run == kXdata ? kRealKind : packed_scan::record_real_kind(v, f)) {
    case kZeroReal: group_head(run, code, kZeroReal, 0); return;
    case kFloatReal: std::memcpy(group_head(run, code, kFloatReal, sizeof f), &f, sizeof f); return;
    default: std::memcpy(group_head(run, code, kind_byte<double>(), sizeof v), &v, sizeof v); return;
    }
}

// Records may use the float forms; extended data knows only the flat and the full one, the same
// choice kind_of makes.
void PackBuilder::point(std::size_t run, int code, const Point3& p) {
    if (run != kXdata) {
        const unsigned char kind = packed_scan::record_point_kind(p);
        packed_scan::put_point(group_head(run, code, kind, packed_scan::point_value_size(kind)), p, kind);
        return;
    }
    if (flat(p)) {
        // Copies x and y, the first two numbers of the point; the kind byte stands for the z of 0.
        std::memcpy(group_head(run, code, kFlatPoint, 2 * sizeof(double)), p.data(), 2 * sizeof(double));
        return;
    }
    std::memcpy(group_head(run, code, kind_byte<Point3>(), sizeof p), p.data(), sizeof p);
}

void PackBuilder::int16(std::size_t run, int code, std::int16_t v) {
    std::memcpy(group_head(run, code, kind_byte<std::int16_t>(), sizeof v), &v, sizeof v);
}

void PackBuilder::int32(std::size_t run, int code, std::int32_t v) {
    std::memcpy(group_head(run, code, kind_byte<std::int32_t>(), sizeof v), &v, sizeof v);
}

void PackBuilder::int64(std::size_t run, int code, std::int64_t v) {
    std::memcpy(group_head(run, code, kind_byte<std::int64_t>(), sizeof v), &v, sizeof v);
}

void PackBuilder::binary(std::size_t run, int code, std::span<const unsigned char> b) {
    std::byte* at = group_head(run, code, kind_byte<Binary>(), length_size(b.size()) + b.size());
    at = put_length(at, b.size());
    if (!b.empty()) std::memcpy(at, b.data(), b.size());
}

void PackBuilder::ename(std::size_t run, int code, EntRef v) {
    std::memcpy(group_head(run, code, kind_byte<EntRef>(), sizeof v.id), &v.id, sizeof v.id);
}

// Adds one kept tag. Tags of the same subclass in a row share a run; a subclass that comes back
// after another one gets a second run, so the order of the tags is kept.
void PackBuilder::keep(std::string_view subclass, int code, std::string_view value) {
    if (code < INT16_MIN || code > INT16_MAX) code_out_of_range();
    if (kept_count_ == 0 || kept_runs_[kept_count_ - 1].name != subclass) keep_run(subclass);
    ++kept_runs_[kept_count_ - 1].tags;
    std::byte* at = kept_.grow(sizeof(std::int16_t) + length_size(value.size()) + value.size());
    auto c = static_cast<std::int16_t>(code);
    std::memcpy(at, &c, sizeof c);
    at = put_length(at + sizeof c, value.size());
    if (!value.empty()) std::memcpy(at, value.data(), value.size());
    // Moved on after each tag, so the last run is complete without anything to close it, unlike
    // the last application.
    kept_runs_[kept_count_ - 1].end = kept_.size;
}

// Takes groups already packed in the form this run uses and adds them unread, whole groups only,
// or what follows could not be told apart.
void PackBuilder::raw(std::size_t run, Bytes packed) {
    if (!packed.empty()) std::memcpy(runs_[run].grow(packed.size()), packed.data(), packed.size());
}

// Opens a run even if no tag follows; it is then written with its name and a count of 0.
void PackBuilder::keep_run(std::string_view subclass) {
    if (kept_count_ > 0) kept_runs_[kept_count_ - 1].end = kept_.size;
    // An entry left from an earlier record is used again where there is one, so assign() can reuse
    // the room of its name.
    if (kept_count_ == kept_runs_.size()) kept_runs_.emplace_back();
    Run& r = kept_runs_[kept_count_++];
    r.name.assign(subclass);
    r.begin = r.end = kept_.size;
    r.tags = 0;
}

// Starts an application at the present end of the extended data, which also ends the one before.
// It has to be called before the application's first group: bytes put in earlier belong to no
// application and are not written.
void PackBuilder::app(std::string_view name) {
    if (app_count_ > 0) apps_[app_count_ - 1].end = runs_[kXdata].size;
    if (app_count_ == apps_.size()) apps_.emplace_back();
    Run& r = apps_[app_count_++];
    r.name.assign(name);
    r.begin = r.end = runs_[kXdata].size;
}

// Sums the record's own runs; the groups of extended data are counted in xdata_size(), with their
// names and lengths.
std::size_t PackBuilder::groups_size() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < kRuns; ++i) n += runs_[i].size;
    return n;
}

std::size_t PackBuilder::kept_size() const {
    if (kept_count_ == 0) return 0;
    // `kept_` already holds the tags in packed form, so only the count of runs and each run's name
    // and tag count are added.
    std::size_t n = length_size(kept_count_) + kept_.size;
    for (std::size_t i = 0; i < kept_count_; ++i) {
        const Run& r = kept_runs_[i];
        n += length_size(r.name.size()) + r.name.size() + length_size(r.tags);
    }
    return n;
}

std::size_t PackBuilder::xdata_size() const {
    if (app_count_ == 0) return 0;
    std::size_t n = length_size(app_count_);
    for (std::size_t i = 0; i < app_count_; ++i) {
        const Run& r = apps_[i];
        // The last application's end is not noted until another is opened, so it is read from the
        // buffer; write() does the same.
        std::size_t end = i + 1 == app_count_ ? runs_[kXdata].size : r.end;
        n += length_size(r.name.size()) + r.name.size() + length_size(end - r.begin) + (end - r.begin);
    }
    return n;
}

std::size_t PackBuilder::size() const { return groups_size() + kept_size() + xdata_size(); }

// `at` must have room for size() bytes. Groups come out run by run, whatever the order in which
// the calls filled different runs.
PackedLists PackBuilder::write(std::byte* at) const {
    // (each list's size told by what it took, rather than counted again)
    PackedLists p{at, 0, 0, 0};
    PackedWriter w(at);
    for (std::size_t i = 0; i < kRuns; ++i) w.bytes(runs_[i].data.get(), runs_[i].size);
    p.groups = static_cast<std::size_t>(w.at() - at);
    if (kept_count_ != 0) {
        w.length(kept_count_);
        for (std::size_t i = 0; i < kept_count_; ++i) {
            const Run& r = kept_runs_[i];
            w.text(r.name);
            w.length(r.tags);
            w.bytes(kept_.data.get() + r.begin, r.end - r.begin);
        }
    }
    // `w` has by now passed the groups and the kept tags, so the groups are taken off again; the
    // extended data's size below is found in the same way.
    p.kept = static_cast<std::size_t>(w.at() - at) - p.groups;
    if (app_count_ != 0) {
        w.length(app_count_);
        for (std::size_t i = 0; i < app_count_; ++i) {
            const Run& r = apps_[i];
            std::size_t end = i + 1 == app_count_ ? runs_[kXdata].size : r.end;
            w.text(r.name);
            w.length(end - r.begin);
            w.bytes(runs_[kXdata].data.get() + r.begin, end - r.begin);
        }
    }
    p.xdata = static_cast<std::size_t>(w.at() - at) - p.groups - p.kept;
    return p;
}

// Goes through the packed form instead of having its own way from buffers to lists, so the result
// is what reading the written record would give. The scratch buffer is one per thread and keeps
// its room; the lists copy out of it, so the next call may overwrite it.
void PackBuilder::unpack(GroupList& groups, Kept& kept, Xdata& xdata) const {
    thread_local Buffer scratch;
    scratch.size = 0;
    PackedLists p = write(scratch.grow(size()));
    unpack_groups(Bytes(p.data, p.groups), groups);
    unpack_kept(Bytes(p.data + p.groups, p.kept), kept);
    unpack_xdata(Bytes(p.data + p.groups + p.kept, p.xdata), xdata);
}

// Fills a list that may hold an earlier record's data: entries are overwritten in place, and an
// empty input clears them.
void unpack_xdata(Bytes packed, Xdata& out) {
    if (packed.empty()) {
        out.clear();
        return;
    }
    Reader r(packed, 0);
    out.resize(r.length());
    for (auto& s : out) {
        s.app.assign(r.text());
        std::size_t n = r.length();
        unpack_groups(packed.subspan(r.at(), n), s.groups);
        // unpack_groups read the bytes through a span of its own, so this reader still stands
        // before them.
        r.skip(n);
    }
}

// Visits the application names only, using the stored size to jump over the groups. A name passed
// to `each` points into the packed bytes and must be copied to be kept.
void each_packed_app(Bytes packed, const std::function<void(std::string_view)>& each) {
    if (packed.empty()) return;
    Reader r(packed, 0);
    for (std::size_t k = r.length(); k > 0; --k) {
        each(r.text());
        r.skip(r.length());
    }
}

// Reads the group at `at` into `g` and returns where the next one starts. Cases 0 to 8 are indexes
// of Value's types; the named ones are shorter forms that come back as the plain text, real or
// point they stand for, so a reader of lists never sees how a value was packed.
std::size_t read_packed_group(Bytes packed, std::size_t at, Group& g) {
    Reader r(packed, at);
    g.code = r.get<std::int16_t>();
    switch (r.get<unsigned char>()) {
    case 0: g.value = std::monostate{}; break;
    case 1: {
        std::string_view s = r.text();
        // Keeps the room of a text the group already holds: a walk allocates only for long texts.
        if (auto* old = std::get_if<std::string>(&g.value)) old->assign(s);
        else g.value = std::string(s);
        break;
    }
    case kNamedText: {
        std::string_view s = packed_scan::named_text(r.length());
        if (auto* old = std::get_if<std::string>(&g.value)) old->assign(s);
        else g.value = std::string(s);
        break;
    }
    case 2: g.value = r.get<double>(); break;
    case kZeroReal: g.value = 0.0; break;
    case kFloatReal: g.value = static_cast<double>(r.get<float>()); break;
    case kFloatPoint: {
        // The numbers have to be read in the order x, y, z, as each get() moves the reader on.
        const float x = r.get<float>(), y = r.get<float>();
        g.value = Point3{x, y, r.get<float>()};
        break;
    }
    case kFloatFlatPoint: {
        const float x = r.get<float>();
        g.value = Point3{x, r.get<float>(), 0.0};
        break;
    }
    case 3: g.value = r.get<Point3>(); break;
    case kFlatPoint: {
        double x = r.get<double>();
        g.value = Point3{x, r.get<double>(), 0.0};
        break;
    }
    case 4: g.value = r.get<std::int16_t>(); break;
    case 5: g.value = r.get<std::int32_t>(); break;
    case 6: g.value = r.get<std::int64_t>(); break;
    case 7: g.value = EntRef{r.get<ObjId>()}; break;
    case 8: {
        std::string_view b = r.text();
        // Stored like a text, with the length in front, and copied byte by byte into a buffer of
        // its own.
        g.value = Binary(b.begin(), b.end());
        break;
    }
    default: throw std::logic_error("packed group of an unknown kind");
    }
    return r.at();
}

// Walks the bytes twice: once to count the groups, as their number is not stored, and once to read
// them into a list of the right size.
void unpack_groups(Bytes packed, GroupList& out) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < packed.size(); ++count) at = skip_packed_group(packed, at);
    // Read in place: a list reused from record to record keeps the room of its texts.
    out.resize(count);
    std::size_t at = 0;
    for (auto& g : out) at = read_packed_group(packed, at, g);
}

namespace {

// A packed value's size by its kind: texts and binary chunks (their length in front) aside.
constexpr std::size_t value_size(unsigned char kind) {
    // 0 means that the size does not follow from the kind, or that there is no value; skip_quickly
    // tells these apart.
    switch (kind) {
    case 2: return sizeof(double);
    case 3: return sizeof(Point3);
    case kFlatPoint: return 2 * sizeof(double);
    case kFloatReal: return sizeof(float);
    case kFloatPoint: return 3 * sizeof(float);
    case kFloatFlatPoint: return 2 * sizeof(float);
    case 4: return sizeof(std::int16_t);
    case 5: return sizeof(std::int32_t);
    case 6: return sizeof(std::int64_t);
    case 7: return sizeof(ObjId);
    default: return 0;
    }
}

// Where the next group starts, for a group whose value is of a fixed size or a short text;
// 0 for any other (the general path takes it, with its checks).
inline std::size_t skip_quickly(Bytes packed, std::size_t at) {
    const std::size_t left = packed.size() - at;
    // The first byte after the three-byte head is looked at below, so it must exist. A group
    // without a value at the very end is just 3 bytes long and takes the general path.
    if (left < 4) return 0;
    const auto kind = std::to_integer<unsigned char>(packed[at + 2]);
    std::size_t n = value_size(kind);
    if (n == 0) {
        if (kind == 0 || kind == kZeroReal) return at + 3;
        // For a text, chunk or named text this is the first byte of its length; below 0x80 it is
        // the whole of it.
        const auto length = std::to_integer<unsigned char>(packed[at + 3]);
        if (kind == kNamedText && length < 0x80) return at + 4;
        if ((kind != 1 && kind != 8) || length >= 0x80) return 0;
        n = 1 + length;
    }
    // For "ABC" the length byte is 3, so `n` is 4 and the next group starts at `at` + 7. A value
    // that would pass the end gives 0, and the general path then throws.
    return n <= left - 3 ? at + 3 + n : 0;
}

}  // namespace

std::size_t skip_packed_group(Bytes packed, std::size_t at) {
    // 0 can stand for no answer because the next group never starts before `at` + 3.
    if (std::size_t next = skip_quickly(packed, at)) return next;
    Reader r(packed, at);
    r.get<std::int16_t>();
    switch (r.get<unsigned char>()) {
    case 0: break;
    case 1:
    case 8: r.text(); break;
    // Only the number is stepped over; the name itself is not looked up.
    case kNamedText: r.length(); break;
    case 2: r.get<double>(); break;
    case kZeroReal: break;
    case kFloatReal: r.skip(sizeof(float)); break;
    case kFloatPoint: r.skip(3 * sizeof(float)); break;
    case kFloatFlatPoint: r.skip(2 * sizeof(float)); break;
    case 3: r.get<Point3>(); break;
    case kFlatPoint: r.skip(2 * sizeof(double)); break;
    case 4: r.get<std::int16_t>(); break;
    case 5: r.get<std::int32_t>(); break;
    case 6: r.get<std::int64_t>(); break;
    case 7: r.get<ObjId>(); break;
    default: throw std::logic_error("packed group of an unknown kind");
    }
    return r.at();
}

// Gives the place of the first group with this code, or packed.size() when there is none, so a
// caller must compare with the size before reading there.
std::size_t find_packed_group(Bytes packed, int code) {
    for (std::size_t at = 0; at < packed.size(); at = skip_packed_group(packed, at)) {
        std::int16_t c = 0;
        if (packed.size() - at < sizeof c) throw std::logic_error("packed record ends early");
        std::memcpy(&c, packed.data() + at, sizeof c);
        if (c == code) return at;
    }
    return packed.size();
}

// `at` must be the start of a group. Gives nothing for a value that is not text, and an empty view
// for a text that is empty. A plain text is a view into the packed bytes, a named one comes from
// the names table.
std::optional<std::string_view> packed_text(Bytes packed, std::size_t at) {
    Reader r(packed, at);
    r.get<std::int16_t>();
    const auto kind = r.get<unsigned char>();
    if (kind == kNamedText) return packed_scan::named_text(r.length());
    if (kind != 1) return std::nullopt;
    return r.text();
}

// Reads what write_kept or PackBuilder::write puts. The counts stored in front let each list be
// sized once before it is filled.
void unpack_kept(Bytes packed, Kept& out) {
    if (packed.empty()) {
        out.clear();
        return;
    }
    Reader r(packed, 0);
    // Resized in place: a list reused from record to record keeps the room of its texts.
    out.resize(r.length());
    for (auto& k : out) {
        k.subclass.assign(r.text());
        k.tags.resize(r.length());
        for (auto& t : k.tags) {
            t.code = r.get<std::int16_t>();
            t.value.assign(r.text());
        }
    }
}

}  // namespace planx::db

// ---- Reading in place.
namespace planx::db {

// Reads a group without copying its text, and returns the offset of the next one. The scan works
// with addresses, so the offset is checked before one is formed from it.
std::size_t read_packed_ref(Bytes packed, std::size_t at, GroupRef& g) {
    if (at > packed.size()) packed_scan::ends_early();
    const std::byte* const begin = packed.data();
    return static_cast<std::size_t>(packed_scan::read(begin + at, begin + packed.size(), g) - begin);
}

// Makes the same kind of view from a group in a list, so that code can go over packed and unpacked
// records alike. Texts and binary chunks point into `g`, which must outlive the view and stay
// unchanged.
GroupRef group_ref(const Group& g) {
    GroupRef out;
    out.code = g.code;
    out.kind = static_cast<std::uint8_t>(g.value.index());
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                out.bytes = v;
            } else if constexpr (std::is_same_v<T, Binary>) {
                out.bytes = {reinterpret_cast<const char*>(v.data()), v.size()};
            } else if constexpr (std::is_same_v<T, double>) {
                // A real shares the point's room and sits in its first number; the kind tells
                // which of the two it is.
                out.point[0] = v;
            } else if constexpr (std::is_same_v<T, Point3>) {
                out.point = v;
            } else if constexpr (std::is_same_v<T, EntRef>) {
                out.integer = static_cast<std::int64_t>(v.id);
            } else if constexpr (std::is_integral_v<T>) {
                out.integer = v;
            }
        },
        g.value);
    return out;
}

// Replaces what `out` held but keeps its room for the next record. The views last only as long as
// `packed` does.
void packed_group_refs(Bytes packed, std::vector<GroupRef>& out) {
    out.clear();
    for (std::size_t at = 0; at < packed.size();) at = read_packed_ref(packed, at, out.emplace_back());
}

void group_refs(const GroupList& groups, std::vector<GroupRef>& out) {
    out.clear();
    for (const auto& g : groups) out.push_back(group_ref(g));
}

// Puts the tags of all subclasses in one flat list, each run noting its first index and count:
// subclasses of 2 and 3 tags give runs (0, 2) and (2, 3). Indexes stay right when `tags` grows and
// moves, where addresses would not.
void packed_kept_refs(Bytes packed, std::vector<RunRef>& runs, std::vector<TagRef>& tags) {
    runs.clear();
    tags.clear();
    if (packed.empty()) return;
    Reader r(packed, 0);
    for (std::size_t k = r.length(); k > 0; --k) {
        RunRef& run = runs.emplace_back();
        run.name = r.text();
        run.first = tags.size();
        run.count = r.length();
        for (std::size_t i = 0; i < run.count; ++i) {
            int code = r.get<std::int16_t>();
            tags.push_back({code, r.text()});
        }
    }
}

// Gives the same runs and tags for an unpacked list, with views into `kept` in place of packed
// bytes.
void kept_refs(const Kept& kept, std::vector<RunRef>& runs, std::vector<TagRef>& tags) {
    runs.clear();
    tags.clear();
    for (const auto& k : kept) {
        runs.push_back({k.subclass, tags.size(), k.tags.size()});
        for (const auto& t : k.tags) tags.push_back({t.code, t.value});
    }
}

// Works like packed_kept_refs, with typed groups in place of tags.
void packed_xdata_refs(Bytes packed, std::vector<RunRef>& apps, std::vector<GroupRef>& groups) {
    apps.clear();
    groups.clear();
    if (packed.empty()) return;
    Reader r(packed, 0);
    for (std::size_t k = r.length(); k > 0; --k) {
        RunRef& app = apps.emplace_back();
        app.name = r.text();
        app.first = groups.size();
        std::size_t n = r.length();
        Bytes own = packed.subspan(r.at(), n);
        for (std::size_t at = 0; at < own.size();) at = read_packed_ref(own, at, groups.emplace_back());
        // The stored number is a size in bytes, not a count, so the count is only known after the
        // groups have been walked.
        app.count = groups.size() - app.first;
        r.skip(n);
    }
}

// The unpacked counterpart: here the count of groups is at hand, and the views point into `xdata`.
void xdata_refs(const Xdata& xdata, std::vector<RunRef>& apps, std::vector<GroupRef>& groups) {
    apps.clear();
    groups.clear();
    for (const auto& s : xdata) {
        apps.push_back({s.app, groups.size(), s.groups.size()});
        for (const auto& g : s.groups) groups.push_back(group_ref(g));
    }
}

}  // namespace planx::db
