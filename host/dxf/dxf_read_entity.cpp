#include "host/dxf/dxf_angles.h"
#include "host/dxf/dxf_kinds.h"
#include "host/dxf/dxf_read_parts.h"
#include "host/dxf/dxf_value.h"

namespace planx::dxf {

void keep_tag(db::Kept& kept, std::string_view subclass, const Tag& t) {
    if (kept.empty() || kept.back().subclass != subclass) kept.push_back({std::string(subclass), {}});
    kept.back().tags.push_back({t.code, std::string(t.value)});
}

void read_brace(Lexer& lx, const Tag& open, db::Kept& kept, std::string_view subclass) {
    if (open.value.empty() || open.value.front() != '{')
        fail(open.line, "102 group " + quote(open.value) + " closes no group");
    keep_tag(kept, subclass, open);
    for (;;) {
        Tag t;
        if (!lx.peek(t) || t.code == 0) fail(open.line, "102 group " + quote(open.value) + " is not closed");
        t = lx.next();
        keep_tag(kept, subclass, t);
        if (t.code == 102) {
            if (t.value == "}") return;
            fail(t.line, "102 group " + quote(t.value) + " inside " + quote(open.value));
        }
    }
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
        if (!lx.peek(t) || t.code == 0) break;
        t = lx.next();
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

void read_xdata_raw(Lexer& lx, const Tag& first, db::Kept& kept, std::string_view subclass) {
    walk_xdata(lx, first, [&](const Tag& t) {
        if (t.code != 1001 && t.code != 1002 && t.code != 1000 && t.code != 1003 && t.code != 1005 && t.code != 1004)
            parse_value(t);  // checked, kept as text
        keep_tag(kept, subclass, t);
    });
}

namespace {

db::Handle handle_of(const Tag& t, bool renew_bad_handle) {
    return renew_bad_handle ? handle_or_zero(t) : parse_handle(t);
}

std::unique_ptr<db::Entity> read_foreign(Lexer& lx, std::unique_ptr<db::Entity> e, bool renew_bad_handle) {
    e->foreign = true;
    bool handle = false;
    for (Tag t; lx.peek(t) && t.code != 0;) {
        t = lx.next();
        if (t.code == 5 && !handle) {
            e->handle = handle_of(t, renew_bad_handle);
            handle = true;
            continue;
        }
        keep_tag(e->kept(), "", t);
    }
    return e;
}

// Scratch lists reused from entity to entity, so that each entity's list is allocated once.
struct Scratch {
    db::GroupList common[std::size(kCommonCodes)];
    db::GroupList kind;
};

}  // namespace

std::unique_ptr<db::Entity> read_entity(Lexer& lx, const Tag& head, db::Handle* owner_handle, bool renew_bad_handle) {
    auto e = std::make_unique<db::Entity>();
    std::string_view type = head.value;
    e->type = type;
    bool structural = type == "BLOCK" || type == "ENDBLK";
    if (!structural && !is_program_kind(type) && type != "LWPOLYLINE")
        return read_foreign(lx, std::move(e), renew_bad_handle);

    thread_local Scratch s;
    for (auto& c : s.common) c.clear();
    s.kind.clear();

    std::string_view sub;  // the subclass being read; empty before the first marker
    bool r13 = false, owner = false, embedded = false;
    for (Tag t; lx.peek(t) && t.code != 0;) {
        t = lx.next();
        std::string_view kept_under = r13 ? sub : type;  // R12 has no markers: the kind's own part
        // An embedded object runs to the next subclass marker or to the extended data.
        if (embedded && t.code != 100 && t.code != 1001) {
            keep_tag(e->kept(), kept_under, t);
            continue;
        }
        switch (t.code) {
        case 5:
            e->handle = handle_of(t, renew_bad_handle);
            continue;
        case 100:
            r13 = true;
            embedded = false;
            sub = t.value;
            continue;
        case 101:  // an embedded object: kept whole with the rest of the entity
            embedded = true;
            keep_tag(e->kept(), kept_under, t);
            continue;
        case 102:
            read_brace(lx, t, e->kept(), sub);
            continue;
        case 1001:
            if (structural)
                read_xdata_raw(lx, t, e->kept(), kept_under);
            else
                read_xdata(lx, t, e->xdata());
            continue;
        default: break;
        }
        if (t.code == 330 && !r13 && !owner) {  // the owner: written from the model
            owner = true;
            if (owner_handle != nullptr) *owner_handle = parse_handle(t);
            continue;
        }
        if (t.code >= 1000) fail(t.line, "extended data group " + std::to_string(t.code) + " before its 1001 group");
        // Common groups belong to the entity part wherever a file puts them, except MTEXT's column width.
        bool entity_part = !r13 || sub == "AcDbEntity";
        if (is_common_code(t.code) && (entity_part || !(type == "MTEXT" && t.code == 48))) {
            db::Value v = parse_value(t);
            if (t.code == 67 && v != db::Value{std::int16_t{1}}) continue;  // model space is the default
            for (std::size_t i = 0; i < std::size(kCommonCodes); ++i)
                if (kCommonCodes[i] == t.code) s.common[i].emplace_back(t.code, std::move(v));
            continue;
        }
        if ((r13 && (sub == "AcDbEntity" || is_kept_in_subclass(type, sub, t.code))) || is_kept_code(type, t.code)) {
            keep_tag(e->kept(), kept_under, t);
            continue;
        }
        if (db::point_y_code(t.code) != 0)
            s.kind.emplace_back(t.code, read_point(lx, t));
        else
            s.kind.emplace_back(t.code, parse_value(t));
    }
    std::size_t n = s.kind.size();
    for (const auto& c : s.common) n += c.size();
    e->groups().reserve(n);
    for (auto& c : s.common)
        for (auto& g : c) e->groups().push_back(std::move(g));
    for (auto& g : s.kind) e->groups().push_back(std::move(g));
    dxf_groups_to_radians(e->type, e->groups());
    return e;
}

}  // namespace planx::dxf
