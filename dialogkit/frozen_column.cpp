#include "dialogkit/frozen_column.h"

#include "dialogkit/controls.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWheelEvent>

#include <algorithm>

namespace dlgkit {
namespace {

// The options a table view starts each cell's drawing from are its own
// (protected) business; reached here through a member pointer, so that the
// column's cells are drawn from the very options the list's are.
struct ViewOptions : QTableView {
    static void Init(const QTableView& view, QStyleOptionViewItem* option)
    {
        (view.*&ViewOptions::initViewItemOption)(option);
    }
};

}  // namespace

// The header of the list's first column alone. It has the list's first two
// columns, so that the style draws the first as the first of several, as the
// list's header does; the second lies beyond its width.
class FrozenColumn::CornerModel : public QAbstractTableModel {
public:
    explicit CornerModel(QObject* parent) : QAbstractTableModel(parent) {}

    void Show(const QAbstractItemModel* source)
    {
        beginResetModel();
        m_source = source;
        endResetModel();
    }
    int rowCount(const QModelIndex& /*parent*/ = {}) const override { return 0; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || m_source == nullptr ? 0 : std::min(m_source->columnCount(), 2);
    }
    QVariant data(const QModelIndex& /*index*/, int /*role*/) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return m_source == nullptr ? QVariant() : m_source->headerData(section, orientation, role);
    }

private:
    const QAbstractItemModel* m_source = nullptr;
};

FrozenColumn::FrozenColumn(ListView& list)
    : QWidget(&list), m_list(list), m_corner(new CornerModel(this)), m_header(new QHeaderView(Qt::Horizontal, this))
{
    // Opaque, so that the list's rows under it are not drawn for nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    QHeaderView* own = m_list.header();
    m_header->setModel(m_corner);
    m_header->setFocusPolicy(Qt::NoFocus);
    m_header->setSectionsClickable(false);
    m_header->setSectionsMovable(false);
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(false);
    m_header->setDefaultAlignment(own->defaultAlignment());
    m_header->setMinimumSectionSize(0);

    m_list.installEventFilter(this);
    m_list.viewport()->installEventFilter(this);
    own->installEventFilter(this);
    connect(m_list.horizontalScrollBar(), &QScrollBar::valueChanged, this, &FrozenColumn::Follow);
    connect(m_list.horizontalScrollBar(), &QScrollBar::rangeChanged, this, &FrozenColumn::Follow);
    connect(own, &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 0) {
            Follow();
        }
    });
    // A new model of the list comes with a new count of sections.
    connect(own, &QHeaderView::sectionCountChanged, this, &FrozenColumn::Follow);
    hide();
    Follow();
}

FrozenColumn::~FrozenColumn() = default;

// Shown only where the first column leaves room for at least as much again
// of the others.
bool FrozenColumn::Fits() const
{
    const int width = m_list.columnWidth(0);
    return m_list.model() != nullptr && m_list.model()->columnCount() > 1 && width > 0 &&
           m_list.viewport()->width() >= 2 * width;
}

void FrozenColumn::Follow()
{
    FollowModel();
    const QRect rows = m_list.viewport()->geometry();
    const QHeaderView* own = m_list.header();
    const int top = own->isHidden() ? rows.top() : std::min(own->geometry().top(), rows.top());
    const int width = m_list.columnWidth(0);
    m_cellsTop = rows.top() - top;
    setGeometry(rows.left(), top, width, rows.bottom() + 1 - top);
    m_header->setFont(own->font());
    m_header->setGeometry(0, 0, width, m_cellsTop);
    m_header->resizeSection(0, width);
    m_header->setVisible(m_cellsTop > 0);
    const bool show = Fits() && own->offset() > 0;
    if (show == isHidden()) {
        setVisible(show);
    }
    if (show) {
        raise();
        update();
    }
}

void FrozenColumn::FollowModel()
{
    if (m_model == m_list.model()) {
        return;
    }
    for (const QMetaObject::Connection& watch : m_watches) {
        disconnect(watch);
    }
    m_watches.clear();
    m_model = m_list.model();
    m_corner->Show(m_model);
    if (m_model == nullptr) {
        return;
    }
    const auto refresh = [this] {
        m_corner->Show(m_model);
        Follow();
    };
    m_watches = {
        connect(m_model, &QAbstractItemModel::headerDataChanged, this, refresh),
        connect(m_model, &QAbstractItemModel::modelReset, this, refresh),
        connect(m_model, &QAbstractItemModel::layoutChanged, this, refresh),
        connect(m_model, &QAbstractItemModel::columnsInserted, this, refresh),
        connect(m_model, &QAbstractItemModel::columnsRemoved, this, refresh),
        connect(m_list.selectionModel(), &QItemSelectionModel::currentChanged, this, &FrozenColumn::KeepInView),
    };
}

// The list scrolls a cell it makes current just into view, which may be
// under this column; it is scrolled on until the cell is clear of it.
void FrozenColumn::KeepInView(const QModelIndex& current)
{
    if (!current.isValid() || current.column() == 0 || !Fits()) {
        return;
    }
    QScrollBar* bar = m_list.horizontalScrollBar();
    const int covered = m_list.columnWidth(0);
    for (int left = m_list.visualRect(current).left(); left < covered && bar->value() > bar->minimum();
         left = m_list.visualRect(current).left()) {
        const bool perPixel = m_list.horizontalScrollMode() == QAbstractItemView::ScrollPerPixel;
        bar->setValue(bar->value() - (perPixel ? covered - left : 1));
    }
}

bool FrozenColumn::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // Whatever the list draws anew (a selection, a changed cell) may
        // be in the first column too.
        if (watched == m_list.viewport() && isVisible()) {
            update();
        }
        break;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutRequest:
        Follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FrozenColumn::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect cells(0, m_cellsTop, width(), height() - m_cellsTop);
    const QWidget* viewport = m_list.viewport();
    painter.fillRect(cells, viewport->palette().brush(viewport->backgroundRole()));
    const QAbstractItemModel* model = m_list.model();
    const int first = m_list.rowAt(0);
    if (model == nullptr || first < 0) {
        return;
    }
    int last = m_list.rowAt(viewport->height() - 1);
    if (last < 0) {
        last = model->rowCount() - 1;
    }
    painter.setClipRect(cells & event->rect());
    QStyleOptionViewItem option;
    ViewOptions::Init(m_list, &option);
    const QItemSelectionModel* selection = m_list.selectionModel();
    const bool focused = m_list.hasFocus() || viewport->hasFocus();
    // As the list draws a cell: its row panel, then the delegate.
    for (int row = first; row <= last; ++row) {
        if (m_list.isRowHidden(row)) {
            continue;
        }
        const QModelIndex index = model->index(row, 0);
        QStyleOptionViewItem cell = option;
        cell.rect =
            QRect(0, m_cellsTop + m_list.rowViewportPosition(row), m_list.columnWidth(0), m_list.rowHeight(row));
        if (selection != nullptr && selection->isSelected(index)) {
            cell.state |= QStyle::State_Selected;
        }
        if (cell.state & QStyle::State_Enabled) {
            const bool enabled = (model->flags(index) & Qt::ItemIsEnabled) != 0;
            cell.state.setFlag(QStyle::State_Enabled, enabled);
            cell.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focused && index == m_list.currentIndex()) {
            cell.state |= QStyle::State_HasFocus;
        }
        m_list.style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, &m_list);
        m_list.itemDelegateForIndex(index)->paint(&painter, cell, index);
    }
}

// A press on a cell, as on the list's own cell of the row: the row becomes
// current and selected; the list stays scrolled where it was.
void FrozenColumn::mousePressEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y() - m_cellsTop;
    const int row = y < 0 ? -1 : m_list.rowAt(y);
    if (row < 0 || m_list.model() == nullptr) {
        return;
    }
    m_list.setFocus(Qt::MouseFocusReason);
    QScrollBar* bar = m_list.horizontalScrollBar();
    const int scrolled = bar->value();
    m_list.setCurrentIndex(m_list.model()->index(row, 0));
    bar->setValue(scrolled);
}

void FrozenColumn::wheelEvent(QWheelEvent* event)
{
    QCoreApplication::sendEvent(m_list.viewport(), event);
}

}  // namespace dlgkit
