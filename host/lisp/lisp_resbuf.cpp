/*
 * Converts between LISP values and linked result buffers in both directions, for call arguments
 * and returned values as well as for entity lists typed by group code. Outgoing values pass
 * through a Builder that appends buffers to a chain it owns, and finish hands over either that
 * chain or an error. Incoming chains are only read: from_chain rebuilds nested lists with an
 * explicit stack, while entity_list_value makes one association per group and gathers extended
 * data separately. Allocation and release must agree on which types own heap storage, because
 * free_chain decides from restype alone what to free.
 */
#include "host/lisp/lisp_resbuf.h"

#include "host/db/db_group.h"
#include "host/db/db_resbuf.h"
#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_read.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace planx::lisp {

namespace {

// Which member of the resval union, if any, points to heap memory that must be freed along with
// the buffer.
enum class Owns { Nothing, String, Binary };

// As ads_relrb releases a buffer: by what its type carries (owner and pointer codes are names).
Owns owned_storage(int type) {
    // Tested before the kind, so a type that carries no value never has its union read as a
    // pointer.
    if (db::resbuf_valueless(type)) return Owns::Nothing;
    switch (db::resbuf_kind(type)) {
    case db::GroupKind::String: return Owns::String;
    case db::GroupKind::Binary: return Owns::Binary;
    default: return Owns::Nothing;
    }
}

// The copy comes from malloc because free_chain releases strings with free. The size includes the
// terminating zero; null means memory ran out.
char* copy_text(const std::string& s) {
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (p) std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// Appends buffers at the end of a chain under construction.
class Builder {
public:
    // Owns every buffer added so far, so a Builder abandoned halfway releases its partial chain.
    Chain head;
    // Non-empty means the build failed; finish looks at this rather than at the boolean results.
    std::string error;

    // The buffer is linked before its value is filled in. If a later allocation for that value
    // fails, the chain already owns the buffer and frees it, its zeroed pointer being harmless to
    // free.
    resbuf* add(short type) {
        resbuf* rb = new_buffer(type);
        if (!rb) {
            error = "out of memory";
            return nullptr;
        }
        if (!head)
            head.reset(rb);
        else
            tail_->rbnext = rb;
        // A plain pointer to the last buffer, which makes each append constant time; ownership
        // stays with head.
        tail_ = rb;
        return rb;
    }

    // Appends one value, calling itself for list elements with depth raised by one. False means
    // error is set and the chain may be incomplete.
    bool value(const Value& v, int depth) {
        if (depth > max_depth) {
            error = "lists nested too deeply";
            return false;
        }
        switch (v.type()) {
        case Type::Nil: return add(RTNIL) != nullptr;
        case Type::T: return add(RTT) != nullptr;
        case Type::Int: {
            std::int32_t i = v.as_int();
            // The range test includes both ends: 32767 goes out as RTSHORT, 32768 as RTLONG.
            if (i >= std::numeric_limits<short>::min() && i <= std::numeric_limits<short>::max()) {
                resbuf* rb = add(RTSHORT);
                if (rb) rb->resval.rint = static_cast<short>(i);
                return rb != nullptr;
            }
            resbuf* rb = add(RTLONG);
            if (rb) rb->resval.rlong = i;
            return rb != nullptr;
        }
        case Type::Real: {
            resbuf* rb = add(RTREAL);
            if (rb) rb->resval.rreal = v.as_real();
            return rb != nullptr;
        }
        case Type::Str: {
            resbuf* rb = add(RTSTR);
            if (!rb) return false;
            rb->resval.rstring = copy_text(v.text());
            if (!rb->resval.rstring) error = "out of memory";
            return rb->resval.rstring != nullptr;
        }
        case Type::Sym: error = "a symbol has no result-buffer form: " + v.text(); return false;
        case Type::Ename:
        case Type::Pickset: {
            resbuf* rb = add(v.type() == Type::Ename ? RTENAME : RTPICKS);
            if (rb) {
                rb->resval.rlname[0] = v.name()[0];
                rb->resval.rlname[1] = v.name()[1];
            }
            return rb != nullptr;
        }
        case Type::List: break;
        }
        const auto& items = v.items();
        // Points must be recognised before general lists. Their coordinates are stored as doubles,
        // so (1 2) goes out as one RTPOINT and from_chain reads it back as (1.0 2.0).
        if (v.is_point()) {
            resbuf* rb = add(items.size() == 2 ? RTPOINT : RT3DPOINT);
            if (!rb) return false;
            for (std::size_t i = 0; i < items.size(); ++i) rb->resval.rpoint[i] = items[i].number();
            return true;
        }
        if (!add(RTLB)) return false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The last item of a dotted list is its tail, so the marker goes just before it: (1 2
            // . 3) becomes RTLB, 1, 2, RTDOTE, 3, RTLE.
            if (v.is_dotted() && i + 1 == items.size() && !add(RTDOTE)) return false;
            if (!value(items[i], depth + 1)) return false;
        }
        return add(RTLE) != nullptr;
    }

private:
    resbuf* tail_ = nullptr;
};

// Gives an error or a chain, not both. On error the partial chain stays in the Builder and is
// freed when that goes out of scope.
ChainResult finish(Builder& b) {
    ChainResult r;
    if (!b.error.empty()) {
        r.error = std::move(b.error);
        return r;
    }
    r.chain = std::move(b.head);
    return r;
}

// Two upper-case digits a byte, high half first: the bytes 31 and 160 give "1FA0". A null buffer
// or a count of zero or less gives an empty string.
std::string hex_bytes(const char* buf, int n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; buf && i < n; ++i) {
        // Through unsigned char, since a negative char would index outside the digits.
        auto c = static_cast<unsigned char>(buf[i]);
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

// A null string pointer reads as empty text, as std::string must not be built from null.
std::string text_of(const resbuf* rb) { return rb->resval.rstring ? rb->resval.rstring : ""; }

}  // namespace

resbuf* new_buffer(short type) {
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    // The zero fill leaves rbnext null and the value pointers null, so a buffer can end a chain or
    // be freed before anything is stored in it.
    if (rb) rb->restype = type;
    return rb;
}

void free_chain(resbuf* rb) {
    while (rb) {
        // Read before the buffer is freed, since rbnext lies inside it.
        resbuf* next = rb->rbnext;
        switch (owned_storage(rb->restype)) {
        case Owns::String: std::free(rb->resval.rstring); break;
        case Owns::Binary: std::free(rb->resval.rbinary.buf); break;
        case Owns::Nothing: break;
        }
        std::free(rb);
        rb = next;
    }
}

ChainResult to_chain(const Value& v) {
    Builder b;
    // The result can be ignored because each failure also sets b.error, which finish checks.
    b.value(v, 0);
    return finish(b);
}

ChainResult to_chain(std::span<const Value> values) {
    Builder b;
    for (const auto& v : values)
        if (!b.value(v, 0)) break;
    return finish(b);
}

// Each RTLB pushes an open list and each RTLE pops one, turning it into a value for the list
// below. For RTLB 1 RTDOTE "a" RTLE the inner entry collects 1 and "a" with has_tail set, then
// becomes (1 . "a") at the top level.
ValuesResult from_chain(const resbuf* rb) {
    struct Open {
        std::vector<Value> items;
        bool dot = false;       // RTDOTE seen: the next value is the tail
        bool has_tail = false;  // the tail is read: only RTLE may follow
    };
    // The first entry is the top level, not a list; it stays on the stack throughout and ends up
    // holding the result.
    std::vector<Open> stack(1);
    ValuesResult out;
    // Drops the values read so far, so a failed result carries only its message.
    auto fail = [&](std::string message) {
        out.values.clear();
        out.error = std::move(message);
        return std::move(out);
    };
    for (; rb; rb = rb->rbnext) {
        // Valid only until the stack grows or shrinks, which is why the value is stored through a
        // fresh reference after the switch.
        Open& top = stack.back();
        if (top.has_tail && rb->restype != RTLE) return fail("more than one value after RTDOTE");
        Value v;
        switch (rb->restype) {
        case RTLB:
            // The stack holds one entry more than there are open lists, so max_depth lists may be
            // open at once, as many as Builder::value will write.
            if (stack.size() > static_cast<std::size_t>(max_depth)) return fail("lists nested too deeply");
            stack.emplace_back();
            continue;
        case RTLE: {
            if (stack.size() == 1) return fail("RTLE without RTLB");
            if (top.dot && !top.has_tail) return fail("RTDOTE without a tail");
            Open done = std::move(stack.back());
            stack.pop_back();
            if (done.has_tail) {
                // The tail was pushed as the last item and is taken off again here. If it is
                // itself a list, Value::dotted splices it in: (1 . (2 3)) becomes (1 2 3).
                Value tail = std::move(done.items.back());
                done.items.pop_back();
                v = Value::dotted(std::move(done.items), std::move(tail));
            } else {
                // RTLB followed directly by RTLE gives nil, since Value::list turns no items into
                // nil.
                v = Value::list(std::move(done.items));
            }
            break;
        }
        case RTDOTE:
            // A dot needs an open list, at least one element before it, and no earlier dot in the
            // same list.
            if (stack.size() == 1 || top.items.empty() || top.dot) return fail("misplaced RTDOTE");
            top.dot = true;
            continue;
        // These add no element at all, unlike RTNIL, which adds a nil.
        case RTVOID:
        case RTNONE: continue;
        case RTNIL: break;
        case RTT: v = Value::t(); break;
        case RTSHORT: v = Value::integer(rb->resval.rint); break;
        case RTLONG: v = Value::integer(rb->resval.rlong); break;
        case RTREAL:
        case RTANG:
        case RTORINT: v = Value::real(rb->resval.rreal); break;
        case RTSTR: v = Value::string(text_of(rb)); break;
        case RTPOINT: v = Value::point(rb->resval.rpoint[0], rb->resval.rpoint[1]); break;
        case RT3DPOINT: v = Value::point(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]); break;
        case RTENAME: v = Value::ename({rb->resval.rlname[0], rb->resval.rlname[1]}); break;
        case RTPICKS: v = Value::pickset({rb->resval.rlname[0], rb->resval.rlname[1]}); break;
        default: return fail("unexpected result buffer type " + std::to_string(rb->restype));
        }
        // After RTLE this is the enclosing list, so a finished list is stored like any other value
        // and can itself be a tail.
        Open& into = stack.back();
        into.items.push_back(std::move(v));
        if (into.dot) into.has_tail = true;
    }
    // Anything above the first entry is a list that was never closed.
    if (stack.size() != 1) return fail("RTLB without RTLE");
    out.values = std::move(stack.front().items);
    return out;
}

// Nullopt means failure, and the reason is written only if error is not null. An empty chain and a
// lone RTNIL both give nil, so the caller can't tell them apart.
std::optional<Value> result_value(const resbuf* rb, std::string* error) {
    ValuesResult r = from_chain(rb);
    if (!r.ok()) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    if (r.values.empty()) return Value::nil();
    if (r.values.size() == 1) return std::move(r.values.front());
    return Value::list(std::move(r.values));
}

// Groups before -3 go straight to groups. After it, a 1001 starts an application and later groups
// join it, so -3, 1001 "APP", 1000 "text" gives (-3 ("APP" (1000 . "text"))).
std::optional<Value> entity_list_value(const resbuf* rb, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<Value> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    std::vector<Value> groups;
    std::vector<Value> apps;  // extended data, after -3
    std::vector<Value> app;   // the application being read: its name, then its groups
    bool in_xdata = false;
    for (; rb; rb = rb->rbnext) {
        // RTDXF0 stands for group code 0 in a chain, so it is mapped back before the code is
        // looked up or put in the list.
        int code = rb->restype == RTDXF0 ? 0 : rb->restype;
        if (code == -3) {
            // Nothing is added yet: the -3 group is assembled after the loop, once its
            // applications are complete.
            in_xdata = true;
            continue;
        }
        if (in_xdata && code == 1001) {
            // A new name closes the application before it; the first one has nothing to close.
            if (!app.empty()) apps.push_back(Value::list(std::move(app)));
            // A moved-from vector has no guaranteed contents, so it is emptied before reuse.
            app.clear();
            app.push_back(Value::string(text_of(rb)));
            continue;
        }
        // After -3, only codes from 1000 up are accepted, and only once a 1001 has named their
        // application.
        if (in_xdata && (code < 1000 || app.empty()))
            return fail("group " + std::to_string(code) + " in extended data outside an application");
        Value v;
        switch (db::resbuf_kind(code)) {
        case db::GroupKind::String: v = Value::string(text_of(rb)); break;
        case db::GroupKind::Real: v = Value::real(rb->resval.rreal); break;
        case db::GroupKind::Int16: v = Value::integer(rb->resval.rint); break;
        case db::GroupKind::Int32: v = Value::integer(rb->resval.rlong); break;
        case db::GroupKind::Int64: {
            // The 64-bit value sits in the first rlname slot. LISP integers have 32 bits, so
            // 3000000000 comes out as a real.
            std::int64_t i = rb->resval.rlname[0];
            v = i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max()
                    ? Value::integer(static_cast<std::int32_t>(i))
                    : Value::real(static_cast<double>(i));
            break;
        }
        case db::GroupKind::EName: v = Value::ename({rb->resval.rlname[0], rb->resval.rlname[1]}); break;
        case db::GroupKind::Binary:
            v = Value::string(hex_bytes(rb->resval.rbinary.buf, rb->resval.rbinary.clen));
            break;
        case db::GroupKind::Point: {
            // Points are proper lists of the code and three coordinates, not dotted pairs, so they
            // skip the pair made at the end of the loop.
            const double* p = rb->resval.rpoint;
            (in_xdata ? app : groups)
                .push_back(
                    Value::list({Value::integer(code), Value::real(p[0]), Value::real(p[1]), Value::real(p[2])}));
            continue;
        }
        case db::GroupKind::None: return fail("unexpected group code " + std::to_string(code));
        }
        (in_xdata ? app : groups).push_back(Value::pair(Value::integer(code), std::move(v)));
    }
    // The last application has no following 1001 to close it.
    if (!app.empty()) apps.push_back(Value::list(std::move(app)));
    // A -3 with no applications after it still gives a group, (-3).
    if (in_xdata) {
        std::vector<Value> x{Value::integer(-3)};
        for (auto& a : apps) x.push_back(std::move(a));
        groups.push_back(Value::list(std::move(x)));
    }
    return Value::list(std::move(groups));
}

namespace {

// Takes both cases, though hex_bytes writes only upper case; -1 marks any other character.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One group of an association list appended to the chain; false (with the error) when it is no group.
bool add_group(Builder& b, const Value& g, bool in_xdata) {
    auto bad = [&] {
        b.error = "bad DXF group: " + print(g);
        return false;
    };
    if (!g.is_list() || g.items().front().type() != Type::Int) return bad();
    const auto& items = g.items();
    std::int32_t code = items.front().as_int();
    // Handled only at the outer level. Inside an application -3 falls through to the range check
    // and is refused, so the recursion goes one level deep.
    if (code == -3 && !in_xdata) {
        if (g.is_dotted()) return bad();
        if (!b.add(-3)) return false;
        // Each application becomes a 1001 buffer with its name, followed by its groups: ("APP"
        // (1000 . "text")) gives 1001 "APP", then 1000 "text".
        for (std::size_t i = 1; i < items.size(); ++i) {
            const Value& app = items[i];
            if (!app.is_list() || app.is_dotted() || app.items().front().type() != Type::Str) {
                b.error = "bad DXF group: " + print(app);
                return false;
            }
            resbuf* name = b.add(1001);
            if (!name) return false;
            name->resval.rstring = copy_text(app.items().front().text());
            if (!name->resval.rstring) return false;
            for (std::size_t k = 1; k < app.items().size(); ++k)
                if (!add_group(b, app.items()[k], true)) return false;
        }
        return true;
    }
    // These bounds also guarantee that the casts of code to short below lose nothing.
    if (code < -5 || code > 1071 || (in_xdata && code < 1000)) return bad();
    // (code . value), or (code x y [z]) for a point.
    bool pair = g.is_dotted() && items.size() == 2;
    // Binding to the temporary nil keeps it alive as long as v. It is never used as a value, since
    // a group that is no pair is refused before the switch.
    const Value& v = pair ? items[1] : Value::nil();
    // Codes without a value are treated as None and end up refused.
    db::GroupKind kind = db::resbuf_valueless(code) ? db::GroupKind::None : db::resbuf_kind(code);
    if (kind == db::GroupKind::Point) {
        // The count includes the code: three items for x and y, four with z.
        if (g.is_dotted() || items.size() < 3 || items.size() > 4) return bad();
        for (std::size_t i = 1; i < items.size(); ++i)
            if (!items[i].is_number()) return bad();
        resbuf* rb = b.add(static_cast<short>(code));
        if (!rb) return false;
        // With only x and y given, z stays 0 from the zeroed buffer.
        for (std::size_t i = 1; i < items.size(); ++i) rb->resval.rpoint[i - 1] = items[i].number();
        return true;
    }
    // Everything but a point must be dotted: (code value) is refused where (code . value) is
    // accepted.
    if (!pair) return bad();
    resbuf* rb = nullptr;
    switch (kind) {
    case db::GroupKind::String:
    case db::GroupKind::Binary: {
        if (v.type() != Type::Str) return bad();
        const std::string& t = v.text();
        if (kind == db::GroupKind::String) {
            if (!(rb = b.add(static_cast<short>(code)))) return false;
            rb->resval.rstring = copy_text(t);
            if (!rb->resval.rstring) b.error = "out of memory";
            return rb->resval.rstring != nullptr;
        }
        // Binary chunks are written as their bytes in hexadecimal, as entity_list_value gives them.
        if (t.size() % 2 != 0 || t.size() / 2 > static_cast<std::size_t>(std::numeric_limits<short>::max())) return bad();
        // Decoded in full before a buffer is added, so bad digits leave no half-filled buffer. The
        // size check above keeps the count within the short clen, at most 32767 bytes from 65534
        // digits.
        std::string bytes;
        for (std::size_t i = 0; i < t.size(); i += 2) {
            int hi = hex_digit(t[i]), lo = hex_digit(t[i + 1]);
            if (hi < 0 || lo < 0) return bad();
            // "1F" gives 1 * 16 + 15 = 31.
            bytes += static_cast<char>(hi * 16 + lo);
        }
        if (!(rb = b.add(static_cast<short>(code)))) return false;
        rb->resval.rbinary.clen = static_cast<short>(bytes.size());
        // At least one byte is requested, because malloc(0) may return null and would look like
        // running out of memory.
        rb->resval.rbinary.buf = static_cast<char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
        if (!rb->resval.rbinary.buf) {
            b.error = "out of memory";
            return false;
        }
        std::memcpy(rb->resval.rbinary.buf, bytes.data(), bytes.size());
        return true;
    }
    case db::GroupKind::Real:
        // Integers are accepted too and stored as doubles.
        if (!v.is_number()) return bad();
        if (!(rb = b.add(static_cast<short>(code)))) return false;
        rb->resval.rreal = v.number();
        return true;
    case db::GroupKind::Int16:
        // A value outside the short range is refused rather than cut down to 16 bits.
        if (v.type() != Type::Int || v.as_int() < std::numeric_limits<short>::min() ||
            v.as_int() > std::numeric_limits<short>::max())
            return bad();
        if (!(rb = b.add(static_cast<short>(code)))) return false;
        rb->resval.rint = static_cast<short>(v.as_int());
        return true;
    case db::GroupKind::Int32:
    case db::GroupKind::Int64:
        if (v.type() != Type::Int) return bad();
        if (!(rb = b.add(static_cast<short>(code)))) return false;
        // The two kinds use different union members; a 64-bit value goes in rlname[0], where
        // entity_list_value reads it.
        if (kind == db::GroupKind::Int32) rb->resval.rlong = v.as_int();
        else rb->resval.rlname[0] = v.as_int();
        return true;
    case db::GroupKind::EName:
        if (v.type() != Type::Ename) return bad();
        if (!(rb = b.add(static_cast<short>(code)))) return false;
        rb->resval.rlname[0] = v.name()[0];
        rb->resval.rlname[1] = v.name()[1];
        return true;
    case db::GroupKind::Point:
    case db::GroupKind::None: break;
    }
    return bad();
}

}  // namespace

ChainResult entity_chain(const Value& alist) {
    Builder b;
    // Nil is a valid empty list: it has no items, so the result is a null chain without an error.
    if (!alist.is_nil() && (!alist.is_list() || alist.is_dotted())) {
        b.error = "bad argument type: listp: " + print(alist);
    } else {
        for (const Value& g : alist.items())
            if (!add_group(b, g, false)) break;
    }
    return finish(b);
}

Result result_of_chain(const resbuf* rb) {
    std::string error;
    auto v = result_value(rb, &error);
    if (!v) return Result::fail(error.empty() ? "bad value" : error);
    return Result::of(*v);
}

}  // namespace planx::lisp
