/*
 * Implements the element dimension dialog. `OnInitDialog` takes the type and material from the
 * chooser, labels or hides the slots and clears the boxes and results. `OnCalculate` goes through
 * `TakeEnteredDimensions`, the grid check, `RunWithProgress` into a private set and record,
 * `EndRun` and `ReportUnwrittenFiles`, in that order. The wait cursor is shared state: each raise
 * in `OnCalculate` is given back once, right away on a failed run, or by `OnTimer`, or by
 * `StopTableTimer` when a pending timer is killed. The tables windows share the read-only snapshot
 * through `Snapshot`.
 */
#include "korvex64/etype1_dlg.h"

#include "dialogkit/application.h"
#include "dialogkit/controls.h"
#include "dialogkit/help.h"
#include "dialogkit/message_box.h"
#include "korvex64/element_input.h"
#include "korvex64/magn_elements_dlg.h"
#include "korvex64/multi_dlg.h"
#include "korvex64/number_texts.h"
#include "korvex64/resource_ids.h"
#include "korvex64/texts.h"

namespace korvex64 {

using dlgkit::ControlKind;
namespace cs = dlgkit::cs;
namespace ws = dlgkit::ws;

// Built in dialog units. "Table" starts disabled, so it is offered only after a complete run has
// reached `OnTimer`.
dlgkit::DialogTemplate CEType1Dlg::Template()
{
    dlgkit::DialogTemplate t;
    t.id = IDD_ETYPE1;
    t.caption = Text(TextId::ElementDialogCaption);
    t.cx = 354;
    t.cy = 268;
    t.style = ws::kCaption | ws::kSysMenu | ws::kModalFrame;
    t.controls = {
        {dlgkit::kIdOk, ControlKind::PushButton, Text(TextId::ElementCalculate), 295, 15, 50, 14, cs::kDefault},
        {dlgkit::kIdCancel, ControlKind::PushButton, Text(TextId::ElementCancel), 295, 37, 50, 14},
        {IDC_ELEMENT_TABLE, ControlKind::MfcButton, Text(TextId::ElementTable), 227, 15, 50, 14, cs::kDisabled},
        {IDC_ELEMENT_HELP, ControlKind::MfcButton, Text(TextId::ElementHelp), 227, 37, 50, 14},
        {IDC_ELEMENT_PICTURE, ControlKind::Picture, QString(), 125, 58, 219, 151, 0, IDB_ELEMENT_RING},
        {dlgkit::kIdStatic, ControlKind::GroupBox, Text(TextId::ElementDimensionsGroup), 7, 7, 105, 254},
    };
    // The template's own labels, before the type sets its own.
    const TextId labels[kInputSlots] = {TextId::LabelInnerD, TextId::LabelOuterD, TextId::LabelH,
                                        TextId::LabelRBeg,   TextId::LabelREnd,   TextId::LabelStepR,
                                        TextId::LabelZBeg,   TextId::LabelZEnd,   TextId::LabelStepZ,
                                        TextId::LabelFiA,    TextId::LabelStepY1, TextId::LabelZ1};
    // Slots 3, 9 and 10 get labels 17 units high where the others get 8, and their y positions are
    // shifted to fit.
    const int labelY[kInputSlots] = {25, 46, 66, 84, 106, 126, 146, 167, 185, 204, 224, 245};
    const int labelHeight[kInputSlots] = {8, 8, 8, 17, 8, 8, 8, 8, 8, 17, 17, 8};
    for (int i = 0; i < kInputSlots; ++i) {
        t.controls.emplace_back(kElementSlotLabels[i], ControlKind::StaticText, Text(labels[i]), 14, labelY[i], 25,
                                labelHeight[i]);
        // The boxes stand 20 units apart from y = 23, so slot 11 sits at 243; each one takes only
        // the characters of `ElementInputChars`.
        t.controls.emplace_back(kElementSlotBoxes[i], ControlKind::MaskedEdit, QString(), 41, 23 + 20 * i, 63, 14, 0u,
                                0, QString(), ElementInputChars());
    }
    const TextId captions[3] = {TextId::ElementResultN, TextId::ElementResultMd, TextId::ElementResultHd};
    const int boxes[3] = {IDC_RESULT_N, IDC_RESULT_MD, IDC_RESULT_HD};
    // The three result captions and their read-only boxes stand 38 units apart, at x = 195, 233
    // and 271.
    for (int k = 0; k < 3; ++k) {
        t.controls.emplace_back(dlgkit::kIdStatic, ControlKind::StaticText, Text(captions[k]), 195 + 38 * k, 228, 41,
                                14, cs::kCenter);
        t.controls.emplace_back(boxes[k], ControlKind::MaskedEdit, QString(), 195 + 38 * k, 244, 37, 17, cs::kReadOnly);
    }
    return t;
}

// The template is built before the base dialog exists, so `Template` must not depend on the
// instance; the handlers are registered here by control id.
CEType1Dlg::CEType1Dlg(CMagnElementsDlg* parent) : Dialog(Template()), m_pParent(parent)
{
    OnClicked(dlgkit::kIdOk, &CEType1Dlg::OnCalculate);
    OnClicked(IDC_ELEMENT_TABLE, &CEType1Dlg::OnTable);
    OnClicked(IDC_ELEMENT_HELP, &CEType1Dlg::OnHelp);
}

dlgkit::ProgressTexts CalculationProgressTexts()
{
    return {Text(TextId::ProgressCaption), Text(TextId::ProgressDone), Text(TextId::ProgressTimeLeft),
            Text(TextId::ProgressTimeUnknown), Text(TextId::ProgressCancel)};
}

namespace {

TextId GridMessage(korvex::ElementRunOutcome outcome)
{
    // Any outcome other than GridEmpty gets the message of a grid too large.
    return outcome == korvex::ElementRunOutcome::GridEmpty ? TextId::GridEmpty : TextId::GridTooLarge;
}

}  // namespace

void CEType1Dlg::DoDataExchange()
{
    // May stay null; `OnInitDialog` checks it before setting the bitmap.
    m_picture = Item<QLabel>(IDC_ELEMENT_PICTURE);
}

void CEType1Dlg::GetTypeAndMaterial(int* type, int* material) const
{
    *type = static_cast<int>(m_nType);
    *material = m_nMaterial;
}

const korvex::FieldTableSet& CEType1Dlg::Results() const
{
    // A function-local static, so the returned reference stays valid before the first calculation.
    static const korvex::FieldTableSet kNone;
    return m_snapshot ? *m_snapshot : kNone;
}

bool CEType1Dlg::OnInitDialog()
{
    int type = 0;
    // The chooser answers the type as an integer code, converted to `ElementType` below.
    m_pParent->GetTypeAndMaterial(&type, &m_nMaterial);
    m_nType = korvex::ElementTypeOfCode(type);
    m_inputIds.fill(0);
    for (int i = 0; i < kInputSlots; ++i) {
        const std::optional<TextId> label = ElementSlotLabel(m_nType, i);
        if (label) {
            // A slot without a label keeps the template's text.
            SetDlgItemText(kElementSlotLabels[i], Text(*label));
        }
        // Only slots 9 and up are shown or hidden; the lower nine stay visible for every type.
        if (i >= 9) {
            ShowItem(kElementSlotLabels[i], label.has_value());
            ShowItem(kElementSlotBoxes[i], label.has_value());
        }
        m_inputIds[static_cast<std::size_t>(i)] = kElementSlotBoxes[i];
        SetDlgItemText(kElementSlotBoxes[i], QString());
    }
    LimitInputBoxes(*this, m_inputIds);
    for (const int id : {IDC_RESULT_N, IDC_RESULT_MD, IDC_RESULT_HD}) {
        SetDlgItemText(id, QString());
    }
    // A reopened dialog starts with no calculation, so `Results` is empty again.
    m_snapshot.reset();
    if (m_picture != nullptr) {
        dlgkit::SetPictureBitmap(*m_picture, ElementPictureId(m_nType));
    }
    return true;
}

void CEType1Dlg::OnCalculate()
{
    if (!TakeEnteredDimensions()) {
        return;
    }
    // A grid that cannot be tabulated, beside the tables this dialog keeps,
    // is refused like a faulty size: the last calculation, its "Table" and
    // its files stay as they were.
    korvex::ElementRunOptions options = RunOptions();
    // Checked before anything changes, so a refused grid leaves the timer, "Table" and the
    // snapshot untouched.
    if (const std::optional<korvex::ElementRunOutcome> refused = korvex::CheckElementGrid(m_nType, m_params, options)) {
        dlgkit::ShowMessage(this, Text(GridMessage(*refused)), dlgkit::MessageIcon::Error);
        return;
    }

    // "Table" counts as offered when it is enabled or when its pending timer would enable it. This
    // is read before `StopTableTimer` clears the timer.
    const bool tableOffered = IsItemEnabled(IDC_ELEMENT_TABLE) || IsTimerActive(kTableTimerId);
    // Gives back the wait-cursor level of a pending timer before raising a new one, so the count
    // stays balanced.
    StopTableTimer();
    EnableItem(IDC_ELEMENT_TABLE, false);
    dlgkit::DoWaitCursor(1);
    // The run fills a set and a record of its own: only a complete run
    // replaces the dialog's, whatever it leaves behind otherwise.
    korvex::FieldTableSet tables;
    // A copy, so that a run that fails cannot change `m_material`.
    korvex::MaterialRecord material = m_material;
    // Blocks until the run ends; it uses `m_params`, which `TakeEnteredDimensions` has just set.
    const korvex::ElementRunResult run = RunWithProgress(std::move(options), material, tables);
    EndRun(run.outcome, std::move(tables), material, tableOffered);
    // Reported whatever the outcome, after the outcome's own message.
    ReportUnwrittenFiles(run);
}

bool CEType1Dlg::TakeEnteredDimensions()
{
    if (!ValidateInputBoxes(*this, m_inputIds, m_nInputs)) {
        return false;
    }
    ParseInputBoxes(*this, m_inputIds, m_nInputs, m_values);
    // Works on a copy; `m_params` changes only when the dimension check passes, so a refusal keeps
    // the last accepted dimensions.
    korvex::ElementParams entered = m_params;
    korvex::AssignInputValues(m_nType, m_values, entered);
    if (const std::optional<korvex::ElementCheck> check = korvex::CheckElementDimensions(m_nType, entered)) {
        dlgkit::ShowMessage(this, Text(ElementCheckText(*check)), dlgkit::MessageIcon::Error);
        return false;
    }
    m_params = entered;
    return true;
}

void CEType1Dlg::EndRun(korvex::ElementRunOutcome outcome, korvex::FieldTableSet tables,
                        const korvex::MaterialRecord& material, bool tableOffered)
{
    switch (outcome) {
    case korvex::ElementRunOutcome::Complete:
        // A new object, so a tables window still holding the previous snapshot keeps it unchanged.
        m_snapshot = std::make_shared<const korvex::FieldTableSet>(std::move(tables));
        m_material = material;
        // Keeps the wait cursor raised; `OnTimer` gives it back and enables "Table", and
        // `StopTableTimer` does so if the timer is killed first.
        m_nTimer = SetTimer(kTableTimerId, kTableTimerDelayMs);
        ShowResults();
        break;
    case korvex::ElementRunOutcome::Refused:
        // "Table" stays disabled from before the run even if it had been offered; the result boxes
        // are rewritten from the kept snapshot.
        dlgkit::DoWaitCursor(-1);
        dlgkit::ShowMessage(this, Text(TextId::CantPerformCalculation), dlgkit::MessageIcon::Error);
        ShowResults();
        break;
    case korvex::ElementRunOutcome::GridTooLarge:
    case korvex::ElementRunOutcome::GridEmpty:
        // The memory the grid needs was not there after all: refused like a
        // grid too large, with the last calculation and its files kept.
        dlgkit::DoWaitCursor(-1);
        // Restores "Table" only if it was offered before the run.
        EnableItem(IDC_ELEMENT_TABLE, tableOffered);
        dlgkit::ShowMessage(this, Text(GridMessage(outcome)), dlgkit::MessageIcon::Error);
        break;
    case korvex::ElementRunOutcome::Cancelled:
        // The user stopped it: nothing has changed, "Table" included.
        dlgkit::DoWaitCursor(-1);
        EnableItem(IDC_ELEMENT_TABLE, tableOffered);
        break;
    }
}

korvex::ElementRunOptions CEType1Dlg::RunOptions() const
{
    korvex::ElementRunOptions options;
    // The last calculation's tables stay in memory until the run completes.
    options.heldBytes = m_snapshot ? korvex::TableBytes(*m_snapshot) : 0;
    options.tableMemoryLimit = m_tableMemoryLimit;
    return options;
}

korvex::ElementRunResult CEType1Dlg::RunWithProgress(korvex::ElementRunOptions options,
                                                     korvex::MaterialRecord& material, korvex::FieldTableSet& tables)
{
    // From here until the run ends only the progress window takes input;
    // every window repaints while the run goes on.
    dlgkit::ProgressWindow progress(this, CalculationProgressTexts());
    // The callback returns whatever `Update` answers, which is how the progress window's "Cancel"
    // reaches the run.
    options.progress = [&progress](const korvex::ElementRunProgress& p) { return progress.Update(p.done, p.total); };
    return korvex::CalculateFieldTables(m_nType, m_params, m_nMaterial, m_pParent->Catalogue(), material, tables,
                                        options);
}

void CEType1Dlg::ShowResults()
{
    const korvex::FieldTableSet& results = Results();
    SetDlgItemText(IDC_RESULT_N, ResultText(results.N));
    SetDlgItemText(IDC_RESULT_MD, ResultText(results.Md));
    SetDlgItemText(IDC_RESULT_HD, ResultText(results.Hd));
}

void CEType1Dlg::ReportUnwrittenFiles(const korvex::ElementRunResult& run)
{
    if (run.unwrittenFiles.empty()) {
        return;
    }
    QString text = Text(TextId::ResultFilesNotWritten);
    for (const korvex::ResultFileProblem& file : run.unwrittenFiles) {
        // Each file goes on its own line with its reason, which is converted from the local 8-bit
        // encoding.
        text += QLatin1Char('\n') + QString::fromStdString(file.fileName) + QStringLiteral(": ") +
                QString::fromLocal8Bit(file.reason.c_str());
    }
    dlgkit::ShowMessage(this, text, dlgkit::MessageIcon::Error);
}

void CEType1Dlg::StopTableTimer()
{
    // `KillTimer` succeeds only for a pending timer, whose level `OnTimer` has not yet given back.
    // For example, pressing "Calculate" twice within 500 ms releases the first run's level here.
    if (KillTimer(kTableTimerId)) {
        dlgkit::DoWaitCursor(-1);
    }
}

void CEType1Dlg::OnTimer(int id)
{
    // Ends the level raised in `OnCalculate` for the complete run.
    dlgkit::DoWaitCursor(-1);
    EnableItem(IDC_ELEMENT_TABLE, true);
    // Killing the timer on its first event makes it one-shot.
    KillTimer(m_nTimer);
    Dialog::OnTimer(id);
}

void CEType1Dlg::OnTable()
{
    // A modeless tables window with this dialog as its parent; if `Create` fails, it is not shown.
    auto* tables = Dialog::NewModeless<CMultiDlg>(this);
    if (tables->Create()) {
        tables->ShowWindow(dlgkit::ShowCommand::ShowNormal);
    }
}

void CEType1Dlg::OnHelp()
{
    dlgkit::HtmlHelp(this, QStringLiteral("elements.htm"));
}

void CEType1Dlg::OnCancel()
{
    // The dialog is modeless, so "Cancel" destroys the window, and `OnDestroy` then stops a
    // pending timer.
    DestroyWindow();
}

void CEType1Dlg::OnDestroy()
{
    // A window closed before its timer fired would leave the wait cursor on.
    StopTableTimer();
}

}  // namespace korvex64
