// The texts of the English edition.
#include "korvex64/texts.h"

namespace korvex64 {
namespace {

struct Entry {
    TextId id;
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
};
// clang-format on

constexpr TextTable BuildTable()
{
    TextTable table{};
    for (const Entry& e : kTexts) {
        table[static_cast<std::size_t>(e.id)] = e.text;
    }
    return table;
}

constexpr TextTable kTable = BuildTable();

constexpr bool EveryIdHasAText()
{
    for (const char16_t* text : kTable) {
        if (text == nullptr) {
            return false;
        }
    }
    return true;
}
static_assert(EveryIdHasAText(), "the English table lacks a text");

}  // namespace

const TextTable& EnglishTexts()
{
    return kTable;
}

}  // namespace korvex64
