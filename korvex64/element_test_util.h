// What the tests of the element dialog and the tables window share: the main
// window with an element chooser, a temporary current directory for the
// result files, and helpers to type, calculate and read the lists.
#pragma once

#include "dialogkit/application.h"
#include "dialogkit/controls.h"
#include "dialogkit/gui_test_util.h"
#include "korvex64/etype1_dlg.h"
#include "korvex64/main_window_fixture.h"
#include "korvex64/multi_dlg.h"
#include "korvex64/resource_ids.h"

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvex64::test {

// A list view's texts: the headers, then every row.
inline std::vector<QStringList> ListTexts(const dlgkit::ListView* list)
{
    std::vector<QStringList> texts;
    QStringList headers;
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        headers << list->ColumnHeader(c);
    }
    texts.push_back(headers);
    for (int r = 0; r < list->GetItemCount(); ++r) {
        QStringList row;
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            row << list->GetItemText(r, c);
        }
        texts.push_back(row);
    }
    return texts;
}

// Every cell and header of a list fits its column: the text's width in the
// list's font and the frame the style draws around it, against the column's
// width; also no column is narrower than `least`.
inline void ExpectCellsFit(const dlgkit::ListView* list, int least, const std::string& where)
{
    const QFontMetrics cells(list->font());
    const QFontMetrics headers(list->header()->font());
    const int cellMargin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int headerMargin = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header());
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        const int width = list->columnWidth(c);
        EXPECT_GE(width, least) << where << ", column " << c;
        const QString header = list->ColumnHeader(c);
        EXPECT_LE(headers.horizontalAdvance(header) + headerMargin, width) << where << ": " << header.toStdString();
        for (int r = 0; r < list->GetItemCount(); ++r) {
            const QString text = list->GetItemText(r, c);
            const int needed = cells.horizontalAdvance(text) + cellMargin;
            if (needed > width) {
                ADD_FAILURE() << where << ", row " << r << ", column " << c << ": \"" << text.toStdString()
                              << "\" needs " << needed << " pixels of " << width;
                return;
            }
        }
    }
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class ElementWindowsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cwd.Enter());
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        chooser = OpenChooser<CMagnElementsDlg>();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        EXPECT_EQ(dlgkit::WaitCursorCount(), 0) << "every wait-cursor level was given back";
        while (dlgkit::WaitCursorCount() > 0) {
            dlgkit::DoWaitCursor(-1);
        }
    }

    // Chooses the type and the material in the chooser and presses "Settings".
    CEType1Dlg* Open(int type, int material) { return ChooseAndOpen<CEType1Dlg>(chooser, type, material); }

    // Types the texts into the boxes of slots 0, 1, ... as a user does.
    static void Type(CEType1Dlg* dlg, const QStringList& texts) { TypeInto(dlg, kElementSlotBoxes, texts); }
    static void Calculate(CEType1Dlg* dlg) { QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton); }
    static bool TableEnabled(CEType1Dlg* dlg) { return dlg->IsItemEnabled(IDC_ELEMENT_TABLE); }
    static bool WaitForTable(CEType1Dlg* dlg)
    {
        return dlgkit::test::WaitUntil([dlg] { return TableEnabled(dlg); }, 5000);
    }
    static QStringList Results(CEType1Dlg* dlg)
    {
        return {dlg->GetDlgItemText(IDC_RESULT_N), dlg->GetDlgItemText(IDC_RESULT_MD),
                dlg->GetDlgItemText(IDC_RESULT_HD)};
    }
    // Opens the dialog of the type and has it calculate the texts; the
    // dialog once "Table" is enabled, else a failure and null.
    CEType1Dlg* OpenCalculated(int type, int material, const QStringList& texts)
    {
        CEType1Dlg* dlg = Open(type, material);
        if (dlg == nullptr) {
            return nullptr;
        }
        Type(dlg, texts);
        Calculate(dlg);
        if (!WaitForTable(dlg)) {
            ADD_FAILURE() << "the calculation did not enable Table";
            return nullptr;
        }
        return dlg;
    }
    // Presses "Table"; the tables window it opens.
    CMultiDlg* OpenTables(CEType1Dlg* dlg) { return ClickOpens<CMultiDlg>(dlg->GetDlgItem(IDC_ELEMENT_TABLE)); }

    TemporaryCurrentDir cwd;
    CMagnElementsDlg* chooser = nullptr;
};

// A valid axially magnetized ring: d, D, H, r range, z range.
inline QStringList AxialRing()
{
    return {"4", "10", "4", "0", "7", "3.5", "0", "2.5", "2.5"};
}

}  // namespace korvex64::test
