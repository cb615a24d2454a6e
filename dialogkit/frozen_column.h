// A list's first column kept in view while the list scrolls sideways, so
// that the rows of a table of many columns can be told apart by their labels.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractItemModel;
class QHeaderView;
class QModelIndex;

namespace dlgkit {

class ListView;

// Lies over the left edge of the list's rows and headers while the list is
// scrolled sideways, and shows there the list's first column as the list
// draws it when it is not: the column's header, and its cells through the
// list's own delegate, with the rows the program shows selected and the
// user's selection. It draws only the rows in view and holds nothing per row
// or column, so a table of millions of either costs it no more than a small
// one. A click on one of its cells makes that row the list's current and
// selected one, as a click on the list's own cell does, and leaves the list
// scrolled where it was; the wheel scrolls the list. The list's keyboard
// never leaves its current cell hidden under the column.
//
// The list keeps it (a child widget); it follows the list's model, sizes,
// fonts and scrolling by itself. Where the list is too narrow to show the
// first column and another beside it, the column scrolls away with the rest.
class FrozenColumn : public QWidget {
    Q_OBJECT
public:
    explicit FrozenColumn(ListView& list);
    ~FrozenColumn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class CornerModel;

    [[nodiscard]] bool Fits() const;
    void Follow();
    void FollowModel();
    void KeepInView(const QModelIndex& current);

    ListView& m_list;
    CornerModel* m_corner;
    QHeaderView* m_header;
    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_watches;
    int m_cellsTop = 0;  // where the rows begin, below the header
};

}  // namespace dlgkit
