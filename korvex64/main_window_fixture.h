// The start of every window test of the main program: help on the edition's
// help file, a main window that owns what the test opens, message boxes
// recorded instead of shown, and the user's steps in a chooser.
#pragma once

#include "dialogkit/application.h"
#include "dialogkit/controls.h"
#include "dialogkit/help.h"
#include "dialogkit/message_box.h"
#include "korvex64/korvex64dlg.h"
#include "korvex64/magn_elements_dlg.h"
#include "korvex64/magn_systems_dlg.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QDir>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace korvex64::test {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlgkit::SetHelpFilePath(QStringLiteral(KORVEX_TEST_HELP_FILE));
        dlgkit::SetHtmlHelpEnabled(true);
        main = std::make_unique<CKorvex64Dlg>();
        dlgkit::SetMainWindow(main.get());
        ASSERT_TRUE(main->Create());
    }
    void TearDown() override
    {
        if (main) {
            main->DestroyWindow();
            main->ReleaseOwnedWindows();
            dlgkit::SetMainWindow(nullptr);
            main.reset();
        }
        dlgkit::CloseHelpWindow();
        dlgkit::SetHelpFilePath(QString());
        dlgkit::SetHtmlHelpEnabled(false);
    }

    // The main window's windows of class T, oldest first.
    template <class T>
    std::vector<T*> Owned() const
    {
        std::vector<T*> found;
        for (const auto& w : main->OwnedWindows()) {
            if (auto* t = dynamic_cast<T*>(w.get())) {
                found.push_back(t);
            }
        }
        return found;
    }

    // A chooser of the main window with the grades in its list, shown.
    template <class T>
    T* OpenChooser()
    {
        auto* dlg = dlgkit::Dialog::NewModeless<T>(main.get());
        EXPECT_TRUE(dlg->Create());
        dlg->FillMaterialCombo(main->MaterialNames());
        dlg->ShowWindow(dlgkit::ShowCommand::ShowNormal);
        return dlg;
    }

    static void ChooseType(CTypeChooserDlg* dlg, int k)
    {
        QTest::mouseClick(dlg->GetDlgItem(kTypeRadios[k - 1]), Qt::LeftButton);
    }
    // A selection as the user makes it in the list.
    static void ChooseMaterial(CTypeChooserDlg* dlg, int index)
    {
        dlg->Item<dlgkit::ComboBox>(IDC_MATERIAL)->setCurrentIndex(index);
    }
    static void Settings(CTypeChooserDlg* dlg) { QTest::mouseClick(dlg->GetDlgItem(dlgkit::kIdOk), Qt::LeftButton); }

    // Types the texts into the boxes as a user does, the first text into
    // the first box.
    template <std::size_t N>
    static void TypeInto(const dlgkit::Dialog* dlg, const int (&boxes)[N], const QStringList& texts)
    {
        for (qsizetype i = 0; i < texts.size() && i < static_cast<qsizetype>(N); ++i) {
            auto* edit = dlg->Item<QLineEdit>(boxes[i]);
            edit->clear();
            QTest::keyClicks(edit, texts[i]);
        }
    }

    // Clicks the button; the one window of class T it opened, else a
    // failure and null.
    template <class T>
    T* ClickOpens(QWidget* button)
    {
        const std::size_t before = main->OwnedWindows().size();
        QTest::mouseClick(button, Qt::LeftButton);
        const QString text = button->property("text").toString();
        if (main->OwnedWindows().size() != before + 1) {
            ADD_FAILURE() << text.toStdString() << " opened no window";
            return nullptr;
        }
        auto* opened = dynamic_cast<T*>(main->OwnedWindows().back().get());
        if (opened == nullptr) {
            ADD_FAILURE() << text.toStdString() << " opened a window of another class";
        }
        return opened;
    }

    // Chooses the type and the material in the chooser and presses
    // "Settings"; the dimension dialog it opened.
    template <class T>
    T* ChooseAndOpen(CTypeChooserDlg* chooser, int type, int material)
    {
        ChooseType(chooser, type);
        ChooseMaterial(chooser, material);
        return ClickOpens<T>(chooser->GetDlgItem(dlgkit::kIdOk));
    }

    QString Grade(int index) const
    {
        return QString::fromStdString(main->Catalogue().names()[static_cast<std::size_t>(index)]);
    }

    std::unique_ptr<CKorvex64Dlg> main;
    dlgkit::MessageCapture messages;
};

// Choosers that record the dimension dialogs "Settings" would open.
class RecordingElementsDlg : public CMagnElementsDlg {
public:
    using CMagnElementsDlg::CMagnElementsDlg;
    std::vector<QString> opened;

protected:
    void OpenDimensionDialog() override { opened.push_back(DimensionDialogTitle()); }
};

class RecordingSystemsDlg : public CMagnSystemsDlg {
public:
    using CMagnSystemsDlg::CMagnSystemsDlg;
    std::vector<QString> opened;

protected:
    void OpenDimensionDialog() override { opened.push_back(DimensionDialogTitle(Text(TextId::AssemblyDialogCaption))); }
};

// A new temporary folder as the current directory; the previous one is
// current again when this ends.
class TemporaryCurrentDir {
public:
    TemporaryCurrentDir() = default;
    TemporaryCurrentDir(const TemporaryCurrentDir&) = delete;
    TemporaryCurrentDir& operator=(const TemporaryCurrentDir&) = delete;
    ~TemporaryCurrentDir()
    {
        if (!m_previous.isEmpty()) {
            QDir::setCurrent(m_previous);
        }
    }

    // Whether the folder was made and is now the current directory.
    [[nodiscard]] bool Enter()
    {
        if (!m_dir.isValid()) {
            return false;
        }
        m_previous = QDir::currentPath();
        return QDir::setCurrent(m_dir.path());
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

}  // namespace korvex64::test
