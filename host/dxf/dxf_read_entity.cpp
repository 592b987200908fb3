#include "host/dxf/dxf_angles.h"
#include "host/dxf/dxf_kinds.h"
#include "host/dxf/dxf_read_parts.h"
#include "host/dxf/dxf_value.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace planx::dxf {

void keep_tag(db::Kept& kept, std::string_view subclass, const Tag& t, bool as_read) {
    if (!as_read) check_kept_value(t);
    if (kept.empty() || kept.back().subclass != subclass) kept.push_back({std::string(subclass), {}});
    kept.back().tags.push_back({t.code, std::string(t.value)});
}

namespace {

// A 102 group up to its closing one, each tag given to `keep`.
template <class Keep>
void brace_tags(Lexer& lx, const Tag& open, Keep keep) {
    if (open.value.empty() || open.value.front() != '{')
        fail(open.line, "102 group " + quote(open.value) + " closes no group");
    keep(open);
    for (;;) {
        Tag t;
        if (!lx.peek(t) || t.code == 0) fail(open.line, "102 group " + quote(open.value) + " is not closed");
        t = lx.next();
        keep(t);
        if (t.code == 102) {
            if (t.value == "}") return;
            fail(t.line, "102 group " + quote(t.value) + " inside " + quote(open.value));
        }
    }
}

}  // namespace

void read_brace(Lexer& lx, const Tag& open, db::Kept& kept, std::string_view subclass) {
    brace_tags(lx, open, [&](const Tag& t) { keep_tag(kept, subclass, t); });
}

namespace {

// Walks extended data from the first 1001 group; `each` receives every tag (points whole).
template <class Each>
void walk_xdata(Lexer& lx, const Tag& first, Each each) {
    Tag t = first;
    Tag app = first;
    int depth = 0;
    for (;;) {
        if (t.code == 1001) {
            if (depth != 0) fail(app.line, "extended data of " + quote(app.value) + ": 1002 braces not balanced");
            if (t.value.empty()) fail(t.line, "empty application name in group 1001");
            app = t;
        } else if (t.code < 1000) {
            fail(t.line, "group " + std::to_string(t.code) + " after extended data");
        } else if (t.code == 1002) {
            if (t.value == "{") {
                ++depth;
            } else if (t.value == "}") {
                if (depth == 0) fail(t.line, "1002 group \"}\" without its \"{\"");
                --depth;
            } else {
                fail(t.line, "bad 1002 group " + quote(t.value));
            }
        }
        each(t);
        if (!lx.next_in_record(t)) break;
    }
    if (depth != 0) fail(app.line, "extended data of " + quote(app.value) + ": 1002 braces not balanced");
}

}  // namespace

void read_xdata(Lexer& lx, const Tag& first, db::Xdata& out) {
    // Each application's list is gathered in a scratch list and stored at its exact size.
    thread_local db::GroupList scratch;
    scratch.clear();
    auto close = [&] {
        if (!out.empty()) out.back().groups.assign(std::make_move_iterator(scratch.begin()),
                                                   std::make_move_iterator(scratch.end()));
        scratch.clear();
    };
    walk_xdata(lx, first, [&](const Tag& t) {
        if (t.code == 1001) {
            close();
            out.push_back({decode_text(t.value), {}});
        } else if (db::point_y_code(t.code) != 0) {
            scratch.emplace_back(t.code, read_point(lx, t));
        } else {
            scratch.emplace_back(t.code, parse_value(t));
        }
    });
    close();
}

namespace {

// Checks a raw extended-data group's value and gives it to `keep` as text.
template <class Keep>
void xdata_raw(Lexer& lx, const Tag& first, Keep keep) {
    walk_xdata(lx, first, [&](const Tag& t) {
        if (t.code != 1001 && t.code != 1002 && t.code != 1000 && t.code != 1003 && t.code != 1005 && t.code != 1004)
            parse_value(t);  // checked, kept as text
        keep(t);
    });
}

// A text value as the model holds it (carets decoded), handed to `use` as a view.
template <class Use>
void with_text(std::string_view raw, Use use) {
    // (most texts are a few letters: looked through here rather than in a call)
    if (std::none_of(raw.begin(), raw.end(), [](char c) { return c == '^'; })) return use(raw);
    thread_local std::string decoded;
    decoded = decode_text(raw);
    use(std::string_view(decoded));
}

// A tag's value typed as parse_value types it (by `kind`, its code's), packed into `run`; reals
// of an angle group in degrees are packed in radians.
void pack_value(db::PackBuilder& b, std::size_t run, const Tag& t, db::GroupKind kind, bool degrees = false) {
    switch (kind) {
    case db::GroupKind::Real: {
        double v = parse_real(t);
        b.real(run, t.code, degrees ? dxf_radians(v) : v);
        if (degrees && dxf_degrees_shared(v)) b.keep(kAnglesAsRead, t.code, t.value);
        return;
    }
    case db::GroupKind::Int16: b.int16(run, t.code, static_cast<std::int16_t>(parse_integer(t, -32768, 65535))); return;
    case db::GroupKind::Int32:
        b.int32(run, t.code,
                static_cast<std::int32_t>(parse_integer(t, INT32_MIN, static_cast<std::int64_t>(UINT32_MAX))));
        return;
    case db::GroupKind::Int64: b.int64(run, t.code, parse_integer(t, INT64_MIN, INT64_MAX)); return;
    case db::GroupKind::Binary: b.binary(run, t.code, parse_binary(t)); return;
    case db::GroupKind::Point: b.point(run, t.code, db::Point3{parse_real(t), 0, 0}); return;
    default: with_text(t.value, [&](std::string_view v) { b.text(run, t.code, v); }); return;
    }
}

void pack_xdata(Lexer& lx, const Tag& first, db::PackBuilder& b) {
    walk_xdata(lx, first, [&](const Tag& t) {
        if (t.code == 1001)
            with_text(t.value, [&](std::string_view app) { b.app(app); });
        else if (db::point_y_code(t.code) != 0)
            b.point(db::PackBuilder::kXdata, t.code, read_point(lx, t));
        else
            pack_value(b, db::PackBuilder::kXdata, t, db::group_kind(t.code));
    });
}

db::Handle handle_of(const Tag& t, bool renew_bad_handle) {
    return renew_bad_handle ? handle_or_zero(t) : parse_handle(t);
}

void read_foreign(Lexer& lx, db::Entity& e, db::PackBuilder& b, bool renew_bad_handle) {
    e.foreign = true;
    bool handle = false;
    for (Tag t; lx.next_in_record(t);) {
        if (t.code == 5 && !handle) {
            e.handle = handle_of(t, renew_bad_handle);
            handle = true;
            continue;
        }
        check_kept_value(t);
        b.keep("", t.code, t.value);
    }
}

// The runs of an entity's groups: the common groups first, in the order of kCommonCodes, then the
// kind's own.
static_assert(std::size(kCommonCodes) < db::PackBuilder::kRuns);
constexpr std::size_t kKindRun = std::size(kCommonCodes);
static_assert(kCommonCodes[0] == 67, "the space is the first run");

std::size_t common_run(int code) {
    for (std::size_t i = 0; i < std::size(kCommonCodes); ++i)
        if (kCommonCodes[i] == code) return i;
    return kKindRun;
}

// What reading asks of every group code, from one table: its kind, whether it is a point's x,
// its run, and whether it is kept as read (for every kind, or asked of the kind).
struct CodeInfo {
    db::GroupKind kind = db::GroupKind::None;
    bool point = false;
    std::uint8_t run = kKindRun;
    bool kept = false, ask_kind = false;
    // Read on a path of its own (the handle, markers, braces, extended data, the owner): one
    // test of every group rather than one per such code.
    bool special = false;
};

// Codes a file can hold: the lexer takes no other.
constexpr int kLastFileCode = 1071;

const CodeInfo& code_info(int code) {
    static const auto table = [] {
        std::array<CodeInfo, kLastFileCode + 2> t{};
        for (int c = 0; c <= kLastFileCode; ++c) {
            CodeInfo& i = t[static_cast<std::size_t>(c)];
            i.kind = db::group_kind(c);
            i.point = db::point_y_code(c) != 0;
            i.run = static_cast<std::uint8_t>(common_run(c));
            // Whether a code is kept depends on the kind only for these.
            i.ask_kind = is_kept_code("LTYPE", c) != is_kept_code("", c) || is_kept_code("MLINE", c) != is_kept_code("", c);
            i.kept = is_kept_code("", c);
            i.special = c == 5 || c == 100 || c == 101 || c == 102 || c == 330 || c >= 1000;
        }
        t.back().ask_kind = true;  // any other code: asked as it is
        t.back().special = true;
        return t;
    }();
    return table[code >= 0 && code <= kLastFileCode ? static_cast<std::size_t>(code) : table.size() - 1];
}

void read_groups(Lexer& lx, db::Entity& e, db::PackBuilder& b, const EntityRead& how, KindFacts& facts_of_kind) {
    std::string_view type = e.type;
    bool structural = is_word(type, "BLOCK") || is_word(type, "ENDBLK");
    const bool mtext = is_word(type, "MTEXT");
    // The kind's angle groups, looked up once for all of its groups.
    const std::span<const int> degrees = facts_of_kind.degrees;
    std::string_view sub;  // the subclass being read; empty before the first marker
    // Told once per marker rather than asked of every group: whether the subclass is the common
    // part, and whether it keeps groups of its own (is_kept_in_subclass of any code is false else).
    bool entity_sub = false, listed_sub = false;
    bool r13 = false, owner = false;
    // Kept whole, up to the next marker or the extended data: an embedded object, or what
    // follows a marker the kind is not written with (kept with it, marker and all).
    bool whole = false;
    auto keep = [&](const Tag& k) {
        check_kept_value(k);
        b.keep(r13 ? sub : type, k.code, k.value);  // R12 has no markers: the kind's own part
    };
    for (Tag t; lx.next_in_record(t);) {
        const CodeInfo& info = code_info(t.code);
        if (info.special) [[unlikely]] {
            // An embedded object runs to the next subclass marker or to the extended data.
            if (whole && t.code != 100 && t.code != 1001 && t.code != 102) {
                keep(t);
                continue;
            }
            switch (t.code) {
            case 5:
                e.handle = handle_of(t, how.renew_bad_handle);
                continue;
            case 100:
                r13 = true;
                sub = t.value;
                entity_sub = is_word(sub, "AcDbEntity");
                if (entity_sub) {
                    whole = listed_sub = false;  // (known to every kind; no kind lists groups under it)
                } else {
                    const SubclassFacts facts = facts_of_kind.subclass(sub);
                    whole = !structural && !facts.known;
                    listed_sub = facts.listed;
                }
                continue;
            case 101:  // an embedded object: kept whole with the rest of the entity
                whole = true;
                keep(t);
                continue;
            case 102:
                brace_tags(lx, t, [&](const Tag& k) {
                    check_kept_value(k);
                    b.keep(sub, k.code, k.value);
                });
                continue;
            case 1001:
                if (structural)
                    xdata_raw(lx, t, keep);
                else
                    pack_xdata(lx, t, b);
                continue;
            default: break;
            }
            if (t.code == 330 && !r13 && !owner) {  // the owner: written from the model
                owner = true;
                if (how.owner_handle != nullptr) *how.owner_handle = parse_handle(t);
                continue;
            }
            if (t.code >= 1000) fail(t.line, "extended data group " + std::to_string(t.code) + " before its 1001 group");
        } else if (whole) {
            keep(t);
            continue;
        }
        // Common groups belong to the entity part wherever a file puts them, except MTEXT's column width.
        bool entity_part = !r13 || entity_sub;
        if (info.run != kKindRun && (entity_part || !(mtext && t.code == 48))) {
            // Model space is the default: a 67 group of any other value than 1 is not kept.
            if (t.code == 67 && parse_integer(t, -32768, 65535) != 1) continue;
            pack_value(b, info.run, t, info.kind);
            continue;
        }
        bool kept = info.ask_kind ? is_kept_code(type, t.code) : info.kept;
        if ((r13 && (entity_sub || (listed_sub && is_kept_in_subclass(type, sub, t.code)))) || kept) {
            keep(t);
            continue;
        }
        if (info.point)
            b.point(kKindRun, t.code, read_point(lx, t));
        else
            pack_value(b, kKindRun, t, info.kind,
                       info.kind == db::GroupKind::Real && std::find(degrees.begin(), degrees.end(), t.code) != degrees.end());
    }
}

}  // namespace

db::Owned<db::Entity> read_entity(Lexer& lx, const Tag& head, const EntityRead& how) {
    auto e = how.into != nullptr ? how.into->make<db::Entity>() : db::owned(std::make_unique<db::Entity>());
    std::string_view type = head.value;
    // Built in place from record to record: reading allocates nothing per group.
    thread_local db::PackBuilder b;
    b.clear();
    bool structural = is_word(type, "BLOCK") || is_word(type, "ENDBLK");
    const bool lightweight = is_word(type, "LWPOLYLINE");
    KindFacts& kind = kind_facts(type);
    e->type = kind.kind;
    if (!structural && !lightweight && !kind.program)
        read_foreign(lx, *e, b, how.renew_bad_handle);
    else
        read_groups(lx, *e, b, how, kind);
    if (how.space == -1) b.clear_run(0);
    if (how.space == 1 && b.run_empty(0)) b.int16(0, 67, 1);
    const bool packed = how.into != nullptr && (!lightweight || how.parts != nullptr);
    if (lightweight && packed) lwpolyline_packed(*e, b, kKindRun, *how.parts, *how.into);
    if (packed)
        how.into->pack(*e, b);
    else
        b.unpack(e->groups(), e->kept(), e->xdata());
    return e;
}

}  // namespace planx::dxf
