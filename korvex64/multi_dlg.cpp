#include "korvex64/multi_dlg.h"

#include "core/fields/field_tables.h"
#include "dialogkit/controls.h"
#include "dialogkit/help.h"
#include "korvex64/etype1_dlg.h"
#include "korvex64/number_texts.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

namespace {

constexpr int kColumnWidth = 80;

// `count` limited to 0 ... min(allocated, held).
int Within(std::int32_t count, std::int32_t allocated, std::size_t held)
{
    const auto limit = std::min<std::int64_t>(allocated, static_cast<std::int64_t>(held));
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(limit, 0)));
}

// Fills one list: the corner column and one column per first-axis value,
// then one row per second-axis value. `row(i)` is the table's row of
// first-axis index i.
template <class Row>
void FillList(dlgkit::ListView& list, const korvex::FieldTableSet& t, int nAxis1, int nAxis2, const QString& corner,
              const Row& row)
{
    for (int c = nAxis1; c >= 0; --c) {
        const QString str = c == 0 ? corner : AxisHeaderText(t.pAxis1[static_cast<std::size_t>(c - 1)]);
        list.InsertColumn(0, str, dlgkit::ColumnAlign::Left, kColumnWidth);
    }
    for (int i = 0; i < nAxis2; ++i) {
        const QString strText = AxisLabelText(t.pAxis2[static_cast<std::size_t>(i)]);
        list.InsertItem(i, strText, i % 2 == 0);
        for (int j = 1; j <= nAxis1; ++j) {
            const std::span<const float> values = row(j - 1);
            list.SetItemText(i, j, TableCellText(values[static_cast<std::size_t>(i)], t.Md));
        }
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

    // Read no further than the tables hold, whatever the counts say.
    const korvex::FieldTableSet& t = m_pOwner->Results();
    const int nAxis1 = Within(t.nAxis1, t.nAlloc1, t.pAxis1.size());
    const int nAxis2 = Within(t.nAxis2, t.nAlloc2, t.pAxis2.size());
    const std::size_t cells =
        static_cast<std::size_t>(std::max(t.nAlloc1, 0)) * static_cast<std::size_t>(std::max(t.nAlloc2, 0));
    const QString corner = Text(cartesian ? TextId::CornerCartesian : TextId::CornerCylindrical);
    if (t.pHrData.size() >= cells && m_listHr != nullptr) {
        FillList(*m_listHr, t, nAxis1, nAxis2, corner, [&t](int i) { return t.ppHr(i); });
    }
    if (t.pHzData.size() >= cells && m_listHz != nullptr) {
        FillList(*m_listHz, t, nAxis1, nAxis2, corner, [&t](int i) { return t.ppHz(i); });
    }
    if (third && t.HasThirdTable() && t.pHfiData.size() >= cells && m_listHfi != nullptr) {
        FillList(*m_listHfi, t, nAxis1, nAxis2, corner, [&t](int i) { return t.ppHfi(i); });
    }
    return true;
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
