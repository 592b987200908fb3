#include "host/db/db_entpack.h"

#include "host/db/db_drawing.h"
#include "host/db/db_entcheck.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_packed_writer.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <variant>

namespace planx::db {

namespace {

// The packed form's kind bytes: the value's index in Value, or a point whose z is +0 as x and y.
constexpr unsigned char kText = 1, kReal = 2, kPoint = 3, kInt16 = 4, kInt32 = 5, kInt64 = 6, kName = 7, kBinary = 8;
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
    std::string_view bytes;  // a text or a binary chunk
    double real = 0;
    Point3 point{};
    std::int64_t integer = 0;
};

// A kind's default as a value; false for a kind of value no table gives a default of.
bool default_val(const Value& v, Val& out) {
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
    kLayer = 1, kLinetype = 2, kColor = 4, kSpace = 8, kStyle = 16, kBlock = 32, kNormal = 64, kRadius = 128,
    kFollows = 256,
};

}  // namespace

bool EntityPack::scan(const resbuf* rb) {
    nodes_.clear();
    codes_.clear();
    type_ = nullptr;
    xdata_ = nullptr;
    space_ = layer_ = xdata_given_ = false;
    flags_ = 0;
    bool flags_seen = false;
    for (; rb != nullptr; rb = rb->rbnext) {
        const int type = rb->restype;
        if (type == -3) {
            xdata_given_ = true;
            xdata_ = rb->rbnext;
            return true;
        }
        const GroupKind kind = resbuf_kind(type);
        if (kind == GroupKind::None && !resbuf_valueless(type)) return false;
        const int code = type == RTDXF0 ? 0 : type;
        if (code == 0 && type_ == nullptr && kind == GroupKind::String) type_ = rb;
        if (code == 67) space_ = true;
        if (code == 8) layer_ = true;
        if (code == 70 && !flags_seen) {
            flags_seen = true;
            flags_ = kind == GroupKind::Int16 ? rb->resval.rint : kind == GroupKind::Int32 ? rb->resval.rlong : 0;
        }
        nodes_.push_back(rb);
        codes_.push_back(code);
    }
    return true;
}

const EntityPack::Plan* EntityPack::plan_for(const KindRow& row, bool face_record) {
    for (auto& p : plans_)
        if (p.row == &row && p.face_record == face_record && p.codes == codes_) {
            p.used = ++clock_;
            return &p;
        }
    Plan* p = &plans_[0];
    for (auto& q : plans_)
        if (q.used < p->used) p = &q;
    p->used = ++clock_;
    if (!stored_steps(row, face_record, codes_, p->steps)) {
        p->row = nullptr;
        return nullptr;
    }
    p->row = &row;
    p->face_record = face_record;
    p->codes = codes_;
    return p;
}

void EntityPack::grow(std::size_t n) { bytes_.resize(std::max(bytes_.size() * 2, used_ + n + 256)); }

bool EntityPack::pack(const Drawing& d, const KindRow& row, std::string_view layer, std::string_view defining,
                      bool& layer_exists) {
    used_ = 0;
    follows_ = 0;
    layer_exists = false;
    const bool face_record = row.kind == Kind::Vertex && (flags_ & 128) != 0 && (flags_ & 64) == 0;
    const Plan* plan = plan_for(row, face_record);
    if (plan == nullptr) return false;
    const bool styled = is_name_code(&row, 7);
    const bool insert = row.kind == Kind::Insert;
    const bool round = row.kind == Kind::Circle || row.kind == Kind::Arc;
    const bool polyline = row.kind == Kind::Polyline;
    unsigned seen = 0;
    auto first = [&](unsigned bit) {
        if (seen & bit) return false;
        seen |= bit;
        return true;
    };
    auto text_or = [](const Val& v, std::string_view dflt) { return v.kind == GroupKind::String ? v.bytes : dflt; };
    auto integer = [](const Val& v, std::int64_t dflt) {
        return v.kind == GroupKind::Int16 || v.kind == GroupKind::Int32 ? v.integer : dflt;
    };
    auto layer_ok = [&](std::string_view name) {
        // A layer that exists is fine whatever its name; a new one is made at commit.
        layer_exists = entry_exists(d, "LAYER", name);
        return layer_exists || valid_symbol_name(name);
    };
    auto style_ok = [&](std::string_view name) { return entry_exists(d, "STYLE", name); };
    auto block_ok = [&](std::string_view name) {
        if (!defining.empty() && same_name(name, defining)) return false;
        return !layout_block_name(name) && entry_exists(d, "BLOCK", name);
    };
    // The checks of check_entity on the first stored group of each code it reads.
    auto checked = [&](int code, const Val& v) {
        switch (code) {
        case 8: return !first(kLayer) || layer_ok(text_or(v, ""));
        case 6:
            if (!first(kLinetype)) return true;
            if (v.kind != GroupKind::String) return false;
            return same_name(v.bytes, "BYLAYER") || same_name(v.bytes, "BYBLOCK") || entry_exists(d, "LTYPE", v.bytes);
        case 62:
            return !first(kColor) || (v.kind == GroupKind::Int16 && v.integer >= 0 && v.integer <= 256);
        case 67: {
            if (!first(kSpace)) return true;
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
    auto put = [&](int code, Val v) {
        if (code == 66 && first(kFollows)) {
            // A polyline's first 66 says that vertices follow, whatever it was given.
            if (polyline) v = {GroupKind::Int16, {}, 0, {}, 1};
            follows_ = static_cast<int>(integer(v, 0));
        }
        if (!checked(code, v)) return false;
        std::byte* at = room(3 + kLengthRoom + v.bytes.size() + 24);
        PackedWriter w(at);
        w.put(static_cast<std::int16_t>(code));
        switch (v.kind) {
        case GroupKind::String:
            w.put(kText);
            w.text(v.bytes);
            break;
        case GroupKind::Binary:
            w.put(kBinary);
            w.length(v.bytes.size());
            w.bytes(v.bytes.data(), v.bytes.size());
            break;
        case GroupKind::Real:
            if (!std::isfinite(v.real)) return false;
            w.put(kReal);
            w.put(v.real);
            break;
        case GroupKind::Point: {
            const Point3& p = v.point;
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
            const bool flat = std::bit_cast<std::uint64_t>(p[2]) == 0;
            w.put(flat ? packed_scan::kFlatPoint : kPoint);
            w.put(p[0]);
            w.put(p[1]);
            if (!flat) w.put(p[2]);
            break;
        }
        case GroupKind::Int16:
            w.put(kInt16);
            w.put(static_cast<std::int16_t>(v.integer));
            break;
        case GroupKind::Int32:
            w.put(kInt32);
            w.put(static_cast<std::int32_t>(v.integer));
            break;
        case GroupKind::Int64:
            w.put(kInt64);
            w.put(v.integer);
            break;
        case GroupKind::EName:
            w.put(kName);
            w.put(static_cast<ObjId>(v.integer));
            break;
        case GroupKind::None: w.put(static_cast<unsigned char>(0)); break;
        }
        used_ = static_cast<std::size_t>(w.at() - bytes_.data());
        return used_ <= kMostBytes;
    };
    // A node's value as the group route reads it, a name put upper case.
    auto node_val = [&](std::size_t i) {
        const resbuf* rb = nodes_[i];
        const int code = codes_[i];
        Val v;
        v.kind = resbuf_kind(rb->restype);
        switch (v.kind) {
        case GroupKind::String: {
            v.bytes = rb->resval.rstring != nullptr ? std::string_view(rb->resval.rstring) : std::string_view();
            if (is_name_code(&row, code) && !name_is_upper(v.bytes)) {
                upper_ = upper(v.bytes);
                v.bytes = upper_;
            }
            break;
        }
        case GroupKind::Real: v.real = rb->resval.rreal; break;
        case GroupKind::Point:
            v.point = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]};
            break;
        case GroupKind::Int16: v.integer = rb->resval.rint; break;
        case GroupKind::Int32: v.integer = rb->resval.rlong; break;
        case GroupKind::Int64: v.integer = rb->resval.rlname[0]; break;
        case GroupKind::EName: v.integer = static_cast<std::int64_t>(name_id(d, rb->resval.rlname)); break;
        case GroupKind::Binary:
            if (rb->resval.rbinary.buf != nullptr && rb->resval.rbinary.clen > 0)
                v.bytes = std::string_view(rb->resval.rbinary.buf, static_cast<std::size_t>(rb->resval.rbinary.clen));
            break;
        case GroupKind::None: break;
        }
        return v;
    };
    using Op = StoredStep::Op;
    for (const StoredStep& st : plan->steps) {
        switch (st.op) {
        case Op::Move:
            if (!put(codes_[st.from], node_val(st.from))) return false;
            break;
        case Op::WhenSet: {
            const Val v = node_val(st.from);
            const std::optional<bool> same = is_default(v, st.kg->dflt);
            if (!same) return false;
            if (!*same && !put(codes_[st.from], v)) return false;
            break;
        }
        case Op::Default: {
            Val v;
            if (!default_val(st.kg->dflt, v) || !put(st.kg->code, v)) return false;
            break;
        }
        case Op::Layer:
            if (!put(8, {GroupKind::String, layer})) return false;
            break;
        case Op::Origin:
            if (!put(10, {GroupKind::Point})) return false;
            break;
        }
    }
    // What check_entity reads of groups the stored form lacks.
    if (!(seen & kLayer) && !layer_ok("")) return false;
    if (styled && !(seen & kStyle) && !style_ok("STANDARD")) return false;
    if (insert && !(seen & kBlock) && !block_ok("")) return false;
    return true;
}

}  // namespace planx::db
