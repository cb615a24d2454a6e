#include "korvex64/numeric_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace korvex64 {
namespace {

bool IsDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

bool IsSign(QChar ch)
{
    return ch == QLatin1Char('-') || ch == QLatin1Char('+');
}

// The least magnitude that rounds beyond the largest float,
// (2 - 2^-24) * 2^127 = 3.4028235677973366e38.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

// White space as the "C" locale's isspace sees it.
bool IsCSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

}  // namespace

QString ElementInputChars()
{
    return QStringLiteral(". + - 0 1 2 3 4 5 6 7 8 9");
}

QString AssemblyInputChars()
{
    return QStringLiteral(". 0 1 2 3 4 5 6 7 8 9");
}

std::optional<TextId> ValidateNumericField(const QString& text)
{
    if (text.isEmpty()) {
        return TextId::InsufficientData;
    }
    if (text.count(QLatin1Char('.')) > 1) {
        return TextId::MoreThanOneDecimalPoint;
    }
    if (std::none_of(text.cbegin(), text.cend(), IsDigit)) {
        return TextId::InsufficientData;
    }
    // Only the first occurrence of each sign counts here; a repeated leading
    // sign is the last rule's.
    if (text.indexOf(QLatin1Char('-')) > 0) {
        return TextId::MinusOutOfPlace;
    }
    if (text.indexOf(QLatin1Char('+')) > 0) {
        return TextId::PlusOutOfPlace;
    }
    if (IsSign(text[0]) && text.indexOf(text[0], 1) > 0) {
        return TextId::MoreThanOneSign;
    }
    if (std::isinf(ParseNumericField(text))) {
        return TextId::NumberBeyondSinglePrecision;
    }
    return std::nullopt;
}

float ParseNumericField(const QString& text)
{
    const QString head = text.left(kMaxInputChars);
    std::string narrow;
    narrow.reserve(static_cast<std::size_t>(head.size()));
    for (const QChar ch : head) {
        if (ch.unicode() > 0x7F) {
            return 0.0f;
        }
        narrow.push_back(static_cast<char>(ch.unicode()));
    }

    std::size_t pos = 0;
    while (pos < narrow.size() && IsCSpace(narrow[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < narrow.size() && (narrow[pos] == '-' || narrow[pos] == '+')) {
        negative = narrow[pos] == '-';
        ++pos;
    }
    const std::size_t begin = pos;
    bool digits = false;
    while (pos < narrow.size() && narrow[pos] >= '0' && narrow[pos] <= '9') {
        ++pos;
        digits = true;
    }
    if (pos < narrow.size() && narrow[pos] == '.') {
        ++pos;
        while (pos < narrow.size() && narrow[pos] >= '0' && narrow[pos] <= '9') {
            ++pos;
            digits = true;
        }
    }
    if (!digits) {
        return 0.0f;
    }
    // from_chars rounds correctly and ignores the locale, as atof does in the
    // "C" locale. 79 characters stay far inside the range of a double, so the
    // conversion cannot fail.
    double value = 0.0;
    std::from_chars(narrow.data() + begin, narrow.data() + pos, value, std::chars_format::fixed);
    value = negative ? -value : value;
    // Rounded to single precision as the conversion of an IEEE double does;
    // from halfway between the largest float and 2^128 on that is infinity.
    if (std::fabs(value) >= kSingleOverflow) {
        return static_cast<float>(std::copysign(HUGE_VAL, value));
    }
    return static_cast<float>(value);
}

}  // namespace korvex64
