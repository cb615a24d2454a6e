#include "dialogkit/modal.h"

#include "dialogkit/application.h"
#include "dialogkit/dialog.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace dlgkit {
namespace {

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
        static InputBlocker* blocker = [] {
            auto* b = new InputBlocker;  // lives as long as the QApplication
            b->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(b);
            return b;
        }();
        return *blocker;
    }

    void Block(QWidget* window) { ++m_counts[window]; }
    void Unblock(QWidget* window)
    {
        auto it = m_counts.find(window);
        if (it != m_counts.end() && --it->second <= 0) {
            m_counts.erase(it);
        }
    }
    bool IsBlocked(const QWidget* window) const
    {
        return m_counts.find(const_cast<QWidget*>(window)) != m_counts.end();
    }
    void PushModal(QWidget* modal) { m_modals.emplace_back(modal); }
    void PopModal(QWidget* modal)
    {
        auto it = std::find(m_modals.begin(), m_modals.end(), modal);
        if (it != m_modals.end()) {
            m_modals.erase(it);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_counts.empty() || !IsUserInput(event)) {
            return false;
        }
        const QWidget* target = nullptr;
        if (watched->isWidgetType()) {
            target = static_cast<QWidget*>(watched)->window();
        } else if (watched->isWindowType()) {
            for (const auto& entry : m_counts) {
                if (entry.first->windowHandle() == watched) {
                    target = entry.first;
                    break;
                }
            }
        }
        if (target == nullptr || !IsBlocked(target)) {
            return false;
        }
        if (event->type() == QEvent::Close && !event->spontaneous()) {
            return false;  // the program itself may still close it
        }
        if (event->type() == QEvent::MouseButtonPress) {
            BringModalToFront();
        }
        event->accept();  // a shortcut override taken here stops the shortcut
        if (event->type() == QEvent::Close) {
            event->ignore();
        }
        return true;
    }

private:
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
    QWidget* TopModal() const
    {
        for (auto it = m_modals.rbegin(); it != m_modals.rend(); ++it) {
            if (*it && (*it)->isVisible()) {
                return it->data();
            }
        }
        return nullptr;
    }

private:
    void BringModalToFront()
    {
        for (auto it = m_modals.rbegin(); it != m_modals.rend(); ++it) {
            if (*it && (*it)->isVisible()) {
                (*it)->raise();
                (*it)->activateWindow();
                return;
            }
        }
    }

    std::map<QWidget*, int> m_counts;
    std::vector<QPointer<QWidget>> m_modals;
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
        return false;
    }

private:
    std::function<void()> m_onHide;
};

}  // namespace

QWidget* SafeOwner(QWidget* hint)
{
    if (hint != nullptr) {
        return hint->window();
    }
    if (QWidget* handler = HandlerScope::Current()) {
        return handler->window();
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return MainWindow();
}

HandlerScope::HandlerScope(QWidget* window)
{
    HandlerStack().emplace_back(window);
}

HandlerScope::~HandlerScope()
{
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

ModalScope::ModalScope(QWidget* modal, QWidget* owner) : m_modal(modal)
{
    QWidget* main = MainWindow();
    QWidget* candidates[2] = {owner != nullptr ? owner->window() : nullptr, main};
    int n = 0;
    for (QWidget* w : candidates) {
        if (w != nullptr && w != modal && (n == 0 || m_blocked[0] != w)) {
            m_blocked[n++] = w;
        }
    }
    auto& blocker = InputBlocker::Instance();
    for (QWidget* w : m_blocked) {
        if (w != nullptr) {
            blocker.Block(w);
        }
    }
    blocker.PushModal(modal);

    if (QWidget* placeOver = owner != nullptr ? owner->window() : nullptr;
        placeOver != nullptr && placeOver->isVisible()) {
        modal->winId();
        placeOver->winId();
        if (modal->windowHandle() != nullptr) {
            modal->windowHandle()->setTransientParent(placeOver->windowHandle());
        }
        QRect r = modal->frameGeometry();
        r.moveCenter(placeOver->frameGeometry().center());
        modal->move(r.topLeft());
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = modal->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        modal->move(r.topLeft());
    }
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
    if (isOpen()) {
        loop.exec(QEventLoop::DialogExec);
    }
}

}  // namespace dlgkit
