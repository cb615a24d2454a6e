// Every text the main program shows, by id. The edition is chosen when the
// program is built: the English edition links texts_eng.cpp; another edition
// links its own table with the same ids.
#pragma once

#include <QString>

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
    Count
};

QString Text(TextId id);

// The element and assembly type captions, k = 1 ... 6 and 1 ... 11.
TextId ElementTypeText(int k);
TextId AssemblyTypeText(int k);

}  // namespace korvex64
