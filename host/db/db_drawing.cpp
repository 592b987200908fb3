#include "host/db/db_drawing.h"

#include "host/db/db_construction.h"
#include "host/db/db_handle_limit.h"
#include "host/db/db_kinds.h"
#include "host/db/db_viewport.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <cstdint>
#include <limits>

namespace planx::db {

// Names compare and are handed out in capitals by the letters of the program's code page.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const fs::CodePage& cp = fs::ansi_code_page();
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // A double-byte character has no case: both its bytes compare as they are.
        if (cp.is_lead(x) && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        // Mostly a name is compared with its own spelling: alike bytes need no looking up.
        if (x != y && cp.upper(x) != cp.upper(y)) return false;
    }
    return true;
}

std::string upper(std::string_view s) { return fs::ansi_code_page().upper(s); }

namespace {
std::int64_t next_drawing_tag() {
    static std::atomic<std::int64_t> counter{0x5a10};
    return ++counter;
}
}  // namespace

bool layout_block_name(std::string_view name) {
    auto starts = [&](std::string_view p) { return name.size() >= p.size() && same_name(name.substr(0, p.size()), p); };
    return starts("*Model_Space") || starts("*Paper_Space");
}

// A drawing holds a record per entity, most of them read and never changed: each byte of one is
// a byte per entity of fresh memory (the flags and the view form fill the gaps between fields).
static_assert(sizeof(void*) != 8 || sizeof(Entity) <= 120, "an entity grew");

namespace {
// The code pages view forms have named, in the order first named.
std::vector<const fs::CodePage*>& view_pages() {
    static std::vector<const fs::CodePage*> pages;
    return pages;
}
}  // namespace

std::uint8_t Record::view_number(const fs::CodePage* cp) {
    if (cp == nullptr) return 0;
    auto& pages = view_pages();
    auto it = std::find(pages.begin(), pages.end(), cp);
    if (it != pages.end()) return static_cast<std::uint8_t>(it - pages.begin() + 1);
    // Past what a byte numbers, a record is just not known to be in view form: it is looked at.
    if (pages.size() >= std::numeric_limits<std::uint8_t>::max()) return 0;
    pages.push_back(cp);
    return static_cast<std::uint8_t>(pages.size());
}

const fs::CodePage* Record::view_page(std::uint8_t n) { return view_pages()[n - 1]; }

Record::Record(const Record& o)
    : id(o.id), handle(o.handle), type(o.type), kind(o.kind), erased(o.erased), dead_(o.dead_), listed_(o.listed_) {
    if (!o.lists_ && !o.groups_packed_ && !o.kept_packed_ && !o.xdata_packed_) return;
    Lists& l = lists();
    if (o.groups_packed_) unpack_groups(o.packed_groups(), l.groups);
    else if (o.lists_) l.groups = o.lists_->groups;
    if (o.kept_packed_) unpack_kept(o.packed_kept(), l.kept);
    else if (o.lists_) l.kept = o.lists_->kept;
    if (o.xdata_packed_) unpack_xdata(o.packed_xdata(), l.xdata);
    else if (o.lists_) l.xdata = o.lists_->xdata;
}

Record& Record::operator=(const Record& o) {
    if (this != &o) {
        Record copy(o);
        *this = std::move(copy);
    }
    return *this;
}

const Record::Lists& Record::no_lists() {
    static const Lists none;
    return none;
}

std::vector<std::unique_ptr<Record::Lists>>& Record::spare_lists() {
    thread_local std::vector<std::unique_ptr<Lists>> spare;
    return spare;
}

void Record::give_back_lists(std::unique_ptr<Lists>& lists) {
    // Past the first, only lists of little room are kept: a large one would stay large for nothing.
    constexpr std::size_t kMost = 256, kSmall = 64;
    auto& spare = spare_lists();
    const bool small = lists->groups.capacity() <= kSmall && lists->kept.capacity() <= 4 && lists->xdata.capacity() <= 4;
    if (spare.empty() || (spare.size() < kMost && small))
        spare.push_back(std::move(lists));
    else
        lists.reset();
}

Record::Lists& Record::lists() const {
    if (!lists_) {
        auto& spare = spare_lists();
        if (spare.empty()) {
            lists_ = std::make_unique<Lists>();
        } else {
            lists_ = std::move(spare.back());
            spare.pop_back();
        }
    }
    return *lists_;
}

void Record::unpack_groups_now() const {
    unpack_groups(packed_groups(), lists().groups);
    groups_packed_ = false;
}

void Record::unpack_kept_now() const {
    unpack_kept(packed_kept(), lists().kept);
    kept_packed_ = false;
}

void Record::unpack_xdata_now() const {
    unpack_xdata(packed_xdata(), lists().xdata);
    xdata_packed_ = false;
}

void Record::forget_decoded(PackedState was) const {
    if (!lists_) return;
    if (was.groups && !groups_packed_) {
        lists_->groups.clear();
        groups_packed_ = true;
    }
    if (was.kept && !kept_packed_) {
        lists_->kept.clear();
        kept_packed_ = true;
    }
    if (was.xdata && !xdata_packed_) {
        lists_->xdata.clear();
        xdata_packed_ = true;
    }
    // Lists that are all empty again go to the next record that decodes, room and all.
    if (lists_->groups.empty() && lists_->kept.empty() && lists_->xdata.empty()) give_back_lists(lists_);
}

const GroupList& Record::groups_view(GroupList& scratch) const {
    if (!groups_packed_) return groups();
    unpack_groups(packed_groups(), scratch);
    return scratch;
}

const Kept& Record::kept_view(Kept& scratch) const {
    if (!kept_packed_) return kept();
    unpack_kept(packed_kept(), scratch);
    return scratch;
}

const Xdata& Record::xdata_view(Xdata& scratch) const {
    if (!xdata_packed_) return xdata();
    unpack_xdata(packed_xdata(), scratch);
    return scratch;
}

void Record::each_xdata_app(const std::function<void(std::string_view)>& each) const {
    if (xdata_packed_) return each_packed_app(packed_xdata(), each);
    for (const auto& s : xdata()) each(s.app);
}

bool Record::find(int code, Group& out) const {
    if (!groups_packed_) {
        const Group* g = find_group(groups(), code);
        if (g != nullptr) out = *g;
        return g != nullptr;
    }
    Bytes packed = packed_groups();
    std::size_t at = find_packed_group(packed, code);
    if (at == packed.size()) return false;
    read_packed_group(packed, at, out);
    return true;
}

std::optional<std::string_view> Record::find_text(int code) const {
    if (!groups_packed_) {
        const Group* g = find_group(groups(), code);
        if (g == nullptr || g->str() == nullptr) return std::nullopt;
        return std::string_view(*g->str());
    }
    Bytes packed = packed_groups();
    std::size_t at = find_packed_group(packed, code);
    if (at == packed.size()) return std::nullopt;
    return packed_text(packed, at);
}

namespace {
// A list's packed bytes copied into `room`: those in the store as they are, a decoded list packed.
template <class List>
Bytes packed_copy(bool packed, Bytes in_store, const List& decoded, std::vector<std::byte>& room) {
    room.clear();
    if (packed) room.assign(in_store.begin(), in_store.end());
    else append_packed(decoded, room);
    return Bytes(room.data(), room.size());
}
}  // namespace

bool Drawing::repack(Record& r) { return repack_lists<false>(r, {}); }

template <bool Given>
bool Drawing::repack_lists(Record& r, Bytes xdata) {
    if (!r.lists_) return true;
    // Packed afresh as a whole, the three lists in one place of the store: a list still packed
    // is copied as it is, a decoded one packed.
    // Where they fit in the record's own place (its lists changed, mostly the extended data of a
    // few bytes), they go there: the store then grows only by what an edit adds. The parts still
    // packed are copied out first, as the new ones may overlap them.
    thread_local std::vector<std::byte> room_g, room_k, room_x;
    const Record::Lists& l = *r.lists_;
    PackedLists p;
    try {
        if (r.packed_ == nullptr && !r.groups_packed_ && !r.kept_packed_ && !r.xdata_packed_) {
            // Made afresh (nothing packed yet): its lists go straight to the store.
            std::optional<PackedLists> fresh;
            if constexpr (Given)
                fresh = pack_lists(store_, l.groups, l.kept, xdata, UINT32_MAX);
            else
                fresh = pack_lists(store_, l.groups, l.kept, l.xdata, UINT32_MAX);
            if (!fresh) return false;  // kept as lists: too large to pack
            p = *fresh;
        } else if (const std::size_t stored = std::size_t{r.groups_size_} + r.kept_size_ + r.xdata_size_;
                   Given && r.groups_packed_ && r.kept_packed_ == (r.kept_size_ != 0) && l.kept.empty() &&
                   r.packed_ != nullptr && store_.holds(r.packed_, stored) && xdata.size() <= r.xdata_size_) {
            // Only the extended data given anew, no longer than they were: the groups and the
            // kept tags stay where they are, the new data go after them.
            p.data = r.packed_;
            p.groups = r.groups_size_;
            p.kept = r.kept_size_;
            p.xdata = xdata.size();
            std::byte* at = const_cast<std::byte*>(r.packed_) + p.groups + p.kept;
            if (!xdata.empty()) std::memmove(at, xdata.data(), xdata.size());
        } else {
            const Bytes pg = packed_copy(r.groups_packed_, r.packed_groups(), l.groups, room_g);
            const Bytes pk = packed_copy(r.kept_packed_, r.packed_kept(), l.kept, room_k);
            Bytes px = xdata;
            if constexpr (!Given) px = packed_copy(r.xdata_packed_, r.packed_xdata(), l.xdata, room_x);
            p.groups = pg.size();
            p.kept = pk.size();
            p.xdata = px.size();
            const std::size_t n = p.groups + p.kept + p.xdata;
            if (n > UINT32_MAX) return false;  // kept as lists: too large to pack
            const std::size_t had = std::size_t{r.groups_size_} + r.kept_size_ + r.xdata_size_;
            const bool own = r.packed_ != nullptr && store_.holds(r.packed_, had);
            if (n != 0) {
                std::byte* at = own && n <= had ? const_cast<std::byte*>(r.packed_) : store_.allocate(n);
                p.data = at;
                for (Bytes b : {pg, pk, px})
                    if (!b.empty()) at = std::copy(b.begin(), b.end(), at);
            }
            // Its old place, left for a larger one or for none, goes to the next record that fits.
            if (own && p.data != r.packed_) store_.release(r.packed_, had);
        }
    } catch (const std::logic_error&) {
        return false;  // a group the packed form cannot hold: kept as lists
    }
    // What was the file's and is copied as it was stays the file's.
    r.groups_as_read_ = r.groups_packed_ && r.groups_as_read_;
    r.xdata_as_read_ = r.xdata_packed_ && r.xdata_as_read_;
    set_packed(r, p);
    r.lists_->groups.clear();
    r.lists_->kept.clear();
    r.lists_->xdata.clear();
    Record::give_back_lists(r.lists_);
    return true;
}

void Drawing::pack(Record& r) {
    if (!r.lists_) return;
    // Its groups are looked at again on their first read.
    if (!repack(r)) return;
    r.view_form_ = 0;
    r.groups_as_read_ = r.xdata_as_read_ = true;
}

void Drawing::keep_packed(Record& r) {
    if (r.lists_) repack(r);  // one made packed already holds none
}
void Drawing::keep_packed(Record& r, Bytes xdata) { repack_with(r, xdata); }

void Drawing::keep_packed(Record& r, Bytes groups, Bytes xdata) {
    const std::size_t n = groups.size() + xdata.size();
    if (r.lists_ || r.packed_ != nullptr || n > UINT32_MAX) {
        // Not a record made afresh, or too large to pack: it holds them as lists.
        unpack_groups(groups, r.groups());
        unpack_xdata(xdata, r.xdata());
        repack(r);
        return;
    }
    PackedLists p{nullptr, groups.size(), 0, xdata.size()};
    if (n != 0) {
        std::byte* at = store_.allocate(n);
        p.data = at;
        at = std::copy(groups.begin(), groups.end(), at);
        std::copy(xdata.begin(), xdata.end(), at);
    }
    set_packed(r, p);
}

void Drawing::repack_with(Record& r, Bytes xdata) {
    // The lists hold none of them; kept as lists, the record gets them decoded.
    r.lists();
    r.xdata_packed_ = false;
    r.lists_->xdata.clear();
    if (!repack_lists<true>(r, xdata)) unpack_xdata(xdata, r.lists_->xdata);
}

void Drawing::pack(Record& r, const PackBuilder& lists) {
    std::size_t n = lists.size();
    if (n > UINT32_MAX) {  // kept as lists: too large to pack
        lists.unpack(r.groups(), r.kept(), r.xdata());
        return;
    }
    set_packed(r, n == 0 ? PackedLists{} : lists.write(store_.allocate(n)));
    r.groups_as_read_ = r.xdata_as_read_ = true;
}

void Drawing::set_packed(Record& r, const PackedLists& p) {
    r.packed_ = p.data;
    r.groups_size_ = static_cast<std::uint32_t>(p.groups);
    r.kept_size_ = static_cast<std::uint32_t>(p.kept);
    r.xdata_size_ = static_cast<std::uint32_t>(p.xdata);
    r.groups_packed_ = p.groups != 0;
    r.kept_packed_ = p.kept != 0;
    r.xdata_packed_ = p.xdata != 0;
}

// A record's content as it was: reverting puts it back and keeps what it replaces. The id, the
// handle and what the placements keep (dead, listed, a definition's members) stay as they are.
class Drawing::Image final : public Change {
public:
    explicit Image(const Record& r) : id_(r.id), saved_(copy(r)) {}

    std::unique_ptr<Change> revert(Drawing& d) override {
        Record* cur = d.mutable_record(id_);
        if (cur == nullptr) return nullptr;
        auto back = std::make_unique<Image>(*cur);
        if (cur->kind == RecordKind::Entity) {
            auto& e = static_cast<Entity&>(*cur);
            auto& from = static_cast<Entity&>(*saved_);
            keep_identity(from, e);
            e = std::move(from);
        } else {
            auto& e = static_cast<TableEntry&>(*cur);
            auto& from = static_cast<TableEntry&>(*saved_);
            keep_identity(from, e);
            if (e.block && from.block) {
                from.block->members_ = std::move(e.block->members_);
                from.block->endblk_handle = e.block->endblk_handle;
            }
            e = std::move(from);
        }
        d.restale(*cur);
        return back;
    }

private:
    static Owned<Record> copy(const Record& r) {
        if (r.kind == RecordKind::Entity) return owned(std::make_unique<Entity>(static_cast<const Entity&>(r)));
        return owned(std::make_unique<TableEntry>(static_cast<const TableEntry&>(r)));
    }
    static void keep_identity(Record& from, const Record& cur) {
        from.id = cur.id;
        from.handle = cur.handle;
        from.dead_ = cur.dead_;
        from.listed_ = cur.listed_;
    }

    ObjId id_;
    Owned<Record> saved_;
};

namespace {

using ByteList = std::vector<std::byte>;

// A run is read only newest first, from its end back: its numbers are LEB128 with the bytes in
// reverse order, so that each one ends where it is read from whatever comes before it. Those of
// more than one byte are written out of line, so that the common one is inlined where noted.
void put_back_long(ByteList& out, std::uint64_t n) {
    std::byte b[10];
    int k = 0;
    do {
        const auto low = static_cast<unsigned>(n & 0x7f);
        n >>= 7;
        b[k++] = static_cast<std::byte>(low | (n != 0 ? 0x80u : 0u));
    } while (n != 0);
    while (k > 0) out.push_back(b[--k]);
}

inline void put_back_number(ByteList& out, std::uint64_t n) {
    if (n < 0x80) {  // most: a small step from the note before
        out.push_back(static_cast<std::byte>(n));
        return;
    }
    put_back_long(out, n);
}

std::uint64_t take_back_number(const ByteList& in, std::size_t& end) {
    std::uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto c = std::to_integer<unsigned>(in[--end]);
        n |= static_cast<std::uint64_t>(c & 0x7f) << shift;
        if ((c & 0x80) == 0) return n;
    }
}

// Within a lists change, read from its start: plain LEB128.
void put_number(ByteList& out, std::uint64_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<std::byte>((n & 0x7f) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<std::byte>(n));
}

std::uint64_t take_number(Bytes in, std::size_t& at) {
    std::uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto c = std::to_integer<unsigned>(in[at++]);
        n |= static_cast<std::uint64_t>(c & 0x7f) << shift;
        if ((c & 0x80) == 0) return n;
    }
}

// Differences of ids and places, mostly small either way.
std::uint64_t zigzag(std::uint64_t difference) {
    const auto v = static_cast<std::int64_t>(difference);
    return (difference << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::uint64_t unzigzag(std::uint64_t u) { return (u >> 1) ^ (~(u & 1) + 1); }

// Equal bytes are counted eight at a time: a list changed in a few bytes is mostly the same.
std::uint64_t word_at(const std::byte* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The length of the run of equal bytes at the front of two lists, at most `most`.
std::size_t same_front(const std::byte* b, const std::byte* a, std::size_t most) {
    std::size_t n = 0;
    while (n + 8 <= most && word_at(b + n) == word_at(a + n)) n += 8;
    while (n < most && b[n] == a[n]) ++n;
    return n;
}

// A list's packed bytes before a change against those after. The before is the after's first
// `front` bytes, `patch` bytes of its own in place of as many of the after's, the after's next
// `again` bytes, `between` bytes of its own, and the after's last `back` bytes. The patch is a
// few bytes that differ at one place while the rest goes on alike: a section's length when a
// value further on grows or shrinks; without it the difference would run from there on.
constexpr std::size_t kMostPatch = 4;
constexpr std::size_t kLeastAgain = 8;  // bytes alike after a patch, for it to be worth it

void put_difference(ByteList& out, Bytes before, Bytes after) {
    const std::size_t most = std::min(before.size(), after.size());
    const std::byte* const b = before.data();
    const std::byte* const a = after.data();
    const std::size_t front = same_front(b, a, most);
    std::size_t patch = 0, again = 0;
    for (std::size_t p = 1; p <= kMostPatch && front + p + kLeastAgain <= most; ++p) {
        const std::size_t alike = same_front(b + front + p, a + front + p, most - front - p);
        if (alike >= kLeastAgain) {
            patch = p;
            again = alike;
            break;
        }
    }
    const std::size_t used = front + patch + again;
    // From the ends: the last `back` bytes of each.
    const std::byte* const b_end = b + before.size();
    const std::byte* const a_end = a + after.size();
    const std::size_t room = most - used;
    std::size_t back = 0;
    while (back + 8 <= room && word_at(b_end - back - 8) == word_at(a_end - back - 8)) back += 8;
    while (back < room && b_end[-1 - static_cast<std::ptrdiff_t>(back)] == a_end[-1 - static_cast<std::ptrdiff_t>(back)]) ++back;
    // The front's count says whether a patch follows (most differences have none).
    put_number(out, front << 1 | (patch != 0 ? 1 : 0));
    if (patch != 0) {
        put_number(out, patch);
        out.insert(out.end(), b + front, b + front + patch);
        put_number(out, again);
    }
    put_number(out, back);
    put_number(out, before.size() - used - back);
    out.insert(out.end(), b + used, b_end - back);
}

// The packed bytes of a record's list: its place in the store, or its decoded list packed into
// `room`.
template <class List>
Bytes packed_of(bool packed, Bytes in_store, const List* decoded, ByteList& room) {
    if (packed) return in_store;
    room.clear();
    if (decoded != nullptr) append_packed(*decoded, room);
    return Bytes(room.data(), room.size());
}

constexpr std::size_t kNumberBytes = 10;  // at most, of one number as a run keeps it
constexpr unsigned kListsGroups = 1;  // the groups were replaced too
constexpr unsigned kListsView = 2;    // the view form differed: the other one follows

}  // namespace

// Small changes one after another, as one change of a few bytes each: records placed, taken out,
// erased or brought back, and lists replaced (their bytes that differ only). Each is noted as
// numbers relative to the one before it, so that a run of new records placed at the end costs
// two bytes a record. Reverting goes newest first and answers the run that takes it back.
class Drawing::Run final : public Change {
public:
    enum Kind : unsigned { Placed, TakenOut, WasLive, WasErased, Lists };

    // A record placed, or taken out, at `index` of its list.
    void add_place(ObjId id, std::size_t index, bool placed) {
        keep_room(2 * kNumberBytes);
        put_back_number(bytes_, zigzag(index - last_index_));
        last_index_ = index;
        head(placed ? Placed : TakenOut, id);
    }
    void add_erased(ObjId id, bool was) {
        keep_room(kNumberBytes);
        head(was ? WasErased : WasLive, id);
    }
    // A lists change of at most `most` bytes: they are appended to bytes() from `start` on, then
    // it is closed.
    ByteList& bytes(std::size_t most) {
        keep_room(most + 2 * kNumberBytes);
        return bytes_;
    }
    void close_lists(ObjId id, std::size_t start) {
        put_back_number(bytes_, bytes_.size() - start);
        head(Lists, id);
    }

    std::unique_ptr<Change> revert(Drawing& d) override {
        auto back = std::make_unique<Run>();
        replay(d, *back);
        if (back->bytes_.empty()) return nullptr;
        return back;
    }

    // The answer made in a spare run whose bytes then trade places with these: a long history
    // undone and redone reuses the same few buffers.
    bool revert_in_place(Drawing& d, bool& nothing) override {
        thread_local Run back;
        back.bytes_.clear();
        back.last_id_ = 0;
        back.last_index_ = 0;
        replay(d, back);
        bytes_.swap(back.bytes_);
        last_id_ = back.last_id_;
        last_index_ = back.last_index_;
        if (bytes_.capacity() > 2 * bytes_.size() + 4096) bytes_.shrink_to_fit();
        if (back.bytes_.capacity() > (1u << 20)) ByteList().swap(back.bytes_);  // a big run's: not kept
        nothing = bytes_.empty();
        return true;
    }

private:
    void replay(Drawing& d, Run& out) const {
        Run* back = &out;
        std::size_t end = bytes_.size();
        ObjId id = last_id_;
        std::size_t index = last_index_;
        while (end > 0) {
            const std::uint64_t h = take_back_number(bytes_, end);
            const ObjId at_id = id;
            id -= unzigzag(h >> 3);
            switch (static_cast<Kind>(h & 7)) {
            case Placed:
            case TakenOut: {
                const std::size_t at = index;
                index -= unzigzag(take_back_number(bytes_, end));
                revert_place(d, *back, at_id, at, (h & 7) == Placed);
                break;
            }
            case WasLive:
            case WasErased: revert_erased(d, *back, at_id, (h & 7) == WasErased); break;
            case Lists: {
                const std::size_t n = take_back_number(bytes_, end);
                end -= n;
                revert_lists(d, *back, at_id, Bytes(bytes_.data() + end, n));
                break;
            }
            }
        }
    }

    // The bytes grow by a quarter at a time, not doubled: the run of a big command is kept as
    // long as the journal is, and doubling would keep up to as much again spare.
    void keep_room(std::size_t more) {
        if (bytes_.capacity() - bytes_.size() >= more) return;
        bytes_.reserve(bytes_.size() + more + bytes_.size() / 4);
    }

    void head(Kind k, ObjId id) {
        put_back_number(bytes_, zigzag(id - last_id_) << 3 | k);
        last_id_ = id;
    }

    static void revert_place(Drawing& d, Run& back, ObjId id, std::size_t index, bool placed) {
        Record* r = d.mutable_record(id);
        std::vector<ObjId>* list = r != nullptr ? d.list_of(*r) : nullptr;
        if (list == nullptr) return;
        if (placed) {
            // Where it was put, unless the list moved since; else looked for from the end, where
            // undo finds what was placed last.
            std::size_t at = index;
            if (at >= list->size() || (*list)[at] != id) {
                auto it = std::find(list->rbegin(), list->rend(), id);
                if (it == list->rend()) return;
                at = static_cast<std::size_t>(list->rend() - it) - 1;
            }
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(at));
            r->listed_ = false;
            d.set_dead(id, true);
            d.restale(*r);
            back.add_place(id, at, false);
            return;
        }
        const std::size_t at = std::min(index, list->size());
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), id);
        r->listed_ = true;
        d.set_dead(id, false);
        d.restale(*r);
        back.add_place(id, at, true);
    }

    static void revert_erased(Drawing& d, Run& back, ObjId id, bool was) {
        // Replaying: the journal notes nothing, the record is only marked as changed.
        Record* r = d.edit(id);
        if (r == nullptr) return;
        back.add_erased(id, r->erased);
        r->erased = was;
    }

    // One list's difference: the list as it is now packed, the one before made of it and put
    // back decoded; the answer notes the difference the other way round.
    template <class List>
    static void revert_list(Bytes change, std::size_t& at, bool packed, Bytes in_store, List& list, ByteList& out) {
        thread_local ByteList now_room, before;
        const std::size_t lead = take_number(change, at), front = lead >> 1;
        const std::size_t patch = (lead & 1) != 0 ? take_number(change, at) : 0;
        const Bytes patched = change.subspan(at, patch);
        at += patch;
        const std::size_t again = (lead & 1) != 0 ? take_number(change, at) : 0;
        const std::size_t tail = take_number(change, at);
        const std::size_t between = take_number(change, at);
        const Bytes middle = change.subspan(at, between);
        at += between;
        const Bytes now = packed_of(packed, in_store, packed ? nullptr : &list, now_room);
        const std::size_t used = front + patch + again;
        if (used + tail > now.size()) throw std::logic_error("undo journal out of step with the drawing");
        const auto now_at = [&](std::size_t i) { return now.begin() + static_cast<std::ptrdiff_t>(i); };
        before.assign(now.begin(), now_at(front));
        before.insert(before.end(), patched.begin(), patched.end());
        before.insert(before.end(), now_at(front + patch), now_at(used));
        before.insert(before.end(), middle.begin(), middle.end());
        before.insert(before.end(), now.end() - static_cast<std::ptrdiff_t>(tail), now.end());
        put_difference(out, now, Bytes(before.data(), before.size()));
        if constexpr (std::is_same_v<List, GroupList>) unpack_groups(Bytes(before.data(), before.size()), list);
        else unpack_xdata(Bytes(before.data(), before.size()), list);
    }

    static void revert_lists(Drawing& d, Run& back, ObjId id, Bytes change) {
        Record* cur = d.mutable_record(id);
        if (cur == nullptr) return;
        std::size_t at = 0;
        const unsigned flags = std::to_integer<unsigned>(change[at++]);
        ByteList& out = back.bytes_;
        const std::size_t start = out.size();
        out.push_back(static_cast<std::byte>(flags));
        const fs::CodePage* const was = cur->view_form();
        const fs::CodePage* view = was;
        if ((flags & kListsView) != 0) {
            std::memcpy(&view, change.data() + at, sizeof view);
            at += sizeof view;
            const auto* p = reinterpret_cast<const std::byte*>(&was);
            out.insert(out.end(), p, p + sizeof was);
        }
        Record::Lists& l = cur->lists();
        if ((flags & kListsGroups) != 0) {
            revert_list(change, at, cur->groups_packed_, cur->packed_groups(), l.groups, out);
            cur->groups_packed_ = false;
        }
        revert_list(change, at, cur->xdata_packed_, cur->packed_xdata(), l.xdata, out);
        cur->xdata_packed_ = false;
        cur->set_view_form(view);
        d.repack(*cur);
        d.restale(*cur);
        back.close_lists(id, start);
    }

    ByteList bytes_;
    ObjId last_id_ = 0;            // of the change noted last
    std::size_t last_index_ = 0;   // of the placement noted last
};

Drawing::Run& Drawing::open_run() {
    // Noted for each record a command touches: the run is a final class, so its exact type says
    // it, where a cast would walk the hierarchy.
    if (Change* open = journal_->open_change(); open != nullptr && typeid(*open) == typeid(Run))
        return static_cast<Run&>(*open);
    auto run = std::make_unique<Run>();
    Run& r = *run;
    journal_->note(std::move(run));
    return r;
}

// A header variable as it was (absent, or its groups at its place in the header).
class Drawing::HeaderImage final : public Change {
public:
    HeaderImage(const Drawing& d, std::string_view name) : name_(name) {
        for (std::size_t i = 0; i < d.header_.size(); ++i)
            if (same_name(d.header_[i].name, name)) {
                saved_ = d.header_[i];
                index_ = i;
            }
    }

    std::unique_ptr<Change> revert(Drawing& d) override {
        auto back = std::make_unique<HeaderImage>(d, name_);
        ++d.header_changes_;
        auto& h = d.header_;
        auto it = std::find_if(h.begin(), h.end(), [&](const HeaderVar& v) { return same_name(v.name, name_); });
        if (!saved_) {
            if (it != h.end()) h.erase(it);
        } else if (it != h.end()) {
            it->groups = saved_->groups;
        } else {
            h.insert(h.begin() + static_cast<std::ptrdiff_t>(std::min(index_, h.size())), *saved_);
        }
        return back;
    }

private:
    std::string name_;
    std::optional<HeaderVar> saved_;
    std::size_t index_ = 0;
};

class Drawing::Counter final : public Change {
public:
    explicit Counter(int value) : value_(value) {}
    std::unique_ptr<Change> revert(Drawing& d) override {
        auto back = std::make_unique<Counter>(d.next_anonymous_);
        d.next_anonymous_ = value_;
        return back;
    }

private:
    int value_;
};

// An object as it was at its place in the list, or absent (it was added).
class Drawing::ObjectImage final : public Change {
public:
    ObjectImage(const Drawing& d, Handle h) : handle_(h) {
        auto& l = d.objects.list;
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].handle == h) {
                saved_ = l[i];
                index_ = i;
                break;
            }
    }

    std::unique_ptr<Change> revert(Drawing& d) override {
        auto back = std::make_unique<ObjectImage>(d, handle_);
        auto& l = d.objects.list;
        auto it = std::find_if(l.begin(), l.end(), [&](const DbObject& o) { return o.handle == handle_; });
        if (!saved_) {
            if (it != l.end()) l.erase(it);
        } else if (it != l.end()) {
            *it = *saved_;
        } else {
            l.insert(l.begin() + static_cast<std::ptrdiff_t>(std::min(index_, l.size())), *saved_);
        }
        d.changed();
        return back;
    }

private:
    Handle handle_;
    std::optional<DbObject> saved_;
    std::size_t index_ = 0;
};

void Drawing::add_object(DbObject o) {
    changed();
    if (o.handle == 0) o.handle = new_handle();
    else note_handle(o.handle);
    if (journal_->recording()) journal_->note(std::make_unique<ObjectImage>(*this, o.handle));
    objects.list.push_back(std::move(o));
}

DbObject* Drawing::edit_object(Handle h) {
    auto it = std::find_if(objects.list.begin(), objects.list.end(), [&](const DbObject& o) { return o.handle == h; });
    if (it == objects.list.end()) return nullptr;
    changed();
    if (journal_->recording()) journal_->note(std::make_unique<ObjectImage>(*this, h));
    return &*it;
}

Drawing::Drawing()
    : tag(next_drawing_tag()), journal_(std::make_unique<Journal>(*this)), construction_(std::make_unique<Construction>()) {}

Drawing::~Drawing() = default;

Record* Drawing::mutable_record(ObjId id) const {
    if (id == 0 || id > records_.size()) return nullptr;
    return records_[id - 1].get();
}

const Record* Drawing::record(ObjId id) const { return mutable_record(id); }

const Entity* Drawing::entity(ObjId id) const {
    const Record* r = record(id);
    return r != nullptr && r->kind == RecordKind::Entity ? static_cast<const Entity*>(r) : nullptr;
}

const TableEntry* Drawing::table_entry(ObjId id) const {
    const Record* r = record(id);
    return r != nullptr && r->kind == RecordKind::TableEntry ? static_cast<const TableEntry*>(r) : nullptr;
}

ObjId Drawing::by_handle(Handle h) const {
    return by_handle_.find(h);
}

Record* Drawing::edit(ObjId id) {
    Record* r = mutable_record(id);
    if (r == nullptr) return nullptr;
    changed();
    if (journal_->recording()) journal_->note(std::make_unique<Image>(*r));
    // The caller may rename or erase an entry.
    restale(*r);
    return r;
}

namespace {

// Whether a list's codes fit the packed form (what packing it would refuse).
bool packable(const GroupList& groups) {
    return std::all_of(groups.begin(), groups.end(), [](const Group& g) { return g.code >= INT16_MIN && g.code <= INT16_MAX; });
}

}  // namespace

bool Drawing::replace_lists(ObjId id, GroupList* groups, Xdata&& xdata, const fs::CodePage* view) {
    return replace_lists(id, groups, &xdata, nullptr, view);
}

bool Drawing::replace_lists(ObjId id, GroupList* groups, Bytes xdata, const fs::CodePage* view) {
    return replace_lists(id, groups, nullptr, &xdata, view);
}

bool Drawing::replace_lists(ObjId id, GroupList* groups, Xdata* xdata, const Bytes* packed, const fs::CodePage* view) {
    Record* r = mutable_record(id);
    if (r == nullptr) return false;
    changed();
    // Both forms of each list packed, the one before noted as its difference from the one after;
    // a list the packed form cannot hold makes a whole image instead. The lists before are copied
    // out first (the new ones may take their place in the store); the ones after are read where
    // the record packs them, so that they are packed once.
    thread_local ByteList before_g, after_g, before_x, after_x;
    const fs::CodePage* const was = r->view_form();
    bool noting = false;
    Bytes bg, bx;
    if (journal_->recording()) {
        try {
            const bool fits = (groups == nullptr || packable(*groups)) &&
                              (xdata == nullptr || std::all_of(xdata->begin(), xdata->end(), [](const XdataSection& s) {
                                   return packable(s.groups);
                               }));
            if (fits) {
                auto copied = [](Bytes b, ByteList& room) {
                    if (b.data() != room.data()) room.assign(b.begin(), b.end());
                    return Bytes(room.data(), b.size());
                };
                const Record::Lists* l = r->lists_.get();
                if (groups != nullptr)
                    bg = copied(packed_of(r->groups_packed_, r->packed_groups(), l != nullptr ? &l->groups : nullptr, before_g), before_g);
                bx = copied(packed_of(r->xdata_packed_, r->packed_xdata(), l != nullptr ? &l->xdata : nullptr, before_x), before_x);
                noting = true;
            }
        } catch (const std::logic_error&) {
        }
        if (!noting) journal_->note(std::make_unique<Image>(*r));
    }
    // Set anew: what is packed of them need not be decoded first.
    Record::Lists& l = r->lists();
    if (groups != nullptr) {
        r->groups_packed_ = false;
        l.groups = std::move(*groups);
    }
    r->set_view_form(view);
    if (xdata != nullptr) {
        r->xdata_packed_ = false;
        l.xdata = std::move(*xdata);
        repack(*r);
    } else {
        repack_with(*r, *packed);
    }
    if (noting) {
        const Record::Lists* now = r->lists_.get();
        Bytes ag;
        if (groups != nullptr)
            ag = packed_of(r->groups_packed_, r->packed_groups(), now != nullptr ? &now->groups : nullptr, after_g);
        const Bytes ax = packed_of(r->xdata_packed_, r->packed_xdata(), now != nullptr ? &now->xdata : nullptr, after_x);
        Run& run = open_run();
        // Flags and view form, then for each list five numbers and at most its bytes before.
        ByteList& out = run.bytes(1 + sizeof was + 10 * kNumberBytes + bg.size() + bx.size());
        const std::size_t start = out.size();
        const bool view_differs = was != view;
        out.push_back(static_cast<std::byte>((groups != nullptr ? kListsGroups : 0) | (view_differs ? kListsView : 0)));
        if (view_differs) {
            const auto* p = reinterpret_cast<const std::byte*>(&was);
            out.insert(out.end(), p, p + sizeof was);
        }
        if (groups != nullptr) put_difference(out, bg, ag);
        put_difference(out, bx, ax);
        run.close_lists(id, start);
    }
    restale(*r);
    return true;
}

Entity* Drawing::edit_entity(ObjId id) { return entity(id) != nullptr ? static_cast<Entity*>(edit(id)) : nullptr; }

TableEntry* Drawing::edit_entry(ObjId id) {
    return table_entry(id) != nullptr ? static_cast<TableEntry*>(edit(id)) : nullptr;
}

const KindRow& Entity::row() const { return row_ != 0 ? entity_row_numbered(row_) : entity_row(type, foreign); }

namespace {
constexpr std::size_t kChangeLogCap = std::size_t{1} << 16;
}  // namespace

bool Drawing::changes_since(std::uint64_t cursor, std::vector<ObjId>& out) const {
    if (cursor < log_base_ || cursor > change_cursor()) return false;
    out.insert(out.end(), change_log_.begin() + static_cast<std::ptrdiff_t>(cursor - log_base_), change_log_.end());
    return true;
}

bool Drawing::main_changes_since(std::uint64_t cursor, std::vector<ObjId>& out) const {
    const std::uint64_t end = main_change_cursor();
    if (cursor < main_base_ || cursor > end) return false;
    out.insert(out.end(), main_log_.begin() + static_cast<std::ptrdiff_t>(cursor - main_base_), main_log_.end());
    return true;
}

void Drawing::restale(const Record& r) {
    // Every change is logged, also one of the record logged last: a reader may have read the log
    // between the two, and would miss the second.
    // The older half goes when the log is full: a reader that far behind starts afresh.
    if (change_log_.size() >= kChangeLogCap) {
        change_log_.erase(change_log_.begin(), change_log_.begin() + kChangeLogCap / 2);
        log_base_ += kChangeLogCap / 2;
    }
    change_log_.push_back(r.id);
    ObjId main = r.id;
    if (r.kind == RecordKind::Entity)
        if (const ObjId owner = static_cast<const Entity&>(r).owner; owner != 0) main = owner;
    // None: a record not yet in the drawing (it is noted when placed). The last one again, with
    // no look since it was noted, tells no reader more. (note_main's steps, kept in place here:
    // every change of every record comes this way.)
    const bool repeat = !main_log_.empty() && main_log_.back() == main && main_looked_ < main_base_ + main_log_.size();
    if (main != 0 && !repeat) {
        if (main_log_.size() >= kChangeLogCap) {
            main_log_.erase(main_log_.begin(), main_log_.begin() + kChangeLogCap / 2);
            main_base_ += kChangeLogCap / 2;
        }
        main_log_.push_back(main);
    }
    if (r.kind != RecordKind::TableEntry) return;
    ++table_changes_;
    for (auto& t : tables_)
        if (same_name(t.name, r.type)) {
            if (t.stale_.empty() || t.stale_.back() != r.id) t.stale_.push_back(r.id);
            return;
        }
}

void Drawing::restale_sub(ObjId id, ObjId owner) {
    if (change_log_.size() >= kChangeLogCap) {
        change_log_.erase(change_log_.begin(), change_log_.begin() + kChangeLogCap / 2);
        log_base_ += kChangeLogCap / 2;
    }
    change_log_.push_back(id);
    note_main(owner);
}

void Drawing::note_main(ObjId main) {
    // None: a record not yet in the drawing (it is noted when placed). The last one again, with
    // no look since it was noted, tells no reader more.
    const bool repeat = !main_log_.empty() && main_log_.back() == main && main_looked_ < main_base_ + main_log_.size();
    if (main == 0 || repeat) return;
    if (main_log_.size() >= kChangeLogCap) {
        main_log_.erase(main_log_.begin(), main_log_.begin() + kChangeLogCap / 2);
        main_base_ += kChangeLogCap / 2;
    }
    main_log_.push_back(main);
}

void Drawing::refile(const Table& t) const {
    for (ObjId id : t.stale_) {
        if (auto old = t.filed_as_.find(id); old != t.filed_as_.end()) {
            auto [from, to] = t.index_.equal_range(old->second);
            for (auto it = from; it != to; ++it)
                if (it->second->id == id) {
                    t.index_.erase(it);
                    break;
                }
            t.filed_as_.erase(old);
        }
        const TableEntry* e = table_entry(id);
        if (e == nullptr || !e->listed_ || e->dead_ || e->erased) continue;
        std::string key = upper(e->name);
        t.index_.emplace(key, e);
        t.filed_as_.emplace(id, std::move(key));
    }
    t.stale_.clear();
}

void Drawing::reserve(std::size_t more, std::size_t more_entities) {
    // What is spared is never touched until it is used: it takes no pages.
    auto spare = [](std::size_t n) { return n + n / 8 + 1024; };
    records_.reserve(records_.size() + spare(more));
    entities_.reserve(entities_.size() + spare(more_entities));
    by_handle_.reserve(records_.size() + more, handseed_);
}

void Drawing::set_row(Entity& e, const KindRow& row) { e.row_ = entity_row_number(row); }

ObjId Drawing::add(Owned<Record> rec) {
    if (rec->handle == 0)
        rec->handle = new_handle();
    else
        note_handle(rec->handle);
    rec->id = next_id();
    if (rec->kind == RecordKind::Entity) {
        auto& e = static_cast<Entity&>(*rec);
        if (e.row_ == 0) e.row_ = entity_row_number(entity_row(e.type, e.foreign));
    }
    by_handle_.set(rec->handle, rec->id);
    records_.push_back(std::move(rec));
    return records_.back()->id;
}

std::vector<ObjId>* Drawing::list_of(const Record& r) {
    if (r.kind == RecordKind::TableEntry) {
        for (auto& t : tables_)
            if (same_name(t.name, r.type)) return &t.entries_;
        return nullptr;
    }
    const auto& e = static_cast<const Entity&>(r);
    if (e.owner != 0) return nullptr;  // a sub-entity goes with its owner
    if (e.block != 0) {
        auto* b = static_cast<TableEntry*>(mutable_record(e.block));
        return b != nullptr && b->kind == RecordKind::TableEntry && b->block ? &b->block->members_ : nullptr;
    }
    return &entities_;
}

void Drawing::set_dead(ObjId id, bool dead) {
    Record* r = mutable_record(id);
    if (r == nullptr) return;
    r->dead_ = dead;
    if (r->kind == RecordKind::Entity) {
        for (ObjId s : static_cast<Entity*>(r)->subs) set_dead(s, dead);
        return;
    }
    auto* t = static_cast<TableEntry*>(r);
    if (!t->block) return;
    for (ObjId m : t->block->members_) set_dead(m, dead);
    if (Record* end = mutable_record(by_handle(t->block->endblk_handle)); end != nullptr && end->type == "ENDBLK")
        end->dead_ = dead;
}

void Drawing::place(ObjId id, std::size_t at) {
    Record* r = mutable_record(id);
    std::vector<ObjId>* list = r != nullptr ? list_of(*r) : nullptr;
    if (list == nullptr) return;
    at = std::min(at, list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), id);
    r->listed_ = true;
    if (r->dead_) set_dead(id, false);  // taken out before: back to life in its new place
    restale(*r);
    changed();
    // Nothing is made for a journal that notes nothing (a drawing being read places every record).
    if (journal_->recording()) open_run().add_place(id, at, true);
}

void Drawing::unplace(ObjId id) {
    Record* r = mutable_record(id);
    std::vector<ObjId>* list = r != nullptr ? list_of(*r) : nullptr;
    if (list == nullptr) return;
    auto it = std::find(list->begin(), list->end(), id);
    if (it == list->end()) return;
    std::size_t at = static_cast<std::size_t>(it - list->begin());
    list->erase(it);
    r->listed_ = false;
    set_dead(id, true);
    restale(*r);
    changed();
    if (journal_->recording()) open_run().add_place(id, at, false);
}

bool Drawing::set_erased(std::span<const ObjId> ids, bool erased) {
    // The run is looked up once for all of them: a polyface mesh erases its vertices together.
    Run* run = nullptr;
    const bool noting = journal_->recording();
    bool any = false;
    for (ObjId id : ids) {
        Record* r = mutable_record(id);
        if (r == nullptr) continue;
        if (noting) {
            if (run == nullptr) run = &open_run();
            run->add_erased(id, r->erased);
        }
        r->erased = erased;
        restale(*r);
        any = true;
    }
    if (any) changed();
    return any;
}

bool Drawing::set_erased_subs(const Entity& owner, bool erased) {
    const std::vector<ObjId>& ids = owner.subs.ids();
    Run* run = nullptr;
    const bool noting = journal_->recording();
    bool any = false;
    // The records a few steps on are asked for while this one is set: the vertices of a mesh
    // made long ago lie in memory that has left the caches.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < ids.size() && i < kAhead; ++i) prefetch(ids[i]);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i + kAhead < ids.size()) prefetch(ids[i + kAhead]);
        const ObjId id = ids[i];
        Record* r = mutable_record(id);
        if (r == nullptr) continue;
        assert(r->kind == RecordKind::Entity && static_cast<const Entity*>(r)->owner == owner.id);
        if (noting) {
            if (run == nullptr) run = &open_run();
            run->add_erased(id, r->erased);
        }
        r->erased = erased;
        if (!any) {
            restale_sub(id, owner.id);
        } else {
            // (the owner noted again would only repeat it: the change log alone)
            if (change_log_.size() >= kChangeLogCap) {
                change_log_.erase(change_log_.begin(), change_log_.begin() + kChangeLogCap / 2);
                log_base_ += kChangeLogCap / 2;
            }
            change_log_.push_back(id);
        }
        any = true;
    }
    if (any) changed();
    return any;
}

void Drawing::changed() {
    if (!journal_->quiet()) modified_ = true;
}

// A seed of 0 says that the last handle is taken (0 is no handle): none is handed out past it.
Handle Drawing::new_handle() {
    if (handseed_ == 0) throw HandlesExhausted();
    return handseed_++;
}

void Drawing::note_handle(Handle h) {
    if (handseed_ == 0) return;
    if (h == std::numeric_limits<Handle>::max()) handseed_ = 0;
    else if (h >= handseed_) handseed_ = h + 1;
}

const Table* Drawing::table(std::string_view name) const {
    for (const auto& t : tables_)
        if (same_name(t.name, name)) return &t;
    return nullptr;
}

Table& Drawing::ensure_table(std::string_view name, Handle handle) {
    for (auto& t : tables_)
        if (same_name(t.name, name)) return t;
    Table t;
    t.name = upper(name);
    if (handle != 0) note_handle(handle);
    t.handle = handle != 0 ? handle : new_handle();
    // Keep DXF order whatever order the tables are made in.
    auto rank = [](std::string_view n) {
        for (size_t i = 0; i < std::size(kTableNames); ++i)
            if (same_name(kTableNames[i], n)) return i;
        return std::size(kTableNames);
    };
    auto pos = std::find_if(tables_.begin(), tables_.end(), [&](const Table& o) { return rank(o.name) > rank(t.name); });
    return *tables_.insert(pos, std::move(t));
}

const TableEntry* Drawing::find_entry(std::string_view tname, std::string_view name) const {
    const Table* t = table(tname);
    if (t == nullptr) return nullptr;
    if (!t->stale_.empty()) refile(*t);
    // Of live entries of one name (a file may hold two spellings), the first made.
    auto [from, to] = t->index_.equal_range(upper(name));
    if (from == to) return nullptr;
    const TableEntry* found = from->second;
    for (auto it = std::next(from); it != to; ++it)
        if (it->second->id < found->id) found = it->second;
    return found;
}

const Entity* Drawing::block_end(ObjId block_entry) {
    auto* b = static_cast<TableEntry*>(mutable_record(block_entry));
    if (b == nullptr || b->kind != RecordKind::TableEntry) return nullptr;
    // The definition's own bookkeeping, made when first asked for: no change of the user's.
    if (!b->block) b->block.emplace();
    if (b->block->endblk_handle != 0) {
        const Entity* e = entity(by_handle(b->block->endblk_handle));
        if (e != nullptr && e->type == "ENDBLK") return e;
    }
    auto e = std::make_unique<Entity>();
    e->type = "ENDBLK";
    e->block = block_entry;
    e->groups() = {{8, b->block->layer}};
    // A handle already taken by another record cannot be the ENDBLK's: it gets a fresh one.
    if (b->block->endblk_handle != 0 && by_handle(b->block->endblk_handle) == 0) e->handle = b->block->endblk_handle;
    e->dead_ = b->dead_;
    ObjId id = add(std::move(e));
    b->block->endblk_handle = record(id)->handle;
    return entity(id);
}

const HeaderVar* Drawing::header_var(std::string_view name) const {
    HeaderHint& h = header_hint_;
    const void* cp = &fs::ansi_code_page();
    if (h.set && h.changes == header_changes_ && h.code_page == cp && h.name == name)
        return h.found ? &header_[h.index] : nullptr;
    auto it = std::find_if(header_.begin(), header_.end(), [&](const HeaderVar& v) { return same_name(v.name, name); });
    h.set = true;
    h.changes = header_changes_;
    h.code_page = cp;
    h.name.assign(name);
    h.found = it != header_.end();
    h.index = static_cast<std::size_t>(it - header_.begin());
    return h.found ? &*it : nullptr;
}

HeaderVar& Drawing::edit_header_var(std::string_view name) {
    changed();
    ++header_changes_;
    if (journal_->recording()) journal_->note(std::make_unique<HeaderImage>(*this, name));
    for (auto& v : header_)
        if (same_name(v.name, name)) return v;
    return header_.emplace_back(HeaderVar{std::string(name), {}});
}

void Drawing::set_next_anonymous(int n) {
    if (n == next_anonymous_) return;
    changed();
    if (journal_->recording()) journal_->note(std::make_unique<Counter>(next_anonymous_));
    next_anonymous_ = n;
}

namespace {

ObjId add_entry(Drawing& d, std::string_view tname, std::string name, GroupList groups) {
    auto e = std::make_unique<TableEntry>();
    e->type = d.ensure_table(tname).name;
    e->name = std::move(name);
    e->groups() = std::move(groups);
    ObjId id = d.add(std::move(e));
    d.place(id);
    return id;
}

}  // namespace

std::unique_ptr<Drawing> Drawing::new_drawing() {
    auto d = std::make_unique<Drawing>();
    for (auto name : kTableNames) d->ensure_table(name);
    add_entry(*d, "VPORT", "*ACTIVE",
              {{70, std::int16_t{0}},
               {10, Point3{0, 0, 0}},
               {11, Point3{1, 1, 0}},
               {12, Point3{6.5, 4.5, 0}},
               {16, Point3{0, 0, 1}},
               {17, Point3{0, 0, 0}},
               {40, 9.0},
               {41, 1.4444444444},
               {42, 50.0}});
    add_entry(*d, "LTYPE", "BYBLOCK", {{70, std::int16_t{0}}, {3, std::string{}}, {72, std::int16_t{65}},
                                       {73, std::int16_t{0}}, {40, 0.0}});
    add_entry(*d, "LTYPE", "BYLAYER", {{70, std::int16_t{0}}, {3, std::string{}}, {72, std::int16_t{65}},
                                       {73, std::int16_t{0}}, {40, 0.0}});
    add_entry(*d, "LTYPE", "CONTINUOUS", {{70, std::int16_t{0}}, {3, std::string{"Solid line"}},
                                          {72, std::int16_t{65}}, {73, std::int16_t{0}}, {40, 0.0}});
    add_entry(*d, "LAYER", "0", {{70, std::int16_t{0}}, {62, std::int16_t{7}}, {6, std::string{"CONTINUOUS"}}});
    add_entry(*d, "STYLE", "STANDARD", {{70, std::int16_t{0}}, {40, 0.0}, {41, 1.0}, {50, 0.0},
                                        {71, std::int16_t{0}}, {42, 0.2}, {3, std::string{"txt"}},
                                        {4, std::string{}}});
    add_entry(*d, "APPID", "ACAD", {{70, std::int16_t{0}}});
    add_entry(*d, "DIMSTYLE", "STANDARD", {{70, std::int16_t{0}}});
    complete_active_vports(*d);
    d->journal().clear();
    d->modified_ = false;
    return d;
}

}  // namespace planx::db
