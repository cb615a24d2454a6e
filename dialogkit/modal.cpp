/*
 * Decides which window owns a modal box and blocks input to other windows while the box is open. A
 * stack of handler windows (HandlerScope), then the active window, then the main window, supplies
 * the owner for SafeOwner. A single InputBlocker, installed as an event filter on the application
 * object on first use, keeps per-window block counts and a list of open modals in opening order.
 * ModalScope adds to both when built and removes its entries when destroyed. RunModal puts
 * together a ModalScope, a hide watcher and a nested event loop: it shows the box and quits the
 * loop once the box hides and isOpen says it is closed.
 */
#include "dialogkit/modal.h"

#include "dialogkit/application.h"
#include "dialogkit/dialog.h"
#include "dialogkit/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace dlgkit {
namespace {

// QPointer entries read as null once their window is deleted; Current skips those entries.
std::vector<QPointer<QWidget>>& HandlerStack()
{
    static std::vector<QPointer<QWidget>> stack;
    return stack;
}

// Swallows user input addressed to blocked windows; a click into one brings
// the newest modal box to the front instead.
class InputBlocker : public QObject {
public:
    static InputBlocker& Instance()
    {
        // Built once on the first call, which therefore needs the QCoreApplication to exist
        // already; the filter then sees events for every object.
        static InputBlocker* blocker = [] {
            auto* b = new InputBlocker;  // lives as long as the QApplication
            b->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(b);
            return b;
        }();
        return *blocker;
    }

    // A count, because several scopes can block the same window. Two boxes owned by the main
    // window give it a count of 2, and it stays blocked until both scopes end.
    void Block(QWidget* window) { ++m_counts[window]; }
    void Unblock(QWidget* window)
    {
        auto it = m_counts.find(window);
        // Unblocking a window that was never blocked does nothing. An entry is erased at zero, so
        // an empty map really means no counted blocks, which the eventFilter shortcut relies on.
        if (it != m_counts.end() && --it->second <= 0) {
            m_counts.erase(it);
        }
    }
    bool IsBlocked(const QWidget* window) const
    {
        return m_counts.find(const_cast<QWidget*>(window)) != m_counts.end() || IsBlockedByProgramModal(window);
    }
    void PushModal(QWidget* modal, ModalReach reach) { m_modals.push_back({modal, reach}); }
    // Removes the oldest entry for that window, so a window pushed twice keeps its newer entry.
    void PopModal(QWidget* modal)
    {
        auto it = std::find_if(m_modals.begin(), m_modals.end(), [modal](const Modal& m) { return m.window == modal; });
        if (it != m_modals.end()) {
            m_modals.erase(it);
        }
    }
    // Blocked by a box reaching the whole program: every window but that box,
    // the boxes opened after it and pop-ups (menus, tooltips), which only a
    // window taking input can open.
    bool IsBlockedByProgramModal(const QWidget* window) const
    {
        // Walks from newest to oldest. A window met before any whole-program box is itself such a
        // box or one opened after it, and is free. For modals [P whole-program, D owner-only], D
        // and P are free, while any other window reaches P and is blocked unless it is a pop-up.
        // Entries whose window was deleted never block.
        for (auto it = m_modals.rbegin(); it != m_modals.rend(); ++it) {
            if (it->window == window) {
                return false;
            }
            if (it->reach == ModalReach::WholeProgram && it->window) {
                const Qt::WindowType type = window->windowType();
                return type != Qt::Popup && type != Qt::ToolTip;
            }
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Shortcut: with no counted blocks and no whole-program box, nothing can be blocked.
        // Events that are not input, such as paint or resize, always pass, so blocked windows keep
        // repainting.
        if ((m_counts.empty() && !ReachesWholeProgram()) || !IsUserInput(event)) {
            return false;
        }
        const QWidget* target = nullptr;
        // Widget events map to their top-level widget. Events sent to a QWindow, such as a close
        // from the window system, are matched to the top-level widget that owns that native
        // window.
        if (watched->isWidgetType()) {
            target = static_cast<QWidget*>(watched)->window();
        } else if (watched->isWindowType()) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->windowHandle() == watched) {
                    target = window;
                    break;
                }
            }
        }
        if (target == nullptr || !IsBlocked(target)) {
            return false;
        }
        // A close the program sends itself is not spontaneous and passes through; only the user's
        // close is refused.
        if (event->type() == QEvent::Close && !event->spontaneous()) {
            return false;  // the program itself may still close it
        }
        if (event->type() == QEvent::MouseButtonPress) {
            BringModalToFront();
        }
        event->accept();  // a shortcut override taken here stops the shortcut
        // For a Close, returning true alone would not keep the window open; an ignored close event
        // does.
        if (event->type() == QEvent::Close) {
            event->ignore();
        }
        return true;
    }

private:
    bool ReachesWholeProgram() const
    {
        return std::any_of(m_modals.begin(), m_modals.end(),
                           [](const Modal& m) { return m.reach == ModalReach::WholeProgram; });
    }

    // Close counts as input so that the title bar's close box is refused.
    static bool IsUserInput(const QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

public:
    // Hidden modals are skipped, so a progress window that exists but is not shown yet gives null
    // here.
    QWidget* TopModal() const
    {
        for (auto it = m_modals.rbegin(); it != m_modals.rend(); ++it) {
            if (it->window && it->window->isVisible()) {
                return it->window.data();
            }
        }
        return nullptr;
    }

private:
    // Same search as TopModal; the box is raised and activated so the user sees where input goes.
    void BringModalToFront()
    {
        for (auto it = m_modals.rbegin(); it != m_modals.rend(); ++it) {
            if (it->window && it->window->isVisible()) {
                it->window->raise();
                it->window->activateWindow();
                return;
            }
        }
    }

    struct Modal {
        QPointer<QWidget> window;
        ModalReach reach;
    };

    // Windows blocked by owner-and-main-window scopes, each with the number of scopes blocking it.
    std::map<QWidget*, int> m_counts;
    // Open modals in opening order; the newest is last.
    std::vector<Modal> m_modals;
};

// Calls back when the watched widget hides.
class ModalEndWatcher : public QObject {
public:
    ModalEndWatcher(QWidget* watched, std::function<void()> onHide) : m_onHide(std::move(onHide))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            m_onHide();
        }
        // Returns false so the Hide event is still handled normally after the callback.
        return false;
    }

private:
    std::function<void()> m_onHide;
};

// A modal box is centred over its owner's window, transient for it so the
// desktop keeps it on top; without a visible owner, on the primary screen.
void PlaceModal(QWidget& modal, QWidget* ownerWindow)
{
    // Without a visible owner there is nothing to be transient for; the box is only centred on the
    // screen.
    if (ownerWindow != nullptr && ownerWindow->isVisible()) {
        // Both native windows first: the transient link needs them, and the
        // frame is known only once they exist.
        modal.winId();
        ownerWindow->winId();
        if (modal.windowHandle() != nullptr) {
            modal.windowHandle()->setTransientParent(ownerWindow->windowHandle());
        }
    }
    CentreOver(modal, ownerWindow);
}

}  // namespace

// Uses frame geometry so the title bar counts in the centring. The box keeps its size and is then
// moved back inside the screen's free area.
void CentreOver(QWidget& modal, QWidget* ownerWindow)
{
    QPoint centre;
    if (ownerWindow != nullptr && ownerWindow->isVisible()) {
        centre = ownerWindow->frameGeometry().center();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        centre = screen->availableGeometry().center();
    } else {
        // Without any screen the box stays where it is.
        return;
    }
    QRect r = modal.frameGeometry();
    r.moveCenter(centre);
    modal.move(r.topLeft());
    KeepOnScreen(modal);
}

QWidget* SafeOwner(QWidget* hint)
{
    if (hint != nullptr) {
        // window() turns a child control given as the hint into its top-level window.
        return hint->window();
    }
    if (QWidget* handler = HandlerScope::Current()) {
        return handler->window();
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    // May be null when no main window was set.
    return MainWindow();
}

HandlerScope::HandlerScope(QWidget* window)
{
    HandlerStack().emplace_back(window);
}

HandlerScope::~HandlerScope()
{
    // Pops the newest entry, so scopes must end in reverse order of creation, as stack objects do.
    HandlerStack().pop_back();
}

QWidget* HandlerScope::Current()
{
    auto& stack = HandlerStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it && (*it)->isVisible()) {
            return it->data();
        }
    }
    return nullptr;
}

ModalScope::ModalScope(QWidget* modal, QWidget* owner, ModalReach reach) : m_modal(modal)
{
    QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    if (reach == ModalReach::OwnerAndMainWindow) {
        // The owner's window and the main window, each once, never the box.
        int n = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{ownerWindow, MainWindow()}) {
            // Keeps each window once and never the box itself. When the owner is the main window,
            // m_blocked becomes {main, null}. A whole-program reach leaves both slots null and
            // blocks through its modal entry instead.
            if (w != nullptr && w != modal && (n == 0 || m_blocked[0] != w)) {
                m_blocked[n++] = w;
            }
        }
    }
    auto& blocker = InputBlocker::Instance();
    for (QWidget* w : m_blocked) {
        if (w != nullptr) {
            blocker.Block(w);
        }
    }
    // Pushed after the blocks so the box is on the modal list before it is placed and shown.
    blocker.PushModal(modal, reach);
    PlaceModal(*modal, ownerWindow);
}

ModalScope::~ModalScope()
{
    auto& blocker = InputBlocker::Instance();
    blocker.PopModal(m_modal);
    for (QWidget* w : m_blocked) {
        if (w != nullptr) {
            blocker.Unblock(w);
        }
    }
}

QWidget* TopModalWindow()
{
    return InputBlocker::Instance().TopModal();
}

bool IsInputBlocked(const QWidget* window)
{
    return window != nullptr && InputBlocker::Instance().IsBlocked(window);
}

void RunModal(QWidget& modal, QWidget* owner, const std::function<bool()>& isOpen)
{
    ModalScope scope(&modal, owner);
    QEventLoop loop;
    // The run ends when the box hides (EndDialog, DestroyWindow, a message
    // box's button) and is no longer open.
    ModalEndWatcher watcher(&modal, [&] {
        if (!isOpen()) {
            loop.quit();
        }
    });
    modal.show();
    modal.raise();
    modal.activateWindow();
    // If the box already closed while showing, its Hide has passed and the watcher would never
    // quit the loop, so the loop is not entered.
    if (isOpen()) {
        loop.exec(QEventLoop::DialogExec);
    }
}

}  // namespace dlgkit
