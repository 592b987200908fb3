// Selection filters as ads_ssget takes them: groups that must match the entity's (strings as
// wildcard patterns, table names without regard to case), -3 with the applications whose
// extended data the entity must carry, and -4 clauses: logical <AND AND>, <OR OR>, <XOR XOR>
// (two operands), <NOT NOT> (one), and a relational operator for the group after it
// (= != /= <> < <= > >= * and, for integers, & (any bit) and &= (all bits); points take one
// operator for every coordinate or three separated by commas, "<,>,*").
#pragma once

#include "ads.h"
#include "host/db/db_drawing.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace planx::select {

struct FilterNode;

class Filter {
public:
    Filter();
    ~Filter();
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;

    // Reads a filter list: 0, or the errno of the fault (56 to 67). A null list lets everything through.
    int compile(const db::Drawing& d, const resbuf* list);

    bool matches(const db::Drawing& d, const db::Entity& e) const;
    // False when the filter's tests of the kind turn away every entity of this type (whatever
    // else it has), so that a caller looking at many entities of one type may ask once.
    bool kind_may_pass(std::string_view type) const;
    // The same answer read from a list of the entity's whole view every time (what `matches` reads
    // in place where it can): for the cross-checks.
    bool matches_listed(const db::Drawing& d, const db::Entity& e) const;

    // The kind, and the layer and an application of the extended data when there are, that every
    // entity it lets through has, where the filter names them outright among its tests (upper
    // case, in plain letters); false when it names no kind so.
    bool names_kind(std::string& kind, std::optional<std::string>& layer, std::optional<std::string>& app) const;

    // The list it was read from (empty for a null list): two filters of equal lists let the same
    // entities through.
    const db::GroupList& source() const { return source_; }

private:
    std::unique_ptr<FilterNode> root_;
    db::GroupList source_;
    std::vector<const FilterNode*> early_;  // tests of root_ that need no copy of the entity's groups
    bool needs_view_ = true;                // whether any test of root_ reads the entity's groups
    bool early_decides_ = false;            // every test of root_ is an early one and reads no groups
};

}  // namespace planx::select
