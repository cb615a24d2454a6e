// The font of a dialog template on this desktop, and the dialog base units
// that font gives. Needs a QGuiApplication (font metrics).
#pragma once

#include "dialogkit/dialog_template.h"

#include <QFont>

namespace dlgkit {

// The font a template names. The faces the templates name for a dialog's
// font in general ("MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif") are no
// font of this desktop: they map to the desktop's general sans font at the
// template's point size. Any other face is asked for by name.
QFont DialogFont(const QString& faceName, int pointSize);

// Base units of a font: bx from the average width of "A-Z a-z", by from the
// font's height.
BaseUnits MeasureBaseUnits(const QFont& font);

}  // namespace dlgkit
