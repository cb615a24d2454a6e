#include "dialogkit/controls.h"
#include "dialogkit/dialog.h"
#include "dialogkit/resources.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace dlgkit {
namespace {

TEST(MaskedEdit, TakesOnlyValidCharacters)
{
    MaskedEdit edit(QStringLiteral(". 0 1 2 3 4 5 6 7 8 9"));
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("1a2.-5 e+"));
    EXPECT_EQ(edit.text(), "12.5 ") << "letters and signs are dropped, the blank is in the set";
    edit.clear();
    QApplication::clipboard()->setText(QStringLiteral("12x"));
    edit.paste();
    EXPECT_EQ(edit.text(), "") << "a paste with a foreign character is refused";
    edit.setText(QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), "abc") << "text set from code is not filtered";

    MaskedEdit any{QString()};
    any.show();
    QTest::keyClicks(&any, QStringLiteral("x-1"));
    EXPECT_EQ(any.text(), "x-1");
}

TEST(ListView, ColumnsInsertedAtTheFrontAndRowsWithSubItems)
{
    ListView list(true);
    // Inserted at position 0 from the last column down to the first.
    list.InsertColumn(0, QStringLiteral("2.0"), ColumnAlign::Left, 80);
    list.InsertColumn(0, QStringLiteral("1.0"), ColumnAlign::Left, 80);
    list.InsertColumn(0, QStringLiteral("Z \\ R"), ColumnAlign::Left, 80);
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.ColumnHeader(0), "Z \\ R");
    EXPECT_EQ(list.ColumnHeader(2), "2.0");
    EXPECT_EQ(list.columnWidth(1), 80);

    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, QString::number(i * 0.5, 'f', 1), i % 2 == 0);
        list.SetItemText(i, 1, QStringLiteral("a%1").arg(i));
        list.SetItemText(i, 2, QStringLiteral("b%1").arg(i));
    }
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), "0.5");
    EXPECT_EQ(list.GetItemText(2, 2), "b2");
    EXPECT_EQ(list.GetItemText(7, 0), "");
    list.SetItemText(0, 9, QStringLiteral("x"));  // no such column: ignored
    EXPECT_TRUE(list.IsItemSelected(0));
    EXPECT_FALSE(list.IsItemSelected(1));
    EXPECT_TRUE(list.IsItemSelected(2));
}

TEST(DrawingArea, ShowsThePictureItIsGiven)
{
    DrawingArea area(false);
    area.resize(20, 10);
    QPixmap picture(20, 10);
    picture.fill(Qt::yellow);
    area.SetPicture(picture);
    EXPECT_EQ(area.grab().toImage().pixel(5, 5), QColor(Qt::yellow).rgb());
}

TEST(Resources, BitmapsAndIconsByIdAtTheirNominalSize)
{
    const QPixmap bitmap = LoadBitmap(9001);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(30, 20));
    EXPECT_EQ(bitmap.toImage().pixel(15, 10), QColor(Qt::red).rgb());
    EXPECT_TRUE(LoadBitmap(1).isNull()) << "no such resource";
    EXPECT_EQ(LoadIconPixmap(9002).size(), QSize(32, 32));
    EXPECT_FALSE(LoadIcon(9002).isNull());
    EXPECT_TRUE(LoadIcon(1).isNull());
}

TEST(Resources, PictureControlTakesTheBitmapsSizeOrStaysEmpty)
{
    DialogTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.controls = {
        {111, ControlKind::Picture, QString(), 5, 5, 45, 28, 0, 9001},
        {112, ControlKind::Picture, QString(), 55, 5, 40, 20, 0, 4711},
        {113, ControlKind::Icon, QString(), 5, 40, 21, 20, 0, 9002},
        {114, ControlKind::MfcButton, QStringLiteral("With icon"), 40, 40, 55, 16, 0, 9002, QStringLiteral("tip")},
    };
    Dialog dlg(t);
    ASSERT_TRUE(dlg.Create());
    auto* picture = dlg.Item<QLabel>(111);
    EXPECT_EQ(picture->size(), QSize(30, 20));
    EXPECT_EQ(picture->pos(), dlg.MapDialogRect(QRect(5, 5, 1, 1)).topLeft());
    auto* missing = dlg.Item<QLabel>(112);
    EXPECT_TRUE(missing->pixmap().isNull());
    EXPECT_EQ(missing->size(), dlg.MapDialogRect(QRect(55, 5, 40, 20)).size());
    EXPECT_EQ(dlg.Item<QLabel>(113)->size(), QSize(32, 32));
    auto* button = dlg.Item<QPushButton>(114);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(32, 32));
    EXPECT_EQ(button->toolTip(), "tip");
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace dlgkit
