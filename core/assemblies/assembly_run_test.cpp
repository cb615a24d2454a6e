#include "core/assemblies/assembly_run.h"

#include "core/assemblies/assembly.h"
#include "core/assemblies/assembly_test_util.h"
#include "core/assemblies/attraction_force.h"
#include "core/assemblies/radial_gap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace korvex {
namespace {

using testing_util::Catalogue;
using testing_util::Filled;
using testing_util::kCupExample;
using testing_util::kLeakageTableExample;
using testing_util::kRadialGapExample;
using testing_util::kResultFields;

template <typename T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- A calculation that counts is the type's own calculation, bit for bit.

struct CompleteCase {
    const char* name;
    AssemblyType type;
    int grade;
    AssemblyParams params;
};

void PrintTo(const CompleteCase& c, std::ostream* os)
{
    *os << c.name;
}

// The type's own method, called directly as its description names it;
// whether it found a result.
bool RunOwnMethod(AssemblyType type, AssemblyParams& params, int grade, MaterialRecord& record,
                  AssemblyResults& results)
{
    switch (Describe(type).method) {
    case AssemblyMethod::LoadLine:
        return CalculateAssembly(type, params, Catalogue(), grade, record, results);
    case AssemblyMethod::RadialGap:
        return CalculateRadialGapSystem(params, Catalogue(), grade, record, results);
    case AssemblyMethod::AttractionForce:
        CalculateAttractionForce(params, Catalogue(), grade, record, results);
        return true;
    case AssemblyMethod::None:
        break;
    }
    return false;
}

class CompleteRun : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteRun, IsTheTypesCalculation)
{
    const CompleteCase& c = GetParam();
    const AssemblyResults before = Filled(kResultFields, 7.0f);

    AssemblyParams params = c.params;
    MaterialRecord record;
    AssemblyResults results = before;
    const AssemblyRunResult run = RunAssemblyCalculation(c.type, params, Catalogue(), c.grade, record, results);
    ASSERT_EQ(run.outcome, AssemblyRunOutcome::Complete);
    EXPECT_TRUE(run.complete());

    AssemblyParams directParams = c.params;
    MaterialRecord directRecord;
    AssemblyResults directResults = before;
    ASSERT_TRUE(RunOwnMethod(c.type, directParams, c.grade, directRecord, directResults));
    EXPECT_TRUE(SameBits(params, directParams));
    EXPECT_TRUE(SameBits(results, directResults));
    EXPECT_EQ(record, directRecord);
    // The radial-gap system leaves its record in the induction form.
    EXPECT_EQ(run.curveForm, c.type == AssemblyType::RadialGap ? CurveForm::Induction : CurveForm::Magnetization);
}

INSTANTIATE_TEST_SUITE_P(
    Types, CompleteRun,
    ::testing::Values(CompleteCase{"LoadLine", AssemblyType::ParallelMagnets, 0, kLeakageTableExample},
                      CompleteCase{
                          "RewritesC",
                          AssemblyType::PolePiecesOnMagnets,
                          25,
                          {.delta = 0.12f, .a = 2.4f, .c = 1.0f, .h11 = 1.3f, .h22 = 1.1f, .t = 0.9f, .L_mag = 1.6f}},
                      CompleteCase{"RadialGap", AssemblyType::RadialGap, 23, kRadialGapExample},
                      CompleteCase{"Cup", AssemblyType::Cup, 0, kCupExample}),
    [](const ::testing::TestParamInfo<CompleteCase>& info) { return std::string(info.param.name); });

// ---- Any other outcome changes nothing the caller holds.

struct RefusedCase {
    const char* name;
    AssemblyType type;
    int grade;
    AssemblyParams params;
    AssemblyRunOutcome outcome;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedRun : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRun, LeavesParamsRecordAndResultsAsTheyWere)
{
    const RefusedCase& c = GetParam();
    AssemblyParams params = c.params;
    MaterialRecord record{.Hc = 1, .H2 = 2, .M2 = 3, .H3 = 4, .M3 = 5, .H4 = 6, .M4 = 7, .Br = 8, .Mc = 9};
    const MaterialRecord recordBefore = record;
    const AssemblyResults before = Filled(kResultFields, 7.0f);
    AssemblyResults results = before;
    const AssemblyRunResult run = RunAssemblyCalculation(c.type, params, Catalogue(), c.grade, record, results);
    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_FALSE(run.complete());
    EXPECT_TRUE(SameBits(params, c.params));
    EXPECT_EQ(record, recordBefore);
    EXPECT_TRUE(SameBits(results, before));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RefusedRun,
    ::testing::Values(
        // A circuit whose inner permeance is negative: every size rule holds,
        // the scan finds nothing (the type-10 delta is not kept either).
        RefusedCase{"NoCrossing",
                    AssemblyType::RadialGap,
                    0,
                    {.DpN = 10.0f,
                     .dpn = 9.99f,
                     .dk = 9.0f,
                     .d = 1.0f,
                     .dpm = 9.001f,
                     .Dpm = 10.0f,
                     .hpn = 0.1f,
                     .hpm = 0.1f,
                     .hk = 1.0f},
                    AssemblyRunOutcome::NoCrossing},
        // The load-line angle rounds to 90 degrees.
        RefusedCase{"NoWorkingPoint",
                    AssemblyType::MagnetLegs,
                    5,
                    {.delta = 0.001f,
                     .a = 1.0f,
                     .b = 100.0f,
                     .c = 10.0f,
                     .h1 = 10.0f,
                     .h11 = 10.0f,
                     .h2 = 0.001f,
                     .h22 = 0.001f},
                    AssemblyRunOutcome::NoWorkingPoint},
        // Type 6 rewrites c on the way; a refusal keeps the entered one.
        RefusedCase{"NoWorkingPointKeepsTheEnteredC",
                    AssemblyType::PolePiecesOnMagnets,
                    0,
                    {.delta = 0.001f, .a = 10.0f, .c = 1.0f, .h11 = 10.0f, .h22 = 0.001f, .t = 10.0f, .L_mag = 100.0f},
                    AssemblyRunOutcome::NoWorkingPoint},
        // A force beyond single precision: Lm² overflows.
        RefusedCase{"NotFinite",
                    AssemblyType::Cup,
                    0,
                    {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .L3 = 0.0f, .Lm = 1.0e30f, .h = 0.5f},
                    AssemblyRunOutcome::NotFinite},
        // Sizes every rule of the dialog accepts whose results no circuit can
        // have. Type 9's gap is so narrow beside c that its leakage table is
        // continued far below its last row: SIGMA -0.573, B_pm -451 Gs.
        RefusedCase{"LeakageCoefficientBelowZero",
                    AssemblyType::ParallelMagnets,
                    0,
                    {.delta = 0.1f, .a = 6.0f, .b = 6.0f, .c = 6.0f, .h_pm = 2.0f, .A_pm = 2.0f, .D = 0.3f},
                    AssemblyRunOutcome::OutsideMethod},
        // SIGMA 0.174: the gap would carry more flux than the magnet, though
        // every other result is positive.
        RefusedCase{"LeakageCoefficientBelowOne",
                    AssemblyType::ParallelMagnets,
                    5,
                    {.delta = 0.5f, .a = 1.00192261f, .b = 2.0f, .c = 96.0f, .h_pm = 1.0f, .A_pm = 1.0f, .D = 16.0f},
                    AssemblyRunOutcome::OutsideMethod},
        // The scan brackets its crossing between a core field of -565 Oe, on
        // the steel's line continued through the origin, and 1437 Oe: B_pm
        // -377 Gs, Bk -40984 Gs (the type-10 delta is not kept either).
        RefusedCase{"NegativeInductionInTheCore",
                    AssemblyType::RadialGap,
                    5,
                    {.DpN = 3.0f,
                     .dpn = 1.0f,
                     .dk = 0.3f,
                     .d = 0.05f,
                     .dpm = 2.0f,
                     .Dpm = 3.0f,
                     .hpn = 1.0f,
                     .hpm = 0.3f,
                     .hk = 0.05f},
                    AssemblyRunOutcome::OutsideMethod},
        RefusedCase{"NoType", AssemblyType::None, 0, kRadialGapExample, AssemblyRunOutcome::Refused},
        RefusedCase{"GradeOutsideTheCatalogue", AssemblyType::RadialGap, MaterialCatalogue::kCount, kRadialGapExample,
                    AssemblyRunOutcome::Refused},
        RefusedCase{"NegativeGrade",
                    AssemblyType::Cup,
                    -1,
                    {.D = 3.0f, .d = 2.0f, .dm = 1.0f, .Lm = 1.0f},
                    AssemblyRunOutcome::Refused}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A shallow load line (s about 1.52) meets the line of a ferrite's first
// piece, chosen by the whole-number quotients M4/H4 = M2/H2 = 1, continued a
// little past Hc: the curve model's own choice, with B still above 0, is a
// result.
TEST(AssemblyRun, KeepsAFerritesWorkingPointPastHc)
{
    AssemblyParams params{.delta = 0.5f, .a = 0.1f, .h1 = 5.0f, .h11 = 5.0f};
    MaterialRecord record;
    AssemblyResults results;
    const int grade = 52;  // "28БА190", Hc 2388
    ASSERT_EQ(MaterialCatalogue::GroupOf(grade), MaterialGroup::Ferrite);
    const AssemblyRunResult run =
        RunAssemblyCalculation(AssemblyType::FacingMagnets, params, Catalogue(), grade, record, results);
    ASSERT_EQ(run.outcome, AssemblyRunOutcome::Complete);
    EXPECT_GT(results.H_pm, static_cast<float>(record.Hc));
    EXPECT_GT(results.B_pm, 0.0f);
}

// ---- The rules on the presented results.

struct RuleCase {
    ResultRule rule;
    float value;
    bool kept;
};

TEST(ResultRules, HoldAtTheirBoundsAndNotForNotANumber)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const RuleCase cases[] = {
        {ResultRule::FluxRatio, 1.0f, true},  // no leakage at all
        {ResultRule::FluxRatio, std::nextafter(1.0f, 0.0f), false},
        {ResultRule::FluxRatio, 0.0f, false},
        {ResultRule::FluxRatio, kNaN, false},
        {ResultRule::Magnitude, 0.0f, true},
        {ResultRule::Magnitude, -0.0f, true},  // a difference rounded to zero
        {ResultRule::Magnitude, -std::numeric_limits<float>::denorm_min(), false},
        {ResultRule::Magnitude, kNaN, false},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(KeepsRule(c.rule, c.value), c.kept) << static_cast<int>(c.rule) << " " << c.value;
    }
}

// ---- Over many sizes the dialog accepts, whatever is complete keeps the
// method's rules.

// A size as a user might type it: often a round one, else any of four
// decades' worth of digits from 0.001 to 100 cm; 0 now and then where the
// input may be 0. Drawn from the generator's bits alone, so the sequence is
// the same with every standard library.
float DrawSize(std::mt19937& bits, bool mayBeZero)
{
    constexpr std::array<float, 17> kRound{0.001f, 0.01f, 0.05f, 0.1f,  0.2f,  0.3f,  0.5f,  1.0f,  2.0f,
                                           3.0f,   5.0f,  6.0f,  10.0f, 16.0f, 50.0f, 96.0f, 100.0f};
    constexpr std::array<float, 5> kDecades{0.001f, 0.01f, 0.1f, 1.0f, 10.0f};
    const std::uint32_t kind = bits() % 100;
    if (mayBeZero && kind < 5) {
        return 0.0f;
    }
    if (kind < 40) {
        return kRound[bits() % kRound.size()];
    }
    const float mantissa = 1.0f + 9.0f * static_cast<float>(bits() >> 8) / 16777216.0f;
    return mantissa * kDecades[bits() % kDecades.size()];
}

struct Entry {
    int grade = 0;
    std::vector<float> values;
    AssemblyParams params;
};

// Sizes and a grade for `type` that pass what the dialog checks, in its
// order: each value's limit right after it is read, then the size rules
// over the mapped values with the grade's curve. Nothing when `tries`
// drawings give none.
std::optional<Entry> DrawAcceptedEntry(AssemblyType type, std::mt19937& bits, int tries)
{
    const std::span<const AssemblyInput> inputs = Describe(type).inputs;
    for (int i = 0; i < tries; ++i) {
        Entry entry;
        entry.grade = static_cast<int>(bits() % static_cast<std::uint32_t>(Catalogue().size()));
        bool accepted = true;
        for (std::size_t slot = 0; slot < inputs.size() && accepted; ++slot) {
            entry.values.push_back(DrawSize(bits, inputs[slot].whenNegative.has_value()));
            accepted = !CheckInputLimit(type, static_cast<int>(slot), entry.values.back()).has_value();
        }
        if (!accepted) {
            continue;
        }
        AssignInputValues(type, entry.values, entry.params);
        MaterialRecord curve;
        Catalogue().GetMaterialParams(entry.grade, curve);
        if (!CheckSizeRules(type, entry.params, curve).has_value()) {
            return entry;
        }
    }
    return std::nullopt;
}

std::string Entered(const Entry& entry)
{
    std::ostringstream text;
    text << "grade " << entry.grade << ", sizes";
    text.precision(9);
    for (const float value : entry.values) {
        text << ' ' << value;
    }
    return text.str();
}

// What the dialog shows is a magnitude, and a leakage coefficient is at
// least 1, stated here apart from the type table.
bool ShowsAnImpossibleResult(AssemblyType type, const AssemblyResults& results)
{
    for (const PresentedResult& shown : Describe(type).shown) {
        if (shown.field != nullptr && !(results.*shown.field >= 0.0f)) {
            return true;
        }
    }
    return Describe(type).method == AssemblyMethod::LoadLine && !(results.SIGMA >= 1.0f);
}

TEST(AssemblySearch, EveryCompleteRunOverRandomAcceptedSizesKeepsTheRules)
{
    constexpr int kEntriesPerType = 2000;
    std::mt19937 bits(20250321u);
    for (int code = 1; code <= kAssemblyTypeCount; ++code) {
        const AssemblyType type = AssemblyTypeOfCode(code);
        int complete = 0;
        int outsideMethod = 0;
        for (int n = 0; n < kEntriesPerType; ++n) {
            std::optional<Entry> entry = DrawAcceptedEntry(type, bits, 100000);
            ASSERT_TRUE(entry.has_value()) << "type " << code << ": the search finds no sizes the dialog accepts";
            MaterialRecord record;
            AssemblyResults results;
            const AssemblyRunResult run =
                RunAssemblyCalculation(type, entry->params, Catalogue(), entry->grade, record, results);
            outsideMethod += run.outcome == AssemblyRunOutcome::OutsideMethod ? 1 : 0;
            if (!run.complete()) {
                continue;
            }
            ++complete;
            if (ShowsAnImpossibleResult(type, results)) {
                ADD_FAILURE() << "type " << code << ", " << Entered(*entry) << ": complete with SIGMA " << results.SIGMA
                              << ", B_pm " << results.B_pm << ", Bk " << results.Bk;
                break;
            }
        }
        EXPECT_GT(complete, kEntriesPerType / 4) << "type " << code << ": the search should calculate";
        // The search reaches the sizes the rules are there for.
        if (type == AssemblyType::ParallelMagnets || type == AssemblyType::RadialGap) {
            EXPECT_GT(outsideMethod, 0) << "type " << code;
        }
    }
}

// ---- What a type presents is what its method fills.

// Each type presents only results its method fills (a result it does not
// fill stays without a value), the graph's working point (H_pm, B_pm) just
// where the method finds one, and the leakage coefficient with the rule of
// a flux ratio, every other result with that of a magnitude.
TEST(AssemblyTypes, PresentTheResultsTheirMethodFills)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    std::mt19937 bits(20250322u);
    for (int code = 1; code <= kAssemblyTypeCount; ++code) {
        const AssemblyType type = AssemblyTypeOfCode(code);
        const AssemblyTypeDescription& d = Describe(type);
        // Sizes whose calculation completes.
        std::optional<Entry> entry;
        for (int n = 0; n < 100 && !entry; ++n) {
            entry = DrawAcceptedEntry(type, bits, 100000);
            ASSERT_TRUE(entry.has_value()) << "type " << code;
            AssemblyParams params = entry->params;
            MaterialRecord record;
            AssemblyResults results;
            if (!RunAssemblyCalculation(type, params, Catalogue(), entry->grade, record, results).complete()) {
                entry.reset();
            }
        }
        ASSERT_TRUE(entry.has_value()) << "type " << code;
        AssemblyParams params = entry->params;
        MaterialRecord record;
        AssemblyResults results = Filled(kResultFields, kNaN);
        ASSERT_TRUE(RunOwnMethod(type, params, entry->grade, record, results)) << "type " << code;
        for (const PresentedResult& shown : d.shown) {
            if (shown.field == nullptr) {
                continue;
            }
            EXPECT_FALSE(std::isnan(results.*shown.field)) << "type " << code << ": presents what its method leaves";
            EXPECT_EQ(shown.rule,
                      shown.field == &AssemblyResults::SIGMA ? ResultRule::FluxRatio : ResultRule::Magnitude)
                << "type " << code;
        }
        EXPECT_EQ(d.workingPoint, !std::isnan(results.H_pm) && !std::isnan(results.B_pm)) << "type " << code;
    }
}

}  // namespace
}  // namespace korvex
