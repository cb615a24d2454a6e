#include "korvex64/multi_dlg.h"

#include "core/elements/element_types.h"
#include "core/results/field_tables.h"
#include "core/runtime/parallel_grid.h"
#include "dialogkit/application.h"
#include "dialogkit/controls.h"
#include "dialogkit/frozen_column.h"
#include "dialogkit/help.h"
#include "dialogkit/screen_fit.h"
#include "korvex64/etype1_dlg.h"
#include "korvex64/field_table_model.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

namespace {

// The columns' width the window was laid out with, in pixels of the
// template font (TemplatePixelsX scales it to this desktop's font).
constexpr int kColumnWidth = 80;

// The pixels a text takes in a font with every digit as wide as the font's
// widest: "%f" texts of one length then never need more.
class TextWidth {
public:
    explicit TextWidth(const QFont& font) : m_metrics(font)
    {
        for (char digit = '1'; digit <= '9'; ++digit) {
            if (m_metrics.horizontalAdvance(QLatin1Char(digit)) > m_metrics.horizontalAdvance(m_widest)) {
                m_widest = QLatin1Char(digit);
            }
        }
    }
    int operator()(QString text)
    {
        for (QChar& c : text) {
            if (c.isDigit()) {
                c = m_widest;
            }
        }
        // Texts of one shape are measured once: thousands of columns have a few.
        auto known = m_measured.find(text);
        if (known == m_measured.end()) {
            known = m_measured.insert(text, m_metrics.horizontalAdvance(text));
        }
        return *known;
    }

private:
    QFontMetrics m_metrics;
    QChar m_widest = QLatin1Char('0');
    QHash<QString, int> m_measured;
};

// Tables of up to this many columns have each column sized on its own;
// wider ones (millions of columns on a fine axis) give every value column
// the width of the widest cell of them all, found in one pass.
constexpr int kColumnsSizedOneByOne = 10000;

// The columns' widths of a list: `base` for every column, and the others.
struct ColumnWidths {
    int base = 0;
    std::vector<std::pair<int, int>> wider;  // column, width
    std::vector<int> cells;                  // what each column's cells need; the last for the rest
};

// Each column as wide as the template's columns in this desktop's font,
// and wider where its header or its widest cell needs it. The values are
// scanned on all cores; the texts are measured here.
ColumnWidths SizeColumns(const dlgkit::ListView& list, const FieldTableModel& model, int templateWidth)
{
    TextWidth cells(list.font());
    TextWidth headers(list.header()->font());
    // The item and header frames the style draws around a text.
    const int cellMargin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    const int headerMargin = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list.header()) + 2;
    const auto need = [&](const QStringList& cellTexts, const QStringList& headerTexts, int& cellWidth) {
        cellWidth = 0;
        for (const QString& text : cellTexts) {
            cellWidth = std::max(cellWidth, cells(text) + cellMargin);
        }
        int width = std::max(templateWidth, cellWidth);
        for (const QString& text : headerTexts) {
            width = std::max(width, headers(text) + headerMargin);
        }
        return width;
    };
    const int columns = model.columnCount();
    ColumnWidths widths{templateWidth,
                        {},
                        std::vector<int>(static_cast<std::size_t>(columns > kColumnsSizedOneByOne ? 2 : columns), 0)};
    if (columns > kColumnsSizedOneByOne) {
        const QString corner = model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
        const int label = need(model.WidestTextCandidates(0), {corner}, widths.cells[0]);
        // The view's pixels are counted in an int: so many columns may need
        // to be cut at the width that still fits.
        const int fits = (std::numeric_limits<int>::max() - label) / (columns - 1);
        widths.base = std::min(need(model.WidestTextCandidates(1, columns - 1),
                                    model.WidestHeaderCandidates(1, columns - 1), widths.cells[1]),
                               fits);
        widths.wider.emplace_back(0, label);
        return widths;
    }
    std::vector<QStringList> candidates(static_cast<std::size_t>(columns));
    korvex::ParallelFor(candidates.size(), korvex::DefaultThreadCount(),
                        [&](std::size_t c) { candidates[c] = model.WidestTextCandidates(static_cast<int>(c)); });
    for (int c = 0; c < columns; ++c) {
        const auto k = static_cast<std::size_t>(c);
        const QString header = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (const int width = need(candidates[k], {header}, widths.cells[k]); width != templateWidth) {
            widths.wider.emplace_back(c, width);
        }
    }
    return widths;
}

QRect RectOf(const dlgkit::DialogLayout& layout, int id)
{
    for (const dlgkit::ControlLayout& control : layout.controls) {
        if (control.id == id) {
            return control.rect;
        }
    }
    return {};
}

// A title where the template has it over `list`, moved with the list's
// centre to lie over `shown`, and no wider than it.
QRect TitleOver(const QRect& title, const QRect& list, const QRect& shown)
{
    const int width = std::min(title.width(), shown.width());
    const int centre = 2 * title.x() + title.width() + (2 * shown.x() + shown.width()) - (2 * list.x() + list.width());
    return {(centre - width) / 2, title.y() + shown.y() - list.y(), width, title.height()};
}

// The controls of a window of `client` pixels whose template lays them out
// as `opened`. The lists share what the window gains or loses: the two side
// by side half of the width each, the first and the third one above the
// other half of the height each; with no third list the two run down to the
// buttons' row, as far from it as the buttons are from the bottom. "OK" and
// "Help" keep their distance to the bottom right corner.
std::vector<dlgkit::ControlLayout> TablesLayout(const dlgkit::DialogLayout& opened, QSize client, bool third)
{
    const int dw = client.width() - opened.client.width();
    const int dh = client.height() - opened.client.height();
    const QRect ok = RectOf(opened, dlgkit::kIdCancel).translated(dw, dh);
    const QRect help = RectOf(opened, IDC_TABLES_HELP).translated(dw, dh);
    const QRect lists[3] = {RectOf(opened, kTableLists[0]), RectOf(opened, kTableLists[1]),
                            RectOf(opened, kTableLists[2])};
    QRect shown[3] = {lists[0], lists[1].translated(dw / 2, 0), lists[2]};
    shown[0].setWidth(std::max(0, lists[0].width() + dw / 2));
    shown[1].setWidth(std::max(0, lists[1].width() + dw - dw / 2));
    shown[2].setWidth(shown[0].width());
    if (third) {
        shown[0].setHeight(std::max(0, lists[0].height() + dh / 2));
        shown[1].setHeight(shown[0].height());
        shown[2].translate(0, dh / 2);
        shown[2].setHeight(std::max(0, lists[2].height() + dh - dh / 2));
    } else {
        const int bottom = ok.top() - (client.height() - (ok.bottom() + 1));
        shown[0].setHeight(std::max(0, bottom - shown[0].top()));
        shown[1].setHeight(shown[0].height());
    }
    std::vector<dlgkit::ControlLayout> layout{{dlgkit::kIdCancel, ok}, {IDC_TABLES_HELP, help}};
    for (int k = 0; k < 3; ++k) {
        layout.push_back({kTableLists[k], shown[k]});
        layout.push_back({kTableTitles[k], TitleOver(RectOf(opened, kTableTitles[k]), lists[k], shown[k])});
    }
    return layout;
}

}  // namespace

dlgkit::DialogTemplate CMultiDlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_MULTI;
    t.caption = Text(TextId::TablesCaption);
    t.cx = 688;
    t.cy = 361;
    t.style = ws::kCaption | ws::kSysMenu | ws::kSizable;
    const std::uint32_t list = cs::kSingleSel | cs::kBorder;
    const std::uint32_t title = cs::kCenter | cs::kVCenter;
    t.controls = {
        {dlgkit::kIdCancel, ControlKind::PushButton, Text(TextId::TablesOk), 631, 337, 50, 14},
        {kTableLists[0], ControlKind::ListView, QString(), 7, 25, 329, 150, list},
        {kTableLists[1], ControlKind::ListView, QString(), 352, 25, 329, 150, list},
        {kTableLists[2], ControlKind::ListView, QString(), 7, 201, 329, 150, list},
        {kTableTitles[0], ControlKind::StaticText, Text(TextId::TablesHrField), 104, 7, 133, 16, title},
        {kTableTitles[1], ControlKind::StaticText, Text(TextId::TablesHzField), 449, 7, 133, 16, title},
        {kTableTitles[2], ControlKind::StaticText, Text(TextId::TablesHfiField), 103, 183, 133, 16, title},
        {IDC_TABLES_HELP, ControlKind::MfcButton, Text(TextId::TablesHelp), 551, 337, 50, 14},
    };
    return t;
}

CMultiDlg::CMultiDlg(CEType1Dlg* owner) : Dialog(Template()), m_pOwner(owner)
{
    OnClicked(IDC_TABLES_HELP, &CMultiDlg::OnHelp);
}

void CMultiDlg::DoDataExchange()
{
    m_listHr = Item<dlgkit::ListView>(kTableLists[0]);
    m_listHz = Item<dlgkit::ListView>(kTableLists[1]);
    m_listHfi = Item<dlgkit::ListView>(kTableLists[2]);
}

bool CMultiDlg::OnInitDialog()
{
    m_third = true;
    FitToScreen();
    if (m_pOwner == nullptr) {
        LayOut();
        return true;
    }
    int ty = 0;
    int material = 0;
    m_pOwner->GetTypeAndMaterial(&ty, &material);
    const korvex::ElementTypeDescription& type = korvex::Describe(korvex::ElementTypeOfCode(ty));
    const bool third = type.tableCount == 3;
    m_third = third;
    LayOut();
    ShowItem(kTableTitles[2], third);
    ShowItem(kTableLists[2], third);
    const bool cartesian = type.grid == korvex::ElementGrid::Cartesian;
    if (cartesian) {
        SetDlgItemText(kTableTitles[0], Text(TextId::TablesHxField));
        SetDlgItemText(kTableTitles[1], Text(TextId::TablesHyField));
        SetDlgItemText(kTableTitles[2], Text(TextId::TablesHzField));
    } else if (third) {
        SetDlgItemText(kTableTitles[0], Text(TextId::TablesHrField));
        SetDlgItemText(kTableTitles[1], Text(TextId::TablesHzField));
        SetDlgItemText(kTableTitles[2], Text(TextId::TablesHfiField));
    } else {
        SetDlgItemText(kTableTitles[0], Text(TextId::TablesHrField));
        SetDlgItemText(kTableTitles[1], Text(TextId::TablesHzField));
    }

    m_tables = m_pOwner->Snapshot();
    if (!m_tables) {
        return true;
    }
    const QString corner = Text(cartesian ? TextId::CornerCartesian : TextId::CornerCylindrical);
    FillList(m_listHr, 0, corner);
    FillList(m_listHz, 1, corner);
    if (third) {
        FillList(m_listHfi, 2, corner);
    }
    return true;
}

// The corner column and one column per first-axis value, one row per
// second-axis value, even rows shown selected.
void CMultiDlg::FillList(dlgkit::ListView* list, int table, const QString& corner)
{
    if (list == nullptr) {
        return;
    }
    auto model = std::make_unique<FieldTableModel>(m_tables, table, corner);
    FieldTableModel& shown = *model;
    ColumnWidths widths = SizeColumns(*list, shown, dlgkit::TemplatePixelsX(kColumnWidth, GetBaseUnits()));
    // The columns are made at the base width; only the others are resized.
    list->header()->setDefaultSectionSize(widths.base);
    list->SetModel(std::move(model));
    list->SetRowsSelected([](int row) { return row % 2 == 0; });
    for (const auto& [column, width] : widths.wider) {
        list->setColumnWidth(column, width);
    }
    new dlgkit::FrozenColumn(*list);  // the list keeps it
    if (shown.rowCount() > 0) {
        // One line of the list's font: the label cell's height is every cell's.
        const int height = list->sizeHintForIndex(shown.index(0, 0)).height();
        shown.SetCellSizes(std::move(widths.cells), height);
    }
}

// The template's size where the screen's free area holds it, else that
// area; the window may be made smaller down to half the template's size.
void CMultiDlg::FitToScreen()
{
    const QSize opened = dlgkit::LayoutOf(Dialog::Template(), GetBaseUnits()).client;
    QSize client = opened;
    if (const QScreen* screen = dlgkit::OpeningScreen()) {
        client = opened.boundedTo(screen->availableGeometry().size().shrunkBy(dlgkit::FrameMarginsOf(*this)));
    }
    setMinimumSize(QSize((opened.width() + 1) / 2, (opened.height() + 1) / 2).boundedTo(client));
    resize(client);
}

void CMultiDlg::LayOut()
{
    for (const dlgkit::ControlLayout& control :
         TablesLayout(dlgkit::LayoutOf(Dialog::Template(), GetBaseUnits()), size(), m_third)) {
        if (QWidget* item = GetDlgItem(control.id)) {
            item->setGeometry(control.rect);
        }
    }
}

void CMultiDlg::resizeEvent(QResizeEvent* event)
{
    Dialog::resizeEvent(event);
    LayOut();
}

void CMultiDlg::OnHelp()
{
    dlgkit::HtmlHelp(this, QStringLiteral("tables_and_files.htm"));
}

void CMultiDlg::OnCancel()
{
    DestroyWindow();
}

}  // namespace korvex64
