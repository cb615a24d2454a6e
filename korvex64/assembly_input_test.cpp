#include "korvex64/assembly_input.h"

#include "korvex64/texts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace korvex64 {
namespace {

std::array<float, kInputSlots> Values(std::initializer_list<float> list)
{
    std::array<float, kInputSlots> v{};
    std::size_t i = 0;
    for (const float x : list) {
        v[i++] = x;
    }
    return v;
}

korvex::MaterialRecord WithBr(std::int32_t Br)
{
    korvex::MaterialRecord r;
    r.Br = Br;
    return r;
}

struct LimitCase {
    int type;
    int index;
    float value;
    std::optional<TextId> message;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << "type " << c.type << " box " << c.index << " value " << c.value;
}

class SizeLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SizeLimit, IsTestedRightAfterTheConversion)
{
    const LimitCase& c = GetParam();
    EXPECT_EQ(CheckSizeLimit(c.type, c.index, c.value), c.message);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SizeLimit,
                         ::testing::Values(
                             // 0.001 in single precision lies just above the double 0.001.
                             LimitCase{1, 0, 0.001f, std::nullopt}, LimitCase{1, 0, 0.0009f, TextId::SizeTooSmall},
                             LimitCase{9, 6, 0.0f, TextId::SizeTooSmall},
                             LimitCase{3, 3, 0.0009f, TextId::SizeTooSmall},
                             // The fourth box of types 10 and 11 may be 0, no other box of theirs.
                             LimitCase{10, 3, 0.0f, std::nullopt}, LimitCase{10, 3, -0.5f, TextId::UseDNotNegative},
                             LimitCase{11, 3, 0.0f, std::nullopt}, LimitCase{11, 3, -0.5f, TextId::UseL3NotNegative},
                             LimitCase{10, 2, 0.0f, TextId::SizeTooSmall},
                             LimitCase{11, 4, 0.0009f, TextId::SizeTooSmall}, LimitCase{11, 0, 0.001f, std::nullopt}));

struct RuleCase {
    const char* what;
    int type;
    std::array<float, kInputSlots> values;
    std::int32_t Br;
    std::optional<TextId> message;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.what;
}

class SizeRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SizeRules, GiveTheFirstFailingRulesMessage)
{
    const RuleCase& c = GetParam();
    const std::optional<TextId> message = CheckSizeRules(c.type, c.values, WithBr(c.Br));
    EXPECT_EQ(message, c.message) << (message ? Text(*message).toStdString() : std::string("accepted"));
}

// Type 10: DpN, dpn, dk, d, dpm, Dpm, hpn, hpm, hk.
const auto kRadial = Values({4, 2.2f, 2, 0.5f, 2.5f, 6, 1, 2, 1});
std::array<float, kInputSlots> Radial(int index, float value)
{
    auto v = kRadial;
    v[static_cast<std::size_t>(index)] = value;
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Types, SizeRules,
    ::testing::Values(
        // Type 1: delta, a, b, c, h1, h11, h2, h22, h3, h33.
        RuleCase{"1: c = 2a + delta", 1, Values({1, 1, 5, 3, 1, 1, 1, 1, 2, 1}), 5000, std::nullopt},
        RuleCase{"1: c < 2a + delta", 1, Values({1, 1, 5, 2.9f, 1, 1, 1, 1, 2, 1}), 5000, TextId::RuleType1},
        RuleCase{"1: h1 + h3 = b", 1, Values({1, 1, 3, 3, 1, 1, 1, 1, 2, 1}), 5000, TextId::RuleType1},
        RuleCase{"2: c = 2a + delta", 2, Values({1, 1, 5, 3, 4.9f, 1, 1, 1}), 5000, std::nullopt},
        RuleCase{"2: h1 = b", 2, Values({1, 1, 5, 3, 5, 1, 1, 1}), 5000, TextId::RuleType2},
        RuleCase{"3: no rule", 3, Values({9, 0.001f, 1, 1}), 5000, std::nullopt},
        // Type 6: delta, a, h11, t, L_mag, h22, c.
        RuleCase{"6: c < a", 6, Values({1, 2, 1, 1, 1, 1, 1.99f}), 5000, std::nullopt},
        RuleCase{"6: c = a", 6, Values({1, 2, 1, 1, 1, 1, 2}), 5000, TextId::RuleType6},
        // Type 7: delta, a, b, c, h1, h11; h1 is held against c.
        RuleCase{"7: h1 < c, above b", 7, Values({1, 1, 1, 3, 2, 1}), 5000, std::nullopt},
        RuleCase{"7: h1 = c", 7, Values({1, 1, 5, 3, 3, 1}), 5000, TextId::RuleType7},
        // Type 8: delta, h1, h11, D_magn, d_magn.
        RuleCase{"8: d_magn = D_magn", 8, Values({0.1f, 1, 1, 2, 2}), 5000, TextId::RuleType8},
        RuleCase{"8: delta = D_magn + d_magn", 8, Values({3, 1, 1, 2, 1}), 5000, TextId::RuleType8Gap},
        RuleCase{"8: delta just below D_magn + d_magn", 8, Values({2.9999998f, 1, 1, 2, 1}), 5000, std::nullopt},
        RuleCase{"10: the example", 10, kRadial, 5000, std::nullopt},
        RuleCase{"10: dpn = DpN", 10, Radial(1, 4), 5000, std::nullopt},
        RuleCase{"10: DpN = Dpm", 10, Radial(5, 4), 5000, std::nullopt},
        RuleCase{"10: d = dk", 10, Radial(3, 2), 5000, TextId::RuleType10Bore},
        RuleCase{"10: dk = dpn", 10, Radial(2, 2.2f), 5000, TextId::RuleType10Core},
        RuleCase{"10: dpn > DpN", 10, Radial(1, 4.1f), 5000, TextId::RuleType10Pole},
        RuleCase{"10: dpm = DpN", 10, Radial(4, 4), 5000, TextId::RuleType10MagnetBore},
        RuleCase{"10: DpN > Dpm", 10, Radial(5, 3.9f), 5000, TextId::RuleType10MagnetOuter},
        RuleCase{"10: dpm = dk", 10, Radial(4, 2), 5000, TextId::RuleType10MagnetCore},
        RuleCase{"10: dpm < dk", 10, Radial(4, 1), 5000, TextId::RuleType10MagnetCore},
        // Type 11: dm, d, D, L3, Lm, h.
        RuleCase{"11: Br 5000, limit 3", 11, Values({1, 1, 1.2f, 1, 1, 0.5f}), 5000, std::nullopt},
        RuleCase{"11: Br 14000, limit 1.07", 11, Values({1, 1, 1.2f, 1, 1, 0.5f}), 14000, TextId::MagneticSaturation},
        RuleCase{"11: d = D", 11, Values({1, 1.2f, 1.2f, 1, 1, 0.5f}), 14000, TextId::RuleType11Cup},
        RuleCase{"11: dm > d", 11, Values({1.1f, 1, 1.2f, 1, 1, 0.5f}), 14000, TextId::RuleType11Magnet},
        // The second ratio, (dm / 4) / h, against 15000 / Br = 1: equal passes.
        RuleCase{"11: wall ratio 1", 11, Values({1, 1, 3, 0, 1, 0.25f}), 15000, std::nullopt},
        RuleCase{"11: wall ratio above 1", 11, Values({1, 1, 3, 0, 1, 0.2499f}), 15000, TextId::MagneticSaturation}));

TEST(AssignInputValues, CopiesEachSlotOntoItsFieldAndNothingElse)
{
    korvex::AssemblyParams params;
    params.b = 9.0f;
    params.DpN = 8.0f;
    AssignInputValues(5, Values({0.1f, 2, 3, 4, 5, 77}), params);
    EXPECT_EQ(params.delta, 0.1f);
    EXPECT_EQ(params.D_nak, 2.0f);
    EXPECT_EQ(params.h1, 3.0f) << "d_nak";
    EXPECT_EQ(params.h11, 3.0f) << "d_nak";
    EXPECT_EQ(params.a, 4.0f);
    EXPECT_EQ(params.L_nak, 5.0f);
    EXPECT_EQ(params.b, 9.0f) << "fields the type does not list keep their values";
    EXPECT_EQ(params.DpN, 8.0f);

    AssignInputValues(6, Values({1, 2, 3, 4, 5, 6, 7}), params);
    EXPECT_EQ(params.h11, 3.0f);
    EXPECT_EQ(params.t, 4.0f);
    EXPECT_EQ(params.L_mag, 5.0f);
    EXPECT_EQ(params.h22, 6.0f);
    EXPECT_EQ(params.c, 7.0f);

    AssignInputValues(10, Values({1, 2, 3, 4, 5, 6, 7, 8, 9}), params);
    EXPECT_EQ((std::array<float, 9>{params.DpN, params.dpn, params.dk, params.d, params.dpm, params.Dpm, params.hpn,
                                    params.hpm, params.hk}),
              (std::array<float, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    AssignInputValues(11, Values({1, 2, 3, 0, 5, 6}), params);
    EXPECT_EQ((std::array<float, 6>{params.dm, params.d, params.D, params.L3, params.Lm, params.h}),
              (std::array<float, 6>{1, 2, 3, 0, 5, 6}));
    AssignInputValues(8, Values({1, 2, 3, 4, 5}), params);
    EXPECT_EQ((std::array<float, 5>{params.delta, params.h1, params.h11, params.D_magn, params.d_magn}),
              (std::array<float, 5>{1, 2, 3, 4, 5}));
    AssignInputValues(9, Values({1, 2, 3, 4, 5, 6, 7}), params);
    EXPECT_EQ((std::array<float, 7>{params.delta, params.a, params.b, params.c, params.h_pm, params.A_pm, params.D}),
              (std::array<float, 7>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace korvex64
