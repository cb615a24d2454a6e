#include "dialogkit/controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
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
    // Qt selects the first item of an empty list; the platform's list does not.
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

ListView::ListView(bool singleSelection, QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(singleSelection ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

int ListView::InsertColumn(int position, const QString& header, ColumnAlign align, int width)
{
    const int count = columnCount();
    position = std::clamp(position, 0, count);
    QStringList labels;
    QList<Qt::Alignment> aligns;
    QList<int> widths;
    QTreeWidgetItem* head = headerItem();
    for (int i = 0; i < count; ++i) {
        labels << head->text(i);
        aligns << Qt::Alignment(head->textAlignment(i));
        widths << columnWidth(i);
    }
    const Qt::Alignment qtAlign = align == ColumnAlign::Center  ? Qt::AlignHCenter
                                  : align == ColumnAlign::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    labels.insert(position, header);
    aligns.insert(position, qtAlign | Qt::AlignVCenter);
    widths.insert(position, width);
    // Rows keep their texts in the columns after the new one.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        for (int c = count; c > position; --c) {
            item->setText(c, item->text(c - 1));
        }
        item->setText(position, QString());
    }
    setColumnCount(count + 1);
    setHeaderLabels(labels);
    for (int i = 0; i <= count; ++i) {
        headerItem()->setTextAlignment(i, aligns[i]);
        setColumnWidth(i, widths[i]);
    }
    return position;
}

QString ListView::ColumnHeader(int column) const
{
    return headerItem()->text(column);
}

int ListView::InsertItem(int index, const QString& label, bool selected)
{
    index = std::clamp(index, 0, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, label);
    insertTopLevelItem(index, item);
    item->setSelected(selected);
    return index;
}

void ListView::SetItemText(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row); item != nullptr && column >= 0 && column < columnCount()) {
        item->setText(column, text);
    }
}

QString ListView::GetItemText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? item->text(column) : QString();
}

bool ListView::IsItemSelected(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr && item->isSelected();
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
