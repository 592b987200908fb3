// LISP values as the host's command line knows them: nil, T, integers (32 bits) and reals kept
// apart, strings, symbols, lists and dotted lists, entity names and selection-set names. Points
// are lists of two or three numbers. A list's elements are shared between its copies (values
// never change once made), so that passing a list around costs nothing; cdr and cons on the
// front of a list take no copy either, as a script's loops over lists expect.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace planx::lisp {

enum class Type { Nil, T, Int, Real, Str, Sym, List, Ename, Pickset };

using Name = std::array<std::int64_t, 2>;

class Value {
public:
    Value() = default;  // nil

    static Value nil() { return {}; }
    static Value t();
    static Value integer(std::int32_t i);
    static Value real(double r);
    static Value string(std::string s);
    // Symbols are kept in upper case; "nil" and "T" give those values.
    static Value symbol(std::string_view name);
    // An empty list is nil.
    static Value list(std::vector<Value> items);
    // (a b . tail): a tail that is a list is spliced in, a nil tail gives a proper list.
    static Value dotted(std::vector<Value> items, Value tail);
    static Value pair(Value car, Value cdr);
    // (car . cdr) as cons makes it: in front of a list the list's elements are shared.
    static Value cons(Value car, const Value& cdr);
    // The list without its first element (its tail for a pair); nil for nil.
    Value rest() const;
    static Value point(double x, double y);
    static Value point(double x, double y, double z);
    static Value ename(Name n);
    static Value pickset(Name n);

    Type type() const { return type_; }
    bool is_nil() const { return type_ == Type::Nil; }
    bool is_number() const { return type_ == Type::Int || type_ == Type::Real; }
    bool is_list() const { return type_ == Type::List; }  // nil is not counted here
    bool is_dotted() const { return type_ == Type::List && dotted_; }
    // A proper list of two or three numbers.
    bool is_point() const;

    std::int32_t as_int() const { return int_; }
    double as_real() const { return real_; }
    double number() const { return type_ == Type::Int ? static_cast<double>(int_) : real_; }
    // The text of a string or the name of a symbol.
    const std::string& text() const { return text_; }
    // The elements of a list; in a dotted list the last one is the tail.
    std::span<const Value> items() const;
    // How deeply lists nest in the value: 0 for an atom, 1 for a list of atoms.
    int depth() const { return depth_; }
    Name name() const { return name_; }

    // The same value: integers and reals are different values, as are strings and symbols.
    bool operator==(const Value& o) const;

private:
    Type type_ = Type::Nil;
    std::int32_t int_ = 0;
    double real_ = 0.0;
    std::string text_;
    // A list's elements are the cells from off_ to the end; the cells before the first one in
    // use are room for cons.
    struct Cells;
    // Whether the value holds, at any depth, a list that uses these cells.
    static bool reaches(const Value& v, const Cells* cells, std::unordered_set<const Cells*>& seen);
    std::shared_ptr<Cells> cells_;
    std::size_t off_ = 0;
    int depth_ = 0;
    bool dotted_ = false;
    Name name_{0, 0};
};

std::string_view type_name(Type t);

// The value of (princ) with nothing to print: a symbol without a name, which the command line
// does not show.
Value null_symbol();
bool is_null_symbol(const Value& v);

}  // namespace planx::lisp
