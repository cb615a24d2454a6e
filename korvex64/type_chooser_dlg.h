// What the element chooser and the assembly chooser share: a modeless window
// in which the user picks a type (radio buttons with thumbnails and an
// animated preview) and a material (drop-down list, optionally with its
// property box), and opens the dimension dialog of that pair with "Settings".
#pragma once

#include "core/materials/material_catalogue.h"
#include "core/materials/material_record.h"
#include "dialogkit/dialog.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QCheckBox;

namespace dlgkit {
class AnimateControl;
class ComboBox;
}  // namespace dlgkit

namespace korvex64 {

class CKorvex64Dlg;

class CTypeChooserDlg : public dlgkit::Dialog {
public:
    // `creator` is the main window, whose catalogue answers record requests.
    CTypeChooserDlg(CKorvex64Dlg* creator, dlgkit::DialogTemplate tmpl, QStringList clips, QString helpTopic);

    // Fills the material list with the grade names in catalogue order; false,
    // with the list unchanged, for an empty list.
    bool FillMaterialCombo(const QStringList& names);
    // The eight curve values of catalogue grade `index` (Mc untouched);
    // answered from the main window's catalogue, also after this window closed.
    void GetMaterialParams(std::int32_t index, korvex::MaterialRecord& record) const;
    void GetTypeAndMaterial(int* type, int* material) const;
    // The main window's catalogue, which the calculations of the dimension
    // dialogs read their material from.
    [[nodiscard]] const korvex::MaterialCatalogue& Catalogue() const;

    [[nodiscard]] int TypeCount() const { return static_cast<int>(m_clips.size()); }
    // The preview clip of type k (1-based), relative to the current directory.
    [[nodiscard]] QString ClipOf(int k) const;
    // The grade name of the chosen material; empty before a choice.
    [[nodiscard]] QString MaterialName() const;

    void OnSettings();
    void OnMaterialChange();
    void OnHelp();

protected:
    void DoDataExchange() override;
    void OnCancel() override;

    // Radio button k was clicked.
    virtual void OnTypeChosen(int k);
    // Opens the dimension dialog of the chosen type and material. "Settings"
    // calls it once both are chosen; the dimension dialogs are wired here.
    virtual void OpenDimensionDialog() = 0;

    // m_nType before a radio button has been clicked; after, the button's
    // number k, which is the type's number (korvex::ElementTypeOfCode,
    // korvex::AssemblyTypeOfCode).
    static constexpr int kNoTypeChosen = 0;

    CKorvex64Dlg* m_pParent;
    dlgkit::ComboBox* m_comboMaterial = nullptr;
    dlgkit::AnimateControl* m_animate = nullptr;
    QCheckBox* m_checkProperties = nullptr;
    int m_nType = kNoTypeChosen;
    int m_nMaterial = -1;

private:
    QStringList m_clips;
    QString m_helpTopic;
};

}  // namespace korvex64
