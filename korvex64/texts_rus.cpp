// The texts of the Russian edition. An id without an entry here has no text
// in that edition; texts_test.cpp names every such id, with its English text.
#include "korvex64/texts.h"

namespace korvex64 {
namespace {

// One (id, text) pair. The list is written as pairs, in any order, and BuildTable turns it into
// the table indexed by id.
struct Entry {
    // Its numeric value, taken as std::size_t, is the slot this text fills in the table.
    TextId id;
    // A UTF-16 string literal, so the pointer refers to storage that lasts for the whole program.
    // The table keeps only the pointer, never a copy of the text. A "\n" inside a text breaks the
    // caption onto a new line, as in the element radio captions.
    const char16_t* text;
};

// clang-format off
constexpr Entry kTexts[] = {
    {TextId::MainCaption, u"Расчёт магнитного поля"},
    {TextId::MainAssemblies, u"Расчёт магнитных систем"},
    {TextId::MainElements, u"Расчёт магнитных элементов"},
    {TextId::MainExamples, u"Примеры расчётов"},
    {TextId::MainTextbook, u"Теоретический и учебный материал, вопросы для самоконтроля"},
    {TextId::MainExit, u"Выход"},
    {TextId::MainHeading, u"Устройства с постоянными магнитами"},
    {TextId::MainSubheading, u"Автоматизация проектирования"},
    {TextId::MainAssembliesTip, u"9 типов магнитных систем"},
    {TextId::MainExamplesTip, u"Примеры реальных расчётов"},
    {TextId::MainTextbookTip, u"Учебник"},
    {TextId::AboutMenuItem, u"&О проекте Korvex"},
    {TextId::AboutCaption, u"О программе Korvex"},
    {TextId::AboutVersion, u"Korvex, v. 4.0"},
    {TextId::AboutOneLine, u"Русское издание"},
    {TextId::AboutThreeLines, u"Магнитные поля постоянных магнитов и проектный расчёт магнитных систем"},
    {TextId::AboutOk, u"ОК"},
    {TextId::ElementsCaption, u"Магнитные элементы"},
    {TextId::AssembliesCaption, u"Магнитные системы"},
    {TextId::ChooserSettings, u"Параметры"},
    {TextId::ChooserHelp, u"Справка"},
    {TextId::ChooserCancel, u"Отмена"},
    {TextId::ElementsGroup, u"Элементы"},
    {TextId::AssembliesGroup, u"Системы"},
    {TextId::ElementType1, u"Аксиально намагниченный \nкольцевой магнит"},
    {TextId::ElementType2, u"Радиально намагниченный \nкольцевой магнит"},
    {TextId::ElementType3, u"Диаметрально намагниченный \nкольцевой магнит"},
    {TextId::ElementType4, u"Пластинчатый магнит, \nнамагниченный вдоль оси Z"},
    {TextId::ElementType5, u"Радиально намагниченный \nсегментный магнит"},
    {TextId::ElementType6, u"Трапецеидальный магнит"},
    {TextId::AssemblyType1, u"Тип 1"},
    {TextId::AssemblyType2, u"Тип 2"},
    {TextId::AssemblyType3, u"Тип 3"},
    {TextId::AssemblyType4, u"Тип 4"},
    {TextId::AssemblyType5, u"Тип 5"},
    {TextId::AssemblyType6, u"Тип 6"},
    {TextId::AssemblyType7, u"Тип 7"},
    {TextId::AssemblyType8, u"Тип 8"},
    {TextId::AssemblyType9, u"Тип 9"},
    {TextId::AssemblyType10, u"Тип 10"},
    {TextId::AssemblyType11, u"Тип 11"},
    {TextId::ShowProperties, u"Показывать\nсвойства\nпри выборе"},
    {TextId::InsufficientData, u"Недостаточно данных"},
    {TextId::MaterialInTitle, u". Материал "},
    // The chooser writes the type number over the two characters after the
    // fourth blank: "типа №  5", "типа № 11".
    {TextId::AssemblyDialogCaption, u"Магнитная система типа №  1. Материал "},
    {TextId::PropertiesTitle, u"Свойства"},
    {TextId::PropertiesSuffix, u": свойства"},
    {TextId::PropertyHc, u"Hc"},
    {TextId::PropertyH2, u"H2"},
    {TextId::PropertyM2, u"M2"},
    {TextId::PropertyH3, u"H3"},
    {TextId::PropertyM3, u"M3"},
    {TextId::PropertyH4, u"H4"},
    {TextId::PropertyM4, u"M4"},
    {TextId::PropertyBr, u"Br"},
    {TextId::PropertyOk, u"ОК"},
    // Numeric input boxes of the dimension dialogs.
    {TextId::MoreThanOneDecimalPoint, u"Больше одного символа десятичной точки"},
    {TextId::MinusOutOfPlace, u"Знак «-» не на месте"},
    {TextId::PlusOutOfPlace, u"Знак «+» не на месте"},
    {TextId::MoreThanOneSign, u"Больше одного знака числа"},
    {TextId::NumberBeyondSinglePrecision, u"Используйте числа от -3.4028235e38 до 3.4028235e38"},
    // Assembly dimension dialog.
    {TextId::AssemblyCalculate, u"Рассчитать"},
    {TextId::AssemblyCancel, u"Отмена"},
    {TextId::AssemblyGraph, u"График"},
    {TextId::AssemblyHelp, u"Справка"},
    {TextId::AssemblyDimensions, u"Размеры, см"},
    {TextId::AssemblyForceCaption, u"F, кгс"},
    {TextId::AssemblyForceLabel, u"Сила притяжения"},
    {TextId::SizeTooSmall, u"Каждый размер должен быть больше 0.001 см"},
    {TextId::UseDNotNegative, u"Требуется d >= 0"},
    {TextId::UseL3NotNegative, u"Требуется L3 >= 0"},
    {TextId::RuleType1, u"Требуется c >= 2a+delta и b > h1+h3"},
    {TextId::RuleType2, u"Требуется c >= 2a+delta и b > h1"},
    {TextId::RuleType6, u"Требуется c < a"},
    {TextId::RuleType7, u"Требуется c > h1"},
    {TextId::RuleType8, u"Требуется D_magn > d_magn"},
    {TextId::RuleType8Gap, u"Требуется delta < D_magn+d_magn"},
    {TextId::RuleType10Bore, u"Требуется d < dk"},
    {TextId::RuleType10Core, u"Требуется dk < dpn"},
    {TextId::RuleType10Pole, u"Требуется dpn <= DpN"},
    {TextId::RuleType10MagnetBore, u"Требуется dpm < DpN"},
    {TextId::RuleType10MagnetOuter, u"Требуется DpN <= Dpm"},
    {TextId::RuleType10MagnetCore, u"Требуется dpm > dk"},
    {TextId::RuleType11Cup, u"Требуется D > d"},
    {TextId::RuleType11Magnet, u"Требуется d >= dm"},
    {TextId::MagneticSaturation, u"Магнитное насыщение!\nУменьшите диаметр магнита или увеличьте размеры чашки"},
    {TextId::NoOperatingPoint, u"Рабочая точка не найдена!\nПроверьте размеры магнитной системы"},
    {TextId::CantPerformCalculation, u"Невозможно выполнить расчёт"},
    // Graph window.
    {TextId::GraphCaption, u"График"},
    {TextId::GraphOwnerTitle, u"Тип 1. Материал "},
    {TextId::GraphOk, u"ОК"},
    {TextId::GraphHelp, u"Справка"},
    {TextId::GraphTitleCast, u"Кривая размагничивания и линия нагрузки для литых материалов"},
    {TextId::GraphTitleRareEarth, u"Кривая размагничивания и линия нагрузки для редкоземельных материалов"},
    {TextId::GraphTitleFerrite, u"Кривая размагничивания и линия нагрузки для ферритов"},
    {TextId::GraphAxisH, u"H(Э)"},
    {TextId::GraphAxisB, u"B(Гс)"},
    // Element dimension dialog.
    {TextId::ElementDialogCaption, u"Ввод размеров для расчёта. Материал "},
    {TextId::ElementCalculate, u"Рассчитать"},
    {TextId::ElementCancel, u"Отмена"},
    {TextId::ElementTable, u"Таблица"},
    {TextId::ElementHelp, u"Справка"},
    {TextId::ElementDimensionsGroup, u"Размеры, мм"},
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
    {TextId::LabelFiARad, u"fi_a,\nрад"},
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
    {TextId::LabelFiCRad, u"fi_c,\nрад"},
    {TextId::LabelTrapezoidA, u"a"},
    {TextId::LabelTrapezoidB, u"b"},
    {TextId::LabelTrapezoidC, u"c"},
    {TextId::LabelTrapezoidF, u"F"},
    {TextId::CheckDimensionBalance, u"Проверьте соотношение размеров"},
    {TextId::CheckDimension, u"Проверьте размер"},
    {TextId::GridTooLarge, u"В сетке слишком много точек для расчёта. Увеличьте шаги или уменьшите диапазоны."},
    {TextId::GridEmpty, u"В сетке нет ни одной точки. Проверьте диапазоны и шаги."},
    {TextId::ResultFilesNotWritten, u"Результаты рассчитаны, но эти файлы результатов записать не удалось:"},
    {TextId::ProgressCaption, u"Расчёт"},
    {TextId::ProgressDone, u"Выполнено: %1 %"},
    {TextId::ProgressTimeLeft, u"Осталось около %1"},
    {TextId::ProgressTimeUnknown, u"Оставшееся время оценивается"},
    {TextId::ProgressCancel, u"Отмена"},
    // Tables window.
    {TextId::TablesCaption, u"Таблицы"},
    {TextId::TablesOk, u"ОК"},
    {TextId::TablesHelp, u"Справка"},
    {TextId::TablesHrField, u"Поле Hr"},
    {TextId::TablesHzField, u"Поле Hz"},
    {TextId::TablesHfiField, u"Поле H_fi"},
    {TextId::TablesHxField, u"Поле Hx"},
    {TextId::TablesHyField, u"Поле Hy"},
    {TextId::CornerCylindrical, u"Z \\ R"},
    {TextId::CornerCartesian, u"Y \\ X"},
};
// clang-format on

constexpr TextTable BuildTable()
{
    // Value-initialises every slot. A slot whose id appears in no entry keeps that initial value,
    // and the edition then has no text for that id, which EveryTextIdHasAText reports along with
    // the English text.
    TextTable table{};
    // Entries are applied in list order. If an id were listed twice, the later entry would
    // overwrite the earlier one, and no error would be raised.
    for (const Entry& e : kTexts) {
        // Each entry writes only its own slot. For example, the AboutOk entry stores its pointer
        // at index static_cast<std::size_t>(TextId::AboutOk) and touches no other slot.
        table[static_cast<std::size_t>(e.id)] = e.text;
    }
    return table;
}

// Being constexpr, the table is filled at compile time and constant-initialised. It is therefore
// complete before any dynamic initialisation runs, so other static initialisers may already read
// it.
constexpr TextTable kTable = BuildTable();

}  // namespace

// Every call returns a reference to the same single table. The tests reach it through a function
// pointer, alongside EnglishTexts, so that each edition runs through the same checks.
const TextTable& RussianTexts()
{
    return kTable;
}

}  // namespace korvex64
