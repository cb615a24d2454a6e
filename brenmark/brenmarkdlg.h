// The launcher's window: the Russian flag starts the Russian edition of the
// main program, the United Kingdom flag the English edition; then the
// launcher ends.
#pragma once

#include "dialogkit/dialog.h"

#include <QIcon>

class QPushButton;

namespace brenmark {

class CBrenmarkDlg : public dlgkit::Dialog {
public:
    explicit CBrenmarkDlg(QWidget* parent = nullptr);

    static dlgkit::DialogTemplate Template();

    // Start one edition from the current folder and end the window.
    void OnStartRussian();
    void OnStartEnglish();

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnSysCommand(int id) override;

private:
    void Start(const char* file);

    QIcon m_hIcon;
    // The flags, drawn afresh for the density the buttons are shown at.
    QIcon m_bmpRussian;
    QIcon m_bmpEnglish;
    QPushButton* m_btnRussian = nullptr;
    QPushButton* m_btnEnglish = nullptr;
};

// The text of the box that reports a failed start of `program`.
QString StartFailedText(const QString& program, const QString& reason);

}  // namespace brenmark
