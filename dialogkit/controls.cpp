#include "dialogkit/controls.h"

#include "dialogkit/resources.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <algorithm>
#include <utility>

namespace dlgkit {

namespace {

// Styles that open a drop-down list as a menu over the box show every item,
// however many; this one opens it as a list below the box that honours the
// number of visible rows.
class ListPopupStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* ListPopup()
{
    static QPointer<QStyle> style;
    if (style.isNull()) {
        // A style of the application's kind of its own: the proxy owns its base.
        style = new ListPopupStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

// Room for text in an edit box, as QLineEdit lays it out: the style's
// contents rectangle less the text margins and the box's own margin of two
// pixels on each side.
int EditTextRoom(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit.isReadOnly()) {
        option.state |= QStyle::State_ReadOnly;
    }
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).marginsRemoved(edit.textMargins());
    constexpr int kInnerMargin = 2;
    return contents.width() - 2 * kInnerMargin;
}

void RefreshCutTip(QLineEdit& edit)
{
    edit.setToolTip(EditShowsWholeText(edit) ? QString() : edit.text());
}

// setText leaves an edit's modified flag clear and typing sets it: a box
// whose flag is clear still holds what the program put there.
bool HoldsProgramText(const QLineEdit& edit)
{
    return edit.isReadOnly() || !edit.isModified();
}

// A box scrolls its text to keep the cursor in view, so the cursor at the
// start shows the first character. A selection from the start can stay with
// the cursor at its start; any other one would pull the view away from it.
void ScrollToStart(QLineEdit& edit)
{
    const int selected = edit.selectionLength();
    if (edit.selectionStart() == 0 && selected > 0) {
        edit.setSelection(selected, -selected);
    } else {
        edit.setCursorPosition(0);
    }
}

class StartWithoutFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit != nullptr && event->type() == QEvent::FocusOut && HoldsProgramText(*edit) &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            ScrollToStart(*edit);
        }
        return false;
    }
};

// Keeps a picture control's picture drawn for the density it is painted at.
// The check runs as the control is about to paint, which it is whenever its
// window comes onto another screen or its screen's scale changes.
class SharpPicture : public QObject {
public:
    using Draw = std::function<QPixmap(qreal ratio)>;

    static QPixmap Show(QLabel& control, Draw draw)
    {
        auto* keeper = control.findChild<SharpPicture*>(QString(), Qt::FindDirectChildrenOnly);
        if (keeper == nullptr) {
            keeper = new SharpPicture(control);
            control.installEventFilter(keeper);
        }
        keeper->m_draw = std::move(draw);
        return keeper->Redraw();
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_control.pixmap().isNull() &&
            m_control.pixmap().devicePixelRatio() != m_control.devicePixelRatioF()) {
            Redraw();
        }
        return false;
    }

private:
    explicit SharpPicture(QLabel& control) : QObject(&control), m_control(control) {}

    QPixmap Redraw()
    {
        const QPixmap picture = m_draw(m_control.devicePixelRatioF());
        m_control.setPixmap(picture);
        if (!picture.isNull() && (m_control.alignment() & Qt::AlignCenter) != Qt::AlignCenter) {
            m_control.resize(picture.deviceIndependentSize().toSize());
        }
        return picture;
    }

    QLabel& m_control;
    Draw m_draw;
};

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setStyle(ListPopup());
    setMaxVisibleItems(kDropDownRows);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (m_silent == 0) {
            emit selChange();
        }
    });
}

void ComboBox::ResetContent()
{
    ++m_silent;
    clear();
    --m_silent;
}

int ComboBox::AddString(const QString& text)
{
    ++m_silent;
    const int selected = currentIndex();
    addItem(text);
    // Qt selects the first item added to an empty list; filling a list
    // chooses nothing for the user: it stays without a selection (-1) until
    // the program or the user makes one.
    setCurrentIndex(selected);
    --m_silent;
    return count() - 1;
}

void ComboBox::SetCurSel(int index)
{
    ++m_silent;
    setCurrentIndex(index);
    --m_silent;
}

ValidCharsValidator::ValidCharsValidator(QString validChars, QObject* parent)
    : QValidator(parent), m_validChars(std::move(validChars))
{
}

QValidator::State ValidCharsValidator::validate(QString& input, int& /*pos*/) const
{
    if (m_validChars.isEmpty()) {
        return Acceptable;
    }
    for (const QChar ch : input) {
        if (!m_validChars.contains(ch)) {
            return Invalid;
        }
    }
    return Acceptable;
}

MaskedEdit::MaskedEdit(const QString& validChars, QWidget* parent) : QLineEdit(parent)
{
    setValidator(new ValidCharsValidator(validChars, this));
}

QString MaskedEdit::validChars() const
{
    const auto* v = qobject_cast<const ValidCharsValidator*>(validator());
    return v != nullptr ? v->validChars() : QString();
}

void SetEditText(QLineEdit& edit, const QString& text)
{
    edit.setText(text);
    edit.setCursorPosition(0);
    RefreshCutTip(edit);
}

bool EditShowsWholeText(const QLineEdit& edit)
{
    // As QLineEdit measures it: the text and the cursor's pixel.
    const int needed = edit.fontMetrics().horizontalAdvance(edit.text()) + 1;
    return edit.text().isEmpty() || needed <= EditTextRoom(edit);
}

void TipWhenCut(QLineEdit& edit)
{
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit] { RefreshCutTip(edit); });
    RefreshCutTip(edit);
}

void ShowStartWithoutFocus(QLineEdit& edit)
{
    edit.installEventFilter(new StartWithoutFocus(&edit));
    // Text the program sets into a box without the focus: QLineEdit::setText
    // leaves the cursor at the end.
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit] {
        if (!edit.hasFocus() && HoldsProgramText(edit)) {
            edit.setCursorPosition(0);
        }
    });
}

void SetButtonBitmap(QPushButton& button, const QIcon& bitmap)
{
    button.setIcon(bitmap);
    if (const QList<QSize> sizes = bitmap.availableSizes(); !sizes.isEmpty()) {
        button.setIconSize(sizes.front());
    }
}

QPixmap SetPictureBitmap(QLabel& control, int id)
{
    return SharpPicture::Show(control, [id](qreal ratio) { return LoadBitmap(id, ratio); });
}

QPixmap SetPictureIcon(QLabel& control, int id, int size)
{
    return SharpPicture::Show(control, [id, size](qreal ratio) { return LoadIconPixmap(id, size, ratio); });
}

// Draws the rows the program selected as selected rows.
class ListView::RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(ListView* list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_list->m_programSelection && m_list->m_programSelection(index.row())) {
            option->state |= QStyle::State_Selected;
        }
    }

private:
    const ListView* m_list;
};

ListView::ListView(bool singleSelection, QWidget* parent) : QTableView(parent), m_items(new QStandardItemModel(this))
{
    setItemDelegate(new RowDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(singleSelection ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setModel(m_items);
    WatchUserSelection();
    FitRowHeight();
}

ListView::~ListView() = default;

void ListView::FitRowHeight()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
}

bool ListView::event(QEvent* event)
{
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitRowHeight();
    }
    return handled;
}

int ListView::InsertColumn(int position, const QString& header, ColumnAlign align, int width)
{
    if (m_items == nullptr) {
        return -1;
    }
    position = std::clamp(position, 0, m_items->columnCount());
    const Qt::Alignment qtAlign = align == ColumnAlign::Center  ? Qt::AlignHCenter
                                  : align == ColumnAlign::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    // Rows keep their texts in the columns after the new one.
    m_items->insertColumn(position);
    auto* head = new QStandardItem(header);
    head->setTextAlignment(qtAlign | Qt::AlignVCenter);
    m_items->setHorizontalHeaderItem(position, head);
    setColumnWidth(position, width);
    return position;
}

int ListView::InsertItem(int index, const QString& label, bool selected)
{
    if (m_items == nullptr) {
        return -1;
    }
    index = std::clamp(index, 0, m_items->rowCount());
    auto* item = new QStandardItem(label);
    item->setEditable(false);
    m_items->insertRow(index, item);
    if (selected) {
        selectionModel()->select(m_items->index(index, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return index;
}

void ListView::SetItemText(int row, int column, const QString& text)
{
    if (m_items == nullptr || row < 0 || row >= m_items->rowCount() || column < 0 || column >= m_items->columnCount()) {
        return;
    }
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    m_items->setItem(row, column, item);
}

void ListView::DeleteAllItems()
{
    if (m_items != nullptr) {
        m_items->removeRows(0, m_items->rowCount());
    }
}

void ListView::SetModel(std::unique_ptr<QAbstractItemModel> model)
{
    QAbstractItemModel* shown = model.release();
    shown->setParent(this);
    QItemSelectionModel* oldSelection = selectionModel();
    QAbstractItemModel* oldModel = this->model();
    setModel(shown);
    delete oldSelection;
    delete oldModel;
    m_items = nullptr;
    m_programSelection = nullptr;
    WatchUserSelection();
}

void ListView::SetRowsSelected(std::function<bool(int row)> selected)
{
    selectionModel()->clearSelection();
    m_programSelection = std::move(selected);
    viewport()->update();
}

void ListView::WatchUserSelection()
{
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_programSelection) {
            m_programSelection = nullptr;
            viewport()->update();
        }
    });
}

int ListView::GetColumnCount() const
{
    return model()->columnCount();
}

QString ListView::ColumnHeader(int column) const
{
    return model()->headerData(column, Qt::Horizontal).toString();
}

QString ListView::GetItemText(int row, int column) const
{
    return model()->index(row, column).data().toString();
}

int ListView::GetItemCount() const
{
    return model()->rowCount();
}

bool ListView::IsItemSelected(int row) const
{
    if (row < 0 || row >= GetItemCount()) {
        return false;
    }
    if (m_programSelection) {
        return m_programSelection(row);
    }
    return selectionModel()->isRowSelected(row);
}

DrawingArea::DrawingArea(bool centerImage, QWidget* parent) : QFrame(parent), m_centerImage(centerImage) {}

void DrawingArea::SetPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void DrawingArea::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    QPoint at(0, 0);
    if (m_centerImage) {
        const QSize logical = m_picture.deviceIndependentSize().toSize();
        at = QPoint((width() - logical.width()) / 2, (height() - logical.height()) / 2);
    }
    painter.drawPixmap(at, m_picture);
}

}  // namespace dlgkit
