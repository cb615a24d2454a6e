#include "korvex64/magn_systems_dlg.h"
#include "korvex64/texts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace korvex64 {
namespace {

struct Edition {
    const char* name;
    const TextTable& (*table)();
};

void PrintTo(const Edition& e, std::ostream* os)
{
    *os << e.name;
}

class EditionTableTest : public ::testing::TestWithParam<Edition> {};

// A text id added later without its text in one edition fails here, naming
// the id and its English text, so that the translation is not forgotten.
TEST_P(EditionTableTest, EveryTextIdHasAText)
{
    const TextTable& table = GetParam().table();
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const auto id = static_cast<TextId>(i);
        EXPECT_FALSE(TextIn(table, id).isEmpty())
            << "the " << GetParam().name << " table has no text for TextId " << i << " (English: \""
            << TextIn(EnglishTexts(), id).toStdString() << "\")";
    }
}

// The assembly chooser writes the type number over the two characters after
// the fourth blank of the dimension dialog's caption; every edition's caption
// must have its number slot there.
TEST_P(EditionTableTest, AssemblyCaptionTakesTheTypeNumberInItsSlot)
{
    const QString caption = TextIn(GetParam().table(), TextId::AssemblyDialogCaption);
    const QString type5 = WriteTypeNumber(caption, 5);
    const QString type11 = WriteTypeNumber(caption, 11);
    const qsizetype slot = caption.indexOf(QStringLiteral(" 1."));
    ASSERT_GE(slot, 0) << caption.toStdString();
    EXPECT_EQ(type5, QString(caption).replace(slot, 3, QStringLiteral(" 5."))) << type5.toStdString();
    EXPECT_EQ(type11, QString(caption).replace(slot, 3, QStringLiteral("11."))) << type11.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionTableTest,
                         ::testing::Values(Edition{"English", &EnglishTexts}, Edition{"Russian", &RussianTexts}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RussianTable, KeepsTheTextsThatAreRussianInBothEditions)
{
    for (TextId id : {TextId::MainAssembliesTip, TextId::MainExamplesTip, TextId::MainTextbookTip, TextId::AboutOk}) {
        EXPECT_EQ(TextIn(RussianTexts(), id), TextIn(EnglishTexts(), id)) << static_cast<int>(id);
    }
    EXPECT_EQ(TextIn(RussianTexts(), TextId::AboutOk), QString::fromUtf16(u"\u041E\u041A"));
}

}  // namespace
}  // namespace korvex64
