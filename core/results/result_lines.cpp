#include "core/results/result_lines.h"

#include "core/results/result_files.h"
#include "core/runtime/parallel_grid.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace korvex {
namespace {

// Powers of ten as doubles, 10^0 to 10^50: exact up to 10^22, the nearest
// double above.
struct PowersOfTen {
    double value[51];
    constexpr PowersOfTen() : value{}
    {
        double p = 1.0;
        for (double& v : value) {
            v = p;
            p *= 10.0;
        }
    }
};
constexpr PowersOfTen kTen;

// A finite, non-zero |value| times 10^(5 - exponent), with exponent its
// decimal exponent: the six digits before the point are the ones "%g" keeps.
struct Scaled {
    double value;
    int exponent;
};

// a * 10^(5 - e) in [1e5, 1e6). For a float the product is within 2^-51 of
// its true value, far nearer than any half-unit that is not a tie. The
// binary exponent x gives e or e - 1, so a second try at most is needed;
// none when the power of ten needed is beyond kTen (the exact conversion
// then does it).
std::optional<Scaled> ScaleToSixDigits(double a)
{
    const int x = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    int e = static_cast<int>(std::floor(x * 0.30102999566398120));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int p = 5 - e;
        if (p > 50 || p < -50) {
            return std::nullopt;
        }
        const double scaled = p >= 0 ? a * kTen.value[p] : a / kTen.value[-p];
        if (scaled < 100000.0) {
            --e;
        } else if (scaled >= 1000000.0) {
            ++e;
        } else {
            return Scaled{scaled, e};
        }
    }
    return std::nullopt;
}

// Six significant digits as characters, the last one that is written
// (trailing zeros are not), and the decimal exponent of the first.
struct SixDigits {
    char digit[6];
    int last;
    int exponent;
};

// The scaled value rounded to the nearest whole number; none when it lies
// within 1e-6 of a tie, which only the exact value decides. A value that
// rounds up to 1000000 is 100000 of the next decade.
std::optional<SixDigits> RoundToSixDigits(Scaled s)
{
    const double whole = std::floor(s.value);
    const double fraction = s.value - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) {
        return std::nullopt;
    }
    auto digits = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);
    SixDigits d{};
    d.exponent = s.exponent;
    if (digits == 1000000u) {
        digits = 100000u;
        ++d.exponent;
    }
    for (int k = 5; k >= 0; --k) {
        d.digit[k] = static_cast<char>('0' + digits % 10u);
        digits /= 10u;
    }
    d.last = 5;
    while (d.last > 0 && d.digit[d.last] == '0') {
        --d.last;
    }
    return d;
}

char* WriteDigits(char* out, const SixDigits& d, int first, int last)
{
    for (int k = first; k <= last; ++k) {
        *out++ = d.digit[k];
    }
    return out;
}

// "%g" below 1e-4 and from 1e6: "1.23457e+06", "1e-05"; a float's exponent
// has two digits.
char* WriteExponentForm(char* out, const SixDigits& d)
{
    *out++ = d.digit[0];
    if (d.last > 0) {
        *out++ = '.';
        out = WriteDigits(out, d, 1, d.last);
    }
    const int e = d.exponent;
    *out++ = 'e';
    *out++ = e < 0 ? '-' : '+';
    const int x = e < 0 ? -e : e;
    *out++ = static_cast<char>('0' + x / 10);
    *out++ = static_cast<char>('0' + x % 10);
    return out;
}

// From 1e-4 to below 1: "0.000123457".
char* WriteBelowOne(char* out, const SixDigits& d)
{
    *out++ = '0';
    *out++ = '.';
    for (int k = -1; k > d.exponent; --k) {
        *out++ = '0';
    }
    return WriteDigits(out, d, 0, d.last);
}

// From 1 to below 1e6: "123457", "2.5".
char* WriteFromOne(char* out, const SixDigits& d)
{
    out = WriteDigits(out, d, 0, d.exponent);
    if (d.last > d.exponent) {
        *out++ = '.';
        out = WriteDigits(out, d, d.exponent + 1, d.last);
    }
    return out;
}

// The digits of a finite, non-zero |value| rounded to six significant
// digits, as "%g" writes them, into `out`; nullptr when the double estimate
// lies too near a rounding boundary to decide (then the exact conversion
// must do).
char* FormatSixDigits(char* out, double a)
{
    const std::optional<Scaled> scaled = ScaleToSixDigits(a);
    if (!scaled) {
        return nullptr;
    }
    const std::optional<SixDigits> digits = RoundToSixDigits(*scaled);
    if (!digits) {
        return nullptr;
    }
    const int e = digits->exponent;
    if (e < -4 || e >= 6) {
        return WriteExponentForm(out, *digits);
    }
    return e < 0 ? WriteBelowOne(out, *digits) : WriteFromOne(out, *digits);
}

}  // namespace

char* WriteTableNumber(char* out, float value)
{
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 3);
        return out + 3;
    }
    const double wide = value;
    if (std::isfinite(wide) && wide != 0.0) {
        char* const start = out + (wide < 0.0 ? 1 : 0);
        *out = '-';
        if (char* const end = FormatSixDigits(start, std::fabs(wide))) {
            return end;
        }
    }
    // std::to_chars with a precision formats as printf does in the "C"
    // locale: zeros, infinities and the rare near-ties above.
    char digits[32];
    const char* const end = std::to_chars(digits, digits + sizeof digits, wide, std::chars_format::general, 6).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    std::memcpy(out, digits, length);
    return out + length;
}

void AppendTableNumber(std::string& text, float value)
{
    char digits[kTableNumberChars];
    text.append(digits, WriteTableNumber(digits, value));
}

namespace {

// A line of a result file: at most kTableNumberChars per number and its
// tab, and CR LF.
constexpr std::uint64_t kFieldBytes = kTableNumberChars + 1;
std::uint64_t LineBytes(std::int64_t n1)
{
    return (static_cast<std::uint64_t>(n1) + 1) * kFieldBytes + 2;
}

// Lines are formatted this many bytes at a time at most (one line at least).
constexpr std::uint64_t kWindowBytes = std::uint64_t{16} << 20;

// Line 2 + j of a file, CR LF included, at `out`, which has room for
// LineBytes(n1): axis-2 value j and the table's column j times Md. Returns
// the line's length.
std::size_t FormatLine(char* const out, const FieldTableSet& t, const TableValues& data, std::int32_t n1, std::size_t j)
{
    const auto stride = static_cast<std::size_t>(t.nAlloc2);
    char* end = WriteTableNumber(out, t.pAxis2[j]);
    *end++ = '\t';
    for (std::int32_t i = 0; i < n1; ++i) {
        const float value = data[static_cast<std::size_t>(i) * stride + j];
        end = WriteTableNumber(end, FieldStrength(value, t.Md));
        *end++ = '\t';
    }
    *end++ = '\r';
    *end++ = '\n';
    return static_cast<std::size_t>(end - out);
}

// A window of lines formatted by several threads and written in their order,
// each into its own slot of one buffer: whoever finishes the line next in
// order writes every finished line from there on, so writing goes on while
// the rest is formatted.
class OrderedLines {
public:
    OrderedLines(std::size_t capacity, std::size_t slotBytes)
        : m_capacity(capacity),
          m_slotBytes(slotBytes),
          m_text(std::make_unique_for_overwrite<char[]>(capacity * slotBytes)),
          m_length(std::make_unique_for_overwrite<std::size_t[]>(capacity)),
          m_ready(std::make_unique<std::atomic<bool>[]>(capacity))
    {
        m_batch.reserve(capacity);
    }

    void Begin(ResultFile& file, std::size_t count)
    {
        m_file = &file;
        m_count = count;
        m_next.store(0, std::memory_order_relaxed);
        for (std::size_t k = 0; k < count; ++k) {
            m_ready[k].store(false, std::memory_order_relaxed);
        }
    }
    [[nodiscard]] std::size_t capacity() const { return m_capacity; }
    char* Slot(std::size_t k) { return m_text.get() + k * m_slotBytes; }
    void Finished(std::size_t k, std::size_t length, const RunControl& control)
    {
        m_length[k] = length;
        m_ready[k].store(true, std::memory_order_release);
        while (Ready(m_next.load(std::memory_order_acquire)) && !control.StopRequested()) {
            std::unique_lock lock(m_writer, std::try_to_lock);
            if (!lock.owns_lock()) {
                return;  // the thread that holds it writes this line too, or End does
            }
            WriteReady(control);
        }
    }
    // Writes what is left once every line of the window is formatted.
    void End(const RunControl& control) { WriteReady(control); }

private:
    bool Ready(std::size_t k) const { return k < m_count && m_ready[k].load(std::memory_order_acquire); }
    void WriteReady(const RunControl& control)
    {
        std::size_t k = m_next.load(std::memory_order_relaxed);
        m_batch.clear();
        for (; Ready(k) && !control.StopRequested(); ++k) {
            m_batch.emplace_back(Slot(k), m_length[k]);
        }
        m_file->WriteEndedLines(m_batch);
        m_next.store(k, std::memory_order_release);
    }

    std::size_t m_capacity;
    std::size_t m_slotBytes;
    std::unique_ptr<char[]> m_text;
    std::unique_ptr<std::size_t[]> m_length;
    std::unique_ptr<std::atomic<bool>[]> m_ready;
    std::vector<std::string_view> m_batch;  // the writer's
    ResultFile* m_file = nullptr;
    std::size_t m_count = 0;
    std::atomic<std::size_t> m_next{0};
    std::mutex m_writer;
};

// One result file from one table's `data`: the axis-1 line, then the lines
// of the axis-2 values, formatted in parallel, written in order.
void WriteTable(ResultFile& file, const char* cornerLabel, const FieldTableSet& t, const TableValues& data,
                std::int32_t n1, std::int32_t n2, unsigned threads, RunControl& control, OrderedLines& ordered)
{
    std::string header = cornerLabel;
    header += '\t';
    for (std::int32_t i = 0; i < n1; ++i) {
        AppendTableNumber(header, t.pAxis1[static_cast<std::size_t>(i)]);
        header += '\t';
    }
    file.WriteLine(header);
    control.AddDone(1);

    const auto lines = static_cast<std::size_t>(n2);
    const std::size_t window = ordered.capacity();
    for (std::size_t first = 0; first < lines && !control.StopRequested(); first += window) {
        const std::size_t count = std::min(window, lines - first);
        ordered.Begin(file, count);
        ParallelFor(
            count, threads,
            [&](std::size_t k) { ordered.Finished(k, FormatLine(ordered.Slot(k), t, data, n1, first + k), control); },
            &control);
        ordered.End(control);
    }
}

}  // namespace

void WriteResultFiles(const FieldTableSet& tables, std::span<ResultFile* const> files, const char* cornerLabel,
                      std::int32_t n1, std::int32_t n2, unsigned threads, RunControl& control)
{
    const TableValues* const data[] = {&tables.pHrData, &tables.pHzData, &tables.pHfiData};
    const std::uint64_t lineBytes = LineBytes(n1);
    const auto window = static_cast<std::size_t>(ResultFileBufferBytes(n1, n2) / lineBytes);
    OrderedLines ordered(window, static_cast<std::size_t>(lineBytes));
    for (std::size_t k = 0; k < files.size() && k < std::size(data) && !control.StopRequested(); ++k) {
        if (ResultFile* const file = files[k]) {
            WriteTable(*file, cornerLabel, tables, *data[k], n1, n2, threads, control, ordered);
            file->StartWriteOut();
        }
    }
}

std::uint64_t ResultFileBufferBytes(std::int64_t n1, std::int64_t n2)
{
    const std::uint64_t lineBytes = LineBytes(n1);
    return std::clamp<std::uint64_t>(kWindowBytes / lineBytes, 1, static_cast<std::uint64_t>(n2)) * lineBytes;
}

}  // namespace korvex
