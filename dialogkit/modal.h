// Modal runs of this layer: which window owns a modal box, and the blocking of
// input to the owner and the main window while the box is open. Dialog::DoModal
// and ShowMessage use it; windows other than the owner and the main window
// keep working. A box modal to the whole program (ProgressWindow) blocks
// input to every other window instead.
#pragma once

#include <functional>

class QWidget;

namespace dlgkit {

// The top-level window that owns a modal box: `hint`'s window when given,
// else the window whose command handler is running, else the active window,
// else the main window; null when there is none.
QWidget* SafeOwner(QWidget* hint);

// Marks `window` as the window whose handler runs while the object lives, so
// that boxes opened from the handler belong to it.
class HandlerScope {
public:
    explicit HandlerScope(QWidget* window);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    static QWidget* Current();
};

// Which windows a modal box keeps from input.
enum class ModalReach {
    OwnerAndMainWindow,
    // Every window but the box, the boxes opened over it and their pop-ups.
    WholeProgram,
};

// While it lives: `owner` and the main window (or, reaching the whole
// program, every other window) take no input (mouse, keys, shortcuts, the
// close box) while they still repaint; `modal` is placed over its owner.
class ModalScope {
public:
    ModalScope(QWidget* modal, QWidget* owner, ModalReach reach = ModalReach::OwnerAndMainWindow);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    QWidget* m_modal;
    QWidget* m_blocked[2] = {nullptr, nullptr};
};

// Centres `modal` over `ownerWindow` (over the primary screen without a
// visible owner) at its present size, within the screen's free area. A
// ModalScope does this as the box opens; a box that sizes itself only as it
// shows does it once more then.
void CentreOver(QWidget& modal, QWidget* ownerWindow);

// The newest modal window still open (a Dialog run by DoModal or a message
// box), else null.
QWidget* TopModalWindow();

// True when input to `window` (a top-level widget) is blocked by a modal box.
bool IsInputBlocked(const QWidget* window);

// Shows `modal` (already built, hidden) over `owner` and runs a nested event
// loop until `isOpen` returns false; checked after every event batch.
void RunModal(QWidget& modal, QWidget* owner, const std::function<bool()>& isOpen);

}  // namespace dlgkit
