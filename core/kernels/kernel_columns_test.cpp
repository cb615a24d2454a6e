// The column forms of the kernels (ComputeAxialRingColumn,
// ComputeRadialRingColumn, ComputeDiametricRingColumn,
// SegmentAtAzimuth::Column) against the same
// kernels point by point and against the straightforward forms: columns whose
// points share faces (steps that divide the height, points on the faces'
// planes, points mirrored about a face), so every way of sharing a face is
// taken, and columns of random points. Then how the columns, and the
// trapezoid's long line sums, give up at a stop.
#include "core/kernels/field_kernels.h"

#include "core/reference/literal_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace korvex {
namespace {

using Components = std::array<float, 3>;

class Draw {
public:
    explicit Draw(unsigned seed) : m_engine(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_engine); }
    bool OneIn(int n) { return Between(0, n - 1) == 0; }

    // The z values of a column for a magnet of height H: a grid whose step
    // divides the height (its faces shared between points H apart and
    // between points mirrored about a face plane), or any grid, with some
    // points put on the face planes and the mid-plane.
    std::vector<float> Column(float H)
    {
        const int n = Between(1, 24);
        const float step = OneIn(3) ? Uniform(0.01f, H) : H / static_cast<float>(Between(1, 8));
        const float beg = OneIn(2) ? -step * static_cast<float>(n / 2) : Uniform(-2.0f * H, H);
        std::vector<float> z;
        for (int j = 0; j < n; ++j) {
            z.push_back(beg + step * static_cast<float>(j));
        }
        for (const float special : {H / 2.0f, -H / 2.0f, 0.0f, -0.0f}) {
            if (OneIn(4)) {
                z[static_cast<std::size_t>(Between(0, n - 1))] = special;
            }
        }
        return z;
    }

private:
    std::mt19937 m_engine;
};

std::string Bits(float v)
{
    char text[48];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
    return text;
}

// The same bits, or both NaN.
bool Same(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// A column's values against the point form everywhere and against the
// straightforward form wherever that has a value.
struct ColumnCheck {
    int components;
    int againstLiteral = 0;

    void Expect(const Components& column, const Components& point, const Components& literal, const std::string& where)
    {
        bool literalFinite = true;
        for (int k = 0; k < components; ++k) {
            const auto i = static_cast<std::size_t>(k);
            EXPECT_TRUE(Same(point[i], column[i]))
                << where << " component " << k << ": point " << Bits(point[i]) << ", column " << Bits(column[i]);
            literalFinite = literalFinite && std::isfinite(literal[i]);
        }
        if (!literalFinite) {
            return;
        }
        ++againstLiteral;
        for (int k = 0; k < components; ++k) {
            const auto i = static_cast<std::size_t>(k);
            EXPECT_TRUE(Same(literal[i], column[i]))
                << where << " component " << k << ": literal " << Bits(literal[i]) << ", column " << Bits(column[i]);
        }
    }
};

std::string Where(std::initializer_list<float> values)
{
    std::string s;
    for (const float v : values) {
        s += Bits(v) + " ";
    }
    return s;
}

// A ring kernel three ways at the points of a column (fi is the diametric
// ring's azimuth; the other two have none).
struct RingColumnCase {
    const char* name;
    unsigned seed;
    int components;
    bool disc;  // the inner radius may be 0
    void (*column)(float R1, float R2, float H, float r, float fi, std::span<const float> z,
                   std::vector<Components>& out);
    void (*point)(float R1, float R2, float H, float r, float fi, float z, Components& out);
    void (*literal)(float R1, float R2, float H, float r, float fi, float z, Components& out);
};

// The column's components of point j as Components.
struct ColumnOut {
    explicit ColumnOut(std::size_t n) : v{std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)} {}

    void Into(std::vector<Components>& out) const
    {
        out.resize(v[0].size());
        for (std::size_t j = 0; j < out.size(); ++j) {
            out[j] = {v[0][j], v[1][j], v[2][j]};
        }
    }

    std::vector<float> v[3];
};

const RingColumnCase kRingColumns[] = {
    {"AxialRing", 7001, 2, true,
     [](float R1, float R2, float H, float r, float, std::span<const float> z, std::vector<Components>& out) {
         ColumnOut c(z.size());
         ComputeAxialRingColumn(R1, R2, H, r, z, c.v[0], c.v[1]);
         c.Into(out);
     },
     [](float R1, float R2, float H, float r, float, float z, Components& o) {
         ComputeAxialRingField(R1, R2, H, r, z, o[0], o[1]);
     },
     [](float R1, float R2, float H, float r, float, float z, Components& o) {
         literal::ComputeAxialRingField(R1, R2, H, r, z, o[0], o[1]);
     }},
    {"RadialRing", 7019, 2, false,
     [](float R1, float R2, float H, float r, float, std::span<const float> z, std::vector<Components>& out) {
         ColumnOut c(z.size());
         ComputeRadialRingColumn(R1, R2, H, r, z, c.v[0], c.v[1]);
         c.Into(out);
     },
     [](float R1, float R2, float H, float r, float, float z, Components& o) {
         ComputeRadialRingField(R1, R2, H, r, z, o[0], o[1]);
     },
     [](float R1, float R2, float H, float r, float, float z, Components& o) {
         literal::ComputeRadialRingField(R1, R2, H, r, z, o[0], o[1]);
     }},
    {"DiametricRing", 7013, 3, false,
     [](float R1, float R2, float H, float r, float fi, std::span<const float> z, std::vector<Components>& out) {
         ColumnOut c(z.size());
         ComputeDiametricRingColumn(R1, R2, H, r, z, fi, c.v[0], c.v[1], c.v[2]);
         c.Into(out);
     },
     [](float R1, float R2, float H, float r, float fi, float z, Components& o) {
         ComputeDiametricRingField(R1, R2, H, r, z, fi, o[0], o[1], o[2]);
     },
     [](float R1, float R2, float H, float r, float fi, float z, Components& o) {
         literal::ComputeDiametricRingField(R1, R2, H, r, z, fi, o[0], o[1], o[2]);
     }},
};

void PrintTo(const RingColumnCase& c, std::ostream* os)
{
    *os << c.name;
}

class RingColumns : public ::testing::TestWithParam<RingColumnCase> {};

TEST_P(RingColumns, ColumnIsItsPointsBitForBit)
{
    const RingColumnCase& k = GetParam();
    Draw d(k.seed);
    ColumnCheck check{k.components};
    for (int n = 0; n < 50; ++n) {
        const float R1 = k.disc && d.OneIn(4) ? 0.0f : d.Uniform(0.1f, 6.0f);
        const float R2 = R1 + d.Uniform(0.2f, 8.0f);
        const float H = d.Uniform(0.1f, 10.0f);
        const float r = d.OneIn(6) ? 0.0f : d.Uniform(0.001f, 2.0f * R2);
        const float fi = d.Uniform(-7.0f, 7.0f);
        const std::vector<float> z = d.Column(H);
        std::vector<Components> column;
        k.column(R1, R2, H, r, fi, z, column);
        for (std::size_t j = 0; j < z.size(); ++j) {
            Components point{}, literal{};
            k.point(R1, R2, H, r, fi, z[j], point);
            k.literal(R1, R2, H, r, fi, z[j], literal);
            check.Expect(column[j], point, literal, Where({R1, R2, H, r, z[j], fi}));
        }
    }
    EXPECT_GT(check.againstLiteral, 250);
}

INSTANTIATE_TEST_SUITE_P(Kernels, RingColumns, ::testing::ValuesIn(kRingColumns),
                         [](const auto& info) { return std::string(info.param.name); });

// The segment's column at the points z of the column r against each point
// alone and the straightforward form.
void CheckSegmentColumn(ColumnCheck& check, float R1, float R2, float H, float fi_c, float r, float fi,
                        const std::vector<float>& z)
{
    std::vector<float> Hz(z.size());
    std::vector<float> Hr(z.size());
    std::vector<float> Hfi(z.size());
    SegmentAtAzimuth(R1, R2, H, fi_c, fi).Column(r, z, Hz, Hr, Hfi);
    for (std::size_t j = 0; j < z.size(); ++j) {
        Components point{}, literal{};
        ComputeSegmentField(R1, R2, H, fi_c, r, z[j], fi, point[0], point[1], point[2]);
        literal::ComputeSegmentField(R1, R2, H, fi_c, r, z[j], fi, literal[0], literal[1], literal[2]);
        check.Expect({Hz[j], Hr[j], Hfi[j]}, point, literal, Where({R1, R2, H, fi_c, r, z[j], fi}));
    }
}

TEST(KernelColumns, SegmentColumnIsItsPointsBitForBit)
{
    Draw d(7027);
    ColumnCheck check{3};
    for (int n = 0; n < 50; ++n) {
        const float R1 = d.Uniform(0.1f, 15.0f);
        const float R2 = R1 + d.Uniform(0.2f, 10.0f);
        const float H = d.Uniform(0.1f, 8.0f);
        const float fi_c = d.OneIn(10) ? 0.0f : d.Uniform(0.0f, 1.5f);
        const float r = d.OneIn(6) ? 0.05f : d.Uniform(0.0f, 2.0f * R2);
        const float fi = d.Uniform(-2.0f, 2.0f);
        CheckSegmentColumn(check, R1, R2, H, fi_c, r, fi, d.Column(H));
    }
    EXPECT_GT(check.againstLiteral, 250);
}

TEST(KernelColumns, SegmentPointsWithoutFormulaValueInAColumnTakeTheirOwnLimit)
{
    // fi_c = 0.999 puts a sample at psi = 0, the points' azimuth: on the
    // face plane (z = 2.5) the terms take their limit, on the cylinder r = 20
    // within the height (z = 1) the point has no value; the column's other
    // points share their faces.
    ColumnCheck check{3};
    for (const float r : {15.0f, 20.0f, 10.0f}) {
        CheckSegmentColumn(check, 10, 20, 5, 0.999f, r, 0, {-2.5f, 0.0f, 1.0f, 2.5f, 4.0f, 5.0f, 7.5f});
    }
    EXPECT_GT(check.againstLiteral, 0);
}

TEST(KernelColumns, SegmentWiderThanItsTableTakesTheSameSamples)
{
    // 70001 samples: more than are kept, computed once per column instead.
    const float fi_c = 70.0f;
    ASSERT_GT(std::floor(fi_c / 2.0f * 1000.0f * 2.0f) + 1.0f, static_cast<float>(SegmentAtAzimuth::kTabulatedSamples));
    ColumnCheck check{3};
    CheckSegmentColumn(check, 10, 20, 5, fi_c, 25, 0.3f, {-5.0f, 0.0f, 5.0f});
    EXPECT_EQ(check.againstLiteral, 3);
}

TEST(KernelColumns, AnEmptyColumnWritesNothing)
{
    const std::vector<float> none;
    std::vector<float> out;
    ComputeAxialRingColumn(2, 5, 4, 3, none, out, out);
    ComputeRadialRingColumn(2, 5, 4, 3, none, out, out);
    ComputeDiametricRingColumn(2, 5, 4, 3, none, 0.5f, out, out, out);
    SegmentAtAzimuth(10, 20, 5, 1, 0.2f).Column(15, none, out, out, out);
    EXPECT_TRUE(out.empty());
}

// ------------------------------------------------------------------ stops

// A stop that answers "go on" `answers` times and "stop" after that,
// counting how often it is asked.
class StopAfter final : public StopSignal {
public:
    explicit StopAfter(long answers) : m_answers(answers) {}

    [[nodiscard]] bool Requested() const override { return ++m_asked > m_answers; }
    [[nodiscard]] long asked() const { return m_asked; }

private:
    long m_answers;
    mutable long m_asked = 0;
};

// A column (or a trapezoid point) that asks a stop as it goes: its
// components in one list.
struct StoppingCase {
    const char* name;
    long fewestAsks;  // asked at least this often when it goes to the end
    std::vector<float> (*run)(const StopSignal* stop);
};

// A column of 41 points every 0.2 mm over a magnet 4 mm high.
std::vector<float> StopColumnZ()
{
    std::vector<float> z;
    for (int j = 0; j < 41; ++j) {
        z.push_back(-4.0f + 0.2f * static_cast<float>(j));
    }
    return z;
}

const StoppingCase kStoppingCases[] = {
    {"AxialRing", 6283,
     [](const StopSignal* stop) {
         const std::vector<float> z = StopColumnZ();
         ColumnOut c(z.size());
         ComputeAxialRingColumn(2, 5, 4, 3, z, c.v[0], c.v[1], stop);
         c.v[0].insert(c.v[0].end(), c.v[1].begin(), c.v[1].end());
         return c.v[0];
     }},
    {"RadialRing", 3142,
     [](const StopSignal* stop) {
         const std::vector<float> z = StopColumnZ();
         ColumnOut c(z.size());
         ComputeRadialRingColumn(2, 5, 4, 3, z, c.v[0], c.v[1], stop);
         c.v[0].insert(c.v[0].end(), c.v[1].begin(), c.v[1].end());
         return c.v[0];
     }},
    {"DiametricRing", 3142,
     [](const StopSignal* stop) {
         const std::vector<float> z = StopColumnZ();
         ColumnOut c(z.size());
         ComputeDiametricRingColumn(2, 5, 4, 3, z, 0.7f, c.v[0], c.v[1], c.v[2], stop);
         for (int k = 1; k < 3; ++k) {
             c.v[0].insert(c.v[0].end(), c.v[k].begin(), c.v[k].end());
         }
         return c.v[0];
     }},
    {"SegmentFullCircle", 6284,
     [](const StopSignal* stop) {
         const std::vector<float> z = StopColumnZ();
         ColumnOut c(z.size());
         SegmentAtAzimuth(2, 5, 4, 6.2831855f, 0.2f).Column(3, z, c.v[0], c.v[1], c.v[2], stop);
         for (int k = 1; k < 3; ++k) {
             c.v[0].insert(c.v[0].end(), c.v[k].begin(), c.v[k].end());
         }
         return c.v[0];
     }},
    // 100 m across: about 10^5 counts per line sum.
    {"LargeTrapezoidPoint", 40,
     [](const StopSignal* stop) {
         std::vector<float> c(3);
         ComputeTrapezoidField(500, 1000, 600, 4, 800, 20, 30, 3, c[0], c[1], c[2], stop);
         return c;
     }},
};

void PrintTo(const StoppingCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoppingKernels : public ::testing::TestWithParam<StoppingCase> {};

TEST_P(StoppingKernels, AskAsTheyGoAndGiveUpAtOnce)
{
    const StoppingCase& k = GetParam();
    const std::vector<float> plain = k.run(nullptr);
    const StopAfter never(std::numeric_limits<long>::max());
    const std::vector<float> asked = k.run(&never);
    ASSERT_EQ(asked.size(), plain.size());
    for (std::size_t j = 0; j < plain.size(); ++j) {
        ASSERT_TRUE(Same(asked[j], plain[j])) << "asking changes no bit; value " << j;
        ASSERT_FALSE(std::isnan(plain[j])) << j;
    }
    EXPECT_GE(never.asked(), k.fewestAsks) << "asked all along, not once per column";

    // A stop that comes part-way is seen at the next ask: nothing more is
    // asked, and nothing has a value.
    for (const long answers : {0L, 1L, never.asked() / 2, never.asked() - 1}) {
        const StopAfter stop(answers);
        const std::vector<float> given = k.run(&stop);
        EXPECT_EQ(stop.asked(), answers + 1) << "after " << answers << " answers";
        for (const float v : given) {
            ASSERT_TRUE(std::isnan(v)) << "after " << answers << " answers";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, StoppingKernels, ::testing::ValuesIn(kStoppingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex
