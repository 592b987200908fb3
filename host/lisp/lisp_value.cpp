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

Value Value::list(std::vector<Value> items) {
    if (items.empty()) return nil();
    Value v;
    v.type_ = Type::List;
    int deepest = 0;
    for (const auto& x : items) deepest = std::max(deepest, x.depth_);
    v.depth_ = deepest + 1;
    v.items_ = std::make_shared<const std::vector<Value>>(std::move(items));
    return v;
}

const std::vector<Value>& Value::items() const {
    static const std::vector<Value> none;
    return items_ ? *items_ : none;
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
    if (type_ != Type::List || dotted_ || (items_->size() != 2 && items_->size() != 3)) return false;
    for (const auto& x : *items_)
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
    case Type::List: return dotted_ == o.dotted_ && (items_ == o.items_ || *items_ == *o.items_);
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
