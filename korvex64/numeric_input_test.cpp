/*
 * Checks the rules for one box's text through a table of cases, each naming a text, the message
 * expected and the float the conversion gives even when the text is refused, compared exactly and
 * by sign. Then it drives a real dialog of four masked edits, the last one hidden, through the
 * validation and conversion passes, and through typing and pasting under the assembly character
 * set and the 79-character limit. Messages are compared as their texts, and the fixture captures
 * each message box so the test can read it.
 */
#include "korvex64/numeric_input.h"

#include "dialogkit/controls.h"
#include "dialogkit/dialog.h"
#include "dialogkit/message_box.h"
#include "korvex64/texts.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace korvex64 {
namespace {

// One table row; value is what ParseNumericField gives for the text, whether the text is accepted
// or refused.
struct FieldCase {
    const char* text;
    std::optional<TextId> message;  // nullopt: accepted
    float value;                    // what the conversion gives
};

// gtest prints a parameter with PrintTo, so a failing case is named by its quoted text, with its
// blanks visible.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << "'" << c.text << "'";
}

class NumericField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(NumericField, IsTestedAndConverted)
{
    const FieldCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const std::optional<TextId> message = ValidateNumericField(text);
    if (c.message) {
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(Text(*message), Text(*c.message));
    } else {
        // The message text is streamed only when the check fails, that is when a message was
        // given, so value_or's fallback is never printed.
        EXPECT_FALSE(message.has_value()) << Text(message.value_or(TextId::Count)).toStdString();
    }
    const float value = ParseNumericField(text);
    // EXPECT_EQ finds 0.0 and -0.0 equal, so the signbit check tells "-0" (-0.0) apart from "- 5",
    // which gives +0 because no digit follows its sign.
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
}

// 78 zeros and a "1": exactly kMaxInputChars characters worth 1, so any character read past the
// 79th would change the value (a "2" appended would give 12).
const QString kLong79 = QString(78, QLatin1Char('0')) + QLatin1Char('1');

// Worked rows: "1.2.3" is refused for its second point yet converts to 1.2, since the number ends
// there; "1 2" passes every rule and converts to 1; "- 5" passes too, its only "-" standing first,
// and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, NumericField,
    ::testing::Values(
        FieldCase{"", TextId::InsufficientData, 0.0f}, FieldCase{".", TextId::InsufficientData, 0.0f},
        FieldCase{"-", TextId::InsufficientData, 0.0f}, FieldCase{" ", TextId::InsufficientData, 0.0f},
        // More than one point is reported before a missing digit.
        FieldCase{"..", TextId::MoreThanOneDecimalPoint, 0.0f},
        FieldCase{"1.2.3", TextId::MoreThanOneDecimalPoint, 1.2f}, FieldCase{"5-", TextId::MinusOutOfPlace, 5.0f},
        FieldCase{"+-5", TextId::MinusOutOfPlace, 0.0f},  // "-" is looked at before "+"
        FieldCase{"-+5", TextId::PlusOutOfPlace, 0.0f},
        FieldCase{" -5", TextId::MinusOutOfPlace, -5.0f},  // the blank stands first
        FieldCase{"--5", TextId::MoreThanOneSign, 0.0f}, FieldCase{"-5-", TextId::MoreThanOneSign, -5.0f},
        FieldCase{"+5+", TextId::MoreThanOneSign, 5.0f}, FieldCase{"-.5", std::nullopt, -0.5f},
        FieldCase{"5.", std::nullopt, 5.0f}, FieldCase{"007", std::nullopt, 7.0f},
        FieldCase{"+2.5", std::nullopt, 2.5f}, FieldCase{" 5", std::nullopt, 5.0f},
        FieldCase{"1 2", std::nullopt, 1.0f}, FieldCase{"- 5", std::nullopt, 0.0f},
        FieldCase{"-0", std::nullopt, -0.0f}, FieldCase{"0.001", std::nullopt, 0x1.0624dep-10f},
        FieldCase{"0.1", std::nullopt, 0x1.99999ap-4f},
        // Decimal to double first, then to single: 1 + 2^-24 plus a trace is
        // 1 + 2^-24 as a double, a tie that single precision rounds to even.
        FieldCase{"1.0000000596046447753906250000001", std::nullopt, 0x1p+0f},
        // Beyond single precision: refused whatever the sign. The largest
        // float passes, and so does what rounds to it.
        FieldCase{"1000000000000000000000000000000000000000", TextId::NumberBeyondSinglePrecision, HUGE_VALF},
        FieldCase{"350000000000000000000000000000000000000", TextId::NumberBeyondSinglePrecision, HUGE_VALF},
        FieldCase{"-340282357000000000000000000000000000000", TextId::NumberBeyondSinglePrecision, -HUGE_VALF},
        FieldCase{"340282346638528859811704183484516925440", std::nullopt, 0x1.fffffep+127f},
        FieldCase{"-340282356000000000000000000000000000000.9", std::nullopt, -0x1.fffffep+127f},
        // Below the smallest float: zero or a denormal, not refused.
        FieldCase{"-0.0000000000000000000000000000000000000001", std::nullopt, -0x1.16c2p-133f}));

TEST(NumericField, ReadsAtMost79Characters)
{
    ASSERT_EQ(kLong79.size(), 79);
    EXPECT_FALSE(ValidateNumericField(kLong79).has_value());
    EXPECT_EQ(ParseNumericField(kLong79), 1.0f) << "a text of exactly 79 characters is converted whole";
    // Had the 80th character been read, the digits would end in "12" and the value would be 12.
    EXPECT_EQ(ParseNumericField(kLong79 + QLatin1Char('2')), 1.0f) << "the 80th character is not read";
}

// A dialog with four boxes; the fourth is hidden.
class InputBoxesTest : public ::testing::Test {
protected:
    // Four masked edits with ids 1019 to 1022, stacked 20 units apart, all taking the assembly
    // character set; only the fourth (i == 3) gets the hidden style.
    static dlgkit::DialogTemplate Template()
    {
        dlgkit::DialogTemplate t;
        t.caption = QStringLiteral("boxes");
        t.cx = 200;
        t.cy = 100;
        for (int i = 0; i < 4; ++i) {
            t.controls.emplace_back(1019 + i, dlgkit::ControlKind::MaskedEdit, QString(), 10, 10 + 20 * i, 80, 14,
                                    i == 3 ? dlgkit::cs::kHidden : 0u, 0, QString(), AssemblyInputChars());
        }
        return t;
    }
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create());
        dlg.ShowWindow(dlgkit::ShowCommand::Show);
        // The 79-character limit that the pasting test depends on is set here, once per test.
        LimitInputBoxes(dlg, ids);
    }
    void TearDown() override { dlg.DestroyWindow(); }

    // Goes through key clicks, so every character passes the box's filter as a user's typing
    // would; SetDlgItemText sets a text without it.
    void Type(int id, const QString& text)
    {
        auto* edit = dlg.Item<QLineEdit>(id);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    dlgkit::Dialog dlg{Template()};
    // Slots 0 to 3 hold the four boxes; the other eight stay 0, so both passes skip them.
    std::array<int, kInputSlots> ids{1019, 1020, 1021, 1022};
    // Catches the message boxes ShowMessage would open, keeping their text and icon for the
    // checks.
    dlgkit::MessageCapture messages;
};

TEST_F(InputBoxesTest, OnlyTheFirstFaultyVisibleBoxIsReported)
{
    // Starts at -1 to show that the pass sets the count itself.
    int nInputs = -1;
    Type(1019, QStringLiteral("1.5"));
    Type(1020, QStringLiteral("2"));
    Type(1021, QStringLiteral("3.25"));
    EXPECT_TRUE(ValidateInputBoxes(dlg, ids, nInputs)) << "the empty hidden box is skipped";
    EXPECT_EQ(nInputs, 3);
    EXPECT_TRUE(messages.messages().empty());

    std::array<float, kInputSlots> values{};
    // Filled with -7 so that an element the conversion did not touch can be seen.
    values.fill(-7.0f);
    ParseInputBoxes(dlg, ids, nInputs, values);
    EXPECT_EQ(values[0], 1.5f);
    EXPECT_EQ(values[1], 2.0f);
    EXPECT_EQ(values[2], 3.25f);
    EXPECT_EQ(values[3], -7.0f) << "elements from nInputs on keep their values";

    Type(1019, QStringLiteral("5.."));
    dlg.SetDlgItemText(1020, QString());
    // "5.." fails at slot 0, so the pass ends with nInputs 0 and the emptied second box is never
    // tested.
    EXPECT_FALSE(ValidateInputBoxes(dlg, ids, nInputs));
    EXPECT_EQ(nInputs, 0);
    ASSERT_EQ(messages.messages().size(), 1u) << "the empty second box is not looked at";
    EXPECT_EQ(messages.messages()[0].text, "More than one decimal point symbol");
    EXPECT_EQ(messages.messages()[0].icon, dlgkit::MessageIcon::Error);
    EXPECT_EQ(dlg.GetDlgItemText(1019), "5..") << "the text stays for correction";

    messages.clear();
    Type(1019, QStringLiteral("1"));
    // Slot 0 is now accepted (nInputs 1) and the empty second box gives the missing-data message.
    EXPECT_FALSE(ValidateInputBoxes(dlg, ids, nInputs));
    EXPECT_EQ(nInputs, 1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Insufficient data");
}

TEST_F(InputBoxesTest, TypedAndPastedTextObeyTheFilterAndTheLimit)
{
    auto* edit = dlg.Item<QLineEdit>(1019);
    // The filter drops "-", "," and "e", one by one, leaving "153".
    QTest::keyClicks(edit, QStringLiteral("-1,5e3"));
    EXPECT_EQ(edit->text(), "153") << "the assembly boxes take no sign, comma or letter";

    edit->clear();
    QApplication::clipboard()->setText(QStringLiteral("2,5"));
    // Unlike typing, a paste holding a character outside the set is refused whole rather than
    // filtered; blanks belong to the set, so " 2.5" is taken.
    edit->paste();
    EXPECT_EQ(edit->text(), "") << "a paste with a foreign character is refused";
    QApplication::clipboard()->setText(QStringLiteral(" 2.5"));
    edit->paste();
    EXPECT_EQ(edit->text(), " 2.5");

    edit->clear();
    // 82 characters pasted; the box keeps the first 79.
    QApplication::clipboard()->setText(kLong79 + QStringLiteral("999"));
    edit->paste();
    EXPECT_EQ(edit->text(), kLong79) << "a paste is cut at 79 characters";
    QTest::keyClicks(edit, QStringLiteral("9"));
    EXPECT_EQ(edit->text(), kLong79) << "nothing is typed beyond 79 characters";
}

}  // namespace
}  // namespace korvex64
