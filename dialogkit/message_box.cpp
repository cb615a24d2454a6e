#include "dialogkit/message_box.h"

#include "dialogkit/application.h"
#include "dialogkit/dialog_template.h"
#include "dialogkit/modal.h"

#include <QMessageBox>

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

}  // namespace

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
    QMessageBox box(ToQt(icon), record.caption, record.text, QMessageBox::Ok);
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
