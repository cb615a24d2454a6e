/*
 * Shows the picture of the owner's material curve and operating point. OnInitDialog copies the
 * material, operating point and title from the owner, then calls FetchMaterialRecord and DrawGraph
 * in that order, because DrawGraph draws nothing while no record is held. DrawGraph renders the
 * picture once into m_bitmap. RedrawGraph later only hands that pixmap to the drawing area, both
 * on each paint and when the owner's timer fires.
 */
#include "korvex64/graph_dlg.h"

#include "core/materials/material_catalogue.h"
#include "dialogkit/controls.h"
#include "dialogkit/help.h"
#include "korvex64/graph_picture.h"
#include "korvex64/resource_ids.h"
#include "korvex64/stype1_dlg.h"
#include "korvex64/texts.h"

#include <QPainter>

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

dlgkit::DialogTemplate CGraphDialog::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_GRAPH;
    t.caption = Text(TextId::GraphCaption);
    t.x = 40;
    t.y = 20;
    t.cx = 337;
    t.cy = 260;
    t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
    // The OK button carries the cancel id.
    t.controls = {
        {IDC_GRAPH_OWNER_TITLE, ControlKind::StaticText, Text(TextId::GraphOwnerTitle), 7, 5, 323, 10},
        {IDC_GRAPH_AREA, ControlKind::DrawingArea, QString(), 7, 18, 323, 215, cs::kCenterImage},
        {dlgkit::kIdCancel, ControlKind::PushButton, Text(TextId::GraphOk), 218, 240, 50, 14},
        {IDC_GRAPH_HELP, ControlKind::MfcButton, Text(TextId::GraphHelp), 276, 240, 50, 14},
    };
    return t;
}

QString CGraphDialog::TitleOf(int material)
{
    switch (korvex::MaterialCatalogue::GroupOf(material)) {
    case korvex::MaterialGroup::Cast:
        return Text(TextId::GraphTitleCast);
    case korvex::MaterialGroup::RareEarth:
        return Text(TextId::GraphTitleRareEarth);
    case korvex::MaterialGroup::Ferrite:
        return Text(TextId::GraphTitleFerrite);
    }
    // Reached only when GroupOf returns a value outside the three enumerators; such a grade gets
    // the ferrite title.
    return Text(TextId::GraphTitleFerrite);
}

CGraphDialog::CGraphDialog(CSType1Dlg* pParent) : Dialog(Template()), m_pOwner(pParent)
{
    OnClicked(IDC_GRAPH_HELP, &CGraphDialog::OnHelp);
}

CGraphDialog::~CGraphDialog() = default;

bool CGraphDialog::OnInitDialog()
{
    int type = 0;  // not kept: the picture is the material's and the operating point's alone
    m_pOwner->GetTypeAndMaterial(&type, &m_nMaterial);
    m_pOwner->GetOperatingPoint(&m_fH, &m_fB);
    const QString str = m_pOwner->GetWindowText();
    SetDlgItemText(IDC_GRAPH_OWNER_TITLE, str);
    SetWindowText(TitleOf(m_nMaterial));
    FetchMaterialRecord();
    DrawGraph();
    return true;
}

void CGraphDialog::FetchMaterialRecord()
{
    m_pMaterial = std::make_unique<korvex::MaterialRecord>();
    m_pOwner->GetMaterialRecord(m_pMaterial.get());
    m_curveForm = m_pOwner->GetCurveForm();
}

void CGraphDialog::DrawGraph()
{
    // The area is looked up here, so RedrawGraph does nothing until DrawGraph has run.
    m_pDC = Item<dlgkit::DrawingArea>(IDC_GRAPH_AREA);
    if (m_pDC == nullptr || m_pMaterial == nullptr) {
        return;
    }
    m_rect = QRect(QPoint(0, 0), m_pDC->size());
    // Drawn at the screen's pixel density, so that lines stay one pixel thin.
    const qreal ratio = m_pDC->devicePixelRatioF();
    // QSize times a ratio rounds each side: a 646×430 area at ratio 1.5 gives a 969×645 pixmap,
    // which is still painted in 646×430 logical units.
    QPixmap picture(m_rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    {
        QPainter painter(&picture);
        painter.setFont(font());
        GraphInput input;
        input.form = m_curveForm;
        input.record = *m_pMaterial;
        input.H = m_fH;
        input.B = m_fB;
        PaintGraph(painter, m_rect.size(), input);
    }
    m_bitmap = picture;
}

void CGraphDialog::RedrawGraph(bool bFromTimer)
{
    // The timer is stopped even when the window is already destroyed.
    if (bFromTimer) {
        m_pOwner->StopGraphTimer();
    }
    if (!IsWindow() || m_pDC == nullptr) {
        return;
    }
    if (bFromTimer) {
        // Counts each timer call that reaches a live window, whether or not the picture changed.
        ++m_nTimedRedraws;
    }
    // Handing the area the same picture again would make it repaint, and its
    // repaint would paint this window again.
    if (m_pDC->Picture().cacheKey() != m_bitmap.cacheKey()) {
        m_pDC->SetPicture(m_bitmap);
    } else if (bFromTimer) {
        // The same picture from the timer only asks the area to repaint itself.
        m_pDC->update();
    }
}

void CGraphDialog::paintEvent(QPaintEvent* event)
{
    Dialog::paintEvent(event);
    // Called with false, so a paint never stops the owner's timer or adds to the count.
    RedrawGraph(false);
}

void CGraphDialog::OnHelp()
{
    dlgkit::HtmlHelp(this, QStringLiteral("systems.htm"));
}

void CGraphDialog::OnCancel()
{
    DestroyWindow();
}

}  // namespace korvex64
