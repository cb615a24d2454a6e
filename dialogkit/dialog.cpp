/*
 * Builds and runs template-driven dialog windows on Qt. Build turns a DialogTemplate into a font,
 * window flags, a fixed or resizable size and one widget per control, then runs DoDataExchange and
 * OnInitDialog. Create places the window and may show it, while DoModal runs a nested loop until
 * EndDialog or DestroyWindow sets m_ended. Controls are reached by integer id through m_items.
 * Their clicks and selection changes come back through Command and Notify to handlers registered
 * by id, or to OnOK and OnCancel. Windows handed to Adopt are kept by the main window or by an
 * orphan list and destroyed before they are released.
 */
#include "dialogkit/dialog.h"

#include "dialogkit/animate_control.h"
#include "dialogkit/application.h"
#include "dialogkit/controls.h"
#include "dialogkit/dialog_font.h"
#include "dialogkit/help.h"
#include "dialogkit/modal.h"
#include "dialogkit/resources.h"
#include "dialogkit/screen_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

namespace dlgkit {
namespace {

// Created on first use. It holds windows adopted while no other main window exists, until
// ReleaseOrphanWindows destroys and releases them.
std::vector<std::unique_ptr<Dialog>>& Orphans()
{
    static std::vector<std::unique_ptr<Dialog>> orphans;
    return orphans;
}

bool PlatformMovesWindows()
{
    // The system menu's Move entry is enabled only on the X11 (xcb) platform or any wayland
    // platform.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

Qt::Alignment TextAlignment(std::uint32_t style)
{
    // Centre wins over right, and left is the fallback. For example, kCenter together with kRight
    // yields AlignHCenter. Vertically, only centre or top is possible.
    Qt::Alignment a = (style & cs::kCenter) ? Qt::AlignHCenter : (style & cs::kRight) ? Qt::AlignRight : Qt::AlignLeft;
    a |= (style & cs::kVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    return a;
}

Qt::WindowFlags WindowFlagsOf(std::uint32_t style)
{
    // CustomizeWindowHint makes Qt show only the hints added here. Without a caption the window is
    // frameless, with no title or close button. A system menu adds the close button.
    Qt::WindowFlags flags = (style & ws::kAppWindow) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint;
    if (!(style & ws::kCaption)) {
        return flags | Qt::FramelessWindowHint;
    }
    flags |= Qt::WindowTitleHint;
    if (style & ws::kSysMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    return flags;
}

}  // namespace

QString TitleBarText(const QString& title)
{
    // Each run of line breaks, together with the blanks and tabs around it, collapses to one
    // space. For example, "Grade\r\n  list" becomes "Grade list", and "a\n\nb" becomes "a b". The
    // copy is needed because replace changes the string in place.
    static const QRegularExpression lineBreak(QStringLiteral("(?:[ \\t]*(?:\\r\\n|\\r|\\n)[ \\t]*)+"));
    QString shown = title;
    return shown.replace(lineBreak, QStringLiteral(" "));
}

namespace {

QString& MenuMoveWord()
{
    static QString word;
    return word;
}

QString& MenuCloseWord()
{
    static QString word;
    return word;
}

}  // namespace

QString SystemMenuMoveText()
{
    // An empty word, whether from before SetSystemMenuTexts or from an empty argument, falls back
    // to the built-in text with its & mnemonic.
    return MenuMoveWord().isEmpty() ? QStringLiteral("&Move") : MenuMoveWord();
}

QString SystemMenuCloseText()
{
    return MenuCloseWord().isEmpty() ? QStringLiteral("&Close") : MenuCloseWord();
}

// BuildSystemMenu reads these words while it builds, so the new words reach only menus built
// afterwards.
void SetSystemMenuTexts(const QString& move, const QString& close)
{
    MenuMoveWord() = move;
    MenuCloseWord() = close;
}

Dialog::Dialog(DialogTemplate tmpl, QWidget* parentWnd) : m_template(std::move(tmpl)), m_parentWnd(parentWnd)
{
    // Without this, closing a dialog that is the last window with this attribute could end the
    // application's event loop.
    setAttribute(Qt::WA_QuitOnClose, false);
}

Dialog::~Dialog()
{
    // Owned windows go first. Then the main-window pointer is cleared, so it never outlives this
    // window.
    ReleaseOwnedWindows();
    if (MainWindow() == this) {
        SetMainWindow(nullptr);
    }
}

void Dialog::Adopt(std::unique_ptr<Dialog> window)
{
    // The current main window takes ownership, unless there is none or the window being adopted is
    // the main window itself; then it goes to the orphan list.
    if (Dialog* main = MainWindow(); main != nullptr && main != window.get()) {
        main->m_owned.push_back(std::move(window));
    } else {
        Orphans().push_back(std::move(window));
    }
}

void Dialog::ReleaseOwnedWindows()
{
    for (auto& owned : m_owned) {
        owned->DestroyWindow();
    }
    // Release after every window is gone: a window's destructor must not
    // meet a neighbour that is half released.
    auto released = std::move(m_owned);
    // The moved-from vector is cleared to a known empty state before the windows are deleted. A
    // destructor that reaches back into this list therefore finds it empty.
    m_owned.clear();
    released.clear();
}

void ReleaseOrphanWindows()
{
    auto& orphans = Orphans();
    for (auto& owned : orphans) {
        owned->DestroyWindow();
    }
    // The same two steps as ReleaseOwnedWindows, applied to the windows adopted without a main
    // window.
    auto released = std::move(orphans);
    orphans.clear();
    released.clear();
}

// --- Building ------------------------------------------------------------

bool Dialog::Build(bool modal)
{
    // A live window is not built twice. A destroyed one is built again after ClearBuiltWindow
    // removes its old widgets.
    if (m_alive) {
        return false;
    }
    ClearBuiltWindow();

    // Resets the result state of any earlier run, so a rebuilt dialog does not report an old
    // result.
    m_modal = modal;
    m_ended = false;
    m_result = -1;
    m_keptOnScreen = false;

    const QFont font = DialogFont(m_template.fontName, m_template.pointSize);
    setFont(font);
    // The base units come from the chosen font and feed every LayoutOf call, so the font must be
    // set first.
    m_units = MeasureBaseUnits(font);
    setWindowFlags(WindowFlagsOf(m_template.style));
    SetWindowText(m_template.caption);
    const QSize client = LayoutOf(m_template, m_units).client;
    if (m_template.style & ws::kSizable) {
        resize(client);
    } else {
        setFixedSize(client);
    }

    BuildControls();
    BuildSystemMenu();
    BuildHelpKey();

    // Set before DoDataExchange and OnInitDialog so that both work on a live window. If
    // OnInitDialog calls DestroyWindow, m_alive turns false and Build reports failure.
    m_alive = true;
    DoDataExchange();
    {
        HandlerScope scope(this);
        OnInitDialog();
    }
    return m_alive;
}

// A window destroyed before is built anew: what its last build made goes.
void Dialog::ClearBuiltWindow()
{
    // Timers are QTimer children, not widgets, so they are deleted through the map rather than by
    // the widget sweep below.
    for (auto& [id, timer] : m_timers) {
        delete timer;
    }
    m_timers.clear();
    // Only direct children are deleted; their own children go with them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    for (QShortcut* shortcut : findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete shortcut;
    }
    m_items.clear();
    // The system menu has no parent, so it is released here rather than by the sweeps.
    m_systemMenu.reset();
}

void Dialog::BuildHelpKey()
{
    // F1 anywhere in the window runs OnHelpCommand under a HandlerScope.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        HandlerScope scope(this);
        OnHelpCommand();
    });
}

// One builder per control kind: each makes its control from the template at
// its place and wires its notifications; what every control shares (tab stop,
// disabled, hidden, the id) is applied by BuildControls.
struct Dialog::ControlBuilders {
    using Builder = QWidget* (*)(Dialog& dialog, const ControlTemplate& c, const QRect& rect);

    // A switch rather than a table, so the compiler names a kind without one.
    static Builder For(ControlKind kind)
    {
        switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::MfcButton:
            return &MakePushButton;
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            return &MakeCheckableButton;
        case ControlKind::GroupBox:
            return &MakeGroupBox;
        case ControlKind::StaticText:
            return &MakeStaticText;
        case ControlKind::Picture:
        case ControlKind::Icon:
            return &MakeImage;
        case ControlKind::ComboBox:
            return &MakeComboBox;
        case ControlKind::Edit:
        case ControlKind::MaskedEdit:
            return &MakeEdit;
        case ControlKind::Animation:
            return &MakeAnimation;
        case ControlKind::ListView:
            return &MakeListView;
        case ControlKind::ProgressBar:
            return &MakeProgressBar;
        case ControlKind::DrawingArea:
            return &MakeDrawingArea;
        }
        // Reached only for a value outside the enum. BuildControls skips such a control.
        return nullptr;
    }

    static void SetButtonFace(QPushButton& button, const ControlTemplate& c)
    {
        // A bitmap style puts a bitmap icon in place of text. Otherwise the button shows text,
        // plus a 32 by 32 icon when an image id is given.
        if (c.style & cs::kBitmap) {
            SetButtonBitmap(button, LoadBitmapIcon(c.imageId));
            return;
        }
        button.setText(c.text);
        if (c.imageId != 0) {
            button.setIcon(LoadIcon(c.imageId));
            button.setIconSize(QSize(32, 32));
        }
    }

    static QWidget* MakePushButton(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        auto* button = new QPushButton(&dialog);
        button->setAutoDefault(true);
        SetButtonFace(*button, c);
        if (!c.tooltip.isEmpty()) {
            button->setToolTip(c.tooltip);
        }
        if (c.style & cs::kDefault) {
            button->setDefault(true);
            // The id is recorded, and BuildControls sets the default again once every control
            // exists.
            dialog.m_defaultId = c.id;
        }
        button->setGeometry(rect);
        if (c.style & cs::kAutoSize) {
            // Only the width follows the button's size hint; the template's height stays.
            button->resize(button->sizeHint().width(), rect.height());
        }
        // The dialog pointer and the id are captured by value, so each button reports its own id
        // to Command.
        connect(button, &QPushButton::clicked, &dialog, [d = &dialog, id = c.id] { d->Command(id); });
        return button;
    }

    static QWidget* MakeCheckableButton(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        QAbstractButton* button = c.kind == ControlKind::RadioButton
                                      ? static_cast<QAbstractButton*>(new QRadioButton(c.text, &dialog))
                                      : static_cast<QAbstractButton*>(new QCheckBox(c.text, &dialog));
        button->setGeometry(rect);
        connect(button, &QAbstractButton::clicked, &dialog, [d = &dialog, id = c.id] { d->Command(id); });
        return button;
    }

    static QWidget* MakeGroupBox(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        auto* box = new QGroupBox(c.text, &dialog);
        box->setGeometry(rect);
        // Mouse events pass through the frame, and it is lowered, so controls laid over it stay
        // clickable and are drawn above it.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->lower();
        return box;
    }

    static QWidget* MakeStaticText(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        auto* label = new QLabel(&dialog);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(TextAlignment(c.style));
        label->setText(c.text);
        label->setGeometry(rect);
        if (c.style & cs::kBorder) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
        return label;
    }

    static QWidget* MakeImage(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        auto* label = new QLabel(&dialog);
        label->setGeometry(rect);
        if (c.style & cs::kCenterImage) {
            label->setAlignment(Qt::AlignCenter);
        }
        // Otherwise the control takes its picture's size (SetPictureBitmap):
        // a picture is shown at its own size, never scaled to the rectangle
        // the template gives.
        if (c.kind == ControlKind::Picture) {
            SetPictureBitmap(*label, c.imageId);
        } else {
            SetPictureIcon(*label, c.imageId, 32);
        }
        return label;
    }

    static QWidget* MakeComboBox(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        auto* combo = new ComboBox(&dialog);
        // The height comes from the combo's size hint; the template's height is not used.
        combo->setGeometry(rect.x(), rect.y(), rect.width(), combo->sizeHint().height());
        connect(combo, &ComboBox::selChange, &dialog, [d = &dialog, id = c.id] { d->Notify(id); });
        return combo;
    }

    static QWidget* MakeEdit(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        const bool masked = c.kind == ControlKind::MaskedEdit;
        QLineEdit* edit = masked ? new MaskedEdit(c.validChars, &dialog) : new QLineEdit(&dialog);
        // A plain edit with kDigitsOnly accepts only runs of 0 to 9. A masked edit filters by its
        // own character set instead.
        if (!masked && (c.style & cs::kDigitsOnly)) {
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        }
        edit->setReadOnly((c.style & cs::kReadOnly) != 0);
        edit->setFrame((c.style & cs::kBorder) != 0 || masked);
        edit->setGeometry(rect);
        // The text is set first, then the tip and start-of-text behaviours are attached, so they
        // also act on later changes.
        SetEditText(*edit, c.text);
        TipWhenCut(*edit);
        ShowStartWithoutFocus(*edit);
        return edit;
    }

    static QWidget* MakeAnimation(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        const std::uint32_t st = c.style;
        auto* animation = new AnimateControl((st & cs::kCenterImage) != 0, (st & cs::kTransparent) != 0,
                                             (st & cs::kAutoPlay) != 0, &dialog);
        if (st & cs::kBorder) {
            animation->setFrameStyle(QFrame::Box | QFrame::Plain);
            animation->setLineWidth(1);
        }
        animation->setGeometry(rect);
        return animation;
    }

    static QWidget* MakeListView(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        auto* list = new ListView((c.style & cs::kSingleSel) != 0, &dialog);
        list->setGeometry(rect);
        return list;
    }

    static QWidget* MakeProgressBar(Dialog& dialog, const ControlTemplate& /*c*/, const QRect& rect)
    {
        auto* bar = new QProgressBar(&dialog);
        // Starts empty on a 0 to 100 scale, with no percentage text.
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setGeometry(rect);
        return bar;
    }

    static QWidget* MakeDrawingArea(Dialog& dialog, const ControlTemplate& c, const QRect& rect)
    {
        auto* area = new DrawingArea((c.style & cs::kCenterImage) != 0, &dialog);
        if (c.style & cs::kBorder) {
            area->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
        area->setGeometry(rect);
        return area;
    }

    // The styles every kind of control honours.
    static void ApplyCommonStyles(QWidget& widget, std::uint32_t style)
    {
        if (style & cs::kNoTabStop) {
            // A widget that never takes focus stays that way. Others fall back to click focus,
            // which takes them out of the Tab order.
            widget.setFocusPolicy(widget.focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
        }
        if (style & cs::kDisabled) {
            widget.setEnabled(false);
        }
        if (style & cs::kHidden) {
            // Hiding before the dialog is shown keeps the control hidden when the dialog appears.
            widget.setVisible(false);
        }
    }
};

void Dialog::BuildControls()
{
    // layout.controls is indexed in step with m_template.controls, which the loop relies on.
    const DialogLayout layout = LayoutOf(m_template, m_units);
    for (std::size_t i = 0; i < m_template.controls.size(); ++i) {
        const ControlTemplate& c = m_template.controls[i];
        const ControlBuilders::Builder build = ControlBuilders::For(c.kind);
        if (build == nullptr) {
            continue;
        }
        QWidget* widget = build(*this, c, layout.controls[i].rect);
        ControlBuilders::ApplyCommonStyles(*widget, c.style);
        // The first control of an id answers to it.
        if (c.id != kIdStatic && m_items.find(c.id) == m_items.end()) {
            // A later control with the same id is still built, but it cannot be reached by id.
            // kIdStatic is never registered.
            m_items.emplace(c.id, widget);
        }
    }
    if (auto* button = Item<QPushButton>(m_defaultId)) {
        button->setDefault(true);
    }
}

void Dialog::BuildSystemMenu()
{
    if (!(m_template.style & ws::kSysMenu)) {
        return;
    }
    // The menu has no parent; its lifetime is tied to m_systemMenu.
    m_systemMenu = std::make_unique<QMenu>();
    QAction* move = m_systemMenu->addAction(SystemMenuMoveText());
    move->setData(kSysCommandMove);
    move->setEnabled(PlatformMovesWindows());
    QAction* close = m_systemMenu->addAction(SystemMenuCloseText());
    close->setData(kSysCommandClose);
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    close->setShortcutVisibleInContextMenu(true);
    // Each action's data carries its command id, including items added by AppendSystemMenuItem. An
    // action whose data is not an integer is ignored.
    connect(m_systemMenu.get(), &QMenu::triggered, this, [this](QAction* action) {
        bool ok = false;
        const int id = action->data().toInt(&ok);
        if (ok) {
            SysCommand(id);
        }
    });
    auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    key->setContext(Qt::WindowShortcut);
    // Alt+Space opens the menu at the window's top-left corner, in window context.
    connect(key, &QShortcut::activated, this, [this] { OpenSystemMenu(mapToGlobal(QPoint(0, 0))); });
}

void Dialog::Place()
{
    const DialogLayout layout = LayoutOf(m_template, m_units);
    Dialog* main = MainWindow();
    // Creating native windows here ensures both windowHandle pointers exist for the
    // transient-parent link.
    if (main != nullptr && main != this && main->IsWindow()) {
        winId();
        main->winId();
        if (windowHandle() != nullptr) {
            windowHandle()->setTransientParent(main->windowHandle());
        }
        if (m_template.style & ws::kCentered) {
            QRect r = frameGeometry();
            r.moveCenter(main->frameGeometry().center());
            move(r.topLeft());
        } else {
            // Without kCentered, the template position is an offset from the main window's client
            // origin.
            move(main->mapToGlobal(QPoint(0, 0)) + layout.position);
        }
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Without a live main window, the dialog is centred on the primary screen's available
        // area.
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

bool Dialog::Create()
{
    if (!Build(false)) {
        return false;
    }
    Place();
    if (m_template.style & ws::kVisible) {
        ShowWindow(ShowCommand::Show);
    }
    return true;
}

int Dialog::DoModal()
{
    QWidget* owner = m_parentWnd ? m_parentWnd->window() : SafeOwner(nullptr);
    // A dialog cannot own its own modal run.
    if (owner == this) {
        owner = nullptr;
    }
    if (!Build(true)) {
        m_modal = false;
        // Build can fail after OnInitDialog already called EndDialog. In that case the ended
        // result is returned; otherwise it returns -1.
        return m_ended ? m_result : -1;
    }
    // If OnInitDialog already ended the dialog, no loop runs at all.
    if (!m_ended) {
        RunModal(*this, owner, [this] { return !m_ended; });
    }
    // The result is read before DestroyWindow, whose OnDestroy hook runs afterwards.
    const int result = m_result;
    DestroyWindow();
    if (MainWindow() == this) {
        ReleaseOwnedWindows();
    }
    m_modal = false;
    return result;
}

void Dialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    // The window is only hidden and stays alive; DoModal destroys it after its loop returns.
    hide();
}

void Dialog::DestroyWindow()
{
    if (!m_alive) {
        return;
    }
    // Setting m_ended also ends a running modal loop. A repeated call returns at the guard above.
    m_alive = false;
    m_ended = true;
    if (MainWindow() == this) {
        for (auto& owned : m_owned) {
            owned->DestroyWindow();
        }
    }
    OnDestroy();
    // Timers are stopped but kept; they are deleted on the next build or when the dialog is
    // deleted.
    for (auto& [id, timer] : m_timers) {
        timer->stop();
    }
    for (AnimateControl* animation : findChildren<AnimateControl*>()) {
        animation->Close();
    }
    if (m_systemMenu) {
        m_systemMenu->hide();
    }
    hide();
}

void Dialog::ShowWindow(ShowCommand command)
{
    if (!m_alive) {
        return;
    }
    switch (command) {
    case ShowCommand::Hide:
        hide();
        break;
    case ShowCommand::ShowNormal:
        // ShowNormal first restores a minimized or maximized window, then continues into Show.
        if (isMinimized() || isMaximized()) {
            showNormal();
        }
        [[fallthrough]];
    case ShowCommand::Show:
        show();
        raise();
        activateWindow();
        break;
    }
}

void Dialog::SetWindowText(const QString& text)
{
    // The raw title keeps its line breaks; only the title bar shows them collapsed.
    m_title = text;
    setWindowTitle(TitleBarText(text));
}

// --- Controls ------------------------------------------------------------

QWidget* Dialog::GetDlgItem(int id) const
{
    const auto it = m_items.find(id);
    // An unknown id gives nullptr, which each item call below treats as "do nothing" or "false".
    return it != m_items.end() ? it->second : nullptr;
}

void Dialog::SetDlgItemText(int id, const QString& text)
{
    QWidget* w = GetDlgItem(id);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Edits go through SetEditText, so tip and start-of-text handling apply. A kind not listed
        // here is ignored.
        SetEditText(*edit, text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // For a non-editable combo box, Qt selects the item whose text matches, if there is one.
        combo->setCurrentText(text);
    }
}

QString Dialog::GetDlgItemText(int id) const
{
    QWidget* w = GetDlgItem(id);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return edit->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return button->text();
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        return box->title();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentText();
    }
    return {};
}

void Dialog::ShowItem(int id, bool show)
{
    if (QWidget* w = GetDlgItem(id)) {
        w->setVisible(show);
    }
}

bool Dialog::IsItemVisible(int id) const
{
    const QWidget* w = GetDlgItem(id);
    // isHidden reports the control's own state, so a control counts as visible even while the
    // dialog itself is hidden.
    return w != nullptr && !w->isHidden();
}

void Dialog::EnableItem(int id, bool enable)
{
    if (QWidget* w = GetDlgItem(id)) {
        w->setEnabled(enable);
    }
}

bool Dialog::IsItemEnabled(int id) const
{
    const QWidget* w = GetDlgItem(id);
    // isEnabled is also false when an ancestor is disabled.
    return w != nullptr && w->isEnabled();
}

void Dialog::CheckDlgButton(int id, bool checked)
{
    if (auto* button = Item<QAbstractButton>(id)) {
        button->setChecked(checked);
    }
}

bool Dialog::IsDlgButtonChecked(int id) const
{
    const auto* button = Item<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

void Dialog::SetDefID(int id)
{
    // The old default is cleared first, so at most this method's choice stays marked.
    if (auto* old = Item<QPushButton>(m_defaultId)) {
        old->setDefault(false);
    }
    m_defaultId = id;
    if (auto* button = Item<QPushButton>(id)) {
        button->setDefault(true);
    }
}

// --- Commands ------------------------------------------------------------

void Dialog::OnClicked(int id, std::function<void()> handler)
{
    // A later registration for the same id replaces the earlier one.
    m_clickHandlers[id] = std::move(handler);
}

void Dialog::OnSelChange(int id, std::function<void()> handler)
{
    m_selChangeHandlers[id] = std::move(handler);
}

void Dialog::Command(int id)
{
    HandlerScope scope(this);
    if (const auto it = m_clickHandlers.find(id); it != m_clickHandlers.end()) {
        const auto handler = it->second;  // the handler may rebind
        handler();
        return;
    }
    // Without a registered handler, only OK and Cancel have built-in behaviour; other ids are
    // dropped.
    if (id == kIdOk) {
        OnOK();
    } else if (id == kIdCancel) {
        OnCancel();
    }
}

void Dialog::Notify(int id)
{
    HandlerScope scope(this);
    if (const auto it = m_selChangeHandlers.find(id); it != m_selChangeHandlers.end()) {
        const auto handler = it->second;
        handler();
    }
}

void Dialog::CloseBox()
{
    if (!m_alive) {
        return;
    }
    // A disabled Cancel control blocks Escape, the close box and the menu's Close. A dialog
    // without one still sends kIdCancel.
    if (const QWidget* cancel = GetDlgItem(kIdCancel); cancel != nullptr && !cancel->isEnabled()) {
        return;
    }
    Command(kIdCancel);
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is removed, so keypad Enter counts the same as Return.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (mods & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        event->accept();
        // A focused, enabled push button takes Enter before the default button does.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused != nullptr && focused->isEnabled()) {
            focused->click();
            return;
        }
        QWidget* target = GetDlgItem(m_defaultId);
        // A hidden or disabled default swallows Enter. A missing default still sends its id as a
        // command.
        if (target != nullptr && (!target->isEnabled() || target->isHidden())) {
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(target)) {
            button->click();
        } else {
            Command(m_defaultId);
        }
        return;
    }
    if (event->key() == Qt::Key_Escape && mods == 0) {
        event->accept();
        CloseBox();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Dialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event stops Qt from closing the window; CloseBox decides whether anything
    // happens.
    event->ignore();
    CloseBox();
}

void Dialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_template.style & ws::kThinBorder) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // The rectangle is shrunk by one pixel because a one-pixel pen draws one pixel beyond the
        // rectangle's width and height.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs once per build, since Build clears m_keptOnScreen, and only for a top-level window.
    if (!m_keptOnScreen && isWindow()) {
        m_keptOnScreen = true;
        KeepOnScreen(*this);
    }
}

// --- Timers --------------------------------------------------------------

int Dialog::SetTimer(int id, int milliseconds)
{
    if (!m_alive) {
        return 0;
    }
    // Each id keeps one timer, created on first use. Setting it again restarts it with the new
    // period, and a negative period counts as zero.
    QTimer*& timer = m_timers[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] {
            HandlerScope scope(this);
            OnTimer(id);
        });
    }
    timer->start(std::max(milliseconds, 0));
    return id;
}

bool Dialog::KillTimer(int id)
{
    const auto it = m_timers.find(id);
    // Reports false for an unknown id and for a timer already stopped.
    if (it == m_timers.end() || !it->second->isActive()) {
        return false;
    }
    it->second->stop();
    return true;
}

bool Dialog::IsTimerActive(int id) const
{
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

// --- Window menu ---------------------------------------------------------

void Dialog::AppendSystemMenuSeparator()
{
    if (m_systemMenu) {
        m_systemMenu->addSeparator();
    }
}

void Dialog::AppendSystemMenuItem(int id, const QString& text)
{
    if (m_systemMenu) {
        m_systemMenu->addAction(text)->setData(id);
    }
}

void Dialog::OpenSystemMenu(const QPoint& globalPos)
{
    // The menu stays closed for a destroyed window and while IsInputBlocked reports this window as
    // blocked.
    if (m_systemMenu && m_alive && !IsInputBlocked(this)) {
        m_systemMenu->popup(globalPos);
    }
}

void Dialog::SysCommand(int id)
{
    HandlerScope scope(this);
    OnSysCommand(id);
}

void Dialog::OnSysCommand(int id)
{
    // The low four bits are masked off, so ids that differ only there pick the same case.
    switch (id & 0xFFF0) {
    case kSysCommandMove:
        if (windowHandle() != nullptr) {
            windowHandle()->startSystemMove();
        }
        break;
    case kSysCommandClose:
        CloseBox();
        break;
    default:
        break;
    }
}

void Dialog::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_systemMenu) {
        event->ignore();
        return;
    }
    // The background: nothing, a label, a frame or a picture under the pointer.
    QWidget* child = childAt(event->pos());
    // Only the background opens the system menu. Over other controls the event is ignored and left
    // to Qt.
    const bool background =
        child == nullptr || qobject_cast<QLabel*>(child) != nullptr || qobject_cast<QGroupBox*>(child) != nullptr ||
        qobject_cast<AnimateControl*>(child) != nullptr || qobject_cast<DrawingArea*>(child) != nullptr;
    if (!background) {
        event->ignore();
        return;
    }
    event->accept();
    OpenSystemMenu(event->globalPos());
}

void Dialog::OnHelpCommand()
{
    // F1 does nothing unless HTML help is enabled, and then it opens with an empty topic.
    if (IsHtmlHelpEnabled()) {
        HtmlHelp(this, QString());
    }
}

}  // namespace dlgkit
