// A small window for long work done inside a handler: it shows the share of
// the work done and the time left, and lets the user stop the work.
//
//     dlgkit::ProgressWindow progress(this, texts);     // input is blocked
//     DoTheWork([&](std::uint64_t done, std::uint64_t total) {
//         return progress.Update(done, total);          // false: stop
//     });
//     // going out of scope, it closes and gives input back
//
// From its construction to its destruction the whole program takes input
// only in this window (ModalReach::WholeProgram): every other window
// repaints but nothing can start other work, or close a window, under the
// running one. The window itself shows only once the work has lasted
// kShowDelay, so short work passes without it. Update() processes the
// program's events (the work calls it every few tens of milliseconds) and
// answers whether to go on; "Cancel", Esc and the close box ask to stop.
#pragma once

#include "dialogkit/dialog.h"
#include "dialogkit/modal.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace dlgkit {

// The texts of a progress window, in the program's language.
struct ProgressTexts {
    QString caption;
    QString done;         // "%1" stands for the share done in whole percent
    QString timeLeft;     // "%1" stands for the time left: "m:ss" or "h:mm:ss"
    QString timeUnknown;  // while no time left can be estimated
    QString cancel;       // the button
};

class ProgressWindow : public Dialog {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kShowDelay{500};
    // Control ids of its template.
    static constexpr int kDoneText = 1001;
    static constexpr int kBar = 1002;
    static constexpr int kTimeLeftText = 1003;

    // `owner`: the window whose handler does the work; the progress window
    // appears over it. `clock` measures the work's time (tests fake it).
    ProgressWindow(QWidget* owner, ProgressTexts texts, Clock clock = std::chrono::steady_clock::now);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // `done` of `total` units of work are done: shows the window once the
    // work has lasted kShowDelay, refreshes it, lets the program process its
    // events, and returns false once the user asked to stop.
    bool Update(std::uint64_t done, std::uint64_t total);
    [[nodiscard]] bool CancelRequested() const { return m_cancelled; }

    static DialogTemplate Template(const ProgressTexts& texts);
    // The time left as the window writes it: "m:ss" below an hour, else
    // "h:mm:ss"; whole seconds, rounded up.
    static QString TimeText(std::chrono::milliseconds left);

protected:
    void OnCancel() override;
    // Enter stops the work only on the focused "Cancel", never by itself.
    void OnOK() override {}
    // The work's window has no help of its own to open.
    void OnHelpCommand() override {}

private:
    void Show();
    void Refresh(std::uint64_t done, std::uint64_t total, std::chrono::steady_clock::duration elapsed);

    ProgressTexts m_texts;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_start;
    std::optional<ModalScope> m_modal;
    bool m_cancelled = false;
    bool m_shown = false;
};

}  // namespace dlgkit
