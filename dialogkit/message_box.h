// Message boxes. Every message box of a program goes through ShowMessage, so
// that its caption is always the program's name and a test can intercept it.
//
// In a test:
//
//     dlgkit::MessageCapture capture;          // boxes are recorded, not shown
//     ...click something...
//     ASSERT_EQ(capture.messages().size(), 1u);
//     EXPECT_EQ(capture.messages()[0].text, "Insufficient data");
//     EXPECT_EQ(capture.messages()[0].icon, dlgkit::MessageIcon::Error);
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace dlgkit {

enum class MessageIcon { None, Error, Warning, Information, Question };

struct MessageRecord {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
};

// Shows a modal message box with an OK button, the given icon and the
// program's name (ProgramName) as caption, at least as wide as its caption. The box belongs to `owner` (when
// null: the window whose handler is running, else the active window); while
// it is open, that window and the main window take no input. Returns kIdOk.
int ShowMessage(QWidget* owner, const QString& text, MessageIcon icon);

// The narrowest a window may be for its title bar to show `caption` whole:
// the caption in the bold title font, and room for the frame's icon, its
// three buttons and their margins. A message box is never narrower.
int CaptionWindowWidth(const QString& caption);

// Replaces the showing of message boxes: while a hook is set, ShowMessage
// hands it the record and returns kIdOk without showing anything. An empty
// function restores the boxes. Returns the previous hook.
using MessageHook = std::function<void(const MessageRecord&)>;
MessageHook SetMessageHook(MessageHook hook);

// Records every message box for its lifetime (tests).
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    [[nodiscard]] const std::vector<MessageRecord>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    std::vector<MessageRecord> m_messages;
    MessageHook m_previous;
};

}  // namespace dlgkit
