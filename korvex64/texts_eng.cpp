// The texts of the English edition.
#include "korvex64/texts.h"

namespace korvex64 {
namespace {

// Pairs one English text with its id. kTexts lists these entries in enum order, but BuildTable
// places each one by its id, so the order of the list does not affect lookups.
struct Entry {
    // Picks the slot of kTable that the text goes into. Its enum value is the array index, so
    // MainCaption, the first enumerator, lands in slot 0.
    TextId id;
    // Points to a UTF-16 literal with static storage, so the table can keep the pointer for the
    // whole run. TextIn converts it with QString::fromUtf16 each time it is read.
    const char16_t* text;
};

// clang-format off
constexpr Entry kTexts[] = {
    {TextId::MainCaption, u"Magnetic Field Calculation"},
    {TextId::MainAssemblies, u"Magnet assemblies design calculation"},
    {TextId::MainElements, u"Magnet elements design calculation"},
    {TextId::MainExamples, u"Calculation examples"},
    {TextId::MainTextbook, u"Background and training material, self-control questions"},
    {TextId::MainExit, u"Exit"},
    {TextId::MainHeading, u"Devices with Permanent Magnets"},
    {TextId::MainSubheading, u"Design Automation"},
    {TextId::MainAssembliesTip, u"9 типов магнитных систем"},
    {TextId::MainExamplesTip, u"Примеры реальных расчётов"},
    {TextId::MainTextbookTip, u"Учебник"},
    {TextId::AboutMenuItem, u"&About Korvex project"},
    {TextId::AboutCaption, u"About Korvex"},
    {TextId::AboutVersion, u"Korvex, v. 4.0"},
    {TextId::AboutOneLine, u"English edition"},
    {TextId::AboutThreeLines, u"Magnetic fields of permanent magnets and design calculation of magnet assemblies"},
    {TextId::AboutOk, u"ОК"},
    {TextId::ElementsCaption, u"Magnet elements"},
    {TextId::AssembliesCaption, u"Magnet assemblies"},
    {TextId::ChooserSettings, u"Settings"},
    {TextId::ChooserHelp, u"Help"},
    {TextId::ChooserCancel, u"Cancel"},
    {TextId::ElementsGroup, u"Elements"},
    {TextId::AssembliesGroup, u"Assemblies"},
    {TextId::ElementType1, u"Axially magnetized \nannular magnet"},
    {TextId::ElementType2, u"Radially magnetized \nannular magnet"},
    {TextId::ElementType3, u"Diametrically magnetized \nannular magnet"},
    {TextId::ElementType4, u"Plate magnet magnetized \nalong the Z axis"},
    {TextId::ElementType5, u"Radially magnetized \nsegment magnet"},
    {TextId::ElementType6, u"Trapezoidal magnet"},
    {TextId::AssemblyType1, u"Type 1"},
    {TextId::AssemblyType2, u"Type 2"},
    {TextId::AssemblyType3, u"Type 3"},
    {TextId::AssemblyType4, u"Type 4"},
    {TextId::AssemblyType5, u"Type 5"},
    {TextId::AssemblyType6, u"Type 6"},
    {TextId::AssemblyType7, u"Type 7"},
    {TextId::AssemblyType8, u"Type 8"},
    {TextId::AssemblyType9, u"Type 9"},
    {TextId::AssemblyType10, u"Type 10"},
    {TextId::AssemblyType11, u"Type 11"},
    {TextId::ShowProperties, u"Show\nproperties\nin selecting"},
    {TextId::InsufficientData, u"Insufficient data"},
    {TextId::MaterialInTitle, u". Material "},
    {TextId::AssemblyDialogCaption, u"Magnet assembly of Type  1. Material "},
    {TextId::PropertiesTitle, u"Properties"},
    {TextId::PropertiesSuffix, u" properties"},
    {TextId::PropertyHc, u"Hc"},
    {TextId::PropertyH2, u"H2"},
    {TextId::PropertyM2, u"M2"},
    {TextId::PropertyH3, u"H3"},
    {TextId::PropertyM3, u"M3"},
    {TextId::PropertyH4, u"H4"},
    {TextId::PropertyM4, u"M4"},
    {TextId::PropertyBr, u"Br"},
    {TextId::PropertyOk, u"OK"},
    {TextId::MoreThanOneDecimalPoint, u"More than one decimal point symbol"},
    {TextId::MinusOutOfPlace, u"\"-\" is out of place"},
    {TextId::PlusOutOfPlace, u"\"+\" is out of place"},
    {TextId::MoreThanOneSign, u"More than one number sign"},
    {TextId::NumberBeyondSinglePrecision, u"Use numbers from -3.4028235e38 to 3.4028235e38"},
    {TextId::AssemblyCalculate, u"Calculate"},
    {TextId::AssemblyCancel, u"Cancel"},
    {TextId::AssemblyGraph, u"Graph"},
    {TextId::AssemblyHelp, u"Help"},
    {TextId::AssemblyDimensions, u"Dimensions, cm"},
    {TextId::AssemblyForceCaption, u"F, kgf"},
    {TextId::AssemblyForceLabel, u"Attraction force"},
    {TextId::SizeTooSmall, u"Each size must exceed 0.001 cm"},
    {TextId::UseDNotNegative, u"Use d >= 0"},
    {TextId::UseL3NotNegative, u"Use L3 >= 0"},
    {TextId::RuleType1, u"Use c >= 2a+delta and b > h1+h3"},
    {TextId::RuleType2, u"Use c >= 2a+delta and b > h1"},
    {TextId::RuleType6, u"Use c < a"},
    {TextId::RuleType7, u"Use c > h1"},
    {TextId::RuleType8, u"Use D_magn > d_magn"},
    {TextId::RuleType8Gap, u"Use delta < D_magn+d_magn"},
    {TextId::RuleType10Bore, u"Use d < dk"},
    {TextId::RuleType10Core, u"Use dk < dpn"},
    {TextId::RuleType10Pole, u"Use dpn <= DpN"},
    {TextId::RuleType10MagnetBore, u"Use dpm < DpN"},
    {TextId::RuleType10MagnetOuter, u"Use DpN <= Dpm"},
    {TextId::RuleType10MagnetCore, u"Use dpm > dk"},
    {TextId::RuleType11Cup, u"Use D > d"},
    {TextId::RuleType11Magnet, u"Use d >= dm"},
    {TextId::MagneticSaturation, u"Magnetic saturation!\nReduce diameter of magnet or increase dimensions of cup"},
    {TextId::NoOperatingPoint, u"No operating point found!\nCheck the dimensions of the assembly"},
    {TextId::CantPerformCalculation, u"Can't perform calculation"},
    {TextId::GraphCaption, u"Graph"},
    {TextId::GraphOwnerTitle, u"Type 1. Material "},
    {TextId::GraphOk, u"OK"},
    {TextId::GraphHelp, u"Help"},
    {TextId::GraphTitleCast, u"Demagnetization curve and load line for molten materials"},
    {TextId::GraphTitleRareEarth, u"Demagnetization curve and load line for rare-earth materials"},
    {TextId::GraphTitleFerrite, u"Demagnetization curve and load line for ferrite materials"},
    {TextId::GraphAxisH, u"H(Oe)"},
    {TextId::GraphAxisB, u"B(Gs)"},
    // Element dimension dialog.
    {TextId::ElementDialogCaption, u"Input of dimensions for calculation. Material "},
    {TextId::ElementCalculate, u"Calculate"},
    {TextId::ElementCancel, u"Cancel"},
    {TextId::ElementTable, u"Table"},
    {TextId::ElementHelp, u"Help"},
    {TextId::ElementDimensionsGroup, u"Dimensions, mm"},
    {TextId::ElementResultN, u"N"},
    {TextId::ElementResultMd, u"Md"},
    {TextId::ElementResultHd, u"Hd"},
    {TextId::LabelInnerD, u"d"},
    {TextId::LabelOuterD, u"D"},
    {TextId::LabelH, u"H"},
    {TextId::LabelRBeg, u"r_beg"},
    {TextId::LabelREnd, u"r_end"},
    {TextId::LabelStepR, u"step_r"},
    {TextId::LabelZBeg, u"z_beg"},
    {TextId::LabelZEnd, u"z_end"},
    {TextId::LabelStepZ, u"step_z"},
    {TextId::LabelFiA, u"fi_a"},
    {TextId::LabelFiARad, u"fi_a,\nrad"},
    {TextId::LabelPlateA, u"A"},
    {TextId::LabelPlateB, u"B"},
    {TextId::LabelX1Beg, u"X1_beg"},
    {TextId::LabelX1End, u"X1_end"},
    {TextId::LabelStepX1, u"step_X1"},
    {TextId::LabelY1Beg, u"Y1_beg"},
    {TextId::LabelY1End, u"Y1_end"},
    {TextId::LabelStepY1, u"step_Y1"},
    {TextId::LabelZ1, u"Z1"},
    {TextId::LabelR1, u"R1"},
    {TextId::LabelR2, u"R2"},
    {TextId::LabelFiCRad, u"fi_c,\nrad"},
    {TextId::LabelTrapezoidA, u"a"},
    {TextId::LabelTrapezoidB, u"b"},
    {TextId::LabelTrapezoidC, u"c"},
    {TextId::LabelTrapezoidF, u"F"},
    {TextId::CheckDimensionBalance, u"Check the dimension balance"},
    {TextId::CheckDimension, u"Check the dimension"},
    {TextId::GridTooLarge, u"The grid has too many points to be calculated. Use larger steps or smaller ranges."},
    {TextId::GridEmpty, u"The grid has no points. Check the ranges and the steps."},
    {TextId::ResultFilesNotWritten, u"The results are calculated, but these result files could not be written:"},
    {TextId::ProgressCaption, u"Calculation"},
    {TextId::ProgressDone, u"Done: %1 %"},
    {TextId::ProgressTimeLeft, u"Time left: about %1"},
    {TextId::ProgressTimeUnknown, u"Time left: being estimated"},
    {TextId::ProgressCancel, u"Cancel"},
    // Tables window.
    {TextId::TablesCaption, u"Tables"},
    {TextId::TablesOk, u"OK"},
    {TextId::TablesHelp, u"Help"},
    {TextId::TablesHrField, u"Hr field"},
    {TextId::TablesHzField, u"Hz field"},
    {TextId::TablesHfiField, u"H_fi field"},
    {TextId::TablesHxField, u"Hx field"},
    {TextId::TablesHyField, u"Hy field"},
    {TextId::CornerCylindrical, u"Z \\ R"},
    {TextId::CornerCartesian, u"Y \\ X"},
};
// clang-format on

constexpr TextTable BuildTable()
{
    // Value-initialised, so every slot starts null. A slot stays null only if no entry names its
    // id, and EveryIdHasAText then catches that gap at compile time.
    TextTable table{};
    // Walks the entries in list order, so if two entries share an id, the later entry's text
    // replaces the earlier one's.
    for (const Entry& e : kTexts) {
        // Indexes the table by the id's enum value. Count is never listed among the entries, so
        // each index stays below kTextCount.
        table[static_cast<std::size_t>(e.id)] = e.text;
    }
    // Returned by value into kTable, whose initialiser is evaluated at compile time because both
    // the function and the variable are constexpr.
    return table;
}

// Filled during compilation, so no code runs at start-up to build it, and it is complete before
// EnglishTexts is first called.
constexpr TextTable kTable = BuildTable();

// Checks at compile time that the English table holds a text for each of the kTextCount ids.
// Adding an enumerator to TextId without an English entry in kTexts stops the build here.
constexpr bool EveryIdHasAText()
{
    // Scans every slot, including the slots of ids declared after the last listed entry, so a gap
    // anywhere in the enum is found.
    for (const char16_t* text : kTable) {
        // A null slot is an id whose enumerator no entry of kTexts names.
        if (text == nullptr) {
            // One gap is enough to fail, and the assertion message does not say which id lacks its
            // text.
            return false;
        }
    }
    // Reached only when all kTextCount slots hold a non-null pointer.
    return true;
}
// Evaluated by the compiler, so a missing English text shows up as a build error rather than as an
// empty string from TextIn at run time.
static_assert(EveryIdHasAText(), "the English table lacks a text");

}  // namespace

// Hands out a reference to kTable, which lives for the whole run, so callers may keep it. TextIn
// then reads texts out of it; for example, TextIn(EnglishTexts(), TextId::GraphOk) gives "OK".
const TextTable& EnglishTexts()
{
    // No copy is made, and the same compile-time table serves each call.
    return kTable;
}

}  // namespace korvex64
