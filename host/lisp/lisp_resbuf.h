// LISP values and the host's result-buffer chains, both ways. Chains made here are allocated
// as ads_newrb allocates (calloc, strings with malloc), so ads_relrb or free_chain releases them.
//
// A list is RTLB, its elements, RTLE; a dotted list has RTDOTE before its tail: (1 . "a") is
// RTLB RTSHORT RTDOTE RTSTR RTLE. A proper list of two or three numbers is a point (RTPOINT,
// RT3DPOINT). Integers that fit in a short are RTSHORT, others RTLONG.
#pragma once

#include "ads.h"
#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_value.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace planx::lisp {

void free_chain(resbuf* rb);

struct ChainDeleter {
    void operator()(resbuf* rb) const { free_chain(rb); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// A fresh buffer of this type (zeroed), or null when memory runs out.
resbuf* new_buffer(short type);

struct ChainResult {
    Chain chain;  // null for an empty sequence
    std::string error;
    bool ok() const { return error.empty(); }
};

// One value, or a sequence of values one after the other (the arguments of a call). Symbols
// have no result-buffer form and are an error.
ChainResult to_chain(const Value& v);
ChainResult to_chain(std::span<const Value> values);

struct ValuesResult {
    std::vector<Value> values;
    std::string error;
    bool ok() const { return error.empty(); }
};

// A chain as the values it holds in order. RTVOID and RTNONE hold none; group codes and unknown
// types, unbalanced RTLB/RTLE and a misplaced RTDOTE are errors.
ValuesResult from_chain(const resbuf* rb);

// A value an application returned (ads_retlist and the like): a chain holding one value gives
// it, an empty one nil, several a list of them.
std::optional<Value> result_value(const resbuf* rb, std::string* error = nullptr);
// The same as an evaluation result: the value, or a failure saying why there is none.
Result result_of_chain(const resbuf* rb);

// An entity or table list (buffers typed by group code, as ads_entget gives them) as an
// association list: (code . value) per group, points as (code x y z), extended data after -3
// as (-3 ("APP" (1000 . "text") ...) ...).
std::optional<Value> entity_list_value(const resbuf* rb, std::string* error = nullptr);
// The other way, for ads_entmod, ads_entmake and the filters of ads_ssget: each group as a buffer
// typed by its code (a point from two or three numbers). Anything else is "bad DXF group: ...".
ChainResult entity_chain(const Value& alist);

}  // namespace planx::lisp
