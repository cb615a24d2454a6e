/*
 * Tests FrozenColumn against a table model of a million rows by a thousand columns that counts how
 * often a first-column label is read. The fixture gives the model to a 400 by 300 list, adds the
 * frozen column and shows the list; each test then scrolls or resizes the list. It checks the
 * column's visibility and geometry, and how many labels the model was asked for while the list
 * painted.
 */
#include "dialogkit/frozen_column.h"

#include "dialogkit/controls.h"

#include <QAbstractTableModel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace dlgkit {
namespace {

// A table of `rows` x `columns` cells that counts the rows whose first cell
// it is asked to show.
class LabelCountingModel : public QAbstractTableModel {
public:
    LabelCountingModel(int rows, int columns) : m_rows(rows), m_columns(columns) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    // Only display-role reads of column 0 are counted, so labelsAsked measures first-column labels
    // painted by the list or the frozen column.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole) {
            return {};
        }
        if (index.column() == 0) {
            ++labelsAsked;
        }
        return QStringLiteral("%1,%2").arg(index.row()).arg(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole
                   ? QVariant(QStringLiteral("col %1").arg(section))
                   : QVariant();
    }
    // Mutable because data() is const; the tests reset it before the painting they measure.
    mutable long long labelsAsked = 0;

private:
    int m_rows;
    int m_columns;
};

class FrozenColumnOfAModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With sizes this large, any work done per row or per column would show in the count.
        auto owned = std::make_unique<LabelCountingModel>(1000000, 1000);
        model = owned.get();
        // The list takes the unique_ptr, so the fixture keeps only a raw pointer for reading the
        // count.
        list.SetModel(std::move(owned));
        // Made before the list is sized and shown, so the column must pick up the list's geometry
        // by itself; it is a child of the list and is never deleted here.
        frozen = new FrozenColumn(list);
        list.resize(400, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    void ScrollToTheEnd()
    {
        // The horizontal maximum hides the list's own first column; the vertical maximum brings
        // the last of the million rows into view.
        list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }

    ListView list{true};
    LabelCountingModel* model = nullptr;
    FrozenColumn* frozen = nullptr;
};

TEST_F(FrozenColumnOfAModel, ShowsOnlyWhileTheListIsScrolledSideways)
{
    EXPECT_FALSE(frozen->isVisible()) << "the list shows its first column itself";
    // Scrolling down alone leaves the first column in the list's view, so the frozen column stays
    // hidden.
    list.verticalScrollBar()->setValue(1000);
    EXPECT_FALSE(frozen->isVisible());
    list.horizontalScrollBar()->setValue(1);
    EXPECT_TRUE(frozen->isVisible());
    const QRect rows = list.viewport()->geometry();
    EXPECT_EQ(frozen->geometry().left(), rows.left());
    EXPECT_EQ(frozen->geometry().width(), list.columnWidth(0));
    EXPECT_EQ(frozen->geometry().bottom(), rows.bottom());
    // Less-or-equal because the column also covers the header, so it starts at or above the
    // header's top.
    EXPECT_LE(frozen->geometry().top(), list.header()->geometry().top()) << "the header too";
    list.horizontalScrollBar()->setValue(0);
    EXPECT_FALSE(frozen->isVisible());
}

TEST_F(FrozenColumnOfAModel, AsksOnlyForTheLabelsInView)
{
    ScrollToTheEnd();
    // Reset after scrolling, so only the painting that grab() forces is counted.
    model->labelsAsked = 0;
    list.grab();
    ASSERT_TRUE(frozen->isVisible());
    EXPECT_GT(model->labelsAsked, 0);
    // A 300-pixel list shows a few dozen rows, so a count under 100 rules out reading every row.
    EXPECT_LT(model->labelsAsked, 100) << "of a million rows";
}

TEST_F(FrozenColumnOfAModel, FollowsTheFirstColumnsWidthAndScrollsAwayWhereTheListIsTooNarrow)
{
    ScrollToTheEnd();
    list.setColumnWidth(0, 150);
    EXPECT_EQ(frozen->width(), 150);
    EXPECT_TRUE(frozen->isVisible());
    // Less than twice the first column's width: the values would have no room.
    list.resize(2 * 150 + list.viewport()->x() - 20, 300);
    QCoreApplication::processEvents();
    EXPECT_LT(list.viewport()->width(), 300);
    EXPECT_FALSE(frozen->isVisible());
}

TEST_F(FrozenColumnOfAModel, FollowsANewModel)
{
    // A single column leaves nothing to scroll sideways past.
    list.SetModel(std::make_unique<LabelCountingModel>(10, 1));
    EXPECT_FALSE(frozen->isVisible()) << "one column has nothing to scroll past";
    auto wide = std::make_unique<LabelCountingModel>(10, 100);
    LabelCountingModel* shown = wide.get();
    list.SetModel(std::move(wide));
    ScrollToTheEnd();
    // The list now holds this model, so the raw pointer stays valid for the rest of the test.
    shown->labelsAsked = 0;
    list.grab();
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_GT(shown->labelsAsked, 0) << "the new model's labels";
}

}  // namespace
}  // namespace dlgkit
