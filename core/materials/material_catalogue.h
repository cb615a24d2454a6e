// The built-in catalogue of 63 hard-magnetic grades. A grade is identified by
// its index, the same in the name list and the record array: 0-22 cast alloys,
// 23-35 rare-earth alloys, 36-62 ferrites.
#pragma once

#include "core/materials/material_record.h"

#include <string>
#include <vector>

namespace korvex {

enum class MaterialGroup { Cast, RareEarth, Ferrite };

class MaterialCatalogue {
public:
    static constexpr int kCount = 63;
    static constexpr int kFirstRareEarth = 23;
    static constexpr int kFirstFerrite = 36;

    // Replaces whatever the catalogue held by the built-in table.
    void LoadBuiltinMaterials();

    // Copies the eight curve values of grade `index` into `record` and leaves
    // its Mc as it was. `index` must lie in 0..size()-1: the windows only ever
    // pass the index of a selected list entry.
    void GetMaterialParams(std::int32_t index, MaterialRecord& record) const;

    [[nodiscard]] const std::vector<std::string>& names() const { return m_materialNames; }
    [[nodiscard]] const std::vector<MaterialRecord>& records() const { return m_pMaterials; }
    [[nodiscard]] int size() const { return static_cast<int>(m_materialNames.size()); }

    static MaterialGroup GroupOf(int index);

private:
    std::vector<std::string> m_materialNames;  // UTF-8
    std::vector<MaterialRecord> m_pMaterials;
};

}  // namespace korvex
