/*
 * Tests for how the assembly input unit maps the core's assembly checks and run outcomes onto
 * texts, and how it gives slot labels, pictures and result captions. The expected strings are the
 * English edition's texts, so they match only when `Text` resolves through `EnglishTexts`. A
 * parameterised suite pairs each `AssemblyCheck` with its message. Plain tests cover the run
 * outcomes, hidden slots, the picture order and the result boxes.
 */
#include "korvex64/assembly_input.h"

#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace korvex64 {
namespace {

using korvex::AssemblyCheck;
using korvex::AssemblyType;

// One parameter of the suite: a check and its expected message as UTF-8, converted with
// `QString::fromUtf8` before the comparison.
struct CheckCase {
    AssemblyCheck check;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and names a failing parameter by its message
// instead of printing raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.message;
}

class CheckMessage : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckMessage, IsTheTextOfTheRefusal)
{
    // The id goes through the edition's `Text`, so the comparison is with the string the user
    // sees, not with the id.
    EXPECT_EQ(Text(AssemblyCheckText(GetParam().check)), QString::fromUtf8(GetParam().message));
}

// Every check the core knows, with its message.
INSTANTIATE_TEST_SUITE_P(
    AllChecks, CheckMessage,
    ::testing::Values(CheckCase{AssemblyCheck::SizeTooSmall, "Each size must exceed 0.001 cm"},
                      CheckCase{AssemblyCheck::BoreNegative, "Use d >= 0"},
                      CheckCase{AssemblyCheck::ArmatureDistanceNegative, "Use L3 >= 0"},
                      CheckCase{AssemblyCheck::LegsTooCloseOrShort, "Use c >= 2a+delta and b > h1+h3"},
                      CheckCase{AssemblyCheck::MagnetLegsTooCloseOrShort, "Use c >= 2a+delta and b > h1"},
                      CheckCase{AssemblyCheck::MagnetNotNarrowerThanShoe, "Use c < a"},
                      CheckCase{AssemblyCheck::PolePieceNotBelowMagnetWidth, "Use c > h1"},
                      CheckCase{AssemblyCheck::RingBoreNotBelowOuter, "Use D_magn > d_magn"},
                      CheckCase{AssemblyCheck::GapNotBelowRingDiameters, "Use delta < D_magn+d_magn"},
                      CheckCase{AssemblyCheck::CoreBoreNotBelowCore, "Use d < dk"},
                      CheckCase{AssemblyCheck::CoreNotBelowPlateBore, "Use dk < dpn"},
                      CheckCase{AssemblyCheck::PlateBoreBeyondPlate, "Use dpn <= DpN"},
                      CheckCase{AssemblyCheck::MagnetBoreNotBelowPlate, "Use dpm < DpN"},
                      CheckCase{AssemblyCheck::PlateBeyondMagnet, "Use DpN <= Dpm"},
                      CheckCase{AssemblyCheck::MagnetBoreNotBeyondCore, "Use dpm > dk"},
                      CheckCase{AssemblyCheck::CupBoreNotBelowOuter, "Use D > d"},
                      CheckCase{AssemblyCheck::MagnetWiderThanCupBore, "Use d >= dm"},
                      CheckCase{AssemblyCheck::MagneticSaturation,
                                "Magnetic saturation!\nReduce diameter of magnet or increase dimensions of cup"}));

TEST(AssemblyRunText, OnlyAScanWithoutACrossingSaysSo)
{
    using korvex::AssemblyRunOutcome;
    // Only a scan without a crossing gets its own message; each of the other outcomes listed below
    // shares the general refusal.
    EXPECT_EQ(AssemblyRunText(AssemblyRunOutcome::NoCrossing), TextId::NoOperatingPoint);
    for (const AssemblyRunOutcome outcome : {AssemblyRunOutcome::NoWorkingPoint, AssemblyRunOutcome::NotFinite,
                                             AssemblyRunOutcome::OutsideMethod, AssemblyRunOutcome::Refused}) {
        EXPECT_EQ(AssemblyRunText(outcome), TextId::CantPerformCalculation);
    }
}

TEST(AssemblySlots, HiddenSlotsKeepTheTemplatesLabels)
{
    // FacingMagnets shows four slots, yet slot 4, the fifth, still answers the template's "h1", so
    // a hidden slot keeps a label.
    EXPECT_EQ(VisibleSlots(AssemblyType::FacingMagnets), 4);
    EXPECT_EQ(SlotLabel(AssemblyType::FacingMagnets, 2), "h1");
    EXPECT_EQ(SlotLabel(AssemblyType::FacingMagnets, 4), "h1") << "the template's fifth label";
    EXPECT_EQ(SlotLabel(AssemblyType::RoundMagnetsWithTips, 2), "d_nak");
    // Slot 10 of MagnetBetweenLegs has no label at all and gives an empty string, unlike a hidden
    // slot that keeps one.
    EXPECT_EQ(SlotLabel(AssemblyType::MagnetBetweenLegs, 10), QString());
    EXPECT_EQ(VisibleSlots(AssemblyType::None), 0);
    // None shows no slots, but slot 0 still answers the template's "delta".
    EXPECT_EQ(SlotLabel(AssemblyType::None, 0), "delta");
}

TEST(AssemblyPictures, FollowTheChoosersOrder)
{
    // Codes run from 1 while `kAssemblyPictures` counts from 0, so code 1 is compared with element
    // 0.
    for (int code = 1; code <= korvex::kAssemblyTypeCount; ++code) {
        EXPECT_EQ(AssemblyPictureId(korvex::AssemblyTypeOfCode(code)), kAssemblyPictures[code - 1]);
    }
    EXPECT_EQ(AssemblyPictureId(AssemblyType::None), 0);
}

TEST(AssemblyResultCaptions, CaptionEachResultTheTypePresents)
{
    // Collects the captions in box order, empty ones included, so that both the position and the
    // text are checked.
    const auto captions = [](AssemblyType type) {
        QStringList list;
        for (const ResultBox& box : ResultBoxes(type)) {
            list << box.caption;
        }
        return list;
    };
    EXPECT_EQ(captions(AssemblyType::SlottedRing), QStringList({"SIGMA", "B_pm", "H_pm", "B_rz", "H_rz", "B_aver"}));
    EXPECT_EQ(captions(AssemblyType::RadialGap), QStringList({"", "B_pm", "H_pm", "Bk", "Hk", "B_aver"}));
    // For Cup only the second box has a caption; the other five boxes are present but left without
    // one.
    EXPECT_EQ(captions(AssemblyType::Cup), QStringList({"", "F, kgf", "", "", "", ""}));
    const auto boxes = ResultBoxes(AssemblyType::RadialGap);
    // `value` is a pointer to a member of `AssemblyResults`: this box reads `B_gap` although its
    // caption reads "B_aver".
    EXPECT_EQ(boxes[5].value, &korvex::AssemblyResults::B_gap) << "the gap induction under \"B_aver\"";
    // The box and caption control ids follow `kResultBoxes` and `kResultCaptions` index by index,
    // for every box that RadialGap returns.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].boxId, kResultBoxes[i]);
        EXPECT_EQ(boxes[i].captionId, kResultCaptions[i]);
    }
}

}  // namespace
}  // namespace korvex64
