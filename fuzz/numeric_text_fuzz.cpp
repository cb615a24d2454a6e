// Fuzz target of the numeric input boxes' text: its test never fails to
// answer, every text it accepts converts to a finite single-precision number,
// and the conversion reads what the C library's strtod reads in the "C"
// locale from texts of the characters strtod and the boxes agree on.
#include "korvex64/numeric_text.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Characters whose meaning strtod and the boxes share; strtod also reads
// exponents, hexadecimal numbers, "inf" and "nan", which no box holds.
bool SharedCharacter(QChar ch)
{
    return QStringLiteral(" \t\n\v\f\r+-.0123456789").contains(ch);
}

// What strtod gives, rounded to single precision as a double that is beyond
// it rounds: to an infinity of its sign.
float StrtodAsFloat(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    if (std::fabs(value) >= 0x1.ffffffp+127) {
        return static_cast<float>(std::copysign(HUGE_VAL, value));
    }
    return static_cast<float>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto message = korvex64::ValidateNumericField(text);
    const float value = korvex64::ParseNumericField(text);
    if (!message && !std::isfinite(value)) {
        std::abort();  // an accepted text always has a number
    }
    const QString head = text.left(korvex64::kMaxInputChars);
    bool shared = true;
    for (const QChar ch : head) {
        shared = shared && SharedCharacter(ch);
    }
    if (shared) {
        const float expected = StrtodAsFloat(head.toStdString());
        if (!(value == expected && std::signbit(value) == std::signbit(expected))) {
            std::abort();
        }
    }
    return 0;
}
