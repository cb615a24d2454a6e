// The assembly dimension dialog: the user enters the dimensions of one
// assembly type (cm), calculates it with the material chosen in the assembly
// chooser that opened the dialog, reads the results and opens graph windows
// of the material's curve, the load line and the operating point.
//
// Type and material are fixed when the dialog opens. "Calculate" validates
// and converts the visible boxes, checks each value's limit, maps the values
// onto AssemblyParams, checks the type's size rules and calls the core's one
// assembly calculation (RunAssemblyCalculation); the type's inputs, limits
// and rules are the core's (core/assemblies/assembly_types.h), their labels
// and messages assembly_input.h's. The dialog keeps the parameters, the
// results and the material record (with the form of its curve) of its last
// successful calculation, which the graph windows copy when they open.
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/assemblies/assembly_types.h"
#include "core/materials/curves.h"
#include "core/materials/material_record.h"
#include "dialogkit/dialog.h"
#include "korvex64/numeric_input.h"

#include <QPixmap>

#include <array>
#include <memory>

class QLabel;

namespace korvex64 {

class CGraphDialog;
class CMagnSystemsDlg;

class CSType1Dlg : public dlgkit::Dialog {
public:
    explicit CSType1Dlg(CMagnSystemsDlg* pParent);
    ~CSType1Dlg() override;

    static dlgkit::DialogTemplate Template();

    // For the graph windows.
    void GetTypeAndMaterial(int* type, int* material) const;
    void GetOperatingPoint(float* H, float* B) const;
    // Copies Hc ... Br of the last calculation's record (Mc is not copied).
    // Leaves `record` as it was before the first calculation.
    void GetMaterialRecord(korvex::MaterialRecord* record) const;
    // The form of the curve GetMaterialRecord hands over.
    [[nodiscard]] korvex::CurveForm GetCurveForm() const { return m_curveForm; }
    void StopGraphTimer();

    void AssignInputValues();

    void OnCalculate();
    void OnGraph();
    void OnHelp();

    [[nodiscard]] const korvex::AssemblyParams& Params() const { return m_params; }
    [[nodiscard]] const korvex::AssemblyResults& Results() const { return m_results; }
    // The graph window "Graph" opened last; null before.
    [[nodiscard]] CGraphDialog* LastGraph() const { return m_pGraph; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(int id) override;

private:
    // Validates and converts the visible boxes into m_values, each value
    // against its limit; false, after saying why, at the first refusal.
    bool ReadInput();
    void ShowResults();
    void ClearResults();

    CMagnSystemsDlg* m_pParent;
    CGraphDialog* m_pGraph = nullptr;
    int m_nTimer = 0;
    korvex::AssemblyType m_nType = korvex::AssemblyType::None;
    int m_nMaterial = -1;
    std::array<int, kInputSlots> m_inputIds{};
    int m_nInputs = 0;
    std::array<float, kInputSlots> m_values{};
    korvex::AssemblyParams m_params;
    korvex::AssemblyResults m_results;
    std::unique_ptr<korvex::MaterialRecord> m_pMaterial;
    korvex::CurveForm m_curveForm = korvex::CurveForm::Magnetization;
    QLabel* m_picture = nullptr;
    QPixmap m_bitmap;
};

}  // namespace korvex64
