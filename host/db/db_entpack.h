// An entity's groups before its -3 packed straight from the result buffers a program hands to
// ads_entmake: the bytes the packed form holds of what upper_names, normalize_groups and
// check_entity make of the same nodes, with no group list in between, for lists with nothing
// wrong in them. Anything else is declined, and the general route reads the list (and refuses
// it as it always did).
#pragma once

#include "ads.h"
#include "host/db/db_kinds.h"
#include "host/db/db_packed.h"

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
    // first 70's value (0 without); the nodes after the -3.
    const resbuf* type_node() const { return type_; }
    bool names_space() const { return space_; }
    bool names_layer() const { return layer_; }
    int flags() const { return flags_; }
    bool xdata_given() const { return xdata_given_; }
    const resbuf* xdata() const { return xdata_; }

    // Packs the scanned groups in the kind's stored form (`layer` standing for a missing 8) and
    // checks them as check_entity checks the stored groups (`defining`: the block being defined).
    // False when a group is missing or anything is wrong.
    bool pack(const Drawing& d, const KindRow& row, std::string_view layer, std::string_view defining,
              bool& layer_exists);
    // The packed groups, valid until the next pack.
    Bytes packed() const { return Bytes(bytes_.data(), used_); }
    // The first 66's value in the stored form (0 without).
    int follows() const { return follows_; }

private:
    struct Plan {
        const KindRow* row = nullptr;  // none yet
        bool face_record = false;
        std::vector<int> codes;
        std::vector<StoredStep> steps;
        std::uint64_t used = 0;
    };
    const Plan* plan_for(const KindRow& row, bool face_record);
    std::byte* room(std::size_t n) {
        if (bytes_.size() - used_ < n) grow(n);
        return bytes_.data() + used_;
    }
    void grow(std::size_t n);

    std::vector<const resbuf*> nodes_;
    std::vector<int> codes_;
    const resbuf* type_ = nullptr;
    const resbuf* xdata_ = nullptr;
    bool space_ = false, layer_ = false, xdata_given_ = false;
    int flags_ = 0;
    int follows_ = 0;
    // The plans of the last few lists of other codes (a mesh's header, vertices, face records and end).
    std::array<Plan, 4> plans_;
    std::uint64_t clock_ = 0;
    std::vector<std::byte> bytes_;
    std::size_t used_ = 0;
    std::string upper_;  // a name put upper case
};

}  // namespace planx::db
