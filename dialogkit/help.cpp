/*
 * Provides the program's help: a switch for turning help on, the help file's path with an optional
 * override, and one help window tracked by a guarded pointer. Each HtmlHelp call opens the help
 * file anew, picks the asked topic or the file's default, and hands both to the existing window or
 * to a new one. ShowTopic first checks that the file holds the topic and only then changes what
 * the browser shows. Topics travel as URLs of the chm scheme: HelpUrl puts the topic in the path
 * and the anchor in the fragment, and TopicOf reads the path back. HelpBrowser::loadResource
 * serves every page, style sheet and image from the shared file.
 */
#include "dialogkit/help.h"

#include "dialogkit/chm_file.h"
#include "dialogkit/message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QStringDecoder>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QHBoxLayout>

namespace dlgkit {
namespace {

bool g_helpEnabled = false;
QString g_helpFileOverride;
// Because the window deletes itself on close, this pointer then becomes null, and the next
// HtmlHelp call builds a new window.
QPointer<HelpWindow> g_helpWindow;

const QString kScheme = QStringLiteral("chm");

// Strips every leading slash and ignores the fragment, so "/elements.htm" with the fragment "top"
// gives "elements.htm".
QString TopicOf(const QUrl& url)
{
    QString path = url.path();
    while (path.startsWith(QLatin1Char('/'))) {
        path.remove(0, 1);
    }
    return path;
}

}  // namespace

QString HelpFailedText()
{
    return QStringLiteral("Не удалось запустить справку.");
}

void SetHtmlHelpEnabled(bool enabled)
{
    g_helpEnabled = enabled;
}

bool IsHtmlHelpEnabled()
{
    return g_helpEnabled;
}

QString HelpFilePath()
{
    if (!g_helpFileOverride.isEmpty()) {
        return g_helpFileOverride;
    }
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // completeBaseName drops only the last suffix, so "dir/calc.exe" gives "dir/calc.CHM".
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".CHM");
}

void SetHelpFilePath(const QString& path)
{
    g_helpFileOverride = path;
}

QUrl HelpUrl(const QString& topic)
{
    QUrl url;
    url.setScheme(kScheme);
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    // Splits at the first '#': "elements.htm#top" becomes the path "/elements.htm" and the
    // fragment "top".
    url.setPath(QLatin1Char('/') + (hash < 0 ? topic : topic.left(hash)));
    if (hash >= 0) {
        url.setFragment(topic.mid(hash + 1));
    }
    return url;
}

bool HtmlHelp(QWidget* caller, const QString& topic)
{
    // Shared because ShowTopic may keep this file in the window and its browser after this call
    // returns.
    auto file = std::make_shared<ChmFile>();
    bool shown = false;
    if (file->Open(HelpFilePath())) {
        QString wanted = topic.isEmpty() ? file->DefaultTopic() : topic;
        if (!wanted.isEmpty()) {
            HelpWindow* window = g_helpWindow.data();
            const bool fresh = window == nullptr;
            if (fresh) {
                window = new HelpWindow;
            }
            shown = window->ShowTopic(file, wanted);
            if (shown) {
                g_helpWindow = window;
                window->show();
                window->raise();
                window->activateWindow();
            } else if (fresh) {
                // A window made for a topic that fails is deleted, so a failed first call leaves
                // no window behind.
                delete window;
            }
        }
    }
    // Failing to open the file, finding no default topic and the topic being absent all end in the
    // same warning.
    if (!shown) {
        ShowMessage(caller, HelpFailedText(), MessageIcon::Warning);
    }
    return shown;
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

void HelpBrowser::SetFile(std::shared_ptr<ChmFile> file)
{
    m_file = std::move(file);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Only URLs of this scheme, or URLs with no scheme, are looked up in the file; any other URL
    // loads nothing.
    if (!m_file || (name.scheme() != kScheme && !name.scheme().isEmpty())) {
        return {};
    }
    QByteArray bytes;
    if (!m_file->Read(TopicOf(name), bytes)) {
        return {};
    }
    switch (type) {
    case QTextDocument::HtmlResource: {
        // The charset is taken from the page's own bytes; when they name none usable, UTF-8 is
        // used.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        if (!decoder.isValid()) {
            decoder = QStringDecoder(QStringDecoder::Utf8);
        }
        return QString(decoder(bytes));
    }
    case QTextDocument::StyleSheetResource:
        return QString::fromUtf8(bytes);
    case QTextDocument::ImageResource:
        return QImage::fromData(bytes);
    default:
        return bytes;
    }
}

HelpWindow::HelpWindow() : m_browser(new HelpBrowser(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the help window does not count toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    auto makeButton = [this, bar](QStyle::StandardPixmap pixmap) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(pixmap));
        button->setAutoRaise(true);
        bar->addWidget(button);
        return button;
    };
    QToolButton* back = makeButton(QStyle::SP_ArrowBack);
    QToolButton* forward = makeButton(QStyle::SP_ArrowForward);
    QToolButton* home = makeButton(QStyle::SP_DirHomeIcon);
    bar->addStretch(1);
    layout->addLayout(bar);
    layout->addWidget(m_browser, 1);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    connect(home, &QToolButton::clicked, this, [this] {
        if (m_file && !m_file->DefaultTopic().isEmpty()) {
            m_browser->setSource(HelpUrl(m_file->DefaultTopic()));
        }
    });
    // Builds the title from the file's title and the page's: "Guide" and "Setup" give "Guide -
    // Setup", and either one alone is used when the other is empty.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl&) {
        const QString title = m_browser->documentTitle();
        const QString fileTitle = m_file ? m_file->Title() : QString();
        setWindowTitle(fileTitle.isEmpty() ? title
                                           : (title.isEmpty() ? fileTitle : fileTitle + QStringLiteral(" - ") + title));
    });
    resize(760, 560);
}

HelpWindow::~HelpWindow() = default;

bool HelpWindow::ShowTopic(std::shared_ptr<ChmFile> file, const QString& topic)
{
    const QUrl url = HelpUrl(topic);
    // Checked before anything changes, so a missing topic leaves the shown page, the file and the
    // history as they were.
    if (!file || !file->Contains(TopicOf(url))) {
        return false;
    }
    // A file with the same path keeps the old ChmFile and its history; a different file clears the
    // history, whose entries name the old file's topics.
    if (!m_file || m_file->Path() != file->Path()) {
        m_file = std::move(file);
        m_browser->clearHistory();
        m_browser->SetFile(m_file);
    }
    // When the URL is already shown, reload() reads the page again through loadResource instead of
    // setting the same source.
    if (m_browser->source() == url) {
        m_browser->reload();
    } else {
        m_browser->setSource(url);
    }
    return true;
}

QString HelpWindow::CurrentTopic() const
{
    return TopicOf(m_browser->source());
}

QString HelpWindow::CurrentFile() const
{
    return m_file ? m_file->Path() : QString();
}

HelpWindow* CurrentHelpWindow()
{
    return g_helpWindow.data();
}

void CloseHelpWindow()
{
    delete g_helpWindow.data();
    g_helpWindow = nullptr;
}

}  // namespace dlgkit
