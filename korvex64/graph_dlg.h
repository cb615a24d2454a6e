// The graph window: the material's demagnetization curve, the load line and
// the operating point of the assembly dimension dialog that opened it
// (graph_picture.h draws them).
//
// While it opens, the window copies from its owner everything it shows (type,
// material, operating point, the material record and the form of its curve)
// and draws the picture once into an off-screen pixmap; afterwards it only
// copies that picture onto its drawing area: on every paint, and once more
// when the owner's timer asks.
// Later calculations in the owner and the owner's closing leave it unchanged.
#pragma once

#include "core/materials/curves.h"
#include "core/materials/material_record.h"
#include "dialogkit/dialog.h"

#include <QPixmap>
#include <QRect>

#include <memory>

namespace dlgkit {
class DrawingArea;
}

namespace korvex64 {

class CSType1Dlg;

class CGraphDialog : public dlgkit::Dialog {
public:
    explicit CGraphDialog(CSType1Dlg* pParent);
    ~CGraphDialog() override;

    static dlgkit::DialogTemplate Template();
    // The window's title for a grade of catalogue index `material`.
    static QString TitleOf(int material);

    void FetchMaterialRecord();
    void DrawGraph();
    // Copies the picture onto the drawing area; from the owner's timer it
    // first stops that timer. A destroyed window draws nothing.
    void RedrawGraph(bool bFromTimer);
    void OnHelp();

    [[nodiscard]] const QPixmap& Picture() const { return m_bitmap; }
    // How often the owner's timer had the picture copied.
    [[nodiscard]] int TimedRedraws() const { return m_nTimedRedraws; }

protected:
    bool OnInitDialog() override;
    // Enter, with no push button focused, closes the window like "OK".
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override;
    void paintEvent(QPaintEvent* event) override;

private:
    CSType1Dlg* m_pOwner;
    int m_nMaterial = -1;
    std::unique_ptr<korvex::MaterialRecord> m_pMaterial;
    korvex::CurveForm m_curveForm = korvex::CurveForm::Magnetization;
    float m_fH = 0.0f;
    float m_fB = 0.0f;
    QPixmap m_bitmap;
    QRect m_rect;
    dlgkit::DrawingArea* m_pDC = nullptr;
    int m_nTimedRedraws = 0;
};

}  // namespace korvex64
