#include "korvex64/numeric_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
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

// The first kMaxInputChars characters as bytes; none when one of them is not
// ASCII (such a text is no number).
std::optional<std::string> AsciiHead(const QString& text)
{
    const QString head = text.left(kMaxInputChars);
    std::string narrow;
    narrow.reserve(static_cast<std::size_t>(head.size()));
    for (const QChar ch : head) {
        if (ch.unicode() > 0x7F) {
            return std::nullopt;
        }
        narrow.push_back(static_cast<char>(ch.unicode()));
    }
    return narrow;
}

std::size_t SkipDigits(const std::string& s, std::size_t pos)
{
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        ++pos;
    }
    return pos;
}

// The number at the start of a text as atof reads it: blanks, a sign, digits,
// a decimal point and more digits; [begin, end) without the blanks and sign.
struct DecimalSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool negative = false;
    bool hasDigits = false;
};

DecimalSpan ScanDecimal(const std::string& s)
{
    DecimalSpan span;
    std::size_t pos = 0;
    while (pos < s.size() && IsCSpace(s[pos])) {
        ++pos;
    }
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) {
        span.negative = s[pos] == '-';
        ++pos;
    }
    span.begin = pos;
    pos = SkipDigits(s, pos);
    span.hasDigits = pos > span.begin;
    if (pos < s.size() && s[pos] == '.') {
        const std::size_t fraction = pos + 1;
        pos = SkipDigits(s, fraction);
        span.hasDigits = span.hasDigits || pos > fraction;
    }
    span.end = pos;
    return span;
}

// Rounded to single precision as the conversion of an IEEE double does;
// from halfway between the largest float and 2^128 on that is infinity.
float RoundToSingle(double value)
{
    if (std::fabs(value) >= kSingleOverflow) {
        return static_cast<float>(std::copysign(HUGE_VAL, value));
    }
    return static_cast<float>(value);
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
    const std::optional<std::string> narrow = AsciiHead(text);
    if (!narrow) {
        return 0.0f;
    }
    const DecimalSpan span = ScanDecimal(*narrow);
    if (!span.hasDigits) {
        return 0.0f;
    }
    // from_chars rounds correctly and ignores the locale, as atof does in the
    // "C" locale. 79 characters stay far inside the range of a double, so the
    // conversion cannot fail.
    double value = 0.0;
    std::from_chars(narrow->data() + span.begin, narrow->data() + span.end, value, std::chars_format::fixed);
    return RoundToSingle(span.negative ? -value : value);
}

}  // namespace korvex64
