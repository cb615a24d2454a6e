/*
 * Implements the progress window. Construction builds it hidden, writes the starting texts and
 * opens a whole-program ModalScope, so other windows lose input before the window appears. Update
 * reads the elapsed time from the injected clock, shows the window once kShowDelay has passed, and
 * refreshes the percentage and time estimate. It then processes events so that Cancel, Esc and the
 * close box are seen, and returns false once a stop was asked. Destruction ends the scope,
 * restores the cursor shape and destroys the window.
 */
#include "dialogkit/progress_window.h"

#include "dialogkit/application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dlgkit {

DialogTemplate ProgressWindow::Template(const ProgressTexts& texts)
{
    DialogTemplate t;
    t.caption = texts.caption;
    t.cx = 200;
    t.cy = 66;
    t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
    t.controls = {
        {kDoneText, ControlKind::StaticText, QString(), 7, 7, 186, 9},
        {kBar, ControlKind::ProgressBar, QString(), 7, 18, 186, 10},
        {kTimeLeftText, ControlKind::StaticText, QString(), 7, 32, 186, 9},
        {kIdCancel, ControlKind::PushButton, texts.cancel, 143, 45, 50, 14},
    };
    return t;
}

ProgressWindow::ProgressWindow(QWidget* owner, ProgressTexts texts, Clock clock)
    : Dialog(Template(texts), owner), m_texts(std::move(texts)), m_clock(std::move(clock)), m_start(m_clock())
{
    Create();
    SetDlgItemText(kDoneText, m_texts.done.arg(0));
    SetDlgItemText(kTimeLeftText, m_texts.timeUnknown);
    // The scope starts here, not when the window shows, so even short work cannot be interrupted
    // by input elsewhere.
    m_modal.emplace(this, owner, ModalReach::WholeProgram);
}

ProgressWindow::~ProgressWindow()
{
    m_modal.reset();
    if (m_shown) {
        DoWaitCursor(0);  // the wait cursor's own shape again, if it is still on
    }
    DestroyWindow();
}

bool ProgressWindow::Update(std::uint64_t done, std::uint64_t total)
{
    const std::chrono::steady_clock::duration elapsed = m_clock() - m_start;
    // Once shown, the window stays shown; m_shown is never reset.
    if (!m_shown && elapsed >= kShowDelay) {
        Show();
    }
    if (m_shown) {
        Refresh(done, total, elapsed);
    }
    // Lets Cancel clicks and repaints run; input aimed at other windows is swallowed by the modal
    // scope.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !m_cancelled;
}

void ProgressWindow::Show()
{
    m_shown = true;
    ShowWindow(ShowCommand::Show);
    // Over the window, the program's wait cursor says "busy, but Cancel works".
    if (WaitCursorCount() > 0) {
        QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
    }
}

void ProgressWindow::Refresh(std::uint64_t done, std::uint64_t total, std::chrono::steady_clock::duration elapsed)
{
    // Clamped so a done count above the total reads as 100 %; a total of 0 clamps done to 0, which
    // shows 0 % and no estimate.
    done = std::min(done, total);
    // Integer division rounds down: 1 of 3 gives 33.
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    if (auto* bar = Item<QProgressBar>(kBar)) {
        bar->setValue(percent);
    }
    SetDlgItemText(kDoneText, m_texts.done.arg(percent));
    // Without any work done there is no rate, and with all of it done there is nothing left to
    // estimate.
    if (done == 0 || done == total) {
        SetDlgItemText(kTimeLeftText, m_texts.timeUnknown);
        return;
    }
    // The rate so far, held for the rest.
    const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    // For 500 ms spent on 25 of 100 units: 500 * 75 / 25 = 1500 ms, which TimeText writes as
    // "0:02".
    const double left = ms * static_cast<double>(total - done) / static_cast<double>(done);
    SetDlgItemText(kTimeLeftText, m_texts.timeLeft.arg(TimeText(std::chrono::milliseconds(std::llround(left)))));
}

QString ProgressWindow::TimeText(std::chrono::milliseconds left)
{
    // Rounds up to whole seconds, and negative times give 0. 59999 ms becomes 60 s and reads
    // "1:00".
    const long long seconds = std::max<long long>(0, (left.count() + 999) / 1000);
    const long long hours = seconds / 3600;
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg(seconds / 60 % 60, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QStringLiteral("%1:").arg(hours) + minutesSeconds : minutesSeconds;
}

void ProgressWindow::OnCancel()
{
    // The window stays open until its owner destroys it. The disabled button shows that the stop
    // was taken.
    m_cancelled = true;
    EnableItem(kIdCancel, false);
}

}  // namespace dlgkit
