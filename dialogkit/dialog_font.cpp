/*
 * Turns a template's font name and point size into a font of this desktop, and measures that
 * font's dialog base units through BaseUnitsFromMetrics, so the dialog's layout follows the font
 * actually used.
 */
#include "dialogkit/dialog_font.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace dlgkit {

QFont DialogFont(const QString& faceName, int pointSize)
{
    const QString face = faceName.trimmed();
    const bool logicalDialogFont = face.compare(QLatin1String("MS Shell Dlg"), Qt::CaseInsensitive) == 0 ||
                                   face.compare(QLatin1String("MS Shell Dlg 2"), Qt::CaseInsensitive) == 0 ||
                                   face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0;
    QFont font = logicalDialogFont ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(face);
    // A point size of zero or less keeps the size the chosen font already has.
    if (pointSize > 0) {
        font.setPointSize(pointSize);
    }
    return font;
}

BaseUnits MeasureBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    return BaseUnitsFromMetrics(metrics.horizontalAdvance(QLatin1String(kBaseUnitSample)), metrics.height());
}

}  // namespace dlgkit
