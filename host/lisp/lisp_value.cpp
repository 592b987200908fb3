#include "host/lisp/lisp_value.h"

#include "host/db/db_drawing.h"

#include <algorithm>

namespace planx::lisp {

using db::upper;

Value Value::t() {
    Value v;
    v.type_ = Type::T;
    return v;
}

Value Value::integer(std::int32_t i) {
    Value v;
    v.type_ = Type::Int;
    v.int_ = i;
    return v;
}

Value Value::real(double r) {
    Value v;
    v.type_ = Type::Real;
    v.real_ = r;
    return v;
}

Value Value::string(std::string s) {
    Value v;
    v.type_ = Type::Str;
    v.text_ = std::move(s);
    return v;
}

Value Value::symbol(std::string_view name) {
    std::string up = upper(name);
    if (up == "NIL") return nil();
    if (up == "T") return t();
    Value v;
    v.type_ = Type::Sym;
    v.text_ = std::move(up);
    return v;
}

struct Value::Cells {
    std::vector<Value> cells;
    std::size_t first = 0;  // the first cell any list uses
};

Value Value::list(std::vector<Value> items) {
    if (items.empty()) return nil();
    Value v;
    v.type_ = Type::List;
    int deepest = 0;
    for (const auto& x : items) deepest = std::max(deepest, x.depth_);
    v.depth_ = deepest + 1;
    v.cells_ = std::make_shared<Cells>(Cells{std::move(items), 0});
    return v;
}

std::span<const Value> Value::items() const {
    if (!cells_) return {};
    return std::span<const Value>(cells_->cells).subspan(off_);
}

Value Value::dotted(std::vector<Value> items, Value tail) {
    if (tail.is_nil()) return list(std::move(items));
    if (items.empty()) return tail;
    bool tail_dotted = tail.dotted_;
    if (tail.type_ == Type::List) {
        items.insert(items.end(), tail.items().begin(), tail.items().end());
    } else {
        items.push_back(std::move(tail));
        tail_dotted = true;
    }
    Value v = list(std::move(items));
    v.dotted_ = tail_dotted;
    return v;
}

Value Value::cons(Value car, const Value& cdr) {
    if (cdr.type_ != Type::List) return pair(std::move(car), cdr);
    Value v = cdr;
    v.depth_ = std::max(cdr.depth_, car.depth_ + 1);
    Cells& c = *cdr.cells_;
    // The cell before the list is free when no other list has been made in front of it: the
    // lists sharing these cells all start at or after it, so none of them sees it change. A car
    // that holds these cells goes into new ones, so that no cells ever hold themselves.
    std::unordered_set<const Cells*> seen;
    if (cdr.off_ > 0 && cdr.off_ == c.first && !reaches(car, &c, seen)) {
        v.off_ = --c.first;
        c.cells[v.off_] = std::move(car);
        return v;
    }
    // New cells, with as much room again in front for the conses that usually follow.
    std::span<const Value> items = cdr.items();
    std::size_t room = std::max<std::size_t>(items.size(), 4);
    auto fresh = std::make_shared<Cells>();
    fresh->cells.resize(room);
    fresh->cells.push_back(std::move(car));
    fresh->cells.insert(fresh->cells.end(), items.begin(), items.end());
    fresh->first = room;
    v.cells_ = std::move(fresh);
    v.off_ = room;
    return v;
}

bool Value::reaches(const Value& v, const Cells* cells, std::unordered_set<const Cells*>& seen) {
    if (v.type_ != Type::List) return false;
    const Cells* mine = v.cells_.get();
    if (mine == cells) return true;
    if (!seen.insert(mine).second) return false;
    // Every cell in use, not only the list's own: the others share the same storage.
    for (std::size_t i = mine->first; i < mine->cells.size(); ++i)
        if (reaches(mine->cells[i], cells, seen)) return true;
    return false;
}

Value Value::rest() const {
    if (type_ != Type::List) return nil();
    std::span<const Value> all = items();
    if (dotted_ && all.size() == 2) return all.back();
    if (all.size() == 1) return nil();
    // Its depth stays that of the whole list: a bound, as the limits on nesting need.
    Value v = *this;
    ++v.off_;
    return v;
}

Value Value::pair(Value car, Value cdr) {
    std::vector<Value> items;
    items.push_back(std::move(car));
    return dotted(std::move(items), std::move(cdr));
}

Value Value::point(double x, double y) { return list({real(x), real(y)}); }

Value Value::point(double x, double y, double z) { return list({real(x), real(y), real(z)}); }

Value Value::ename(Name n) {
    Value v;
    v.type_ = Type::Ename;
    v.name_ = n;
    return v;
}

Value Value::pickset(Name n) {
    Value v;
    v.type_ = Type::Pickset;
    v.name_ = n;
    return v;
}

bool Value::is_point() const {
    std::span<const Value> all = items();
    if (type_ != Type::List || dotted_ || (all.size() != 2 && all.size() != 3)) return false;
    for (const auto& x : all)
        if (!x.is_number()) return false;
    return true;
}

bool Value::operator==(const Value& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::Nil:
    case Type::T: return true;
    case Type::Int: return int_ == o.int_;
    case Type::Real: return real_ == o.real_;
    case Type::Str:
    case Type::Sym: return text_ == o.text_;
    case Type::List:
        return dotted_ == o.dotted_ && ((cells_ == o.cells_ && off_ == o.off_) || std::ranges::equal(items(), o.items()));
    case Type::Ename:
    case Type::Pickset: return name_ == o.name_;
    }
    return false;
}

std::string_view type_name(Type t) {
    switch (t) {
    case Type::Nil: return "nil";
    case Type::T: return "T";
    case Type::Int: return "integer";
    case Type::Real: return "real";
    case Type::Str: return "string";
    case Type::Sym: return "symbol";
    case Type::List: return "list";
    case Type::Ename: return "entity name";
    case Type::Pickset: return "selection set";
    }
    return "value";
}

Value null_symbol() { return Value::symbol(""); }

bool is_null_symbol(const Value& v) { return v.type() == Type::Sym && v.text().empty(); }

}  // namespace planx::lisp
