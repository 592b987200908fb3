// An entity's groups before its -3 packed straight from the result buffers a program hands to
// ads_entmake: the bytes the packed form holds of what upper_names, normalize_groups and
// check_entity make of the same nodes, with no group list in between, for lists with nothing
// wrong in them. Anything else is declined, and the general route reads the list (and refuses
// it as it always did).
#pragma once

#include "ads.h"
#include "host/db/db_kinds.h"
#include "host/db/db_packed.h"
#include "host/db/db_group.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planx::db {

class Drawing;

class EntityPack {
public:
    // Reads the nodes up to the -3 (or the end). False at a node of no value (or an unknown type).
    bool scan(const resbuf* rb);

    // What scan found: the first node of group 0, or null; whether a 67 and an 8 were given; the
    // first 70 to 74's values (0 without: a vertex's flags and a face record's corners, as
    // group_int reads them of the stored groups); the nodes after the -3.
    const resbuf* type_node() const { return type_; }
    bool names_space() const { return space_; }
    bool names_layer() const { return layer_; }
    const std::array<int, 5>& ints() const { return ints_; }
    bool xdata_given() const { return xdata_given_; }
    const resbuf* xdata() const { return xdata_; }

    // Packs the scanned groups in the kind's stored form (`layer` standing for a missing 8) and
    // checks them as check_entity checks the stored groups (`defining`: the block being defined).
    // False when a group is missing or anything is wrong.
    bool pack(const Drawing& d, const KindRow& row, std::string_view layer, std::string_view defining,
              bool& layer_exists);
    // The packed groups, valid until the next pack.
    Bytes packed() const { return last_ != nullptr ? Bytes(last_->out.data(), last_->used) : Bytes(); }
    // The first 66's value in the stored form (0 without).
    int follows() const { return last_ != nullptr ? last_->follows : 0; }

private:
    struct Plan {
        const KindRow* row = nullptr;  // none yet
        bool face_record = false;
        std::vector<int> codes;
        std::vector<StoredStep> steps;
        std::uint64_t touched = 0;  // when it was last fitted or made
        // The list it packed last, for the next, which mostly differs in a few numbers (a mesh's
        // vertices in their points): its bytes, where each step's group starts, and what its
        // checks were made under.
        bool primed = false;
        std::vector<std::byte> out;
        std::size_t used = 0;  // the first bytes of out
        std::vector<std::uint32_t> at;  // each step's start, and the end after the last
        std::vector<bool> first;        // a step puts the first stored group of its code
        // The steps that put a given group, what patch walks: the node's value kind (its code's)
        // and the default a WhenSet group is left out at.
        struct Given {
            std::uint32_t step = 0, from = 0;
            int code = 0;
            GroupKind kind = GroupKind::None;
            bool first = false;
            const Value* dflt = nullptr;  // WhenSet only
        };
        std::vector<Given> given;
        std::int64_t drawing = 0;
        std::uint64_t table_changes = 0;
        const void* code_page = nullptr;
        std::string layer, defining;
        bool layer_exists = false;
        int follows = 0;
    };
    Plan* plan_for(const KindRow& row, bool face_record);
    // The plan's last list made this one by changing numbers in place: true when it did, false
    // when the list is to be packed whole; `fault` set when a number is not finite.
    bool patch(Plan& p, const Drawing& d, std::string_view defining, bool& fault);
    bool pack_whole(Plan& p, const Drawing& d, std::string_view layer, std::string_view defining);
    // Room for `size` bytes of step k's value in place of those it had, what follows moved along.
    static std::byte* resize_value(Plan& p, std::size_t k, std::size_t size);
    // check_entity's check of the first stored group of a name it reads (8, 6, 7, 2), given as text.
    static bool name_ok(const Drawing& d, const KindRow& row, int code, std::string_view text,
                        std::string_view defining, bool& layer_exists);

    // The nodes before the -3 and their codes: the first count_ of each (their room is kept).
    std::vector<const resbuf*> nodes_;
    std::vector<int> codes_;
    std::size_t count_ = 0;
    const resbuf* type_ = nullptr;
    const resbuf* xdata_ = nullptr;
    bool space_ = false, layer_ = false, xdata_given_ = false;
    std::array<int, 5> ints_{};
    // The plans of the last few lists of other codes (a mesh's header, vertices, face records and end).
    std::array<Plan, 4> plans_;
    std::uint64_t clock_ = 0;
    const Plan* last_ = nullptr;  // the one packed last
    std::string upper_;  // a name put upper case
};

}  // namespace planx::db
