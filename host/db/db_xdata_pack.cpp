/*
 * Packs a resbuf chain of extended data straight into bytes, keeping beside them a node for each
 * item read: its code, where its value lies and the running state before it. XdataPack::read first
 * lets patch walk the new chain against those nodes and overwrite values in place, then hands
 * whatever no longer fits to read_from, which packs on from that node. The nodes, sections and
 * bytes therefore describe one another and must change together. A failed read forgets the
 * priming, so the next one starts from nothing. After a successful read, packed or write gives the
 * finished form: section count, then for each section its name, the size of its groups and the
 * groups.
 */
#include "host/db/db_xdata_pack.h"

#include "host/db/db_entcheck.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_packed_writer.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_xdata.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace planx::db {

// Puts the extended data kept aside back at the list's end, behind the -3 group that
// split_at_xdata looks for. The tail is reset whether or not anything was added.
void take_xdata_tail(const Drawing& d, GroupList& list, XdataTail& tail) {
    if (tail.chain && tail.given) {
        list.emplace_back(-3, std::in_place_index<0>);
        append_resbuf_groups(d, tail.first, list);
    }
    tail = {};
}

namespace {

// The packed form's kind bytes: the value's index in Value, or a point whose z is +0 as x and y.
constexpr unsigned char kText = 1, kReal = 2, kPoint = 3, kInt16 = 4, kInt32 = 5, kBinary = 8;
static_assert(kText == value_kind<std::string>() && kReal == kRealKind && kPoint == kPointKind &&
              kInt16 == kInt16Kind && kInt32 == kInt32Kind && kBinary == value_kind<Binary>());

// The most bytes a length takes.
constexpr std::size_t kLengthRoom = 10;

// Like the other put helpers, answers the place just after what it wrote, so that calls chain.
// None checks for room: the caller must have made it.
std::byte* put_length(std::byte* at, std::size_t n) {
    PackedWriter w(at);
    w.length(n);
    return w.at();
}

std::byte* put_bytes(std::byte* at, const void* p, std::size_t n) {
    PackedWriter w(at);
    w.bytes(p, n);
    return w.at();
}

template <class T>
std::byte* put(std::byte* at, T v) {
    PackedWriter w(at);
    w.put(v);
    return w.at();
}

// Three bytes: the code as a 16-bit integer, then the kind. The room asked for in read_from counts
// on this 3.
std::byte* put_head(std::byte* at, int code, unsigned char kind) {
    at = put(at, static_cast<std::int16_t>(code));
    *at++ = static_cast<std::byte>(kind);
    return at;
}

}  // namespace

// At least doubles, so a long chain costs few reallocations; an empty buffer asked for 40 bytes
// gets 296. The bytes may move, which is why nodes and sections hold offsets and not pointers.
void XdataPack::grow(std::size_t n) { bytes_.resize(std::max(bytes_.size() * 2, used_ + n + 256)); }

// Gives the upper case name of a registered application, remembering the last one found, so that a
// run of entities with the same application skips the lookup. The remembered name counts only
// while its key still matches the drawing's present state. On failure `app` is left holding the
// name as given.
bool XdataPack::named(const Drawing& d, const char* given, std::string& app) {
    if (known_.key.same_as_now(d) && known_.given == given) {
        app = known_.app;
        return true;
    }
    app.assign(given);
    if (!app_registered(d, app)) return false;
    upper_name(app);
    known_.key.note_now(d);
    known_.given.assign(given);
    known_.app = app;
    return true;
}

bool XdataPack::read(const Drawing& d, const resbuf* rb) {
    // Under the same tables and letters, the applications named as before are registered as before.
    const bool primed = primed_.same_as_now(d);
    std::size_t from = 0;
    if (primed) {
        from = patch(rb);
        // Both ended together: sizes, nesting and names are as before, so the earlier checks still
        // hold. A chain that ended early goes on to read_from with a null rb, which cuts the pack
        // back and checks the braces again.
        if (rb == nullptr && from == node_count_) return true;
    }
    // The rest read as any list is, after the nodes alike.
    if (!read_from(d, rb, from)) {
        primed_.forget();
        return false;
    }
    if (!primed) primed_.note_now(d);
    return true;
}

// Answers how many nodes were matched, with `rb` left at the first item that did not match. Values
// before that point are already overwritten. A node given up halfway may be partly overwritten
// too, which does no harm because read_from packs it anew.
std::size_t XdataPack::patch(const resbuf*& rb) {
    std::byte* const base = bytes_.data();
    std::size_t i = 0;
    for (; rb != nullptr; rb = rb->rbnext, ++i) {
        if (i == node_count_) return i;
        const Node& n = nodes_[i];
        // The same code means the same kind, so the switch below reads the member of resval that
        // this item really holds.
        if (rb->restype != n.code) return i;
        std::byte* const v = base + n.at;
        switch (n.kind) {
        case NodeKind::App: {
            const std::string& app = given_apps_[n.size];
            // Alike to the end of both (the 0 after each compared too).
            if (std::strncmp(app.c_str(), rb->resval.rstring != nullptr ? rb->resval.rstring : "", app.size() + 1) != 0)
                return i;
            break;
        }
        case NodeKind::Text: {
            const char* text = rb->resval.rstring != nullptr ? rb->resval.rstring : "";
            // The packed text holds no 0: the walk stops at the given one's end at the latest.
            std::size_t k = 0;
            while (k < n.size && std::to_integer<char>(v[k]) == text[k]) ++k;
            if (k < n.size) {
                // A brace other than it was changes the nesting.
                if (n.code == 1002) return i;
                // The rest in its place, as long as the text is as long (else the node is read
                // again, bytes and all).
                for (; k < n.size; ++k) {
                    if (text[k] == '\0') return i;
                    v[k] = static_cast<std::byte>(text[k]);
                }
            }
            // The given text goes on past the packed one: its length prefix would be wrong, so the
            // node is packed again.
            if (text[k] != '\0') return i;
            break;
        }
        case NodeKind::Binary: {
            const std::size_t size = rb->resval.rbinary.buf != nullptr && rb->resval.rbinary.clen > 0
                                         ? static_cast<std::size_t>(rb->resval.rbinary.clen)
                                         : 0;
            // A chunk of another size would shift all that follows and change the counted size;
            // only an equal one is copied over.
            if (size != n.size) return i;
            if (size != 0) std::memcpy(v, rb->resval.rbinary.buf, size);
            break;
        }
        case NodeKind::Point: {
            const ads_real* p = rb->resval.rpoint;
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return i;
            const bool flat = std::bit_cast<std::uint64_t>(p[2]) == 0;
            // A z that turns from +0 to something else, or back, changes the stored size between
            // 16 and 24 bytes and the kind byte with it.
            if (flat != (n.size == 2 * sizeof(ads_real))) return i;
            std::memcpy(v, p, n.size);
            break;
        }
        case NodeKind::Real:
            if (!std::isfinite(rb->resval.rreal)) return i;
            std::memcpy(v, &rb->resval.rreal, sizeof(double));
            break;
        case NodeKind::Int16: {
            const auto x = static_cast<std::int16_t>(rb->resval.rint);
            std::memcpy(v, &x, sizeof x);
            break;
        }
        case NodeKind::Int32: {
            const auto x = static_cast<std::int32_t>(rb->resval.rlong);
            std::memcpy(v, &x, sizeof x);
            break;
        }
        }
    }
    return i;
}

// Packs the chain from node `from` on, keeping everything packed before it. False when the data is
// unsound, too large or names one application twice; the pack is then half written and must not be
// used.
bool XdataPack::read_from(const Drawing& d, const resbuf* rb, std::size_t from) {
    int depth = 0;
    Section* sec = nullptr;
    if (from == 0) {
        used_ = 0;
        count_ = 0;
        counted_ = 0;
    } else {
        // Takes up the state as it stood before the first node to replace. With nodes 1001, "{",
        // 1070, "}" and a change at the 1070, `from` is 2 and the depth resumes at 1, so the
        // closing brace still balances. When every old node matched and the chain goes on, end_
        // serves instead. The first node is an application's name, so a `from` above 0 has a
        // section to resume.
        const State& s = from < node_count_ ? nodes_[from].before : end_;
        used_ = s.used;
        count_ = s.sections;
        counted_ = s.counted;
        depth = s.depth;
        sec = &sections_[count_ - 1];
        sec->counted = s.section_counted;
        sec->end = used_;
    }
    node_count_ = from;
    State before;
    auto state = [&] {
        return State{static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(count_),
                     static_cast<std::uint32_t>(counted_), static_cast<std::uint32_t>(sec != nullptr ? sec->counted : 0),
                     depth};
    };
    auto note = [&](int code, NodeKind kind, std::size_t at, std::size_t size) {
        // The nodes' room is kept from read to read: node_count_, not the vector's size, tells how
        // many are in use.
        if (node_count_ == nodes_.size()) nodes_.resize(node_count_ * 2 + 16);
        nodes_[node_count_++] = {code, kind, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size), before};
    };
    for (; rb != nullptr; rb = rb->rbnext) {
        const int code = rb->restype;
        // Taken before anything of this item is counted: a brace changes the depth before its node
        // is noted, and resuming at that node must not count it twice.
        before = state();
        if (code == 1001) {
            // A new application: braces closed before it, and registered.
            if (depth != 0) return false;
            // A section's size joins the total only when the section is closed, here or at the
            // end. This comes before emplace_back, which may move the sections and leave `sec`
            // dangling until it is set again.
            if (sec != nullptr) counted_ += sec->counted;
            if (count_ == sections_.size()) sections_.emplace_back();
            sec = &sections_[count_++];
            const char* given = rb->resval.rstring != nullptr ? rb->resval.rstring : "";
            if (!named(d, given, sec->app)) return false;
            if (given_apps_.size() < count_) given_apps_.resize(count_);
            given_apps_[count_ - 1].assign(given);
            note(code, NodeKind::App, 0, count_ - 1);
            // The first section's groups leave room before them for what leads the packed form
            // (the count, the name and the groups' size), written there once they are known.
            if (count_ == 1) {
                // For a name of 4 characters the groups begin at 34: three lengths of at most 10
                // bytes each, and the name. packed() fills this gap from its end backwards.
                used_ = 3 * kLengthRoom + sec->app.size();
                if (bytes_.size() < used_) grow(0);
            }
            sec->begin = sec->end = used_;
            sec->counted = 1 + sec->app.size() + 1;
            continue;
        }
        // Extended data are the codes from 1000 to 1071 that hold a value, after an application.
        if (sec == nullptr || code < 1000 || code > 1071) return false;
        std::byte* at = nullptr;
        // The same size model as xdata_size, so that both agree on the limit: an application of 4
        // letters with a 1000 "abc" and a 1070 counts 6 + 5 + 3 = 14.
        std::size_t counted = 1;
        switch (resbuf_kind(code)) {
        case GroupKind::String: {
            const char* text = rb->resval.rstring != nullptr ? rb->resval.rstring : "";
            const std::size_t n = std::strlen(text);
            if (code == 1002) {
                if (n == 1 && text[0] == '{') ++depth;
                else if (n != 1 || text[0] != '}' || --depth < 0) return false;
                counted += 1;
            } else {
                counted += n + 1;
            }
            at = put_length(put_head(room(3 + kLengthRoom + n), code, kText), n);
            // Noted between the length and the text, so that the node points at the value itself
            // and patch can overwrite it without touching the code, kind or length.
            note(code, NodeKind::Text, static_cast<std::size_t>(at - bytes_.data()), n);
            at = put_bytes(at, text, n);
            break;
        }
        case GroupKind::Binary: {
            const std::size_t n = rb->resval.rbinary.buf != nullptr && rb->resval.rbinary.clen > 0
                                      ? static_cast<std::size_t>(rb->resval.rbinary.clen)
                                      : 0;
            counted += n + 1;
            at = put_length(put_head(room(3 + kLengthRoom + n), code, kBinary), n);
            note(code, NodeKind::Binary, static_cast<std::size_t>(at - bytes_.data()), n);
            at = put_bytes(at, rb->resval.rbinary.buf, n);
            break;
        }
        case GroupKind::Point: {
            const ads_real* p = rb->resval.rpoint;
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
            counted += 24;
            // Compared by bits, not by value: a z of -0 equals 0 but is kept as a full point, so
            // its sign is not lost.
            const bool flat = std::bit_cast<std::uint64_t>(p[2]) == 0;
            at = put_head(room(3 + 24), code, flat ? packed_scan::kFlatPoint : kPoint);
            note(code, NodeKind::Point, static_cast<std::size_t>(at - bytes_.data()), (flat ? 2 : 3) * sizeof(ads_real));
            at = put_bytes(at, p, (flat ? 2 : 3) * sizeof(ads_real));
            break;
        }
        case GroupKind::Real:
            if (!std::isfinite(rb->resval.rreal)) return false;
            counted += 8;
            at = put_head(room(3 + 8), code, kReal);
            note(code, NodeKind::Real, static_cast<std::size_t>(at - bytes_.data()), 8);
            at = put(at, rb->resval.rreal);
            break;
        case GroupKind::Int16:
            counted += 2;
            at = put_head(room(3 + 2), code, kInt16);
            note(code, NodeKind::Int16, static_cast<std::size_t>(at - bytes_.data()), 2);
            at = put(at, static_cast<std::int16_t>(rb->resval.rint));
            break;
        case GroupKind::Int32:
            counted += 4;
            at = put_head(room(3 + 4), code, kInt32);
            note(code, NodeKind::Int32, static_cast<std::size_t>(at - bytes_.data()), 4);
            at = put(at, static_cast<std::int32_t>(rb->resval.rlong));
            break;
        default: return false;  // a code of no value; none of extended data holds another kind
        }
        used_ = static_cast<std::size_t>(at - bytes_.data());
        sec->counted += counted;
        sec->end = used_;
    }
    // Kept before the last section's size is added to the total: a later read that goes on from
    // here adds it when that section closes.
    end_ = state();
    if (depth != 0) return false;
    if (sec != nullptr) counted_ += sec->counted;
    if (counted_ > kXdataLimit) return false;
    // Two sections of one application are merged by the general route.
    for (std::size_t i = 0; i < count_; ++i)
        for (std::size_t j = i + 1; j < count_; ++j)
            if (same_name(sections_[i].app, sections_[j].app)) return false;
    return true;
}

// The bytes answered lie in `room` when there are several sections, else in the pack's own buffer,
// so they hold only until that one is next changed. Empty when there is no section.
Bytes XdataPack::packed(std::vector<std::byte>& room) {
    if (count_ == 0) return {};
    if (count_ > 1) {
        room.clear();
        write(room);
        return Bytes(room.data(), room.size());
    }
    // One section: its count, name and size written backwards before its groups.
    const Section& s = sections_[0];
    std::byte lead[3 * kLengthRoom];
    std::size_t at = s.begin;
    // Moves `at` back and copies there, so the pieces are given last to first: groups' size, name,
    // name's length, count. `lead` can be used again each time because its bytes are copied out at
    // once.
    auto before = [&](const std::byte* from, std::size_t n) {
        at -= n;
        if (n != 0) std::memcpy(bytes_.data() + at, from, n);
    };
    before(lead, static_cast<std::size_t>(put_length(lead, s.end - s.begin) - lead));
    before(reinterpret_cast<const std::byte*>(s.app.data()), s.app.size());
    before(lead, static_cast<std::size_t>(put_length(lead, s.app.size()) - lead));
    before(lead, static_cast<std::size_t>(put_length(lead, 1) - lead));
    return Bytes(bytes_.data() + at, s.end - at);
}

void XdataPack::write(std::vector<std::byte>& out) const {
    if (count_ == 0) return;
    put_xdata_count(out, count_);
    for (const Section& s : sections()) put_xdata_section(out, s.app, groups(s));
}

void put_xdata_count(std::vector<std::byte>& out, std::size_t count) {
    std::byte room[kLengthRoom];
    out.insert(out.end(), room, put_length(room, count));
}

// Makes room for the longest lengths possible, writes, then cuts off what was not needed. `app`
// and `groups` must not lie in `out`, since the resize may move its bytes.
void put_xdata_section(std::vector<std::byte>& out, std::string_view app, Bytes groups) {
    const std::size_t from = out.size();
    out.resize(from + 2 * kLengthRoom + app.size() + groups.size());
    std::byte* at = put_length(out.data() + from, app.size());
    at = put_bytes(at, app.data(), app.size());
    at = put_bytes(put_length(at, groups.size()), groups.data(), groups.size());
    out.resize(static_cast<std::size_t>(at - out.data()));
}

}  // namespace planx::db
