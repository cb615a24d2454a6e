// Controls of dialog templates that need more than a plain Qt widget. The
// other kinds map onto Qt directly: push buttons (QPushButton), radio buttons,
// check boxes, group boxes, labels and pictures (QLabel), edit boxes
// (QLineEdit).
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QTableView>
#include <QValidator>

class QPushButton;

#include <functional>
#include <memory>

namespace dlgkit {

inline constexpr int kDropDownRows = 20;

// A drop-down list. Filling and selecting from code never notifies; a
// selection the user changes (mouse or arrow keys) emits selChange() once per
// change. Freshly filled, it has no selection. Its list opens below the box,
// at most kDropDownRows rows tall, with a scroll bar for the rest.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void ResetContent();
    int AddString(const QString& text);  // index of the new item
    [[nodiscard]] int GetCount() const { return count(); }
    [[nodiscard]] int GetCurSel() const { return currentIndex(); }  // -1: none
    void SetCurSel(int index);
    [[nodiscard]] QString GetLBText(int index) const { return itemText(index); }

signals:
    void selChange();

private:
    int m_silent = 0;
};

// Accepts a text only when every character occurs in the set.
class ValidCharsValidator : public QValidator {
    Q_OBJECT
public:
    explicit ValidCharsValidator(QString validChars, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    [[nodiscard]] const QString& validChars() const { return m_validChars; }

private:
    QString m_validChars;
};

// An edit box that takes a typed or pasted character only when it is in its
// valid-character set (all characters when the set is empty). Text set from
// code is not filtered.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(const QString& validChars, QWidget* parent = nullptr);
    [[nodiscard]] QString validChars() const;
};

// The text a program puts into an edit box: the box shows it from its first
// character (the cursor at the start), so that a number too long for its box
// shows its leading digits, never only its tail.
void SetEditText(QLineEdit& edit, const QString& text);
// Whether the box shows all of its text, by the font's metrics against the
// room the box leaves for text.
[[nodiscard]] bool EditShowsWholeText(const QLineEdit& edit);
// Keeps the box's tooltip the whole text while the text is wider than the
// box (and no tooltip while it fits), whoever sets the text.
void TipWhenCut(QLineEdit& edit);
// Keeps a box that holds the program's text - a read-only box, or one whose
// text the user has not changed since the program set it - showing that text
// from its first character whenever the box lacks the focus, whatever keys,
// clicks and selections came before: a number read off a box whose cursor was
// left at its end would lose its leading digits. With the focus, the box is an
// ordinary edit box. Where the box keeps a selection as it loses the focus (to
// another window), a selection from the first character stays; its own
// context menu takes the focus without moving anything.
void ShowStartWithoutFocus(QLineEdit& edit);

// A bitmap push button's picture: the bitmap (LoadBitmapIcon) at its own
// size; a null one leaves the button without a picture.
void SetButtonBitmap(QPushButton& button, const QIcon& bitmap);

// A picture control's picture: bitmap `id`, or icon `id` at `size` pixels,
// drawn for the pixel density of the screen the control is on and drawn
// anew whenever the control is painted at another density (its window moved
// to another screen, the screen's scale changed). A control that does not
// centre its picture (Qt::AlignCenter) takes the picture's size. Returns the
// picture as drawn now; a missing one leaves the control empty and its size
// as it was.
QPixmap SetPictureBitmap(QLabel& control, int id);
QPixmap SetPictureIcon(QLabel& control, int id, int size = 32);

// A report-style list: columns with headers, rows of a label and sub-items.
// It holds its rows itself (InsertColumn, InsertItem, SetItemText), or it
// shows a model the program gives it (SetModel) and asks for a cell's text
// only when it draws the cell, so a model of millions of cells costs nothing
// until it is looked at (a row costs the list a few bytes, a column likewise). The read functions
// (ColumnHeader, GetItemText, ...) read either.
enum class ColumnAlign { Left, Center, Right };
class ListView : public QTableView {
    Q_OBJECT
public:
    explicit ListView(bool singleSelection, QWidget* parent = nullptr);
    ~ListView() override;

    // The column headers.
    [[nodiscard]] QHeaderView* header() const { return horizontalHeader(); }

    // --- The list's own rows (ignored while it shows a model) ---
    // Inserts a column at `position` (0 = first), `width` pixels wide.
    int InsertColumn(int position, const QString& header, ColumnAlign align, int width);
    // Inserts row `index` with the label in column 0; returns its index.
    int InsertItem(int index, const QString& label, bool selected = false);
    void SetItemText(int row, int column, const QString& text);
    void DeleteAllItems();

    // --- A model's rows ---
    // Shows `model` (a flat table: rows and columns, header texts) in place
    // of the list's own rows; the list keeps it.
    void SetModel(std::unique_ptr<QAbstractItemModel> model);
    // The rows for which `selected` holds are shown selected, as rows the
    // program selected, until the user selects a row (then only the user's
    // selection counts); costs nothing per row.
    void SetRowsSelected(std::function<bool(int row)> selected);

    [[nodiscard]] int GetColumnCount() const;
    [[nodiscard]] QString ColumnHeader(int column) const;
    [[nodiscard]] QString GetItemText(int row, int column) const;
    [[nodiscard]] int GetItemCount() const;
    [[nodiscard]] bool IsItemSelected(int row) const;

protected:
    bool event(QEvent* event) override;

private:
    class RowDelegate;
    void WatchUserSelection();
    // Rows are one line of the list's font, whatever their cells hold.
    void FitRowHeight();

    QStandardItemModel* m_items = nullptr;  // the own rows; null while a model is shown
    std::function<bool(int)> m_programSelection;
};

// A framed area that shows a picture drawn elsewhere (off-screen), at its top
// left corner or centred. The owner draws the picture once and hands it over;
// every repaint copies it again.
class DrawingArea : public QFrame {
    Q_OBJECT
public:
    explicit DrawingArea(bool centerImage, QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);
    [[nodiscard]] const QPixmap& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    bool m_centerImage;
};

}  // namespace dlgkit
