// The element dimension dialog: the dimensions and the grid of one magnet
// element, its calculation, the factor N and the working point Md, Hd, and
// the tables windows of its results. Opened by the element chooser's
// "Settings", modeless, owned by the main window.
//
// "Calculate": validates and converts the visible boxes, maps them onto
// ElementParams and tests the dimensions of the type (the core's
// element_types.h; their messages element_input.h's), runs
// CalculateFieldTables with
// "Table" disabled under the wait cursor and shows N, Md, Hd. The run goes on
// worker threads while "Calculate" waits for it: every window repaints, the
// whole program takes no input but a progress window's, which appears when
// the run lasts and whose "Cancel" stops it. A complete run becomes the
// dialog's snapshot and starts a one-shot timer whose event ends the wait
// cursor and enables "Table"; a refused one leaves "Table" disabled with its
// message. A cancelled run, and a message about the input, leave everything
// as it was, "Table" included.
#pragma once

#include "core/elements/element_run.h"
#include "core/materials/material_record.h"
#include "core/results/field_tables.h"
#include "dialogkit/dialog.h"
#include "dialogkit/progress_window.h"
#include "korvex64/numeric_input.h"

#include <QLabel>

#include <array>
#include <cstdint>
#include <memory>

namespace korvex64 {

class CMagnElementsDlg;

// The texts of the progress window of an element calculation.
dlgkit::ProgressTexts CalculationProgressTexts();

class CEType1Dlg : public dlgkit::Dialog {
public:
    // `parent`: the chooser that opens the dialog; it answers the type, the
    // material and, through the main window, the material catalogue.
    explicit CEType1Dlg(CMagnElementsDlg* parent);
    static dlgkit::DialogTemplate Template();

    // The timer that follows a complete calculation, and its delay.
    static constexpr int kTableTimerId = 108;
    static constexpr int kTableTimerDelayMs = 500;

    void GetTypeAndMaterial(int* type, int* material) const;
    // The bytes a run's tables, with those the dialog keeps meanwhile, may
    // take in place of the machine's memory (ElementRunOptions::
    // tableMemoryLimit), so that a test takes the same path on every
    // machine; 0, as opened: the machine's memory.
    void SetTableMemoryLimit(std::uint64_t bytes) { m_tableMemoryLimit = bytes; }
    // The last complete calculation: its tables, N and working point, shared
    // read-only with the tables windows that show it; null before the first.
    // A later calculation makes a snapshot of its own.
    [[nodiscard]] std::shared_ptr<const korvex::FieldTableSet> Snapshot() const { return m_snapshot; }
    // The snapshot's set, or an empty one before the first calculation.
    [[nodiscard]] const korvex::FieldTableSet& Results() const;

    void OnCalculate();
    void OnTable();
    void OnHelp();

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    void OnCancel() override;
    void OnDestroy() override;

    CMagnElementsDlg* m_pParent;
    int m_nTimer = 0;
    korvex::ElementType m_nType = korvex::ElementType::None;
    int m_nMaterial = -1;
    korvex::MaterialRecord m_material;
    std::array<int, kInputSlots> m_inputIds{};
    int m_nInputs = 0;
    std::array<float, kInputSlots> m_values{};
    korvex::ElementParams m_params;
    std::shared_ptr<const korvex::FieldTableSet> m_snapshot;
    QLabel* m_picture = nullptr;

private:
    // Validates, reads and checks the boxes; takes their dimensions into
    // m_params, or says what is wrong and keeps the last ones.
    bool TakeEnteredDimensions();
    // What a finished run leaves: a complete one replaces the dialog's tables
    // and record and offers "Table"; otherwise the last calculation stays.
    void EndRun(korvex::ElementRunOutcome outcome, korvex::FieldTableSet tables, const korvex::MaterialRecord& material,
                bool tableOffered);
    // The run's options: the bytes of the tables the dialog keeps meanwhile,
    // and the memory limit set for a test.
    [[nodiscard]] korvex::ElementRunOptions RunOptions() const;
    // The calculation, with the progress window of a long one.
    korvex::ElementRunResult RunWithProgress(korvex::ElementRunOptions options, korvex::MaterialRecord& material,
                                             korvex::FieldTableSet& tables);
    // Stops a pending timer of an earlier calculation and gives back the
    // wait-cursor level it would have ended.
    void StopTableTimer();
    void ShowResults();
    void ReportUnwrittenFiles(const korvex::ElementRunResult& run);

    std::uint64_t m_tableMemoryLimit = 0;
};

}  // namespace korvex64
