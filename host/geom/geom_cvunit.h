// Unit conversion over the host's unit table (host/data/units.txt; its format is told there).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace planx::geom {

class UnitTable {
public:
    // Reads a table from its text; lines that do not parse are skipped.
    static UnitTable parse(std::string_view text);
    // The host's own table, read once from its data folder (empty when the file is missing).
    static const UnitTable& host();

    // Converts between two units of one quantity; false for an unknown unit or units of two
    // different quantities.
    bool convert(double v, std::string_view from, std::string_view to, double& out) const;
    std::size_t size() const { return units_.size(); }

private:
    struct Unit {
        std::string quantity;
        double factor = 1.0;
    };
    const Unit* find(std::string_view name) const;
    std::unordered_map<std::string, Unit> units_;  // by lower-case name
};

}  // namespace planx::geom
