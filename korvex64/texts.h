// Every text the main program shows, by id. The edition is chosen when the
// program is built: each edition's table (texts_eng.cpp, texts_rus.cpp) holds
// a text for every id, and the program links the one file that makes that
// table its Text() (edition_eng.cpp for Korvex2018_eng, edition_rus.cpp for
// Korvex2018). A new id needs a text in every table; the tests of
// texts_test.cpp name each one that lacks it.
#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <cstddef>

namespace korvex64 {

enum class TextId {
    // Main window (template 102).
    MainCaption,
    MainAssemblies,
    MainElements,
    MainExamples,
    MainTextbook,
    MainExit,
    MainHeading,
    MainSubheading,
    MainAssembliesTip,
    MainExamplesTip,
    MainTextbookTip,
    AboutMenuItem,  // string 101, the window menu's About item
    // The items every window's window menu begins with.
    WindowMenuMove,
    WindowMenuClose,
    // About box (template 100).
    AboutCaption,
    AboutVersion,
    AboutOneLine,
    AboutThreeLines,
    AboutOk,
    // Choosers (templates 131, 132).
    ElementsCaption,
    AssembliesCaption,
    ChooserSettings,
    ChooserHelp,
    ChooserCancel,
    ElementsGroup,
    AssembliesGroup,
    ElementType1,
    ElementType2,
    ElementType3,
    ElementType4,
    ElementType5,
    ElementType6,
    AssemblyType1,
    AssemblyType2,
    AssemblyType3,
    AssemblyType4,
    AssemblyType5,
    AssemblyType6,
    AssemblyType7,
    AssemblyType8,
    AssemblyType9,
    AssemblyType10,
    AssemblyType11,
    ShowProperties,
    InsufficientData,
    MaterialInTitle,        // between the element's name and the grade
    AssemblyDialogCaption,  // caption of template 134, before the chooser writes the type in
    // Property box (template 148).
    PropertiesTitle,
    PropertiesSuffix,  // after the grade name in the box's title
    PropertyHc,
    PropertyH2,
    PropertyM2,
    PropertyH3,
    PropertyM3,
    PropertyH4,
    PropertyM4,
    PropertyBr,
    PropertyOk,
    // Numeric input boxes of the dimension dialogs.
    MoreThanOneDecimalPoint,
    MinusOutOfPlace,
    PlusOutOfPlace,
    MoreThanOneSign,
    NumberBeyondSinglePrecision,
    // Assembly dimension dialog (template 134).
    AssemblyCalculate,
    AssemblyCancel,
    AssemblyGraph,
    AssemblyHelp,
    AssemblyDimensions,
    AssemblyForceCaption,  // result caption of type 11
    AssemblyForceLabel,
    SizeTooSmall,
    UseDNotNegative,
    UseL3NotNegative,
    RuleType1,
    RuleType2,
    RuleType6,
    RuleType7,
    RuleType8,
    RuleType8Gap,
    RuleType10Bore,
    RuleType10Core,
    RuleType10Pole,
    RuleType10MagnetBore,
    RuleType10MagnetOuter,
    RuleType10MagnetCore,
    RuleType11Cup,
    RuleType11Magnet,
    MagneticSaturation,
    NoOperatingPoint,
    CantPerformCalculation,
    // Graph window (template 145).
    GraphCaption,
    GraphOwnerTitle,  // label 101 before it receives the owner's title
    GraphOk,
    GraphHelp,
    GraphTitleCast,
    GraphTitleRareEarth,
    GraphTitleFerrite,
    GraphAxisH,
    GraphAxisB,
    // Element dimension dialog (template 135).
    ElementDialogCaption,  // replaced by the chooser's title before the window shows
    ElementCalculate,
    ElementCancel,
    ElementTable,
    ElementHelp,
    ElementDimensionsGroup,
    ElementResultN,
    ElementResultMd,
    ElementResultHd,
    // Labels of the input slots; which slot carries which depends on the type.
    LabelInnerD,  // "d"
    LabelOuterD,  // "D"
    LabelH,
    LabelRBeg,
    LabelREnd,
    LabelStepR,
    LabelZBeg,
    LabelZEnd,
    LabelStepZ,
    LabelFiA,  // the template's text of slot 9
    LabelFiARad,
    LabelPlateA,  // "A"
    LabelPlateB,  // "B"
    LabelX1Beg,
    LabelX1End,
    LabelStepX1,
    LabelY1Beg,
    LabelY1End,
    LabelStepY1,
    LabelZ1,
    LabelR1,
    LabelR2,
    LabelFiCRad,
    LabelTrapezoidA,  // "a"
    LabelTrapezoidB,  // "b"
    LabelTrapezoidC,  // "c"
    LabelTrapezoidF,  // "F"
    CheckDimensionBalance,
    CheckDimension,
    GridTooLarge,
    GridEmpty,
    ResultFilesNotWritten,  // followed by one line per file: name, ": ", reason
    // Progress window of a long element calculation.
    ProgressCaption,
    ProgressDone,         // "%1": the share done in whole percent
    ProgressTimeLeft,     // "%1": the time left, "m:ss" or "h:mm:ss"
    ProgressTimeUnknown,  // before the time left can be estimated
    ProgressCancel,
    // Tables window (template 141).
    TablesCaption,
    TablesOk,
    TablesHelp,
    TablesHrField,
    TablesHzField,
    TablesHfiField,
    TablesHxField,
    TablesHyField,
    CornerCylindrical,  // corner header of the r-z tables
    CornerCartesian,    // corner header of the X-Y tables
    Count
};

inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::Count);

// One edition's texts by id; null where the table has none.
using TextTable = std::array<const char16_t*, kTextCount>;

// One text of an edition as its table's file writes it.
struct TextEntry {
    TextId id;
    const char16_t* text;
};

// The table of `entries`, in any order; null where an id has no entry.
template <std::size_t N>
constexpr TextTable TableOf(const TextEntry (&entries)[N])
{
    TextTable table{};
    for (const TextEntry& e : entries) {
        table[static_cast<std::size_t>(e.id)] = e.text;
    }
    return table;
}

const TextTable& EnglishTexts();
const TextTable& RussianTexts();

// The text of `id` in `table`; empty where it has none.
QString TextIn(const TextTable& table, TextId id);

// The text of `id` in the edition this program is built as.
QString Text(TextId id);

// The language of the edition this program is built as: the language of
// Qt's own words in its windows.
QLocale EditionLocale();

// The element and assembly type captions, k = 1 ... 6 and 1 ... 11.
TextId ElementTypeText(int k);
TextId AssemblyTypeText(int k);

}  // namespace korvex64
