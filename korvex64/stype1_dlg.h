// The assembly dimension dialog: the user enters the dimensions of one
// assembly type (cm), calculates it with the material chosen in the assembly
// chooser that opened the dialog, reads the results and opens graph windows
// of the material's curve, the load line and the operating point.
//
// Type and material are fixed when the dialog opens. "Calculate" validates
// and converts the visible boxes, checks the type's size rules
// (assembly_input.h), maps the values onto AssemblyParams and calls the
// type's calculation in the core; the dialog keeps the parameters, the
// results and the material record of its last successful calculation, which
// the graph windows copy when they open.
#pragma once

#include "core/assemblies/assembly_params.h"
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
    // Copies Hc ... Br of the last calculation's record (Mc is not copied);
    // the index is not used. Leaves `record` as it was before the first
    // calculation.
    void GetMaterialRecord(int index, korvex::MaterialRecord* record) const;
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
    // Runs the type's calculation on copies; false when it gives nothing to
    // show, after saying why.
    bool Calculate(korvex::AssemblyResults& results, korvex::MaterialRecord& material);
    void ShowResults();
    void ClearResults();

    CMagnSystemsDlg* m_pParent;
    CGraphDialog* m_pGraph = nullptr;
    int m_nTimer = 0;
    int m_nType = 0;
    int m_nMaterial = -1;
    std::array<int, kInputSlots> m_inputIds{};
    int m_nInputs = 0;
    std::array<float, kInputSlots> m_values{};
    korvex::AssemblyParams m_params;
    korvex::AssemblyResults m_results;
    std::unique_ptr<korvex::MaterialRecord> m_pMaterial;
    QLabel* m_picture = nullptr;
    QPixmap m_bitmap;
};

}  // namespace korvex64
