#include "dialogkit/message_box.h"

#include "dialogkit/application.h"
#include "dialogkit/dialog_template.h"
#include "dialogkit/modal.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

#include <utility>

namespace dlgkit {
namespace {

MessageHook& Hook()
{
    static MessageHook hook;
    return hook;
}

QMessageBox::Icon ToQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// QMessageBox sizes itself to its text whenever it lays itself out, and
// leaves a short text's caption cut in the title bar; this box widens itself
// to its caption after each of those. It takes its final size only as it
// shows, after it was placed at the size it had before: it centres itself
// over its owner once more then, before the desktop draws it.
class CaptionWideMessageBox : public QMessageBox {
public:
    CaptionWideMessageBox(Icon icon, const QString& title, const QString& text, QWidget* ownerWindow)
        : QMessageBox(icon, title, text, QMessageBox::Ok), m_ownerWindow(ownerWindow)
    {
    }

protected:
    bool event(QEvent* e) override
    {
        const bool handled = QMessageBox::event(e);
        if (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest) {
            const int wanted = CaptionWindowWidth(windowTitle());
            if (width() < wanted) {
                setFixedSize(wanted, height());
            }
        }
        if (e->type() == QEvent::Show) {
            CentreOver(*this, m_ownerWindow);
        }
        return handled;
    }

private:
    QPointer<QWidget> m_ownerWindow;
};

}  // namespace

int CaptionWindowWidth(const QString& caption)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A title bar is about a line of its font and a few pixels high; its icon
    // and buttons are squares of that height.
    const int button = metrics.height() + 8;
    constexpr int kFrameItems = 4;
    constexpr int kMargins = 24;
    return metrics.horizontalAdvance(caption) + kFrameItems * button + kMargins;
}

int ShowMessage(QWidget* owner, const QString& text, MessageIcon icon)
{
    MessageRecord record{ProgramName(), text, icon};
    if (Hook()) {
        // Copy first: the hook may replace itself.
        MessageHook hook = Hook();
        hook(record);
        return kIdOk;
    }
    QWidget* ownerWindow = SafeOwner(owner);
    CaptionWideMessageBox box(ToQt(icon), record.caption, record.text, ownerWindow);
    RunModal(box, ownerWindow, [&box] { return box.isVisible(); });
    return kIdOk;
}

MessageHook SetMessageHook(MessageHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

MessageCapture::MessageCapture()
{
    m_previous = SetMessageHook([this](const MessageRecord& record) { m_messages.push_back(record); });
}

MessageCapture::~MessageCapture()
{
    SetMessageHook(std::move(m_previous));
}

}  // namespace dlgkit
