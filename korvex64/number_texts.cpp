#include "korvex64/number_texts.h"

#include "core/results/field_tables.h"

#include <charconv>
#include <cmath>

namespace korvex64 {
namespace {

// std::to_chars with a precision writes as printf does in the "C" locale.
QString Format(double value, std::chars_format format, int precision)
{
    if (std::isnan(value)) {
        return QStringLiteral("nan");
    }
    char text[64];
    // 64 places hold every float: "%f" of the largest has 47 characters.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, format, precision);
    if (error != std::errc()) {
        return QString();
    }
    return QString::fromLatin1(text, static_cast<qsizetype>(end - text));
}

}  // namespace

QString ResultText(float value)
{
    return Format(static_cast<double>(value), std::chars_format::fixed, 6);
}

QString TableCellText(float value, float md)
{
    return ResultText(korvex::FieldStrength(value, md));
}

QString AxisLabelText(float value)
{
    return Format(static_cast<double>(value), std::chars_format::fixed, 1);
}

QString AxisHeaderText(float value)
{
    QString text = AxisLabelText(value);
    for (int precision = 5; text.size() > kAxisHeaderChars && precision >= 0; --precision) {
        text = Format(static_cast<double>(value), std::chars_format::scientific, precision);
    }
    return text;
}

}  // namespace korvex64
