/*
 * Runs the assembly dimension dialog. A template lays out one label and box per slot, a row of
 * result captions and boxes, and the buttons. OnInitDialog relabels and hides them for the type
 * and material the chooser reports. OnCalculate reads the visible boxes through ReadInput, maps
 * them into m_params, checks the size rules and runs the core calculation, restoring the previous
 * parameters on any refusal. Only a complete run replaces the stored material record, curve form
 * and results, which the Get accessors hand to the graph windows OnGraph opens; OnTimer repaints
 * only the newest of them.
 */
#include "korvex64/stype1_dlg.h"

#include "core/assemblies/assembly_run.h"
#include "dialogkit/controls.h"
#include "dialogkit/help.h"
#include "dialogkit/message_box.h"
#include "korvex64/assembly_input.h"
#include "korvex64/graph_dlg.h"
#include "korvex64/magn_systems_dlg.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

#include <QLabel>

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

// One layout serves every type: the slot labels come from TemplateSlotLabel and the result
// captions from the magnet-between-legs type, and OnInitDialog relabels and hides them per type
// afterwards.
dlgkit::DialogTemplate CSType1Dlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_STYPE1;
    t.caption = Text(TextId::AssemblyDialogCaption);
    t.x = 100;
    t.y = 40;
    t.cx = 354;
    t.cy = 268;
    t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
    t.controls = {
        {IDC_ASSEMBLY_PICTURE, ControlKind::Picture, QString(), 7, 7, 200, 170, 0, kAssemblyPictures[0]},
        {dlgkit::kIdStatic, ControlKind::GroupBox, Text(TextId::AssemblyDimensions), 214, 7, 133, 176},
    };
    for (int slot = 0; slot < kAssemblySlots; ++slot) {
        // Rows are 16 units apart, so slot 0 sits at y 22 and slot 3 at y 70; the label is dropped
        // 2 units to line up with its 12-unit box.
        const int y = 22 + 16 * slot;
        t.controls.emplace_back(kSlotLabels[slot], ControlKind::StaticText, TemplateSlotLabel(slot), 222, y + 2, 44, 8,
                                cs::kRight);
        t.controls.emplace_back(kSlotBoxes[slot], ControlKind::MaskedEdit, QStringLiteral("......."), 270, y, 68, 12,
                                0u, 0, QString(), AssemblyInputChars());
    }
    const auto template1 = ResultBoxes(korvex::AssemblyType::MagnetBetweenLegs);
    for (std::size_t i = 0; i < template1.size(); ++i) {
        // Column i starts at 7 + 57 i, so the first is at 7 and the sixth at 292; each caption at
        // y 191 has its read-only box just below at y 202.
        const int x = 7 + 57 * static_cast<int>(i);
        t.controls.emplace_back(template1[i].captionId, ControlKind::StaticText, template1[i].caption, x, 191, 53, 8,
                                cs::kCenter);
    }
    for (std::size_t i = 0; i < template1.size(); ++i) {
        const int x = 7 + 57 * static_cast<int>(i);
        t.controls.emplace_back(template1[i].boxId, ControlKind::Edit, QString(), x, 202, 53, 13,
                                cs::kReadOnly | cs::kBorder);
    }
    t.controls.emplace_back(IDC_FORCE_LABEL, ControlKind::StaticText, Text(TextId::AssemblyForceLabel), 64, 219, 110,
                            8);
    t.controls.emplace_back(dlgkit::kIdOk, ControlKind::PushButton, Text(TextId::AssemblyCalculate), 7, 246, 50, 14,
                            cs::kDefault);
    // Graph starts disabled; only a complete calculation of a type with a working point enables
    // it.
    t.controls.emplace_back(IDC_GRAPH, ControlKind::MfcButton, Text(TextId::AssemblyGraph), 64, 246, 50, 14,
                            cs::kDisabled);
    t.controls.emplace_back(IDC_ASSEMBLY_HELP, ControlKind::MfcButton, Text(TextId::AssemblyHelp), 121, 246, 50, 14);
    t.controls.emplace_back(dlgkit::kIdCancel, ControlKind::PushButton, Text(TextId::AssemblyCancel), 297, 246, 50, 14);
    return t;
}

CSType1Dlg::CSType1Dlg(CMagnSystemsDlg* pParent) : Dialog(Template()), m_pParent(pParent)
{
    OnClicked(dlgkit::kIdOk, &CSType1Dlg::OnCalculate);
    OnClicked(IDC_GRAPH, &CSType1Dlg::OnGraph);
    OnClicked(IDC_ASSEMBLY_HELP, &CSType1Dlg::OnHelp);
}

CSType1Dlg::~CSType1Dlg() = default;

void CSType1Dlg::DoDataExchange()
{
    // The picture label may be missing, which is why OnInitDialog checks m_picture before setting
    // the bitmap.
    m_picture = Item<QLabel>(IDC_ASSEMBLY_PICTURE);
}

bool CSType1Dlg::OnInitDialog()
{
    int type = 0;
    // The chooser hands over the type as an int code, converted here; type and material then stay
    // fixed while the dialog lives.
    m_pParent->GetTypeAndMaterial(&type, &m_nMaterial);
    m_nType = korvex::AssemblyTypeOfCode(type);

    // Every slot's box id goes into m_inputIds, hidden ones included, so LimitInputBoxes applies
    // to all of them.
    m_inputIds.fill(0);
    const int visible = VisibleSlots(m_nType);
    for (int slot = 0; slot < kAssemblySlots; ++slot) {
        // With five visible slots, slots 0 to 4 are shown and the rest hidden; every box is
        // emptied either way.
        const bool show = slot < visible;
        SetDlgItemText(kSlotLabels[slot], SlotLabel(m_nType, slot));
        ShowItem(kSlotLabels[slot], show);
        ShowItem(kSlotBoxes[slot], show);
        m_inputIds[static_cast<std::size_t>(slot)] = kSlotBoxes[slot];
        SetDlgItemText(kSlotBoxes[slot], QString());
    }
    LimitInputBoxes(*this, m_inputIds);

    bool force = false;
    for (const ResultBox& box : ResultBoxes(m_nType)) {
        // A type that leaves a caption empty hides that caption and its box.
        const bool show = !box.caption.isEmpty();
        SetDlgItemText(box.boxId, QString());
        if (show) {
            SetDlgItemText(box.captionId, box.caption);
        }
        ShowItem(box.captionId, show);
        ShowItem(box.boxId, show);
        // The force label is shown only when one of the type's boxes displays AssemblyResults::F.
        force = force || box.value == &korvex::AssemblyResults::F;
    }
    // "Attraction force" goes with the force's box.
    ShowItem(IDC_FORCE_LABEL, force);

    if (m_picture != nullptr) {
        m_bitmap = dlgkit::SetPictureBitmap(*m_picture, AssemblyPictureId(m_nType));
    }
    return true;
}

void CSType1Dlg::GetTypeAndMaterial(int* type, int* material) const
{
    *type = static_cast<int>(m_nType);
    *material = m_nMaterial;
}

void CSType1Dlg::GetOperatingPoint(float* H, float* B) const
{
    *H = m_results.H_pm;
    *B = m_results.B_pm;
}

void CSType1Dlg::GetMaterialRecord(korvex::MaterialRecord* record) const
{
    // Before the first complete calculation m_pMaterial is null, so the caller's record stays as
    // it was.
    if (m_pMaterial == nullptr || record == nullptr) {
        return;
    }
    // The caller's Mc is saved, the whole record overwritten, then Mc put back, so only the other
    // fields are copied.
    const std::int32_t Mc = record->Mc;
    *record = *m_pMaterial;
    record->Mc = Mc;
}

void CSType1Dlg::StopGraphTimer()
{
    KillTimer(m_nTimer);
}

void CSType1Dlg::AssignInputValues()
{
    korvex::AssignInputValues(m_nType, m_values, m_params);
}

bool CSType1Dlg::ReadInput()
{
    // Format faults in the boxes are reported before any value is parsed or compared with its
    // limit.
    if (!ValidateInputBoxes(*this, m_inputIds, m_nInputs)) {
        return false;
    }
    for (int i = 0; i < m_nInputs; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        m_values[slot] = ParseNumericField(GetDlgItemText(m_inputIds[slot]));
        // Slots are checked in order and the first value over its limit ends the read, so two
        // faulty boxes give one message.
        if (const std::optional<korvex::AssemblyCheck> check = korvex::CheckInputLimit(m_nType, i, m_values[slot])) {
            dlgkit::ShowMessage(this, Text(AssemblyCheckText(*check)), dlgkit::MessageIcon::Error);
            return false;
        }
    }
    return true;
}

void CSType1Dlg::OnCalculate()
{
    if (!ReadInput()) {
        return;
    }
    // A refused size rule or calculation leaves the dialog as its last
    // calculation left it.
    const korvex::AssemblyParams previous = m_params;
    AssignInputValues();
    korvex::MaterialRecord curve;  // the cup's saturation test reads the remanence
    // This record serves only the rule check; the calculation fills a fresh one of its own.
    m_pParent->GetMaterialParams(m_nMaterial, curve);
    if (const std::optional<korvex::AssemblyCheck> check = korvex::CheckSizeRules(m_nType, m_params, curve)) {
        m_params = previous;
        dlgkit::ShowMessage(this, Text(AssemblyCheckText(*check)), dlgkit::MessageIcon::Error);
        return;
    }
    // Only a complete calculation writes the parameters, the record and the
    // results.
    auto material = std::make_unique<korvex::MaterialRecord>();
    const korvex::AssemblyRunResult run =
        korvex::RunAssemblyCalculation(m_nType, m_params, m_pParent->Catalogue(), m_nMaterial, *material, m_results);
    if (!run.complete()) {
        m_params = previous;
        dlgkit::ShowMessage(this, Text(AssemblyRunText(run.outcome)), dlgkit::MessageIcon::Error);
        // The boxes are emptied because their numbers belong to other sizes; Graph keeps its state
        // and still points at the last success.
        ClearResults();
        return;
    }
    m_pMaterial = std::move(material);
    m_curveForm = run.curveForm;
    ShowResults();
    // Nothing here disables Graph, so after a later failure it stays available for the previous
    // result.
    if (korvex::Describe(m_nType).workingPoint) {
        EnableItem(IDC_GRAPH, true);
    }
}

void CSType1Dlg::ShowResults()
{
    for (const ResultBox& box : ResultBoxes(m_nType)) {
        // Boxes without a value pointer keep the empty text OnInitDialog gave them.
        if (box.value != nullptr) {
            // Formatted in the "C" locale: the point is the decimal point.
            SetDlgItemText(box.boxId, QString::asprintf("%f", static_cast<double>(m_results.*box.value)));
        }
    }
}

void CSType1Dlg::ClearResults()
{
    for (const ResultBox& box : ResultBoxes(m_nType)) {
        SetDlgItemText(box.boxId, QString());
    }
}

void CSType1Dlg::OnGraph()
{
    // A Graph command opens nothing before a complete calculation or for a type without a working
    // point, even when sent while the button is disabled.
    if (m_pMaterial == nullptr || !korvex::Describe(m_nType).workingPoint) {
        return;
    }
    auto* graph = dlgkit::Dialog::NewModeless<CGraphDialog>(this);
    if (!graph->Create()) {
        return;
    }
    graph->ShowWindow(dlgkit::ShowCommand::ShowNormal);
    // Only the newest window is remembered, so an earlier graph gets no more timed repaints; each
    // click stores a new timer id in m_nTimer.
    m_pGraph = graph;
    // Every 100 ms OnTimer repaints m_pGraph, or stops the timer once that pointer is null.
    m_nTimer = SetTimer(IDT_GRAPH_REDRAW, 100);
}

void CSType1Dlg::OnTimer(int /*id*/)
{
    if (m_pGraph != nullptr) {
        m_pGraph->RedrawGraph(true);
    } else {
        StopGraphTimer();
    }
}

void CSType1Dlg::OnHelp()
{
    dlgkit::HtmlHelp(this, QStringLiteral("systems.htm"));
}

void CSType1Dlg::OnCancel()
{
    // Only this dialog is destroyed; graph windows opened from it stay open.
    DestroyWindow();
}

}  // namespace korvex64
