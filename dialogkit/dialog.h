// The dialog base class of this layer. A window of a program is a class
// derived from dlgkit::Dialog, built from a DialogTemplate (dialog_template.h):
//
//     class CMyDlg : public dlgkit::Dialog {
//     public:
//         CMyDlg() : Dialog(MyTemplate()) {
//             OnClicked(kIdOk, &CMyDlg::OnCalculate);     // the message map
//             OnSelChange(1017, &CMyDlg::OnMaterialChange);
//         }
//     protected:
//         void DoDataExchange() override { m_combo = Item<dlgkit::ComboBox>(1017); }
//         bool OnInitDialog() override { ...; return true; }
//         void OnCancel() override { DestroyWindow(); }   // a modeless window
//     };
//
// Modal: `CAboutDlg dlg; dlg.DoModal();` builds the window, runs OnInitDialog,
// shows it over its owner and returns when a handler calls EndDialog (the
// base OnOK and OnCancel do). While it is open its owner and the main window
// take no input; other windows keep working.
//
// Modeless: `auto* dlg = Dialog::NewModeless<CMyDlg>(args...)` makes an object
// owned by the main window; `dlg->Create()` builds the window (hidden unless
// the template says visible), `dlg->ShowWindow(ShowCommand::ShowNormal)` shows
// it. DestroyWindow closes the window but keeps the object: windows it opened
// may still call it. When the main window closes, every window it owns is
// destroyed (without their OnCancel) and then all the objects are released.
//
// Keys: Enter clicks the focused push button, else the default button (the
// kDefault control, else command kIdOk); Esc and the close box send kIdCancel.
// Unbound kIdOk / kIdCancel reach OnOK / OnCancel. F1 calls OnHelpCommand,
// which opens the help file's default topic (help.h).
//
// Window menu: a template with ws::kSysMenu has a window menu of its own,
// opened by a right click on the dialog's background and by Alt+Space, with
// "Move" (enabled where Qt's platform plugin, xcb or Wayland, lets the window
// manager move the window) and "Close", in the words the program hands over
// (SetSystemMenuTexts); items appended with AppendSystemMenuItem come after
// them and reach OnSysCommand.
//
// Timers: SetTimer(id, ms) starts (or restarts) a repeating timer that calls
// OnTimer(id) until KillTimer(id); a one-shot timer kills itself in OnTimer.
// Timers stop when the window is destroyed.
#pragma once

#include "dialogkit/dialog_template.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QMenu;
class QTimer;

namespace dlgkit {

enum class ShowCommand { Hide, Show, ShowNormal };

// Window-menu commands of the layer itself.
inline constexpr int kSysCommandMove = 0xF010;
inline constexpr int kSysCommandClose = 0xF060;

// A title as a title bar shows it: a title bar has one line, so each line
// break, with the blanks around it, reads as one blank.
QString TitleBarText(const QString& title);

// Texts of the layer's own window menu: the program's words, handed over at
// start-up before its first window is built ("&Move" and "&Close" until
// then, and in place of an empty word).
QString SystemMenuMoveText();
QString SystemMenuCloseText();
void SetSystemMenuTexts(const QString& move, const QString& close);

class Dialog : public QDialog {
    Q_OBJECT
public:
    // `parentWnd`: for a modal dialog the owner (null: the window whose
    // handler runs, see modal.h); a modeless window is always owned by the
    // main window.
    explicit Dialog(DialogTemplate tmpl, QWidget* parentWnd = nullptr);
    ~Dialog() override;

    [[nodiscard]] const DialogTemplate& Template() const { return m_template; }
    [[nodiscard]] BaseUnits GetBaseUnits() const { return m_units; }
    [[nodiscard]] QRect MapDialogRect(const QRect& dlu) const { return DluToPixels(dlu, m_units); }

    // --- Window life ---
    bool Create();
    int DoModal();
    void EndDialog(int result);
    void DestroyWindow();
    [[nodiscard]] bool IsWindow() const { return m_alive; }
    [[nodiscard]] bool IsModal() const { return m_modal; }
    void ShowWindow(ShowCommand command);
    // The title is kept as given; the title bar shows it on one line.
    void SetWindowText(const QString& text);
    [[nodiscard]] QString GetWindowText() const { return m_title; }

    // --- Modeless windows owned by the main window ---
    template <class T, class... Args>
    static T* NewModeless(Args&&... args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        Adopt(std::move(object));
        return raw;
    }
    static void Adopt(std::unique_ptr<Dialog> window);
    // The modeless objects this window holds (the main window holds them all).
    [[nodiscard]] const std::vector<std::unique_ptr<Dialog>>& OwnedWindows() const { return m_owned; }
    // Destroys the windows and releases the objects this window holds.
    void ReleaseOwnedWindows();

    // --- Controls ---
    [[nodiscard]] QWidget* GetDlgItem(int id) const;
    template <class T>
    [[nodiscard]] T* Item(int id) const
    {
        return qobject_cast<T*>(GetDlgItem(id));
    }
    void SetDlgItemText(int id, const QString& text);
    [[nodiscard]] QString GetDlgItemText(int id) const;
    void ShowItem(int id, bool show);
    [[nodiscard]] bool IsItemVisible(int id) const;
    void EnableItem(int id, bool enable);
    [[nodiscard]] bool IsItemEnabled(int id) const;
    void CheckDlgButton(int id, bool checked);
    [[nodiscard]] bool IsDlgButtonChecked(int id) const;
    [[nodiscard]] int GetDefID() const { return m_defaultId; }
    void SetDefID(int id);

    // --- Commands ---
    // Runs what the control `id` (or the command) is bound to, as a click does.
    void Command(int id);

    // --- Timers ---
    int SetTimer(int id, int milliseconds);
    bool KillTimer(int id);
    [[nodiscard]] bool IsTimerActive(int id) const;

    // --- Window menu ---
    [[nodiscard]] QMenu* GetSystemMenu() const { return m_systemMenu.get(); }
    void AppendSystemMenuSeparator();
    void AppendSystemMenuItem(int id, const QString& text);
    void OpenSystemMenu(const QPoint& globalPos);
    void SysCommand(int id);

protected:
    // The message map: handlers for clicks and selection changes.
    void OnClicked(int id, std::function<void()> handler);
    template <class D>
    void OnClicked(int id, void (D::*handler)())
    {
        OnClicked(id, [this, handler] { (static_cast<D*>(this)->*handler)(); });
    }
    void OnSelChange(int id, std::function<void()> handler);
    template <class D>
    void OnSelChange(int id, void (D::*handler)())
    {
        OnSelChange(id, [this, handler] { (static_cast<D*>(this)->*handler)(); });
    }

    // Binds controls to members; runs right before OnInitDialog.
    virtual void DoDataExchange() {}
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(kIdOk); }
    virtual void OnCancel() { EndDialog(kIdCancel); }
    virtual void OnTimer(int /*id*/) {}
    virtual void OnSysCommand(int id);
    virtual void OnHelpCommand();
    // The window is being destroyed (controls still there).
    virtual void OnDestroy() {}

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The first show after the window was built keeps it on its screen.
    void showEvent(QShowEvent* event) override;

private:
    struct ControlBuilders;

    bool Build(bool modal);
    void ClearBuiltWindow();
    void BuildControls();
    void BuildSystemMenu();
    void BuildHelpKey();
    void CloseBox();
    void Notify(int id);
    void Place();

    DialogTemplate m_template;
    QString m_title;
    QPointer<QWidget> m_parentWnd;
    BaseUnits m_units;
    std::map<int, QWidget*> m_items;
    std::map<int, std::function<void()>> m_clickHandlers;
    std::map<int, std::function<void()>> m_selChangeHandlers;
    std::map<int, QTimer*> m_timers;
    std::unique_ptr<QMenu> m_systemMenu;
    std::vector<std::unique_ptr<Dialog>> m_owned;
    int m_defaultId = kIdOk;
    int m_result = -1;
    bool m_alive = false;
    bool m_modal = false;
    bool m_ended = false;
    bool m_keptOnScreen = false;
};

// Releases modeless objects made while there was no main window (tests).
void ReleaseOrphanWindows();

}  // namespace dlgkit
