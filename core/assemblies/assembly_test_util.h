// What the assembly tests and benchmarks share: the built-in catalogue, the
// worked examples of the methods, and field tables of the assembly records,
// each field by name, so that a test can compare or check all fields of a
// record in one loop.
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/materials/material_catalogue.h"

#include <array>
#include <string_view>

namespace korvex::testing_util {

// The 63 built-in grades, loaded once.
inline const MaterialCatalogue& Catalogue()
{
    static const MaterialCatalogue catalogue = [] {
        MaterialCatalogue c;
        c.LoadBuiltinMaterials();
        return c;
    }();
    return catalogue;
}

// The worked examples of the methods (sizes in cm), whose results the tests
// hold to the bit: type 9 with every size 1 (its leakage table between rows
// and columns), type 3 whose load line meets the curve's arc, the radial-gap
// system of type 10 and the cup of type 11 with a gap L3.
inline constexpr AssemblyParams kLeakageTableExample{
    .delta = 1.0f, .a = 1.0f, .b = 1.0f, .c = 1.0f, .h_pm = 1.0f, .A_pm = 1.0f, .D = 1.0f};
inline constexpr AssemblyParams kFacingMagnetsExample{.delta = 0.1f, .a = 2.0f, .h1 = 2.0f, .h11 = 2.0f};
inline constexpr AssemblyParams kRadialGapExample{
    .DpN = 4.0f, .dpn = 2.2f, .dk = 2.0f, .d = 0.5f, .dpm = 2.5f, .Dpm = 6.0f, .hpn = 1.0f, .hpm = 2.0f, .hk = 1.0f};
inline constexpr AssemblyParams kCupExample{.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 1.0f, .Lm = 1.0f};

template <typename Record>
struct Field {
    std::string_view name;
    float Record::*member;
};

using ResultField = Field<AssemblyResults>;
using ParamField = Field<AssemblyParams>;

#define KORVEX_FIELD(R, f) \
    Field<R>               \
    {                      \
#f, &R::f          \
    }

inline constexpr std::array<ResultField, 32> kResultFields{{
    KORVEX_FIELD(AssemblyResults, SIGMA),    KORVEX_FIELD(AssemblyResults, G_delta),
    KORVEX_FIELD(AssemblyResults, l_m),      KORVEX_FIELD(AssemblyResults, alpha),
    KORVEX_FIELD(AssemblyResults, alphaDeg), KORVEX_FIELD(AssemblyResults, S_m),
    KORVEX_FIELD(AssemblyResults, S_delta),  KORVEX_FIELD(AssemblyResults, B_pm),
    KORVEX_FIELD(AssemblyResults, B_rz),     KORVEX_FIELD(AssemblyResults, H_pm),
    KORVEX_FIELD(AssemblyResults, H_rz),     KORVEX_FIELD(AssemblyResults, B_aver),
    KORVEX_FIELD(AssemblyResults, G1),       KORVEX_FIELD(AssemblyResults, G2),
    KORVEX_FIELD(AssemblyResults, G3),       KORVEX_FIELD(AssemblyResults, G4),
    KORVEX_FIELD(AssemblyResults, G5),       KORVEX_FIELD(AssemblyResults, G6),
    KORVEX_FIELD(AssemblyResults, G7),       KORVEX_FIELD(AssemblyResults, G8),
    KORVEX_FIELD(AssemblyResults, G9),       KORVEX_FIELD(AssemblyResults, G10),
    KORVEX_FIELD(AssemblyResults, G11),      KORVEX_FIELD(AssemblyResults, A_out),
    KORVEX_FIELD(AssemblyResults, Gin),      KORVEX_FIELD(AssemblyResults, Gout),
    KORVEX_FIELD(AssemblyResults, Gtot),     KORVEX_FIELD(AssemblyResults, S_k),
    KORVEX_FIELD(AssemblyResults, F),        KORVEX_FIELD(AssemblyResults, Hk),
    KORVEX_FIELD(AssemblyResults, Bk),       KORVEX_FIELD(AssemblyResults, B_gap),
}};

inline constexpr std::array<ParamField, 32> kParamFields{{
    KORVEX_FIELD(AssemblyParams, delta),  KORVEX_FIELD(AssemblyParams, a),      KORVEX_FIELD(AssemblyParams, b),
    KORVEX_FIELD(AssemblyParams, c),      KORVEX_FIELD(AssemblyParams, h1),     KORVEX_FIELD(AssemblyParams, h11),
    KORVEX_FIELD(AssemblyParams, h2),     KORVEX_FIELD(AssemblyParams, h22),    KORVEX_FIELD(AssemblyParams, h3),
    KORVEX_FIELD(AssemblyParams, h33),    KORVEX_FIELD(AssemblyParams, t),      KORVEX_FIELD(AssemblyParams, L_nak),
    KORVEX_FIELD(AssemblyParams, D_magn), KORVEX_FIELD(AssemblyParams, d_magn), KORVEX_FIELD(AssemblyParams, L_mag),
    KORVEX_FIELD(AssemblyParams, D_nak),  KORVEX_FIELD(AssemblyParams, h_pm),   KORVEX_FIELD(AssemblyParams, A_pm),
    KORVEX_FIELD(AssemblyParams, D),      KORVEX_FIELD(AssemblyParams, DpN),    KORVEX_FIELD(AssemblyParams, dpn),
    KORVEX_FIELD(AssemblyParams, dk),     KORVEX_FIELD(AssemblyParams, d),      KORVEX_FIELD(AssemblyParams, dpm),
    KORVEX_FIELD(AssemblyParams, Dpm),    KORVEX_FIELD(AssemblyParams, hpn),    KORVEX_FIELD(AssemblyParams, hpm),
    KORVEX_FIELD(AssemblyParams, hk),     KORVEX_FIELD(AssemblyParams, dm),     KORVEX_FIELD(AssemblyParams, L3),
    KORVEX_FIELD(AssemblyParams, Lm),     KORVEX_FIELD(AssemblyParams, h),
}};

#undef KORVEX_FIELD

static_assert(sizeof(AssemblyResults) == kResultFields.size() * sizeof(float), "a result field is missing");
static_assert(sizeof(AssemblyParams) == kParamFields.size() * sizeof(float), "a dimension is missing");

// Every field of `record` set to `value`.
template <typename Record, std::size_t N>
Record Filled(const std::array<Field<Record>, N>& fields, float value)
{
    Record record;
    for (const auto& field : fields) {
        record.*field.member = value;
    }
    return record;
}

}  // namespace korvex::testing_util
