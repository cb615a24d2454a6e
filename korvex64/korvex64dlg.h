// The main window: the hub that opens the element and assembly choosers and
// holds the material catalogue for the whole run.
#pragma once

#include "core/materials/material_catalogue.h"
#include "dialogkit/dialog.h"

#include <QIcon>
#include <QStringList>

namespace korvex64 {

class CKorvex64Dlg : public dlgkit::Dialog {
public:
    explicit CKorvex64Dlg(QWidget* parent = nullptr);
    ~CKorvex64Dlg() override;

    static dlgkit::DialogTemplate Template();

    // The catalogue the choosers read records from.
    [[nodiscard]] const korvex::MaterialCatalogue& Catalogue() const { return m_catalogue; }
    // The grade names in catalogue order, as the material lists show them.
    [[nodiscard]] QStringList MaterialNames() const;

    void OnAssemblies();
    void OnElements();
    void OnExamples();

protected:
    bool OnInitDialog() override;
    void OnSysCommand(int id) override;

private:
    korvex::MaterialCatalogue m_catalogue;
    QIcon m_hIcon;
};

}  // namespace korvex64
