// The program's help: a compiled HTML help file (.CHM) beside the program,
// shown in a help window of this layer.
//
//     dlgkit::HtmlHelp(this, "elements.htm");   // a topic
//     dlgkit::HtmlHelp(this, QString());        // the file's default topic (F1)
//
// The help file is the program file's path with its extension replaced by
// ".CHM" (SetHelpFilePath overrides it, e.g. in tests). When the file cannot
// be opened or does not hold the topic, the warning "Не удалось запустить
// справку." is shown (message_box.h) and nothing else changes.
//
// F1 in any top-level window of the layer (Dialog) opens the default topic
// once the application has turned help on (Application::EnableHtmlHelp).
#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace dlgkit {

class ChmFile;

// The text of the help failure message.
QString HelpFailedText();

void SetHtmlHelpEnabled(bool enabled);
bool IsHtmlHelpEnabled();

QString HelpFilePath();
void SetHelpFilePath(const QString& path);  // empty: back to the default

// Opens `topic` ("name.htm" or "name.htm#anchor"; empty: the default topic)
// of the help file in the help window. False after the failure message.
bool HtmlHelp(QWidget* caller, const QString& topic);

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    void SetFile(std::shared_ptr<ChmFile> file);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    std::shared_ptr<ChmFile> m_file;
};

// The one help window of the program: the topic, back, forward and home.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();
    ~HelpWindow() override;

    // Shows `topic` of `file`; false when the file does not hold it.
    bool ShowTopic(std::shared_ptr<ChmFile> file, const QString& topic);
    // The topic on display, e.g. "systems.htm".
    [[nodiscard]] QString CurrentTopic() const;
    [[nodiscard]] QString CurrentFile() const;
    [[nodiscard]] HelpBrowser* Browser() const { return m_browser; }

private:
    HelpBrowser* m_browser;
    std::shared_ptr<ChmFile> m_file;
};

// The help window if one is open, else null.
HelpWindow* CurrentHelpWindow();
// Closes and deletes the help window (at program end).
void CloseHelpWindow();

// A URL of this layer's help scheme for a topic.
QUrl HelpUrl(const QString& topic);

}  // namespace dlgkit
