#include "host/select/sel_filter.h"

#include "host/db/db_entities.h"
#include "host/db/db_kinds.h"
#include "host/db/db_packed_scan.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_viewcache.h"
#include "host/geom/geom_wcmatch.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace planx::select {

namespace {

// The host's filter error numbers.
constexpr int kEndOfList = 56, kMissingOperand = 57, kBadOpcode = 58, kNesting = 59, kMismatch = 60,
              kArgCount = 61, kTooDeep = 62, kBadCode = 63, kBadString = 64, kBadVector = 65, kBadReal = 66;
constexpr int kMaxNesting = 256;
constexpr double kEqualTol = 1e-10;

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Any, BitAny, BitAll };

std::optional<Op> parse_op(const std::string& s) {
    if (s == "=") return Op::Eq;
    if (s == "!=" || s == "/=" || s == "<>") return Op::Ne;
    if (s == "<") return Op::Lt;
    if (s == "<=") return Op::Le;
    if (s == ">") return Op::Gt;
    if (s == ">=") return Op::Ge;
    if (s == "*") return Op::Any;
    if (s == "&") return Op::BitAny;
    if (s == "&=") return Op::BitAll;
    return std::nullopt;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

template <class T>
bool compare(Op op, T a, T b) {
    switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return a != b;
    case Op::Lt: return a < b;
    case Op::Le: return a <= b;
    case Op::Gt: return a > b;
    case Op::Ge: return a >= b;
    case Op::Any: return true;
    default: return false;
    }
}

bool compare_real(Op op, double a, double b) {
    bool eq = std::fabs(a - b) <= kEqualTol;
    switch (op) {
    case Op::Eq: return eq;
    case Op::Ne: return !eq;
    case Op::Lt: return a < b && !eq;
    case Op::Le: return a < b || eq;
    case Op::Gt: return a > b && !eq;
    case Op::Ge: return a > b || eq;
    case Op::Any: return true;
    default: return false;
    }
}

std::optional<std::int64_t> as_int(const db::Value& v) {
    if (const auto* p = std::get_if<std::int16_t>(&v)) return *p;
    if (const auto* p = std::get_if<std::int32_t>(&v)) return *p;
    if (const auto* p = std::get_if<std::int64_t>(&v)) return *p;
    return std::nullopt;
}

}  // namespace

// The entity's groups as the program sees them and, for a code they lack, its kind's default:
// what a filter tests, read in place. Either a list of the view's groups, or the entity itself
// when its stored groups are its view already (made or changed in the view's form): then the
// view is its kind (0), its handle (5) and those groups, read without decoding them.
struct FilterView {
    const db::GroupList* groups = nullptr;
    const db::Entity* stored = nullptr;
    const db::KindRow* row = nullptr;

    // Visits the groups of a code; `each` returns false to stop.
    template <class Each>
    void each_of_code(int code, Each each) const {
        if (groups != nullptr) {
            for (const auto& g : *groups)
                if (g.code == code && !each(g.value)) return;
            return;
        }
        if (stored == nullptr) return;
        if (code == 0) return void(each(db::Value(stored->type)));
        if (code == 5) return void(each(db::Value(db::handle_text(stored->handle))));
        stored->each_group([&](const db::Group& g) { return g.code != code || each(g.value); });
    }

    // The default of a code the groups lack (the common groups' first, then the kind's), or null.
    const db::Value* default_of(int code) const {
        for (const auto& k : db::common_groups())
            if (k.code == code && !std::holds_alternative<std::monostate>(k.dflt)) return &k.dflt;
        if (row != nullptr)
            for (const auto& k : row->groups)
                if (k.code == code && !std::holds_alternative<std::monostate>(k.dflt)) return &k.dflt;
        return nullptr;
    }
};

struct FilterNode {
    enum Kind { And, Or, Xor, Not, Test, Apps } kind = And;
    std::vector<std::unique_ptr<FilterNode>> children;
    // Test
    db::Group want;
    Op ops[3] = {Op::Eq, Op::Eq, Op::Eq};
    std::string want_upper;  // a name-valued string test's pattern, upper case
    bool literal = false;    // the pattern has no wildcard: it matches only the text itself
    // Apps
    std::vector<std::string> apps;  // patterns, upper case
    std::vector<bool> literal_apps;  // the pattern of the same place has no wildcard

    bool eval(const FilterView& view, const db::Entity& e) const;
};

namespace {

// Table names and kinds are compared without regard to case, other texts as they are.
bool name_code(int code) { return code == 0 || code == 2 || code == 3 || code == 6 || code == 7 || code == 8; }

// A string test against a text the entity has.
bool test_text(const FilterNode& n, const std::string& want, std::string_view have) {
    if (n.ops[0] == Op::Any) return true;
    bool names = name_code(n.want.code);
    bool m = n.literal ? (names ? db::same_name(have, n.want_upper) : have == want)
                       : (names ? geom::geom_wcmatch(db::upper(have), n.want_upper) : geom::geom_wcmatch(have, want));
    return n.ops[0] == Op::Ne ? !m : m;
}

bool test_value(const FilterNode& n, const db::Value& have) {
    const db::Value& w = n.want.value;
    if (const auto* ws = std::get_if<std::string>(&w)) {
        const auto* hs = std::get_if<std::string>(&have);
        return hs != nullptr && test_text(n, *ws, *hs);
    }
    if (const auto* wr = std::get_if<double>(&w)) {
        const auto* hr = std::get_if<double>(&have);
        return hr != nullptr && compare_real(n.ops[0], *hr, *wr);
    }
    if (const auto* wp = std::get_if<db::Point3>(&w)) {
        const auto* hp = std::get_if<db::Point3>(&have);
        if (hp == nullptr) return false;
        for (int i = 0; i < 3; ++i)
            if (!compare_real(n.ops[i], (*hp)[i], (*wp)[i])) return false;
        return true;
    }
    if (auto wi = as_int(w)) {
        auto hi = as_int(have);
        if (!hi) return false;
        if (n.ops[0] == Op::BitAny) return (*hi & *wi) != 0;
        if (n.ops[0] == Op::BitAll) return (*hi & *wi) == *wi;
        return compare(n.ops[0], *hi, *wi);
    }
    if (const auto* we = std::get_if<db::EntRef>(&w)) {
        const auto* he = std::get_if<db::EntRef>(&have);
        return he != nullptr && compare(n.ops[0], he->id, we->id);
    }
    return have == w ? n.ops[0] != Op::Ne : n.ops[0] == Op::Ne;
}

}  // namespace

bool FilterNode::eval(const FilterView& view, const db::Entity& e) const {
    switch (kind) {
    case And:
        for (const auto& c : children)
            if (!c->eval(view, e)) return false;
        return true;
    case Or:
        for (const auto& c : children)
            if (c->eval(view, e)) return true;
        return false;
    case Xor: return children[0]->eval(view, e) != children[1]->eval(view, e);
    case Not: return !children[0]->eval(view, e);
    case Apps:
        if (!e.has_xdata()) return false;
        for (std::size_t k = 0; k < apps.size(); ++k) {
            struct Look {
                const std::string& pattern;
                bool literal;
                bool found = false;
            } look{apps[k], literal_apps[k]};
            auto test = [&look](std::string_view app) {
                // (names of other lengths are other names, without a call)
                look.found = look.found ||
                             (look.literal ? app.size() == look.pattern.size() && db::same_name(app, look.pattern)
                                           : geom::geom_wcmatch(db::upper(app), look.pattern));
            };
            // Read in place when packed, as each_xdata_app reads them, without a call through a function.
            if (e.packed_state().xdata) {
                db::scan_xdata_apps(e.packed_xdata(), test);
            } else {
                for (const auto& section : e.xdata()) test(section.app);
            }
            if (!look.found) return false;
        }
        return true;
    case Test: {
        bool listed = false, passed = false;
        view.each_of_code(want.code, [&](const db::Value& v) {
            listed = true;
            passed = test_value(*this, v);
            return !passed;
        });
        if (listed) return passed;
        const db::Value* dflt = view.default_of(want.code);
        return dflt != nullptr && test_value(*this, *dflt);
    }
    }
    return false;
}

namespace {

struct Parser {
    const db::GroupList& g;
    std::size_t i = 0;
    int error = 0;

    int fail(int code) {
        if (error == 0) error = code;
        return error;
    }

    // The operators of a relational test for a group of this kind.
    bool set_ops(FilterNode& n, const std::string& text) {
        db::GroupKind kind = db::group_kind(n.want.code);
        if (n.want.code == 0 || kind == db::GroupKind::String) {
            auto op = parse_op(trim(text));
            if (!op || (*op != Op::Eq && *op != Op::Ne && *op != Op::Any)) return fail(kBadString), false;
            n.ops[0] = *op;
            return true;
        }
        if (kind == db::GroupKind::Point) {
            std::vector<std::string> parts;
            std::size_t start = 0;
            for (;;) {
                std::size_t c = text.find(',', start);
                parts.push_back(trim(text.substr(start, c == std::string::npos ? std::string::npos : c - start)));
                if (c == std::string::npos) break;
                start = c + 1;
            }
            if (parts.size() != 1 && parts.size() != 3) return fail(kBadVector), false;
            for (std::size_t k = 0; k < 3; ++k) {
                auto op = parse_op(parts[parts.size() == 1 ? 0 : k]);
                if (!op || *op == Op::BitAny || *op == Op::BitAll) return fail(kBadVector), false;
                n.ops[k] = *op;
            }
            return true;
        }
        auto op = parse_op(trim(text));
        if (!op) return fail(kBadOpcode), false;
        if (kind == db::GroupKind::Real && (*op == Op::BitAny || *op == Op::BitAll)) return fail(kBadReal), false;
        n.ops[0] = *op;
        return true;
    }

    std::unique_ptr<FilterNode> test(const db::Group& grp) {
        if (grp.code == -1 || grp.code == -2 || grp.code >= 1000 ||
            std::holds_alternative<std::monostate>(grp.value)) {
            fail(kBadCode);
            return nullptr;
        }
        auto n = std::make_unique<FilterNode>();
        n->kind = FilterNode::Test;
        n->want = grp;
        if (grp.code == 0) n->want.code = 0;
        if (const std::string* w = grp.str()) {
            if (name_code(grp.code)) n->want_upper = db::upper(*w);
            n->literal = !w->empty() && w->find_first_of("#@.*?~[`,") == std::string::npos;
        }
        return n;
    }

    // Items up to the closing clause `close` (empty at the top), appended to `into`.
    bool items(FilterNode& into, const std::string& close, int depth) {
        if (depth > kMaxNesting) return fail(kTooDeep), false;
        while (i < g.size()) {
            const db::Group& grp = g[i];
            if (grp.code == -3) {
                ++i;
                auto n = std::make_unique<FilterNode>();
                n->kind = FilterNode::Apps;
                while (i < g.size() && g[i].code == 1001 && g[i].str() != nullptr) {
                    n->literal_apps.push_back(geom::geom_wcmatch_literal(*g[i].str()));
                    n->apps.push_back(db::upper(*g[i++].str()));
                }
                if (n->apps.empty()) return fail(kMissingOperand), false;
                into.children.push_back(std::move(n));
                continue;
            }
            if (grp.code != -4) {
                auto n = test(grp);
                if (!n) return false;
                into.children.push_back(std::move(n));
                ++i;
                continue;
            }
            const std::string* s = grp.str();
            std::string word = s ? db::upper(trim(*s)) : std::string();
            ++i;
            bool vector_ops = word.find(',') != std::string::npos;
            if (!vector_ops && word.size() > 1 && word[0] == '<' && parse_op(word) == std::nullopt) {
                auto n = std::make_unique<FilterNode>();
                std::string name = word.substr(1);
                if (name == "AND") n->kind = FilterNode::And;
                else if (name == "OR") n->kind = FilterNode::Or;
                else if (name == "XOR") n->kind = FilterNode::Xor;
                else if (name == "NOT") n->kind = FilterNode::Not;
                else return fail(kBadOpcode), false;
                if (!items(*n, name + ">", depth + 1)) return false;
                std::size_t count = n->children.size();
                if ((n->kind == FilterNode::Xor && count != 2) || (n->kind == FilterNode::Not && count != 1) ||
                    count == 0)
                    return fail(kArgCount), false;
                into.children.push_back(std::move(n));
                continue;
            }
            if (!vector_ops && word.size() > 1 && word.back() == '>' && parse_op(word) == std::nullopt) {
                std::string name = word.substr(0, word.size() - 1);
                if (name != "AND" && name != "OR" && name != "XOR" && name != "NOT") return fail(kBadOpcode), false;
                if (close.empty()) return fail(kNesting), false;
                if (word != close) return fail(kMismatch), false;
                return true;
            }
            // A relational operator: it applies to the group after it.
            if (!vector_ops && !parse_op(word)) return fail(kBadOpcode), false;
            if (i >= g.size()) return fail(kEndOfList), false;
            if (g[i].code == -4 || g[i].code == -3) return fail(kMissingOperand), false;
            auto n = test(g[i]);
            if (!n) return false;
            if (!set_ops(*n, *s)) return false;
            ++i;
            into.children.push_back(std::move(n));
        }
        if (!close.empty()) return fail(kEndOfList), false;
        return true;
    }
};

// Where the entity's view is read: kept for the entity (a filter's candidates are read again
// soon), or built here.
const db::GroupList& filter_groups(const db::Drawing& d, const db::Entity& e, db::GroupList& scratch) {
    if (const db::GroupList* kept = db::kept_entity_view(d, e, true)) return *kept;
    scratch = db::entity_view(d, e);
    return scratch;
}

// Whether a test the whole filter needs can already fail on the entity itself, before its groups
// are copied into a view: its kind (group 0), its layer (8) and its applications. A filter names
// those first as a rule, so most entities of a drawing are turned away here at no cost.
bool cheap_test(const FilterNode& n) {
    return n.kind == FilterNode::Apps || (n.kind == FilterNode::Test && (n.want.code == 0 || n.want.code == 8));
}

// False only when the test fails on the view too. The view's kind is the entity's type (a record's
// groups hold no kind); its layers are the entity's layer groups, or "0" when it has none.
bool passes_early(const FilterNode& n, const db::Entity& e) {
    if (n.kind == FilterNode::Apps) return n.eval({}, e);
    const auto* want = std::get_if<std::string>(&n.want.value);
    if (n.want.code == 0) return want == nullptr || test_text(n, *want, e.type);
    bool any = false, passed = false;
    if (e.packed_state().groups) {
        // Read in place: only a layer group is looked at, a text one as the view it is.
        constexpr auto kText = static_cast<std::uint8_t>(db::Value(std::string()).index());
        const db::Bytes packed = e.packed_groups();
        db::Group whole;
        db::scan_code(packed, 8, [&](const db::GroupRef& g, std::size_t start) {
            any = true;
            if (want != nullptr) {
                passed = g.kind == kText && test_text(n, *want, g.bytes);
            } else {
                db::read_packed_group(packed, start, whole);
                passed = test_value(n, whole.value);
            }
            return !passed;
        });
    } else {
        for (const db::Group& g : e.groups()) {
            if (g.code != 8) continue;
            any = true;
            passed = test_value(n, g.value);
            if (passed) break;
        }
    }
    return passed || (!any && (want == nullptr || test_text(n, *want, "0")));
}

// Whether the node's outcome depends on the entity's groups: only the applications' tests do not.
bool needs_view(const FilterNode& n) {
    if (n.kind == FilterNode::Test) return true;
    if (n.kind == FilterNode::Apps) return false;
    return std::any_of(n.children.begin(), n.children.end(), [](const auto& c) { return needs_view(*c); });
}

}  // namespace

Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

int Filter::compile(const db::Drawing& d, const resbuf* list) {
    root_.reset();
    source_.clear();
    early_.clear();
    needs_view_ = true;
    early_decides_ = false;
    if (list == nullptr) return 0;
    auto groups = db::resbuf_to_groups(d, list);
    if (!groups) return kBadCode;
    auto root = std::make_unique<FilterNode>();
    Parser p{*groups};
    if (!p.items(*root, "", 0)) return p.error;
    for (const auto& c : root->children)
        if (cheap_test(*c)) early_.push_back(c.get());
    // The kind is in the record itself and whether it has extended data too; its layer is a read
    // of its groups: the tests that touch the least come first.
    auto cost = [](const FilterNode* n) { return n->kind == FilterNode::Apps ? 1 : n->want.code == 0 ? 0 : 2; };
    std::stable_sort(early_.begin(), early_.end(), [&](auto* a, auto* b) { return cost(a) < cost(b); });
    needs_view_ = needs_view(*root);
    early_decides_ = !needs_view_ && early_.size() == root->children.size();
    root_ = std::move(root);
    source_ = std::move(*groups);
    return 0;
}

bool Filter::names_kind(std::string& kind, std::optional<std::string>& layer, std::optional<std::string>& app) const {
    kind.clear();
    layer.reset();
    app.reset();
    auto plain = [](const std::string& name) {
        return !name.empty() &&
               std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    for (const FilterNode* n : early_) {
        if (n->kind == FilterNode::Apps) {
            for (std::size_t i = 0; i < n->apps.size() && !app; ++i)
                if (n->literal_apps[i] && plain(n->apps[i])) app = n->apps[i];
            continue;
        }
        if (n->kind != FilterNode::Test || !n->literal || n->ops[0] != Op::Eq) continue;
        if (n->want.str() == nullptr || !plain(n->want_upper)) continue;
        if (n->want.code == 0) kind = n->want_upper;
        else if (n->want.code == 8) layer = n->want_upper;
    }
    return !kind.empty();
}

bool Filter::matches_listed(const db::Drawing& d, const db::Entity& e) const {
    if (!root_) return true;
    db::GroupList scratch;
    return root_->eval({&filter_groups(d, e, scratch), nullptr, db::kind_row(e.type)}, e);
}

bool Filter::kind_may_pass(std::string_view type) const {
    for (const FilterNode* n : early_) {
        if (n->kind != FilterNode::Test || n->want.code != 0) continue;
        // (as passes_early tests the kind)
        const auto* want = std::get_if<std::string>(&n->want.value);
        if (want != nullptr && !test_text(*n, *want, type)) return false;
    }
    return true;
}

bool Filter::matches(const db::Drawing& d, const db::Entity& e) const {
    if (!root_) return true;
    for (const FilterNode* n : early_)
        if (!passes_early(*n, e)) return false;
    if (needs_view_) {
        if (e.view_form() == &fs::ansi_code_page()) return root_->eval({nullptr, &e, db::kind_row(e.type)}, e);
        return matches_listed(d, e);
    }
    // Tests of applications only (a scan for a program's entities): what passes is read again soon.
    if (!early_decides_ && !root_->eval({}, e)) return false;
    db::keep_entity_view(d, e);
    return true;
}

}  // namespace planx::select
