/*
 * Packs an entity given as a list of resbuf nodes straight into the byte form in which its groups
 * are stored. scan comes first and notes the nodes, their codes and a few flags; pack then reads
 * them, so the list must stay alive and unchanged in between. plan_for finds or builds the storing
 * steps for that sequence of codes, and each plan keeps its last packed bytes along with the
 * offset of every step. When the context has not changed, patch edits those bytes in place;
 * otherwise, or when patch gives up without a fault, pack_whole runs all the steps again. A false
 * result means the list yields no packed bytes here.
 */
#include "host/db/db_entpack.h"

#include "host/db/db_drawing.h"
#include "host/db/db_entcheck.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_packed_writer.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_tables.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <span>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <variant>

namespace planx::db {

namespace {

// The packed form's kind bytes: the value's index in Value, or a point whose z is +0 as x and y.
constexpr unsigned char kText = 1, kReal = 2, kPoint = 3, kInt16 = 4, kInt32 = 5, kInt64 = 6, kName = 7, kBinary = 8;
// The kind bytes are written into stored data as plain numbers, so a reordering of the
// alternatives in Value has to stop the build here instead of changing what the bytes mean.
static_assert(kText == value_kind<std::string>() && kReal == kRealKind && kPoint == kPointKind &&
              kInt16 == kInt16Kind && kInt32 == kInt32Kind && kInt64 == value_kind<std::int64_t>() &&
              kName == value_kind<EntRef>() && kBinary == value_kind<Binary>());

// The most bytes a length takes.
constexpr std::size_t kLengthRoom = 10;
// A list packing to more is left to the general route (a record's lists are counted in 32 bits).
constexpr std::size_t kMostBytes = std::size_t{1} << 20;

// One value as the stored group holds it.
struct Val {
    GroupKind kind = GroupKind::None;
    // Only a view: it points into a node, a table default, the caller's layer name or upper_, and
    // whichever it is must outlive the Val.
    std::string_view bytes;  // a text or a binary chunk
    double real = 0;
    Point3 point{};
    // Holds all integer widths, and also the object id of an EName.
    std::int64_t integer = 0;
};

// A kind's default as a value; false for a kind of value no table gives a default of.
bool default_val(const Value& v, Val& out) {
    // The initializers fill Val's members in order, so the empty braces skip the ones before the
    // value. A text stays a view into v.
    switch (v.index()) {
    case 1: out = {GroupKind::String, std::get<std::string>(v)}; return true;
    case 2: out = {GroupKind::Real, {}, std::get<double>(v)}; return true;
    case 3: out = {GroupKind::Point, {}, 0, std::get<Point3>(v)}; return true;
    case 4: out = {GroupKind::Int16, {}, 0, {}, std::get<std::int16_t>(v)}; return true;
    default: return false;
    }
}

// Whether a value is the default, compared as normalize_groups compares them; nothing when the
// default is of a kind no table holds.
std::optional<bool> is_default(const Val& v, const Value& dflt) {
    // A value of another kind counts as different, not as unknown: an Int32 0 against an Int16
    // default of 0 gives false. Callers treat the empty result as a reason to give up on the list.
    switch (dflt.index()) {
    case 1: return v.kind == GroupKind::String && v.bytes == std::get<std::string>(dflt);
    case 2: return v.kind == GroupKind::Real && v.real == std::get<double>(dflt);
    case 3: return v.kind == GroupKind::Point && v.point == std::get<Point3>(dflt);
    case 4: return v.kind == GroupKind::Int16 && v.integer == std::get<std::int16_t>(dflt);
    default: return std::nullopt;
    }
}

// The groups check_entity reads, by the bit noting that the first of them was seen.
enum Seen : unsigned {
    // Separate bits, since pack_whole gathers them in one unsigned and tests each by itself.
    kLayer = 1, kLinetype = 2, kColor = 4, kSpace = 8, kStyle = 16, kBlock = 32, kNormal = 64, kRadius = 128,
    kFollows = 256,
};

// A node's value as the group route reads it (names as given).
Val raw_val(const Drawing& d, const resbuf* rb) {
    Val v;
    v.kind = resbuf_kind(rb->restype);
    switch (v.kind) {
    case GroupKind::String:
        // A null string pointer reads as an empty text, and patch does the same, so both routes
        // agree on such a node.
        v.bytes = rb->resval.rstring != nullptr ? std::string_view(rb->resval.rstring) : std::string_view();
        break;
    case GroupKind::Real: v.real = rb->resval.rreal; break;
    case GroupKind::Point:
        // An RTPOINT node carries two coordinates, so its z is taken as 0 and the third slot is
        // not read.
        v.point = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]};
        break;
    case GroupKind::Int16: v.integer = rb->resval.rint; break;
    case GroupKind::Int32: v.integer = rb->resval.rlong; break;
    case GroupKind::Int64: v.integer = rb->resval.rlname[0]; break;
    case GroupKind::EName: v.integer = static_cast<std::int64_t>(name_id(d, rb->resval.rlname)); break;
    case GroupKind::Binary:
        // A null buffer or a length of 0 or less leaves the chunk empty; the test also keeps a
        // negative length from turning into a huge size_t.
        if (rb->resval.rbinary.buf != nullptr && rb->resval.rbinary.clen > 0)
            v.bytes = std::string_view(rb->resval.rbinary.buf, static_cast<std::size_t>(rb->resval.rbinary.clen));
        break;
    case GroupKind::None: break;
    }
    return v;
}

// is_default of a node's value, read in place.
std::optional<bool> node_is_default(const Drawing& d, const resbuf* rb, const Value& dflt) {
    const GroupKind kind = resbuf_kind(rb->restype);
    switch (dflt.index()) {
    case 1:
        return kind == GroupKind::String &&
               (rb->resval.rstring != nullptr ? std::string_view(rb->resval.rstring) : std::string_view()) ==
                   std::get<std::string>(dflt);
    case 2: return kind == GroupKind::Real && rb->resval.rreal == std::get<double>(dflt);
    case 4: return kind == GroupKind::Int16 && rb->resval.rint == std::get<std::int16_t>(dflt);
    // Point defaults take the longer way through raw_val, as do defaults of an unsupported kind,
    // which come back as an empty result.
    default: return is_default(raw_val(d, rb), dflt);
    }
}

bool finite(const Point3& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

}  // namespace

// Starts by clearing what the last list left, so one EntityPack can serve many lists. The arrays
// keep their size, and only their first count_ entries belong to the current list. False means
// that a node's type has neither a value kind nor a valueless meaning.
bool EntityPack::scan(const resbuf* rb) {
    count_ = 0;
    type_ = nullptr;
    xdata_ = nullptr;
    space_ = layer_ = xdata_given_ = false;
    ints_ = {};
    unsigned ints_seen = 0;
    for (; rb != nullptr; rb = rb->rbnext) {
        const int type = rb->restype;
        // Extended data ends the walk, so its nodes get no place in nodes_ or codes_ and play no
        // part in choosing a plan. xdata_ is null when nothing follows the -3 node; xdata_given_
        // tells that case from a list without one.
        if (type == -3) {
            xdata_given_ = true;
            xdata_ = rb->rbnext;
            break;
        }
        const GroupKind kind = resbuf_kind(type);
        if (kind == GroupKind::None && !resbuf_valueless(type)) return false;
        // Both spellings of the type group become code 0, so that they match the same plan.
        const int code = type == RTDXF0 ? 0 : type;
        switch (code) {
        case 0:
            if (type_ == nullptr && kind == GroupKind::String) type_ = rb;
            break;
        case 8: layer_ = true; break;
        case 67: space_ = true; break;
        case 70: case 71: case 72: case 73: case 74:
            // Only the first group of each code counts. A first 72 sets bit 1 << 2 and fills
            // ints_[2], and a later 72 changes nothing. A first value that is not a 16 or 32 bit
            // integer still uses up the turn and reads as 0.
            if ((ints_seen & (1u << (code - 70))) == 0) {
                ints_seen |= 1u << (code - 70);
                ints_[static_cast<std::size_t>(code - 70)] =
                    kind == GroupKind::Int16 ? rb->resval.rint : kind == GroupKind::Int32 ? rb->resval.rlong : 0;
            }
            break;
        default: break;
        }
        // The two arrays grow together, since only the size of nodes_ is tested. From empty the
        // sizes run 16, 48, 112.
        if (count_ == nodes_.size()) {
            nodes_.resize(count_ * 2 + 16);
            codes_.resize(count_ * 2 + 16);
        }
        nodes_[count_] = rb;
        codes_[count_] = code;
        ++count_;
    }
    return true;
}

// A plan depends on the kind's row, the face flag and the exact order of codes, not on the values.
// Lists that differ only in values therefore share a plan, which is what lets patch reuse its
// bytes. The rows are compared by address.
EntityPack::Plan* EntityPack::plan_for(const KindRow& row, bool face_record) {
    const std::span<const int> codes(codes_.data(), count_);
    for (auto& p : plans_)
        if (p.row == &row && p.face_record == face_record && std::ranges::equal(p.codes, codes)) {
            p.touched = ++clock_;
            return &p;
        }
    // No plan fits, so the one used longest ago is given up; on a tie the earlier one goes.
    Plan* p = &plans_[0];
    for (auto& q : plans_)
        if (q.touched < p->touched) p = &q;
    p->touched = ++clock_;
    // The bytes still in the plan belong to its former codes and must not be patched.
    p->primed = false;
    if (!stored_steps(row, face_record, codes, p->steps)) {
        // Without a row the plan matches no later search, so its unusable steps and old codes
        // cannot be picked up.
        p->row = nullptr;
        return nullptr;
    }
    p->row = &row;
    p->face_record = face_record;
    p->codes.assign(codes.begin(), codes.end());
    // The steps of a code stand together (slot by slot; the codes of no slot are none the checks read).
    p->first.assign(p->steps.size(), false);
    int before = -1;
    for (std::size_t k = 0; k < p->steps.size(); ++k) {
        const StoredStep& st = p->steps[k];
        if (st.op != StoredStep::Op::Move && st.op != StoredStep::Op::WhenSet) {
            before = -1;
            continue;
        }
        const int code = codes_[st.from];
        // Marks the first step of a run with the same code: moves of codes 10, 10, 40 give true,
        // false, true. patch repeats the checks only for marked steps, as the checks read only the
        // first group of a code.
        p->first[k] = code != before;
        before = code;
    }
    // Collects just the steps that take their value from a node, the only ones a new list can
    // change while the layer name stays the same. A null default marks a Move, which is stored
    // whatever its value; otherwise the group is left out while it equals the default.
    p->given.clear();
    for (std::size_t k = 0; k < p->steps.size(); ++k) {
        const StoredStep& st = p->steps[k];
        if (st.op != StoredStep::Op::Move && st.op != StoredStep::Op::WhenSet) continue;
        p->given.push_back({static_cast<std::uint32_t>(k), st.from, codes_[st.from], resbuf_kind(nodes_[st.from]->restype),
                            p->first[k], st.op == StoredStep::Op::WhenSet ? &st.kg->dflt : nullptr});
    }
    return p;
}

// Codes without a rule pass. layer_exists is written for code 8 alone, so checking another name
// leaves the answer about the layer as it was.
bool EntityPack::name_ok(const Drawing& d, const KindRow& row, int code, std::string_view text,
                         std::string_view defining, bool& layer_exists) {
    switch (code) {
    case 8:
        // A layer that exists is fine whatever its name; a new one is made at commit.
        layer_exists = entry_exists(d, "LAYER", text);
        return layer_exists || valid_symbol_name(text);
    // The two special names are accepted without an entry in the linetype table.
    case 6: return same_name(text, "BYLAYER") || same_name(text, "BYBLOCK") || entry_exists(d, "LTYPE", text);
    case 7: return !is_name_code(&row, 7) || entry_exists(d, "STYLE", text);
    case 2:
        if (row.kind != Kind::Insert) return true;
        // An insert naming the block now being defined is refused, which keeps a block from
        // directly containing itself. An empty defining name switches this test off.
        if (!defining.empty() && same_name(text, defining)) return false;
        return !layout_block_name(text) && entry_exists(d, "BLOCK", text);
    default: return true;
    }
}

bool EntityPack::pack(const Drawing& d, const KindRow& row, std::string_view layer, std::string_view defining,
                      bool& layer_exists) {
    // Cleared before any work, so that a failed call does not leave the previous list's plan as
    // the result.
    last_ = nullptr;
    layer_exists = false;
    const int flags = ints_[0];
    // Looks at the first 70 group, as scan kept it: 128 makes a face record, while 192 does not,
    // because bit 64 is set as well.
    const bool face_record = row.kind == Kind::Vertex && (flags & 128) != 0 && (flags & 64) == 0;
    Plan* plan = plan_for(row, face_record);
    if (plan == nullptr) return false;
    Plan& p = *plan;
    const void* cp = &fs::ansi_code_page();
    // Tells patch's two ways of failing apart. Set, the list breaks a check and packing it whole
    // would be wasted work; clear, the change merely does not fit in place.
    bool fault = false;
    // Checked under the same tables, names and code page, a list that changes only numbers of
    // the last one packed by its plan is made from those bytes.
    const bool same_context = p.primed && p.drawing == d.tag && p.table_changes == d.table_changes() &&
                              p.code_page == cp && p.layer == layer && p.defining == defining;
    if (!(same_context && patch(p, d, defining, fault))) {
        if (fault || !pack_whole(p, d, layer, defining)) {
            // A failed patch or pack may have left the bytes half rewritten, so the next list with
            // this plan has to be packed whole.
            p.primed = false;
            return false;
        }
        p.primed = true;
        // Records what the name checks depended on. A change in any of these makes the comparison
        // above fail, and the names are looked up again.
        p.drawing = d.tag;
        p.table_changes = d.table_changes();
        p.code_page = cp;
        p.layer.assign(layer);
        p.defining.assign(defining);
    }
    last_ = plan;
    layer_exists = p.layer_exists;
    return true;
}

// Compares each node with the bytes of its step, which run from p.at[k] to p.at[k + 1], and
// rewrites what differs. It may return false after changing some groups, so the bytes count only
// when it returns true.
bool EntityPack::patch(Plan& p, const Drawing& d, std::string_view defining, bool& fault) {
    const KindRow& row = *p.row;
    const bool polyline = row.kind == Kind::Polyline;
    const bool round = row.kind == Kind::Circle || row.kind == Kind::Arc;
    // A group left out at its default given otherwise, or given at its default, or a name not
    // upper case: the list is packed whole.
    for (const Plan::Given& g : p.given) {
        const resbuf* rb = nodes_[g.from];
        const std::size_t k = g.step;
        const int code = g.code;
        // Equal offsets mean that the step wrote nothing last time.
        if (p.at[k + 1] == p.at[k]) {
            // Left out as its default: still given as that (a name as given, not yet upper case).
            bool same = false;
            if (g.kind == GroupKind::Int16 && g.dflt->index() == 4)
                same = rb->resval.rint == std::get<std::int16_t>(*g.dflt);
            else if (g.kind == GroupKind::Real && g.dflt->index() == 2)
                same = rb->resval.rreal == std::get<double>(*g.dflt);
            else
                same = node_is_default(d, rb, *g.dflt).value_or(false);
            if (!same) return false;
            continue;
        }
        // A packed group is a two byte code, a kind byte and then the value, so the value starts 3
        // bytes in and value[-1] is its kind. The pointer is worked out afresh for each step
        // because resize_value can move the buffer.
        std::byte* value = p.out.data() + p.at[k] + 3;
        // A number given anew in its place, checked as check_entity checks the first of its code.
        auto renew = [&](const auto& v, const Val& now) {
            // Unchanged bytes passed their check when they were packed, in the same context, so
            // they need no second one. p.follows stays right for the same reason.
            if (std::memcmp(value, &v, sizeof v) == 0) return true;
            if (g.dflt != nullptr) {
                const std::optional<bool> same = is_default(now, *g.dflt);
                // A value that now equals its default must vanish from the stored form, which
                // overwriting cannot do.
                if (!same || *same) return false;
            }
            if (g.first) {
                bool ok = true;
                switch (code) {
                // The range includes both ends: 256 passes, while 257 sets fault.
                case 62: ok = now.kind == GroupKind::Int16 && now.integer >= 0 && now.integer <= 256; break;
                case 67: ok = (now.kind == GroupKind::Int16 || now.kind == GroupKind::Int32) && (now.integer == 0 || now.integer == 1); break;
                case 210:
                    ok = now.kind == GroupKind::Point && (now.point[0] != 0 || now.point[1] != 0 || now.point[2] != 0);
                    break;
                case 40: ok = !round || now.kind != GroupKind::Real || now.real > 0; break;
                case 66:
                    // A polyline's stays 1, whatever it is given; an insert's says whether attributes follow.
                    if (polyline) return true;
                    // Kept in step with the bytes, because p.follows is otherwise set only by
                    // pack_whole.
                    p.follows = now.kind == GroupKind::Int16 || now.kind == GroupKind::Int32 ? static_cast<int>(now.integer) : 0;
                    break;
                default: break;
                }
                if (!ok) {
                    fault = true;
                    return false;
                }
            }
            std::memcpy(value, &v, sizeof v);
            return true;
        };
        switch (g.kind) {
        case GroupKind::String: {
            const char* given = rb->resval.rstring != nullptr ? rb->resval.rstring : "";
            const std::byte* at = value;
            // Besides giving the length, this moves at on to the text itself, where the comparison
            // below starts.
            const std::size_t had = packed_scan::length(at, p.out.data() + p.at[k + 1]);
            if (std::to_integer<unsigned char>(value[-1]) == packed_scan::kNamedText) {
                // A name by its number: the same name stays; another one is packed whole.
                const std::string_view name = packed_scan::named_text(had);
                std::size_t i = 0;
                while (i < name.size() && given[i] != '\0' && name[i] == given[i]) ++i;
                // Both must end together, so a stored ABC is not taken for a given ABCD.
                if (i == name.size() && given[i] == '\0') break;
                return false;
            }
            // The same text: its bytes alike and its end right after them (a text packed from the
            // program's strings holds no 0).
            std::size_t i = 0;
            while (i < had && std::to_integer<char>(at[i]) == given[i]) ++i;
            // given[had] is read only after all the bytes before it matched. None of those is 0,
            // so the read stays within the given string.
            if (i == had && given[had] == '\0') break;
            const std::string_view text(given);
            if (packed_scan::name_number(code, text) >= 0) return false;  // packed by its number
            // The stored name must be upper case, and pack_whole does that conversion.
            if (is_name_code(&row, code) && !name_is_upper(text)) return false;
            if (g.dflt != nullptr) {
                const std::optional<bool> same = is_default({GroupKind::String, text}, *g.dflt);
                if (!same || *same) return false;
            }
            if (g.first && !name_ok(d, row, code, text, defining, p.layer_exists)) {
                fault = true;
                return false;
            }
            // The text in its place.
            std::byte lead[kLengthRoom];
            // The length goes into a side buffer first, because the number of bytes it takes must
            // be known before the gap is resized.
            PackedWriter w(lead);
            w.length(text.size());
            const auto head = static_cast<std::size_t>(w.at() - lead);
            // The total with the old group taken out and the new one put in: 3 bytes of code and
            // kind, the length, then the text.
            if (p.used - (p.at[k + 1] - p.at[k]) + 3 + head + text.size() > kMostBytes) return false;
            std::byte* to = resize_value(p, k, head + text.size());
            std::memcpy(to, lead, head);
            if (!text.empty()) std::memcpy(to + head, text.data(), text.size());
            break;
        }
        case GroupKind::Binary: {
            const Val v = raw_val(d, rb);
            const std::byte* at = value;
            // A chunk is kept only when it is identical; any change to it is packed whole.
            if (packed_scan::length(at, p.out.data() + p.at[k + 1]) != v.bytes.size() ||
                (!v.bytes.empty() && std::memcmp(at, v.bytes.data(), v.bytes.size()) != 0))
                return false;
            break;
        }
        case GroupKind::Real: {
            const double v = rb->resval.rreal;
            if (!std::isfinite(v)) {
                fault = true;
                return false;
            }
            // Onto 0 or off it (a value of its own, or none), or into a float or out of one:
            // packed whole, checks and all.
            float f = 0;
            // The kind follows from the value itself and fixes how many bytes it takes, so a
            // different kind cannot be written over the old one.
            const unsigned char kind = packed_scan::record_real_kind(v, f);
            if (std::to_integer<unsigned char>(value[-1]) != kind) return false;
            // This kind has no value bytes; going on to renew would compare and overwrite the
            // start of the next group.
            if (kind == packed_scan::kZeroReal) break;  // the same 0
            // The bytes may be a float, but the checks and the default are compared with the full
            // double.
            if (!(kind == kReal ? renew(v, {GroupKind::Real, {}, v}) : renew(f, {GroupKind::Real, {}, v}))) return false;
            break;
        }
        case GroupKind::Point: {
            const Point3 v{rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]};
            if (!finite(v)) {
                fault = true;
                return false;
            }
            const unsigned char kind = packed_scan::record_point_kind(v);
            if (std::to_integer<unsigned char>(value[-1]) != kind) {
                // Off the plane or onto it (a z of its own, or none), into floats or out of them.
                if (g.dflt != nullptr || code == 210) return false;
                value = resize_value(p, k, packed_scan::point_value_size(kind));
                // value has just been fetched again from resize_value, so the kind byte is written
                // into the buffer as it now stands.
                value[-1] = static_cast<std::byte>(kind);
                packed_scan::put_point(value, v, kind);
                break;
            }
            const Val now{GroupKind::Point, {}, 0, v};
            const auto fv = [&](std::size_t i) { return static_cast<float>(v[i]); };
            bool renewed = false;
            // The type handed to renew sets how many bytes are compared and written: 8 for two
            // floats, 12 for three and 16 for two doubles.
            switch (kind) {
            case packed_scan::kFloatFlatPoint: renewed = renew(std::array<float, 2>{fv(0), fv(1)}, now); break;
            case packed_scan::kFloatPoint: renewed = renew(std::array<float, 3>{fv(0), fv(1), fv(2)}, now); break;
            case packed_scan::kFlatPoint: renewed = renew(std::array<double, 2>{v[0], v[1]}, now); break;
            default: renewed = renew(v, now); break;
            }
            if (!renewed) return false;
            break;
        }
        case GroupKind::Int16:
            if (!renew(static_cast<std::int16_t>(rb->resval.rint), {GroupKind::Int16, {}, 0, {}, rb->resval.rint})) return false;
            break;
        case GroupKind::Int32:
            if (!renew(static_cast<std::int32_t>(rb->resval.rlong), {GroupKind::Int32, {}, 0, {}, rb->resval.rlong})) return false;
            break;
        case GroupKind::Int64: {
            const auto v = static_cast<std::int64_t>(rb->resval.rlname[0]);
            if (!renew(v, {GroupKind::Int64, {}, 0, {}, v})) return false;
            break;
        }
        case GroupKind::EName: {
            // Names are compared and stored as object ids, so the node's name is resolved in the
            // drawing first.
            const ObjId v = name_id(d, rb->resval.rlname);
            if (!renew(v, {GroupKind::EName, {}, 0, {}, static_cast<std::int64_t>(v)})) return false;
            break;
        }
        // A valueless group is only its code and a kind byte of 0, so there is nothing to renew.
        case GroupKind::None: break;
        }
    }
    return true;
}

// Makes the value of step k take size bytes and returns where it starts; the caller fills it in.
// For a group from 40 to 49 the old value took 49 - 40 - 3 = 6 bytes. With a size of 9 the groups
// after it move from 49 to 52, and a used of 100 becomes 103.
std::byte* EntityPack::resize_value(Plan& p, std::size_t k, std::size_t size) {
    const std::size_t was = p.at[k + 1] - p.at[k] - 3;
    if (size != was) {
        const std::size_t end = p.at[k + 1];
        const std::size_t used = p.used - was + size;
        if (p.out.size() < used) p.out.resize(used + 256);
        // The old and new places of the tail can overlap, hence memmove. It has to run before
        // p.used changes, since the tail's length comes from the old value.
        std::memmove(p.out.data() + end - was + size, p.out.data() + end, p.used - end);
        p.used = used;
        // Offsets after step k shift by the same amount, including the closing one; p.at[k] itself
        // stays.
        for (std::size_t j = k + 1; j < p.at.size(); ++j) p.at[j] = static_cast<std::uint32_t>(p.at[j] - was + size);
    }
    return p.out.data() + p.at[k] + 3;
}

// Runs the plan's steps in order, writing each group and checking it on the way. It rebuilds p.at,
// p.used, p.follows and p.layer_exists from nothing but keeps the buffer's capacity. After a false
// result these are incomplete, and pack marks the plan as not primed.
bool EntityPack::pack_whole(Plan& p, const Drawing& d, std::string_view layer, std::string_view defining) {
    const KindRow& row = *p.row;
    p.used = 0;
    p.follows = 0;
    p.layer_exists = false;
    p.at.clear();
    const bool styled = is_name_code(&row, 7);
    const bool insert = row.kind == Kind::Insert;
    const bool round = row.kind == Kind::Circle || row.kind == Kind::Arc;
    const bool polyline = row.kind == Kind::Polyline;
    unsigned seen = 0;
    // True once for each bit. In the checks below it stands behind a negation, so a later group of
    // the same code passes unread.
    auto first = [&](unsigned bit) {
        if (seen & bit) return false;
        seen |= bit;
        return true;
    };
    // A value that is not a text is checked as though the fallback name had been given.
    auto text_or = [](const Val& v, std::string_view dflt) { return v.kind == GroupKind::String ? v.bytes : dflt; };
    auto integer = [](const Val& v, std::int64_t dflt) {
        return v.kind == GroupKind::Int16 || v.kind == GroupKind::Int32 ? v.integer : dflt;
    };
    auto layer_ok = [&](std::string_view name) { return name_ok(d, row, 8, name, defining, p.layer_exists); };
    auto style_ok = [&](std::string_view name) { return name_ok(d, row, 7, name, defining, p.layer_exists); };
    auto block_ok = [&](std::string_view name) { return name_ok(d, row, 2, name, defining, p.layer_exists); };
    // The checks of check_entity on the first stored group of each code it reads.
    auto checked = [&](int code, const Val& v) {
        switch (code) {
        case 8: return !first(kLayer) || layer_ok(text_or(v, ""));
        case 6:
            if (!first(kLinetype)) return true;
            return v.kind == GroupKind::String && name_ok(d, row, 6, v.bytes, defining, p.layer_exists);
        case 62:
            return !first(kColor) || (v.kind == GroupKind::Int16 && v.integer >= 0 && v.integer <= 256);
        case 67: {
            if (!first(kSpace)) return true;
            // A value that is not an integer becomes -1 and so fails the test below.
            const std::int64_t space = integer(v, -1);
            return space == 0 || space == 1;
        }
        case 7: return !styled || !first(kStyle) || style_ok(text_or(v, "STANDARD"));
        case 2: return !insert || !first(kBlock) || block_ok(text_or(v, ""));
        case 210:
            return !first(kNormal) ||
                   (v.kind == GroupKind::Point && (v.point[0] != 0 || v.point[1] != 0 || v.point[2] != 0));
        case 40: return !round || !first(kRadius) || v.kind != GroupKind::Real || v.real > 0;
        default: return true;
        }
    };
    // A group packed as write_groups packs it; false when it fails a check or is not finite.
    auto put = [&](int code, const Val& given) {
        const Val* v = &given;
        Val one;
        // The code is tested first, so that other groups do not use up the bit. This runs ahead of
        // the checks because it may replace the value that gets packed.
        if (code == 66 && first(kFollows)) {
            // A polyline's first 66 says that vertices follow, whatever it was given.
            if (polyline) {
                one = {GroupKind::Int16, {}, 0, {}, 1};
                v = &one;
            }
            p.follows = static_cast<int>(integer(*v, 0));
        }
        if (!checked(code, *v)) return false;
        // Room for the largest group: 3 bytes of code and kind, the longest length, the bytes
        // themselves, and 24 for three doubles. It is made before the writer takes its pointer,
        // which growing the buffer would leave dangling.
        if (p.out.size() - p.used < 3 + kLengthRoom + v->bytes.size() + 24)
            p.out.resize(std::max(p.out.size() * 2, p.used + 3 + kLengthRoom + v->bytes.size() + 24 + 256));
        PackedWriter w(p.out.data() + p.used);
        w.put(static_cast<std::int16_t>(code));
        switch (v->kind) {
        case GroupKind::String:
            // A negative number means the text has none and is written out in full.
            if (const std::int32_t n = packed_scan::name_number(code, v->bytes); n >= 0) {
                w.put(packed_scan::kNamedText);
                w.length(static_cast<std::size_t>(n));
                break;
            }
            w.put(kText);
            w.text(v->bytes);
            break;
        case GroupKind::Binary:
            w.put(kBinary);
            w.length(v->bytes.size());
            w.bytes(v->bytes.data(), v->bytes.size());
            break;
        case GroupKind::Real: {
            if (!std::isfinite(v->real)) return false;
            float f = 0;
            const unsigned char kind = packed_scan::record_real_kind(v->real, f);
            w.put(kind);
            // A zero gets no value bytes, since its kind byte already says it.
            if (kind == packed_scan::kFloatReal) w.put(f);
            else if (kind == kReal) w.put(v->real);
            break;
        }
        case GroupKind::Point: {
            const Point3& pt = v->point;
            if (!finite(pt)) return false;
            const unsigned char kind = packed_scan::record_point_kind(pt);
            w.put(kind);
            std::byte room[3 * sizeof(double)];
            packed_scan::put_point(room, pt, kind);
            w.bytes(room, packed_scan::point_value_size(kind));
            break;
        }
        case GroupKind::Int16:
            w.put(kInt16);
            w.put(static_cast<std::int16_t>(v->integer));
            break;
        case GroupKind::Int32:
            w.put(kInt32);
            w.put(static_cast<std::int32_t>(v->integer));
            break;
        case GroupKind::Int64:
            w.put(kInt64);
            w.put(v->integer);
            break;
        case GroupKind::EName:
            w.put(kName);
            w.put(static_cast<ObjId>(v->integer));
            break;
        case GroupKind::None: w.put(static_cast<unsigned char>(0)); break;
        }
        p.used = static_cast<std::size_t>(w.at() - p.out.data());
        // Tested after each group, so an oversized list is dropped at the group that crosses
        // 1048576 bytes.
        return p.used <= kMostBytes;
    };
    // A node's value as the group route reads it, a name put upper case.
    auto node_val = [&](std::size_t i) {
        Val v = raw_val(d, nodes_[i]);
        if (v.kind == GroupKind::String && is_name_code(&row, codes_[i]) && !name_is_upper(v.bytes)) {
            // upper_ holds one name at a time, so the view lasts until the next name is converted.
            // That is enough, as each value is packed before the next is fetched.
            upper_ = upper(v.bytes);
            v.bytes = upper_;
        }
        return v;
    };
    using Op = StoredStep::Op;
    for (const StoredStep& st : p.steps) {
        // Taken before the step runs. A step that writes nothing thus gets the same offset as the
        // one after it, which patch reads as a group left out.
        p.at.push_back(static_cast<std::uint32_t>(p.used));
        switch (st.op) {
        case Op::Move:
            if (!put(codes_[st.from], node_val(st.from))) return false;
            break;
        case Op::WhenSet: {
            const Val v = node_val(st.from);
            const std::optional<bool> same = is_default(v, st.kg->dflt);
            // The default is of a kind that cannot be compared, so whether to store the group
            // cannot be decided and the list is refused.
            if (!same) return false;
            if (!*same && !put(codes_[st.from], v)) return false;
            break;
        }
        case Op::Default: {
            Val v;
            // The group is missing from the list but stored all the same, with the table's value
            // and through the same checks as a given one.
            if (!default_val(st.kg->dflt, v) || !put(st.kg->code, v)) return false;
            break;
        }
        case Op::Layer:
            // Writes the caller's layer name, which is why pack compares that name before it lets
            // patch reuse the bytes.
            if (!put(8, {GroupKind::String, layer})) return false;
            break;
        case Op::Origin:
            // The members left out of the initializer take their defaults, giving the point 0, 0,
            // 0.
            if (!put(10, {GroupKind::Point})) return false;
            break;
        }
    }
    // The closing offset, one more than there are steps, so that the last step also has an end at
    // p.at[k + 1].
    p.at.push_back(static_cast<std::uint32_t>(p.used));
    // What check_entity reads of groups the stored form lacks.
    if (!(seen & kLayer) && !layer_ok("")) return false;
    // With no style group stored, the entity still relies on STANDARD, so that style has to exist.
    if (styled && !(seen & kStyle) && !style_ok("STANDARD")) return false;
    if (insert && !(seen & kBlock) && !block_ok("")) return false;
    return true;
}

}  // namespace planx::db
