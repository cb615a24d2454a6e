/*
 * Tests the two choosers as opened from the main window fixture. They cover the captions and state
 * at opening, and the "Insufficient data" refusals. They check the titles handed to the dimension
 * dialog, which the Recording subclasses collect in `opened`, and the rule WriteTypeNumber
 * follows. They also cover when the modal property box appears and what it blocks. The preview
 * tests write small AVI clips into a temporary current directory and tell them apart by colour.
 * Further tests cover Cancel, a missing help file, and control geometry in template units.
 */
#include "dialogkit/animate_control.h"
#include "dialogkit/application.h"
#include "dialogkit/avi_test_writer.h"
#include "dialogkit/controls.h"
#include "dialogkit/gui_test_util.h"
#include "dialogkit/help.h"
#include "dialogkit/message_box.h"
#include "dialogkit/modal.h"
#include "korvex64/korvex64dlg.h"
#include "korvex64/magn_elements_dlg.h"
#include "korvex64/magn_systems_dlg.h"
#include "korvex64/main_window_fixture.h"
#include "korvex64/property_dlg.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvex64 {
namespace {

using dlgkit::test::ModalWatcher;
using dlgkit::test::OnNextModal;

using ChooserTest = test::MainWindowFixture;
using test::RecordingElementsDlg;
using test::RecordingSystemsDlg;

TEST_F(ChooserTest, OpensWithNothingChosen)
{
    auto* elements = OpenChooser<CMagnElementsDlg>();
    auto* systems = OpenChooser<CMagnSystemsDlg>();
    const std::vector<QString> elementCaptions{
        "Axially magnetized \nannular magnet",       "Radially magnetized \nannular magnet",
        "Diametrically magnetized \nannular magnet", "Plate magnet magnetized \nalong the Z axis",
        "Radially magnetized \nsegment magnet",      "Trapezoidal magnet"};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(elements->GetDlgItemText(kTypeRadios[k - 1]), elementCaptions[static_cast<std::size_t>(k - 1)]);
    }
    for (int k = 1; k <= 11; ++k) {
        // Assembly radios carry only their number: "Type 1" to "Type 11".
        EXPECT_EQ(systems->GetDlgItemText(kTypeRadios[k - 1]), QStringLiteral("Type %1").arg(k));
    }
    for (CTypeChooserDlg* dlg : std::vector<CTypeChooserDlg*>{elements, systems}) {
        // The -5 starting values show that GetTypeAndMaterial writes both outputs.
        int type = -5;
        int material = -5;
        dlg->GetTypeAndMaterial(&type, &material);
        // 0 is kNoTypeChosen; -1 means no material is selected.
        EXPECT_EQ(type, 0);
        EXPECT_EQ(material, -1);
        for (int k = 1; k <= dlg->TypeCount(); ++k) {
            EXPECT_FALSE(dlg->IsDlgButtonChecked(kTypeRadios[k - 1]));
        }
        EXPECT_FALSE(dlg->IsDlgButtonChecked(IDC_SHOW_PROPERTIES));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_SHOW_PROPERTIES), "Show\nproperties\nin selecting");
        EXPECT_EQ(dlg->Item<dlgkit::ComboBox>(IDC_MATERIAL)->GetCurSel(), -1);
        EXPECT_EQ(dlg->GetDlgItemText(dlgkit::kIdOk), "Settings");
        EXPECT_EQ(dlg->GetDlgItemText(IDC_CHOOSER_HELP), "Help");
        EXPECT_EQ(dlg->GetDlgItemText(dlgkit::kIdCancel), "Cancel");
    }
    EXPECT_FALSE(elements->FillMaterialCombo(QStringList())) << "an empty list changes nothing";
    // The main window filled the 63 grades when the chooser opened; the refused empty fill left
    // them in place.
    EXPECT_EQ(elements->Item<dlgkit::ComboBox>(IDC_MATERIAL)->GetCount(), 63);
}

TEST_F(ChooserTest, SettingsWithoutTypeOrMaterialSaysInsufficientData)
{
    auto* elements = OpenChooser<RecordingElementsDlg>();
    // Three attempts, each missing something: nothing chosen, only a type, and only a material.
    Settings(elements);  // neither
    ChooseType(elements, 2);
    Settings(elements);  // no material
    auto* systems = OpenChooser<RecordingSystemsDlg>();
    ChooseMaterial(systems, 4);
    // Enter in the combo reaches the "Settings" handler just as a click does.
    QTest::keyClick(systems->GetDlgItem(IDC_MATERIAL), Qt::Key_Return);  // Enter acts like "Settings"; no type
    // One error box per attempt, so three in all, each with the application's name as caption.
    ASSERT_EQ(messages.messages().size(), 3u);
    for (const auto& m : messages.messages()) {
        EXPECT_EQ(m.text, "Insufficient data");
        EXPECT_EQ(m.icon, dlgkit::MessageIcon::Error);
        EXPECT_EQ(m.caption, "korvex64_tests");
    }
    EXPECT_TRUE(elements->opened.empty());
    EXPECT_TRUE(systems->opened.empty());
    int type = 0;
    int material = 0;
    systems->GetTypeAndMaterial(&type, &material);
    EXPECT_EQ(type, 0);
    // The material is kept although Settings was refused.
    EXPECT_EQ(material, 4);
}

TEST_F(ChooserTest, ElementTitleIsTheRadioCaptionMaterialAndGrade)
{
    auto* dlg = OpenChooser<RecordingElementsDlg>();
    ChooseType(dlg, 1);
    ChooseMaterial(dlg, 0);
    Settings(dlg);
    ChooseType(dlg, 6);
    ChooseMaterial(dlg, 23);
    QTest::keyClick(dlg->GetDlgItem(kTypeRadios[5]), Qt::Key_Return);  // Enter
    ASSERT_EQ(dlg->opened.size(), 2u);
    // An element title joins the radio caption, line break included, with ". Material " and the
    // grade name; grade 0 is ЮНД4.
    EXPECT_EQ(dlg->opened[0], QStringLiteral("Axially magnetized \nannular magnet. Material ЮНД4"));
    EXPECT_EQ(dlg->opened[1], QStringLiteral("Trapezoidal magnet. Material ") + Grade(23));
    EXPECT_TRUE(messages.messages().empty());
    // The chooser is modeless and stays open after handing over a title.
    EXPECT_TRUE(dlg->isVisible()) << "the chooser stays open";
}

TEST_F(ChooserTest, AssemblyTitleHasTheTypeNumberWrittenIntoTheCaption)
{
    auto* dlg = OpenChooser<RecordingSystemsDlg>();
    ChooseType(dlg, 5);
    ChooseMaterial(dlg, 36);
    Settings(dlg);
    ChooseType(dlg, 11);
    Settings(dlg);
    ChooseType(dlg, 1);
    ChooseMaterial(dlg, 0);
    Settings(dlg);
    ASSERT_EQ(dlg->opened.size(), 3u);
    // Type 5 is written as a blank and "5" into the two-character slot. Type 11 fills both
    // characters. Grade 36 carries over to the second title because the material was not chosen
    // again.
    EXPECT_EQ(dlg->opened[0], QStringLiteral("Magnet assembly of Type  5. Material ") + Grade(36));
    EXPECT_EQ(dlg->opened[1], QStringLiteral("Magnet assembly of Type 11. Material ") + Grade(36));
    EXPECT_EQ(dlg->opened[2], QStringLiteral("Magnet assembly of Type  1. Material ЮНД4"));
}

TEST(WriteTypeNumber, WritesOverTheTwoCharactersAfterTheFourthBlank)
{
    const QString caption = QStringLiteral("Magnet assembly of Type  1. Material ");
    EXPECT_EQ(WriteTypeNumber(caption, 9), "Magnet assembly of Type  9. Material ");
    EXPECT_EQ(WriteTypeNumber(caption, 10), "Magnet assembly of Type 10. Material ");
    // With fewer than four blanks there is no slot, and the text is returned unchanged.
    EXPECT_EQ(WriteTypeNumber(QStringLiteral("Three blanks only here"), 7), "Three blanks only here");
    // The fourth blank is at index 7, so " 7" goes to indices 8 and 9. Only index 8 exists: it
    // receives the blank and the "7" is dropped.
    EXPECT_EQ(WriteTypeNumber(QStringLiteral("a b c d e"), 7), "a b c d  ") << "nothing is written past the end";
    // Nothing follows the fourth blank, so even a two-digit number writes nothing.
    EXPECT_EQ(WriteTypeNumber(QStringLiteral("a b c d "), 12), "a b c d ");
}

TEST_F(ChooserTest, PropertyBoxOpensOnEveryChangeWhileTheBoxIsTicked)
{
    auto* dlg = OpenChooser<CMagnSystemsDlg>();
    auto* other = OpenChooser<CMagnElementsDlg>();
    QString title;
    std::vector<QString> values;
    bool chooserBlocked = false;
    bool mainBlocked = false;
    // This starts true, so the later expectation of false also proves the watcher ran.
    bool otherBlocked = true;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* box = dynamic_cast<CPropertyDlg*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->GetDlgItemText(IDC_PROPERTY_TITLE);
        values.clear();
        for (int id : kPropertyValueBoxes) {
            values.push_back(box->GetDlgItemText(id));
        }
        chooserBlocked = dlgkit::IsInputBlocked(dlg);
        mainBlocked = dlgkit::IsInputBlocked(main.get());
        otherBlocked = dlgkit::IsInputBlocked(other);
        // Closing the box from inside the watcher lets DoModal return, so the test goes on.
        QTest::mouseClick(box->GetDlgItem(dlgkit::kIdCancel), Qt::LeftButton);  // "OK"
    });

    ChooseMaterial(dlg, 3);
    EXPECT_EQ(watcher.count(), 0) << "unticked: only the index changes";
    // The click at (4, 4) lands on the check box's indicator, which ticks it.
    QTest::mouseClick(dlg->GetDlgItem(IDC_SHOW_PROPERTIES), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(dlg->IsDlgButtonChecked(IDC_SHOW_PROPERTIES));
    EXPECT_EQ(watcher.count(), 0) << "ticking shows nothing until the next change";

    ChooseMaterial(dlg, 0);
    EXPECT_EQ(watcher.count(), 1);
    EXPECT_EQ(title, "ЮНД4 properties");
    // The values come in SetData's order (Hc, H2, M2, H3, M3, H4, M4, Br) for grade 0. They agree
    // with Hc 530 and Br 5000 read from the catalogue in the Cancel test.
    EXPECT_EQ(values, (std::vector<QString>{"530", "396", "2000", "277", "3200", "88", "4600", "5000"}));
    EXPECT_TRUE(chooserBlocked);
    EXPECT_TRUE(mainBlocked);
    // The box blocks its own chooser and the main window, but not the other chooser.
    EXPECT_FALSE(otherBlocked);

    // With the arrow keys: one box per change.
    auto* combo = dlg->Item<dlgkit::ComboBox>(IDC_MATERIAL);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    // Each arrow key is a selection change, so the index moves 0 to 1 to 2 and two more boxes
    // open: 1 + 2 = 3.
    EXPECT_EQ(watcher.count(), 3);
    EXPECT_EQ(title, Grade(2) + " properties");
    int type = 0;
    int material = 0;
    dlg->GetTypeAndMaterial(&type, &material);
    EXPECT_EQ(material, 2);

    // The second click unticks the box. The change that follows only records index 10, and the
    // count stays at 3.
    QTest::mouseClick(dlg->GetDlgItem(IDC_SHOW_PROPERTIES), Qt::LeftButton, {}, QPoint(4, 4));
    ChooseMaterial(dlg, 10);
    EXPECT_EQ(watcher.count(), 3);
    dlg->GetTypeAndMaterial(&type, &material);
    EXPECT_EQ(material, 10);
    EXPECT_FALSE(dlgkit::IsInputBlocked(dlg));
}

TEST_F(ChooserTest, PropertyBoxClosesOnOkEnterAndEsc)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        CPropertyDlg box;
        box.SetData(QStringLiteral("X properties"), 1, 2, 3, 4, 5, 6, 7, -8);
        bool seen = false;
        OnNextModal([&](QWidget* modal) {
            seen = true;
            // A negative value is shown as given.
            EXPECT_EQ(box.GetDlgItemText(kPropertyValueBoxes[7]), "-8");
            EXPECT_TRUE(box.Item<QLineEdit>(kPropertyValueBoxes[0])->isReadOnly());
            // The property box has no caption bar, so Enter and Escape are the ways, besides its
            // button, to close it.
            EXPECT_EQ(box.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint) << "no caption bar";
            QTest::keyClick(modal, key);
        });
        box.DoModal();
        EXPECT_TRUE(seen);
        EXPECT_FALSE(box.isVisible());
    }
}

class PreviewTest : public ChooserTest {
protected:
    void SetUp() override
    {
        ChooserTest::SetUp();
        ASSERT_TRUE(cwd.Enter());
        QDir().mkpath("Pictures");
        // A clip per colour: the frame's bottom row tells which clip plays;
        // its black top row is the background colour of the transparent
        // preview.
        const char* names[] = {"Pictures/FS1.avi", "Pictures/FS2.avi", "Pictures/S1.avi", "Pictures/s10.avi"};
        // Element types 1 and 2 and assembly types 1 and 10 each get a clip. Element type 3 gets
        // none, which lets the test check a missing clip.
        for (int i = 0; i < 4; ++i) {
            dlgkit::test::TestClip clip;
            clip.palette = {qRgb(0, 0, 0), kColours[i]};
            const QByteArray frame = QByteArray(4, '\1') + QByteArray(4, '\0');
            clip.frames = {frame, frame, frame};
            QFile f(QString::fromLatin1(names[i]));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(dlgkit::test::MakeAvi(clip));
        }
    }
    static QRgb Shown(CTypeChooserDlg* dlg)
    {
        const QImage image = dlg->Item<dlgkit::AnimateControl>(IDC_PREVIEW)->CurrentImage();
        // Row 1 is the coloured row that names the clip; a missing image reads as 0, which the
        // empty-preview case expects.
        return image.isNull() ? 0 : image.convertToFormat(QImage::Format_RGB32).pixel(0, 1);
    }

    const QRgb kColours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    test::TemporaryCurrentDir cwd;
};

TEST_F(PreviewTest, ChoosingATypePlaysItsClipAndAnotherTypeReplacesIt)
{
    auto* dlg = OpenChooser<CMagnElementsDlg>();
    auto* preview = dlg->Item<dlgkit::AnimateControl>(IDC_PREVIEW);
    EXPECT_FALSE(preview->IsOpen());
    ChooseType(dlg, 1);
    EXPECT_TRUE(preview->IsPlaying());
    EXPECT_EQ(Shown(dlg), kColours[0] | 0xFF000000u);
    ChooseType(dlg, 2);
    EXPECT_TRUE(preview->IsPlaying());
    EXPECT_EQ(Shown(dlg), kColours[1] | 0xFF000000u);
    // The test waits until the clip has advanced, so that frame 0 after choosing the same type
    // again shows a restart rather than a clip that never moved.
    ASSERT_TRUE(dlgkit::test::WaitUntil([&] { return preview->CurrentFrame() > 0; }));
    ChooseType(dlg, 2);
    EXPECT_EQ(preview->CurrentFrame(), 0) << "the same type again restarts its clip";
    EXPECT_EQ(dlg->TypeCaption(), "Radially magnetized \nannular magnet");

    // No clip for type 3: the preview stays empty, the type is chosen, no message.
    ChooseType(dlg, 3);
    // Choosing a type without a file still closes the previous clip and records the type.
    EXPECT_FALSE(preview->IsOpen());
    EXPECT_EQ(Shown(dlg), 0u);
    int type = 0;
    int material = 0;
    dlg->GetTypeAndMaterial(&type, &material);
    EXPECT_EQ(type, 3);
    EXPECT_TRUE(messages.messages().empty());

    auto* systems = OpenChooser<CMagnSystemsDlg>();
    ChooseType(systems, 1);
    EXPECT_EQ(Shown(systems), kColours[2] | 0xFF000000u);
    ChooseType(systems, 10);
    EXPECT_EQ(Shown(systems), kColours[3] | 0xFF000000u) << "lower-case s for type 10";
}

TEST_F(PreviewTest, CancelStopsThePreviewAndTheObjectStillAnswers)
{
    auto* dlg = OpenChooser<CMagnSystemsDlg>();
    ChooseType(dlg, 1);
    ChooseMaterial(dlg, 0);
    auto* preview = dlg->Item<dlgkit::AnimateControl>(IDC_PREVIEW);
    ASSERT_TRUE(preview->IsPlaying());
    QTest::keyClick(dlg, Qt::Key_Escape);
    // Escape goes through OnCancel: the window is destroyed, but the object `dlg` is still usable.
    EXPECT_FALSE(dlg->IsWindow());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(preview->IsPlaying());
    EXPECT_FALSE(preview->IsOpen());

    // A dimension dialog asks the closed chooser for records all the same.
    korvex::MaterialRecord record;
    record.Mc = 77;
    // Mc is set to 77 beforehand to show that GetMaterialParams leaves it alone.
    dlg->GetMaterialParams(0, record);
    EXPECT_EQ(record.Hc, 530);
    EXPECT_EQ(record.Br, 5000);
    EXPECT_EQ(record.Mc, 77) << "Mc is not written";
    korvex::MaterialRecord untouched = record;
    dlg->GetMaterialParams(-1, untouched);
    // The catalogue holds indices 0 to 62, so -1 and 63 are both outside it.
    dlg->GetMaterialParams(63, untouched);
    EXPECT_EQ(untouched, record) << "an index outside the catalogue leaves the record as it was";
    int type = 0;
    int material = -1;
    dlg->GetTypeAndMaterial(&type, &material);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(material, 0);

    // The close box acts like Cancel too.
    auto* second = OpenChooser<CMagnElementsDlg>();
    // The close box ends in the same destroyed state as Escape.
    second->close();
    EXPECT_FALSE(second->IsWindow());
}

// Which topic each chooser's "Help" opens: help_topics_test.cpp.
TEST_F(ChooserTest, HelpWithoutItsFileSaysSoAndTheChooserStays)
{
    auto* systems = OpenChooser<CMagnSystemsDlg>();
    // Points help at a file that does not exist, so starting help fails and the message box is
    // shown instead.
    dlgkit::SetHelpFilePath(QStringLiteral("missing.CHM"));
    QTest::mouseClick(systems->GetDlgItem(IDC_CHOOSER_HELP), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Не удалось запустить справку.");
    EXPECT_TRUE(systems->isVisible());
}

TEST_F(ChooserTest, ControlsStandWhereTheTemplateSays)
{
    auto* elements = OpenChooser<CMagnElementsDlg>();
    // MapDialogRect turns template units into pixels, so these checks hold for whatever dialog
    // font is in use.
    EXPECT_EQ(elements->size(), elements->MapDialogRect(QRect(0, 0, 421, 352)).size());
    EXPECT_EQ(elements->GetDlgItem(dlgkit::kIdOk)->geometry(), elements->MapDialogRect(QRect(362, 48, 50, 14)));
    EXPECT_EQ(elements->GetDlgItem(kTypeRadios[5])->geometry(), elements->MapDialogRect(QRect(18, 210, 126, 24)));
    EXPECT_EQ(elements->GetDlgItem(IDC_PREVIEW)->geometry(), elements->MapDialogRect(QRect(219, 164, 193, 144)));
    auto* systems = OpenChooser<CMagnSystemsDlg>();
    EXPECT_EQ(systems->size(), systems->MapDialogRect(QRect(0, 0, 317, 405)).size());
    EXPECT_EQ(systems->GetDlgItem(kTypeRadios[10])->geometry(), systems->MapDialogRect(QRect(18, 368, 43, 28)));
    EXPECT_EQ(systems->GetDlgItem(IDC_PREVIEW)->geometry(), systems->MapDialogRect(QRect(138, 162, 168, 180)));
}

}  // namespace
}  // namespace korvex64
