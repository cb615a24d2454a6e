#include "korvex64/multi_dlg.h"

#include "core/fields/field_tables.h"
#include "core/fields/parallel_grid.h"
#include "dialogkit/controls.h"
#include "dialogkit/help.h"
#include "korvex64/etype1_dlg.h"
#include "korvex64/field_table_model.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

namespace {

// The columns' width on the platform the window was drawn for, in pixels
// of its dialog font.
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

// Sizes the list's columns: each as wide as the template's columns in this
// desktop's font, and wider where its header or its widest cell needs it;
// the model then answers every cell's size from its column. The columns'
// values are scanned on all cores; texts are measured here.
void SizeColumns(dlgkit::ListView& list, FieldTableModel& model, int columnWidth)
{
    const auto columns = static_cast<std::size_t>(model.columnCount());
    std::vector<QStringList> candidates(columns);
    korvex::ParallelFor(columns, korvex::DefaultThreadCount(),
                        [&](std::size_t c) { candidates[c] = model.WidestTextCandidates(static_cast<int>(c)); });
    TextWidth cells(list.font());
    TextWidth headers(list.header()->font());
    // The item and header frames the style draws around a text.
    const int cellMargin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    const int headerMargin = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list.header()) + 2;
    std::vector<int> cellWidths(columns, 0);
    for (std::size_t c = 0; c < columns; ++c) {
        for (const QString& text : candidates[c]) {
            cellWidths[c] = std::max(cellWidths[c], cells(text) + cellMargin);
        }
        const int column = static_cast<int>(c);
        const int header = headers(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) + headerMargin;
        if (const int width = std::max({columnWidth, header, cellWidths[c]}); width != columnWidth) {
            list.setColumnWidth(column, width);
        }
    }
    if (model.rowCount() > 0) {
        // One line of the list's font: the label cell's height is every cell's.
        const int height = list.sizeHintForIndex(model.index(0, 0)).height();
        model.SetCellSizes(std::move(cellWidths), height);
    }
}

}  // namespace

dlgkit::DialogTemplate CMultiDlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_MULTI;
    t.caption = Text(TextId::TablesCaption);
    t.cx = 688;
    t.cy = 361;
    t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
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
    if (m_pOwner == nullptr) {
        return true;
    }
    int ty = 0;
    int material = 0;
    m_pOwner->GetTypeAndMaterial(&ty, &material);
    const bool third = ty > 2;
    ShowItem(kTableTitles[2], third);
    ShowItem(kTableLists[2], third);
    const bool cartesian = ty == 4 || ty == 6;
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
    const int columnWidth = dlgkit::TemplatePixelsX(kColumnWidth, GetBaseUnits());
    list->header()->setDefaultSectionSize(columnWidth);
    list->SetModel(std::move(model));
    list->SetRowsSelected([](int row) { return row % 2 == 0; });
    SizeColumns(*list, shown, columnWidth);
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
