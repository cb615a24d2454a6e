/*
 * Checks CalculateFieldTables end to end: a run fills a FieldTableSet and writes Hr.xls, Hz.xls
 * and, for type codes 3 to 6, H_fi.xls into a folder. The ElementRunTest fixture gives each test
 * fresh temporary folders, removed in TearDown, and a loaded catalogue. It also keeps one
 * MaterialRecord and one FieldTableSet that successive Run calls in a test share, so a test can
 * check what a refused run keeps from the run before it. The tests compare files with golden files
 * and with the literal per-file procedure, and check counts, the working point, refusals,
 * unwritable files, progress reports, cancels, the folder lock, concurrent runs, a killed child
 * process, and that the thread count never changes a bit.
 */
#include "core/elements/element_run.h"

#include "core/elements/element_cases_test_util.h"
#include "core/kernels/field_kernels.h"
#include "core/materials/curves.h"
#include "core/reference/literal_kernels.h"
#include "core/reference/literal_tables.h"
#include "core/results/file_size_limit_test_util.h"
#include "core/results/result_files.h"
#include "core/results/result_files_test_util.h"
#include "core/results/result_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <limits>
#include <ostream>
#include <random>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvex {
namespace {

namespace fs = std::filesystem;
using testing_util::FileSizeLimit;
using testing_util::FolderNames;
using testing_util::HasUnnamedFiles;
using testing_util::TemporaryFiles;

// The result file names, in an order the tests rely on: types 1 and 2 write only the first two,
// and unwrittenFiles lists failures in this same order.
constexpr const char* kFiles[] = {"Hr.xls", "Hz.xls", "H_fi.xls"};

// Reads the whole file as raw bytes, so the "\r\n" line ends stay as written. A file that cannot
// be opened gives an empty string, so a test that expects "" accepts an absent file as well as an
// empty one.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameBits(std::span<const float> a, std::span<const float> b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) {
            return false;
        }
    }
    return true;
}

// A fresh directory per test for the result files, and the catalogue.
class ElementRunTest : public ::testing::Test {
protected:
    // The catalogue must be loaded before any Run, because Run looks the material up by number in
    // m_catalogue.
    void SetUp() override
    {
        m_catalogue.LoadBuiltinMaterials();
        // The default folder for Run and File; tests that need several folders make more with
        // MakeDirectory.
        m_dir = MakeDirectory("run");
    }
    void TearDown() override
    {
        // Removes every folder made through MakeDirectory, m_dir included, with its contents.
        for (const fs::path& d : m_dirs) {
            fs::remove_all(d);
        }
    }

    fs::path MakeDirectory(const std::string& what)
    {
        // The folder name joins the test name, the purpose and a random number, so that several
        // folders in one test, or tests run at the same time, do not collide.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("korvex_") + info->name() + "_" + what + "_" + std::to_string(std::random_device{}());
        // Parameterised test names contain '/', which would otherwise make a nested path.
        std::replace(name.begin(), name.end(), '/', '_');
        const fs::path d = fs::temp_directory_path() / name;
        fs::create_directories(d);
        m_dirs.push_back(d);
        return d;
    }

    // Converts the numeric type code with ElementTypeOfCode. Threads 0 is passed through
    // unchanged, and an empty dir means m_dir. Results land in the fixture's m_record and
    // m_tables, so each call overwrites or keeps what the previous call left there.
    ElementRunResult Run(int type, const ElementParams& p, std::int32_t material, unsigned threads = 0,
                         const fs::path& dir = {})
    {
        ElementRunOptions options;
        // Checks the empty path rather than comparing it with m_dir, so a test can still pass
        // m_dir itself.
        options.directory = dir.empty() ? m_dir : dir;
        options.threads = threads;
        return CalculateFieldTables(ElementTypeOfCode(type), p, material, m_catalogue, m_record, m_tables, options);
    }

    // Reads a result file from dir, or from m_dir when dir is empty, through ReadFile, so a
    // missing file reads as "".
    std::string File(const char* name, const fs::path& dir = {}) const
    {
        return ReadFile((dir.empty() ? m_dir : dir) / name);
    }

    // Filled by SetUp; Run and the literal cases read materials from it by number.
    MaterialCatalogue m_catalogue;
    // Overwritten by every Run; TheRecordIsTheMaterialsCurve checks that a run replaces it whole.
    MaterialRecord m_record;
    // Kept between runs in one test, so a refused or failed run can be compared with the tables of
    // the run before it.
    FieldTableSet m_tables;
    fs::path m_dir;
    // Every folder this test made, so that TearDown can remove them all.
    std::vector<fs::path> m_dirs;
};

// The tests' magnets over their grids of 3 x 2 points; a ring or a plate
// with other sizes.
ElementParams Ring(float d, float D, float H)
{
    // Starts from the shared Few grid for the axial ring and overrides d, D and H only, so every
    // ring case shares the same points unless a test changes the grid afterwards.
    ElementParams p = testing_util::CaseParams(ElementType::AxialRing, testing_util::CaseGrid::Few);
    p.d = d;
    p.D = D;
    p.H = H;
    return p;
}

ElementParams Plate(float A, float B, float H)
{
    // Like Ring: the plate's Few grid, with A, B and H replaced.
    ElementParams p = testing_util::CaseParams(ElementType::Plate, testing_util::CaseGrid::Few);
    p.A = A;
    p.B = B;
    p.H = H;
    return p;
}

ElementParams Segment()
{
    // The segment's Few-grid case exactly as the shared helper gives it, with nothing overridden.
    return testing_util::CaseParams(ElementType::Segment, testing_util::CaseGrid::Few);
}

ElementParams Trapezoid()
{
    // The trapezoid's Few-grid case exactly as the shared helper gives it, with nothing
    // overridden.
    return testing_util::CaseParams(ElementType::Trapezoid, testing_util::CaseGrid::Few);
}

// ------------------------------------------------------------ golden files
//
// Files derived independently by testdata/fields_reference.py (see
// testdata/make_golden.sh for the cases).

struct GoldenCase {
    // Used both as the test name and as the prefix of the golden file names, for example
    // "axial_Hr.xls".
    const char* name;
    // The numeric type code handed to ElementTypeOfCode; codes up to 2 mean two files.
    int type;
    ElementParams params;
    std::int32_t material;
};

// Lets googletest print a case by its name instead of dumping the bytes of its params.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes p by value and applies the change to that copy. The lambdas in kGolden capture nothing, so
// they convert to this function pointer and the table can be built at static initialisation.
ElementParams With(ElementParams p, void (*change)(ElementParams&))
{
    change(p);
    return p;
}

// One entry per golden case, with its type code, params and material number; ExpectGoldenFiles
// looks up files named after each entry.
const GoldenCase kGolden[] = {
    {"axial", 1, Ring(4, 10, 4), 0},
    {"radial", 2,
     With(Ring(4, 10, 4),
          [](ElementParams& p) {
              p.r_beg = 0.5f;
              p.r_end = 8.5f;
              p.step_r = 4.0f;
              p.z_beg = -1.0f;
              p.z_end = 2.0f;
              p.step_z = 3.0f;
          }),
     23},
    {"diametric", 3,
     With(Ring(4, 10, 4),
          [](ElementParams& p) {
              p.z_end = 1.0f;
              p.step_z = 1.0f;
              p.fi_a = 0.7f;
          }),
     40},
    {"plate", 4, Plate(10, 20, 2), 12},
    {"plateface", 4,
     With(Plate(10, 20, 2),
          [](ElementParams& p) {
              // With H = 2, Z1 = 1 lies on the upper face plane, as
              // PlateCellsWithoutValueAreNaNWhateverTheOrder shows. That makes the golden files of
              // this case check how cells without a value are written.
              p.X1_beg = 0.0f;
              p.X1_end = 8.0f;
              p.step_X1 = 4.0f;
              p.Y1_end = 4.0f;
              p.step_Y1 = 4.0f;
              p.Z1 = 1.0f;
          }),
     12},
    {"segment", 5, Segment(), 30},
    {"trapezoid", 6, Trapezoid(), 5},
};

// Runs each kGolden case both through Run and through the literal procedure, against the same
// golden files.
class GoldenFiles : public ElementRunTest, public ::testing::WithParamInterface<GoldenCase> {};

// The files of the case in `directory` are the golden ones.
void ExpectGoldenFiles(const GoldenCase& c, const fs::path& directory)
{
    // Types 1 and 2 write only Hr.xls and Hz.xls; the other types also write H_fi.xls.
    const int files = c.type <= 2 ? 2 : 3;
    for (int f = 0; f < files; ++f) {
        const fs::path golden =
            fs::path(KORVEX_REFERENCE_TESTDATA) / "golden" / (std::string(c.name) + "_" + kFiles[f]);
        // Without this check a missing golden file would read as "" and the failure would show up
        // as a confusing content mismatch. The ASSERT only leaves this helper, so the calling test
        // goes on.
        ASSERT_TRUE(fs::exists(golden)) << golden;
        EXPECT_EQ(ReadFile(directory / kFiles[f]), ReadFile(golden)) << kFiles[f];
    }
}

TEST_P(GoldenFiles, ByteForByte)
{
    const GoldenCase& c = GetParam();
    const ElementRunResult result = Run(c.type, c.params, c.material);
    ASSERT_EQ(result.outcome, ElementRunOutcome::Complete);
    // A Complete run can still list files it failed to write, as the unwritable-file tests show,
    // so both conditions are checked.
    EXPECT_TRUE(result.unwrittenFiles.empty());
    ExpectGoldenFiles(c, m_dir);
}

TEST_P(GoldenFiles, TheLiteralRunWritesThemToo)
{
    const GoldenCase& c = GetParam();
    MaterialRecord record;
    // The literal procedure takes the material record itself, so the test fetches it here; Run
    // gets the same record inside CalculateFieldTables.
    m_catalogue.GetMaterialParams(c.material, record);
    FieldTableSet tables;
    const fs::path directory = MakeDirectory("literal");
    // The literal procedure returns a bool rather than an ElementRunResult; it writes into its own
    // folder, so its files cannot be mistaken for those of the fixture's run.
    ASSERT_TRUE(literal::CalculateFieldTables(literal::LiteralKernels(), ElementTypeOfCode(c.type), c.params, record,
                                              tables, directory));
    ExpectGoldenFiles(c, directory);
}

// Each instance is named after its case, for example GoldenFiles.ByteForByte/axial.
INSTANTIATE_TEST_SUITE_P(Reference, GoldenFiles, ::testing::ValuesIn(kGolden),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ counts, files, working point

TEST_F(ElementRunTest, CountsAndAllocationFollowTheSinglePrecisionRule)
{
    ElementParams p = Ring(4, 10, 4);
    p.r_beg = 0.1f;
    p.r_end = 0.9f;
    p.step_r = 0.1f;
    p.z_beg = -10.0f;
    p.z_end = -6.8f;
    p.step_z = 0.1f;
    // In exact arithmetic, 0.1 to 0.9 by 0.1 has 9 points and -10 to -6.8 by 0.1 has 33. The
    // expected 8 and 32 come from counting in single precision, and give 8 x 32 = 256 cells.
    ASSERT_TRUE(Run(1, p, 0).complete());
    EXPECT_EQ(m_tables.nAlloc1, 8);
    EXPECT_EQ(m_tables.nAxis1, 8);
    EXPECT_EQ(m_tables.nAlloc2, 32);
    EXPECT_EQ(m_tables.nAxis2, 32);
    EXPECT_EQ(m_tables.pHrData.size(), 256u);
    // The axial ring has no third table, so no storage is set aside for it.
    EXPECT_TRUE(m_tables.pHfiData.empty());
    // Axis values are computed as begin + step * index in float, not by adding the step
    // repeatedly; both sides use the same float expression, so the comparison is exact.
    EXPECT_EQ(m_tables.pAxis1.back(), 0.1f + 0.1f * 7.0f);
    EXPECT_EQ(m_tables.pAxis2.back(), -10.0f + 0.1f * 31.0f);
}

TEST_F(ElementRunTest, AxisValuesWrittenInTheShortestForm)
{
    ElementParams p = Ring(4, 10, 4);
    p.r_beg = 0.0f;
    p.r_end = 1.0f;
    p.step_r = 0.1f;
    ASSERT_TRUE(Run(1, p, 0).complete());
    // The first line is the corner label followed by the axis-1 values, each with a tab after it,
    // the last one included. Values appear in the shortest form, so the float nearest 0.1 prints
    // as "0.1" and 1 prints as "1".
    const std::string first = File("Hr.xls").substr(0, File("Hr.xls").find("\r\n"));
    EXPECT_EQ(first, "Z \\ R\t0\t0.1\t0.2\t0.3\t0.4\t0.5\t0.6\t0.7\t0.8\t0.9\t1\t");
}

TEST_F(ElementRunTest, AThreeByTwoGridGivesThreeLinesOfFourFields)
{
    ElementParams p = Ring(4, 10, 4);  // r: 0, 3.5, 7; z: 0, 2.5
    p.r_end = 5.0f;
    p.step_r = 2.5f;
    p.z_end = 1.0f;
    p.step_z = 1.0f;
    ASSERT_TRUE(Run(1, p, 0).complete());
    // Two rows of three values each: one header line plus one line per axis-2 value. Each line has
    // a label and 3 cells, each field followed by a tab, so there are 4 tabs and a trailing tab.
    for (const char* name : {"Hr.xls", "Hz.xls"}) {
        const std::string text = File(name);
        std::size_t lines = 0;
        std::size_t at = 0;
        // Splits on "\r\n" and moves past both bytes; afterwards at must equal the size, so no
        // partial line follows the last one.
        for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
            const std::string line = text.substr(at, end - at);
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
            EXPECT_EQ(line.back(), '\t');
            ++lines;
        }
        EXPECT_EQ(lines, 3u);
        EXPECT_EQ(at, text.size()) << "nothing after the last line";
        // Exactly 3 '\n' in the file, so no bare '\n' appears other than those in "\r\n".
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    }
}

// Rebuilds each Hz.xls data line from the tables: the axis-2 value j, then table column i at row j
// times Md for every i. The product is formed in float before AppendTableNumber formats it.
TEST_F(ElementRunTest, CellsAreTheTableValuesTimesMd)
{
    ASSERT_TRUE(Run(1, Ring(4, 10, 4), 0).complete());
    std::istringstream lines(File("Hz.xls"));
    std::string line;
    // Skips the header line of axis-1 values; the row checks start with the first data line.
    std::getline(lines, line);  // axis 1
    for (std::int32_t j = 0; j < m_tables.nAxis2; ++j) {
        std::getline(lines, line);
        std::string expected;
        AppendTableNumber(expected, m_tables.pAxis2[static_cast<std::size_t>(j)]);
        expected += '\t';
        for (std::int32_t i = 0; i < m_tables.nAxis1; ++i) {
            AppendTableNumber(expected, m_tables.ppHz(i)[static_cast<std::size_t>(j)] * m_tables.Md);
            expected += '\t';
        }
        // getline splits only at '\n', so each line it returns still ends with the '\r' of "\r\n".
        EXPECT_EQ(line, expected + "\r");
    }
}

TEST_F(ElementRunTest, EachTypeWritesItsFilesWithItsCornerLabel)
{
    const struct {
        int type;
        ElementParams p;
        const char* label;
    } cases[] = {{1, Ring(4, 10, 4), "Z \\ R"},   {2, Ring(4, 10, 4), "Z \\ R"}, {3, Ring(4, 10, 4), "Z \\ R"},
                 {4, Plate(10, 20, 2), "Y \\ X"}, {5, Segment(), "Z \\ R"},      {6, Trapezoid(), "Y \\ X"}};
    for (const auto& c : cases) {
        const fs::path dir = MakeDirectory("type" + std::to_string(c.type));
        {
            // A stale H_fi.xls placed first shows that types 1 and 2 leave a third file alone,
            // neither emptying nor removing it.
            std::ofstream earlier(dir / "H_fi.xls", std::ios::binary);
            earlier << "earlier";
        }
        ASSERT_TRUE(Run(c.type, c.p, 0, 0, dir).complete()) << c.type;
        // rfind with position 0 only matches at the start, so this is a starts-with test for the
        // label and its tab.
        EXPECT_EQ(File("Hr.xls", dir).rfind(std::string(c.label) + "\t", 0), 0u) << c.type;
        EXPECT_EQ(File("Hz.xls", dir).rfind(std::string(c.label) + "\t", 0), 0u) << c.type;
        if (c.type <= 2) {
            EXPECT_EQ(File("H_fi.xls", dir), "earlier") << c.type;  // not touched
            EXPECT_FALSE(m_tables.HasThirdTable());
        } else {
            EXPECT_EQ(File("H_fi.xls", dir).rfind(std::string(c.label) + "\t", 0), 0u) << c.type;
            EXPECT_TRUE(m_tables.HasThirdTable());
        }
    }
}

// For the plate and the trapezoid, the tables named Hr, Hz and Hfi hold the kernel's first, second
// and third outputs, Hx, Hy and Hz.
TEST_F(ElementRunTest, PlateAndTrapezoidFilesHoldXYZInThisOrder)
{
    ElementParams p = Trapezoid();
    ASSERT_TRUE(Run(6, p, 0).complete());
    float Hx, Hy, Hz;
    ComputeTrapezoidField(p.a, p.b, p.c, p.H, p.F, 2.0f, 3.0f, p.Z1, Hx, Hy, Hz);
    // In the trapezoid's Few grid, column 2 and row 1 are the point x = 2, y = 3 at height Z1,
    // which the test evaluates directly. Exact equality shows that the table stores the kernel's
    // float result unchanged.
    EXPECT_EQ(m_tables.ppHr(2)[1], Hx);
    EXPECT_EQ(m_tables.ppHz(2)[1], Hy);
    EXPECT_EQ(m_tables.ppHfi(2)[1], Hz);
}

TEST_F(ElementRunTest, WorkingPointFromTheCentreComponent)
{
    const struct {
        int type;
        ElementParams p;
    } cases[] = {{1, Ring(4, 10, 4)},   {2, Ring(4, 10, 4)}, {3, Ring(4, 10, 4)},
                 {4, Plate(10, 20, 2)}, {5, Segment()},      {6, Trapezoid()}};
    for (const auto& c : cases) {
        // Material 3 for every type; the working point is then checked against the kernel's centre
        // value, computed here independently of the run.
        ASSERT_TRUE(Run(c.type, c.p, 3).complete());
        float a = 0, b = 0, f = 0;
        float centre = 0;
        switch (c.type) {
        case 1:
            // Ring(4, 10, 4) reaches the kernel as 2, 5 and 4, with the centre at r = 3.5, the
            // mean of 2 and 5, and z = 0.
            ComputeAxialRingField(2, 5, 4, 3.5f, 0, a, b);
            centre = a;
            break;
        case 2:
            ComputeRadialRingField(2, 5, 4, 3.5f, 0, a, b);
            centre = b;
            break;
        case 3:
            // The diametric centre is taken at the fixed azimuth 1.5707964, the float nearest
            // pi/2, whatever fi_a is; CentreAzimuthIsFixedWhateverFiA checks this.
            ComputeDiametricRingField(2, 5, 4, 3.5f, 0, 1.5707964f, a, b, f);
            centre = f;
            break;
        case 4:
            ComputePlateField(10, 20, 2, 0, 0, 0, a, b, f);
            centre = f;
            break;
        case 5:
            ComputeSegmentField(10, 20, 5, 1, 15, 0, 0, a, b, f);
            centre = b;
            break;
        default:
            ComputeTrapezoidField(5, 10, 6, 4, 8, 0, 0, 0, a, b, f);
            centre = f;
            break;
        }
        // N is the absolute value of one chosen centre component: the first for the axial ring,
        // the second for the radial ring and the segment, and the third for the diametric ring,
        // the plate and the trapezoid.
        EXPECT_EQ(m_tables.N, std::fabs(centre)) << c.type;
        // The slope is tan(atan(1/N)) computed in float, not 1/N itself. The run must match this
        // round trip exactly, and Md must equal Hd times the same slope.
        const float s = std::tan(std::atan(1.0f / m_tables.N));
        EXPECT_EQ(m_tables.Hd, OperatingPointH(m_record, s)) << c.type;
        EXPECT_EQ(m_tables.Md, m_tables.Hd * s) << c.type;
    }
}

TEST_F(ElementRunTest, CentreAzimuthIsFixedWhateverFiA)
{
    // Types 3 and 5 are the two types here whose centre kernel takes an azimuth.
    for (const int type : {3, 5}) {
        ElementParams p = type == 3 ? Ring(4, 10, 4) : Segment();
        p.fi_a = 0.0f;
        ASSERT_TRUE(Run(type, p, 0).complete());
        const float N = m_tables.N;
        p.fi_a = 1.0f;
        ASSERT_TRUE(Run(type, p, 0).complete());
        // The same N for fi_a = 0 and fi_a = 1 means the centre evaluation does not read fi_a.
        EXPECT_EQ(m_tables.N, N) << type;
    }
}

TEST_F(ElementRunTest, SolidCylinderHasInnerRadiusZero)
{
    // d = 0 gives a solid cylinder; the kernel is called with 0 as its first argument.
    ASSERT_TRUE(Run(1, Ring(0, 10, 4), 0).complete());
    float Hz, Hr;
    ComputeAxialRingField(0, 5, 4, 3.5f, 2.5f, Hz, Hr);
    // Column 1, row 1 of the Few grid is r = 3.5, z = 2.5.
    EXPECT_EQ(m_tables.ppHz(1)[1], Hz);
    EXPECT_EQ(m_tables.ppHr(1)[1], Hr);
}

TEST_F(ElementRunTest, TheRecordIsTheMaterialsCurve)
{
    // A value changed beforehand: the record must come back equal to the catalogue entry as a
    // whole, so the run overwrites every field rather than only some of them.
    m_record.Mc = -1;
    ASSERT_TRUE(Run(1, Ring(4, 10, 4), 23).complete());
    MaterialRecord expected;
    m_catalogue.GetMaterialParams(23, expected);
    EXPECT_EQ(m_record, expected);
}

TEST_F(ElementRunTest, TwoSuccessfulRunsInARow)
{
    ASSERT_TRUE(Run(1, Ring(4, 10, 4), 0).complete());
    // Copying FieldTableSet copies its data, so a copy made after the first run keeps that run's
    // tables and is not changed by the second run.
    const FieldTableSet first = m_tables;  // what a tables window keeps
    ElementParams p = Ring(2, 12, 3);
    p.r_end = 9.0f;
    p.step_r = 1.0f;
    // d = 2, D = 12 with r from the Few start to 9 by 1 gives 10 columns, and material 5 changes
    // N.
    ASSERT_TRUE(Run(1, p, 5).complete());
    EXPECT_EQ(m_tables.nAxis1, 10);
    EXPECT_EQ(m_tables.nAlloc1, 10);
    EXPECT_NE(m_tables.N, first.N);
    float Hz, Hr;
    // Column 9, row 1 is r = 9, z = 2.5; the kernel gets 1 and 6, half of d and D.
    ComputeAxialRingField(1, 6, 3, 9, 2.5f, Hz, Hr);
    EXPECT_EQ(m_tables.ppHz(9)[1], Hz);
    EXPECT_EQ(first.nAxis1, 3);  // the copy is its own
    EXPECT_EQ(first.pHzData.size(), 6u);
}

// Load lines without a working point on the curve: a centre component of 0
// or below about 6e-8 gives the slope tan(atan(1/N)) = tan(1.5707964) =
// -2.29e7, whose crossing with the curve's continued lines lay in the wrong
// quadrant (a trapezoid of sizes 0 and grade 5 showed Md = 180803.453125,
// Hd = -0.007903). Refused as a refused plate centre is: empty files, the
// last complete run's N, Hd, Md and counts.
struct NoWorkingPointCase {
    // Used only as the test name suffix.
    const char* name;
    int type;
    // Chosen so that the centre component gives no working point.
    ElementParams params;
};

void PrintTo(const NoWorkingPointCase& c, std::ostream* os)
{
    *os << c.name;
}

ElementParams ZeroTrapezoid()
{
    // Both axes pass through 0, so the grid is valid and only the zero-sized body prevents a
    // working point.
    ElementParams p;  // a, b, c, H, F all 0; a valid grid through the origin
    p.X1_beg = -1.0f;
    p.X1_end = 1.0f;
    p.step_X1 = 0.5f;
    p.Y1_beg = -1.0f;
    p.Y1_end = 1.0f;
    p.step_Y1 = 1.0f;
    return p;
}

class NoWorkingPointTest : public ElementRunTest, public ::testing::WithParamInterface<NoWorkingPointCase> {};

TEST_P(NoWorkingPointTest, IsRefusedLikeARefusedPlateCentre)
{
    const NoWorkingPointCase& c = GetParam();
    // A complete ring run with material 5 first, so that N, Hd, Md and the counts have values the
    // refusal must keep.
    ASSERT_TRUE(Run(1, Ring(4, 10, 4), 5).complete());
    const FieldTableSet before = m_tables;
    const ElementRunResult result = Run(c.type, c.params, 5);
    EXPECT_EQ(result.outcome, ElementRunOutcome::Refused);
    for (const char* name : kFiles) {
        // Types 1 and 2 never write H_fi.xls, so its content is not checked for them.
        if (c.type >= 3 || std::string(name) != "H_fi.xls") {
            EXPECT_EQ(File(name), "") << name;
        }
    }
    // Unlike a refused grid, which keeps the old files, this refusal empties the result files but
    // keeps the working point and counts of the last complete run.
    EXPECT_EQ(m_tables.N, before.N);
    EXPECT_EQ(m_tables.Hd, before.Hd);
    EXPECT_EQ(m_tables.Md, before.Md);
    EXPECT_EQ(m_tables.nAxis1, before.nAxis1);
    EXPECT_EQ(m_tables.nAxis2, before.nAxis2);
}

INSTANTIATE_TEST_SUITE_P(Examples, NoWorkingPointTest,
                         ::testing::Values(NoWorkingPointCase{"TrapezoidOfSizesZero", 6, ZeroTrapezoid()},
                                           NoWorkingPointCase{"RingAMillionKilometresHigh", 1, Ring(4, 10, 1e9f)},
                                           NoWorkingPointCase{"PlateWideBeyondTheKernel", 4, Plate(1, 3e38f, 2)}),
                         [](const ::testing::TestParamInfo<NoWorkingPointCase>& info) {
                             // The instance names come from the case names, for example
                             // IsRefusedLikeARefusedPlateCentre/TrapezoidOfSizesZero.
                             return std::string(info.param.name);
                         });

// A kernel's finite value at a point on a face plane, 1.59e37 for this
// trapezoid, times Md is beyond single precision: "nan" in the file, never
// "inf"; the table keeps the kernel's value.
TEST_F(ElementRunTest, AProductBeyondSinglePrecisionIsWrittenWithoutValue)
{
    ElementParams p;
    p.a = 10.0f;
    p.b = 10.0f;
    p.c = 5.0f;
    p.H = 10.0f;
    p.F = 20.0f;
    p.X1_beg = 0.0f;
    p.X1_end = 5.0f;
    p.step_X1 = 5.0f;
    // -1e-40 is a subnormal float, whose shortest round-trip form is "-9.99995e-41"; this y puts
    // the point at x = 5 where the kernel gives the finite but huge value.
    p.Y1_beg = -1e-40f;
    p.Y1_end = 5.0f;
    p.step_Y1 = 5.0f;
    p.Z1 = 5.0f;
    ASSERT_TRUE(Run(6, p, 0).complete());
    // Asserted first, so that the checks below concern only the multiplication by Md, not the
    // kernel itself.
    ASSERT_TRUE(std::isfinite(m_tables.ppHr(1)[0]));
    EXPECT_TRUE(std::isinf(m_tables.ppHr(1)[0] * m_tables.Md));
    for (const char* name : kFiles) {
        EXPECT_EQ(File(name).find("inf"), std::string::npos) << name;
    }
    // A 2 x 2 grid, X 0 and 5, Y -1e-40 and 5: only the overflowing cell, at x = 5 on the first
    // row, is written as "nan"; every other cell has a number.
    EXPECT_EQ(File("Hr.xls"), "Y \\ X\t0\t5\t\r\n-9.99995e-41\t0\tnan\t\r\n5\t0\t275.79\t\r\n");
}

// ------------------------------------------------------------ refusals

TEST_F(ElementRunTest, RefusedPlateTwiceInARowLeavesEmptyFilesAndTheLastResults)
{
    ASSERT_TRUE(Run(4, Plate(10, 20, 2), 0).complete());
    const float N = m_tables.N;
    const float Hd = m_tables.Hd;
    const float Md = m_tables.Md;
    // Centre values too small to give a working point make these plate runs refused.
    ElementParams tiny = Plate(0.01f, 0.01f, 0.01f);
    // Widening X changes the grid from 3 x 2 to 5 x 2, so the refused run's new allocation can be
    // told from the last complete run's tables.
    tiny.X1_end = 35.0f;  // another grid: 5 x 2
    // Runs twice so that a refusal that directly follows a refusal is checked as well, not only
    // one after a complete run.
    for (int run = 0; run < 2; ++run) {
        const ElementRunResult result = Run(4, tiny, 0);
        EXPECT_EQ(result.outcome, ElementRunOutcome::Refused);
        for (const char* name : kFiles) {
            // Refused runs still leave all three files present, but empty.
            EXPECT_TRUE(fs::exists(m_dir / name));
            EXPECT_EQ(File(name), "") << name;
        }
        EXPECT_EQ(m_tables.N, N);
        EXPECT_EQ(m_tables.Hd, Hd);
        EXPECT_EQ(m_tables.Md, Md);
        EXPECT_EQ(m_tables.nAxis1, 3);
        EXPECT_EQ(m_tables.nAxis2, 2);
        // The refused run has already allocated 5 x 2 = 10 cells, but nAxis1 and nAxis2 still
        // describe the last complete 3 x 2 run, so the counts and the data do not match until the
        // next complete run.
        EXPECT_EQ(m_tables.nAlloc1, 5);  // the new, unfilled tables
        EXPECT_EQ(m_tables.pHrData.size(), 10u);
    }
}

TEST_F(ElementRunTest, PlateWhoseCentreHzIsNotProducedIsRefused)
{
    // H = 0.02: the centre lies within 0.01 of both face planes.
    EXPECT_EQ(Run(4, Plate(10, 20, 0.02f), 0).outcome, ElementRunOutcome::Refused);
    // The fixture's tables are fresh in this test, so N still being 0 shows that a refused first
    // run sets no working point.
    EXPECT_EQ(m_tables.N, 0.0f);
    // With H = 0.021 each face plane lies 0.0105 from the centre, just beyond 0.01, and the run
    // completes.
    EXPECT_TRUE(Run(4, Plate(10, 20, 0.021f), 0).complete());
}

TEST_F(ElementRunTest, ACentreWithoutValueIsRefused)
{
    ElementParams p = Segment();
    p.fi_c = 1e10f;  // beyond counting
    EXPECT_EQ(Run(5, p, 0).outcome, ElementRunOutcome::Refused);
    // Reads as "" whether the refusal left Hr.xls empty or never created it.
    EXPECT_EQ(File("Hr.xls"), "");
}

TEST_F(ElementRunTest, UnknownTypeOrMaterialTouchesNothing)
{
    // Codes 0 and 7 lie outside the six known types, and -1 and 63 are expected to find no
    // material in the catalogue.
    EXPECT_EQ(Run(0, Ring(4, 10, 4), 0).outcome, ElementRunOutcome::Refused);
    EXPECT_EQ(Run(7, Ring(4, 10, 4), 0).outcome, ElementRunOutcome::Refused);
    EXPECT_EQ(Run(1, Ring(4, 10, 4), -1).outcome, ElementRunOutcome::Refused);
    EXPECT_EQ(Run(1, Ring(4, 10, 4), 63).outcome, ElementRunOutcome::Refused);
    // Each refusal happens before any file is created in the folder.
    EXPECT_FALSE(fs::exists(m_dir / "Hr.xls"));
}

// A grid that cannot be held is refused before anything is touched: the
// previous calculation's tables, working point and files stay complete.
TEST_F(ElementRunTest, GridsTooLargeAreRefusedBeforeAnythingIsTouched)
{
    // A diametric ring writes all three files, so every one of them can be checked for being left
    // untouched.
    ASSERT_TRUE(Run(3, Ring(4, 10, 4), 0).complete());
    const FieldTableSet before = m_tables;
    std::vector<std::string> files;
    for (const char* name : kFiles) {
        files.push_back(File(name));
    }
    ElementParams countOverflow = Ring(4, 10, 4);
    // About 1e12 points along a single axis: too many to count.
    countOverflow.r_end = 1e9f;
    countOverflow.step_r = 1e-3f;
    ElementParams productOverflow = Ring(4, 10, 4);
    // About 50000 points on each axis is countable alone, but their product, about 2.5e9, is
    // refused.
    productOverflow.r_end = 50000.0f;
    productOverflow.step_r = 1.0f;
    productOverflow.z_end = 50000.0f;
    productOverflow.step_z = 1.0f;
    ElementParams empty = Ring(4, 10, 4);
    // A negative step makes the grid empty, which has its own outcome, GridEmpty.
    empty.step_z = -1.0f;
    const std::pair<ElementParams, ElementRunOutcome> cases[] = {{countOverflow, ElementRunOutcome::GridTooLarge},
                                                                 {productOverflow, ElementRunOutcome::GridTooLarge},
                                                                 {empty, ElementRunOutcome::GridEmpty}};
    for (const auto& [p, outcome] : cases) {
        // CheckElementGrid gives the same outcome as the run without running anything, so a caller
        // can check a grid in advance.
        EXPECT_EQ(CheckElementGrid(ElementType::DiametricRing, p), outcome);
        const ElementRunResult result = Run(3, p, 0);
        EXPECT_EQ(result.outcome, outcome);
        // No allocation, no change to the third table, N or Md, and no change to any file's bytes:
        // the check comes before everything else, unlike the plate-centre refusal.
        EXPECT_EQ(m_tables.nAlloc1, before.nAlloc1);
        EXPECT_EQ(m_tables.nAlloc2, before.nAlloc2);
        EXPECT_EQ(m_tables.pHfiData, before.pHfiData);
        EXPECT_EQ(m_tables.N, before.N);
        EXPECT_EQ(m_tables.Md, before.Md);
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(File(kFiles[i]), files[i]) << kFiles[i];
        }
    }
    // nullopt means an acceptable grid.
    EXPECT_EQ(CheckElementGrid(ElementType::DiametricRing, Ring(4, 10, 4)), std::nullopt);
}

TEST_F(ElementRunTest, GridsBeyondTheMemoryLimitAreRefused)
{
    ElementRunOptions options;
    options.directory = m_dir;
    // A 3 x 2 diametric grid needs 3 tables of 6 floats plus 5 axis floats (3 + 2) = 23 floats =
    // 92 bytes; a limit of 91 is refused and 92 accepted.
    options.tableMemoryLimit = 3 * 6 * sizeof(float) + 5 * sizeof(float) - 1;  // one byte short of 3 x 2
    EXPECT_EQ(
        CalculateFieldTables(ElementType::DiametricRing, Ring(4, 10, 4), 0, m_catalogue, m_record, m_tables, options)
            .outcome,
        ElementRunOutcome::GridTooLarge);
    options.tableMemoryLimit += 1;
    EXPECT_TRUE(
        CalculateFieldTables(ElementType::DiametricRing, Ring(4, 10, 4), 0, m_catalogue, m_record, m_tables, options)
            .complete());
    // TableBytes counts exactly the 92 bytes the limit is checked against.
    EXPECT_EQ(TableBytes(m_tables), options.tableMemoryLimit);

    // Tables the caller keeps from before count against the same limit.
    options.heldBytes = 1;
    // heldBytes adds to the new tables' bytes, so 92 + 1 exceeds the limit of 92.
    EXPECT_EQ(CheckElementGrid(ElementType::DiametricRing, Ring(4, 10, 4), options), ElementRunOutcome::GridTooLarge);
    EXPECT_EQ(
        CalculateFieldTables(ElementType::DiametricRing, Ring(4, 10, 4), 0, m_catalogue, m_record, m_tables, options)
            .outcome,
        ElementRunOutcome::GridTooLarge);
    // The sum with the largest uint64 must not wrap round to a small number that passes the limit.
    options.heldBytes = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(CheckElementGrid(ElementType::DiametricRing, Ring(4, 10, 4), options), ElementRunOutcome::GridTooLarge);
}

// ------------------------------------------------------------ files that fail

// Result file names that lead to no file the run can write: the run is
// complete all the same, lists the file with the system's reason and writes
// the others.
struct UnwritableCase {
    const char* what;
    const char* file;
    // Puts something at the result path that cannot be written as a file.
    void (*make)(const fs::path& at);
    // The system's message for the failure, as expected in unwrittenFiles.
    const char* reason;
};

TEST_F(ElementRunTest, AFileThatCannotBeWrittenIsReportedAndTheRestIsDone)
{
    // A folder gives "Is a directory", a FIFO with no reader "No such device or address", and a
    // symbolic link that points to itself "Too many levels of symbolic links".
    const UnwritableCase cases[] = {
        {"a folder", "Hz.xls", [](const fs::path& at) { fs::create_directory(at); }, "Is a directory"},
        {"a pipe that nobody reads", "Hr.xls", [](const fs::path& at) { ::mkfifo(at.c_str(), 0644); },
         "No such device or address"},
        {"a link to itself", "H_fi.xls", [](const fs::path& at) { fs::create_symlink(at.filename(), at); },
         "Too many levels of symbolic links"},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const UnwritableCase& c = cases[k];
        SCOPED_TRACE(c.what);
        // Each case gets its own folder so that the obstacles do not affect one another.
        const fs::path dir = MakeDirectory(std::to_string(k));
        c.make(dir / c.file);
        // The segment writes all three files, so any one of them can be the blocked one.
        const ElementRunResult result = Run(5, Segment(), 0, 0, dir);
        EXPECT_EQ(result.outcome, ElementRunOutcome::Complete);
        ASSERT_EQ(result.unwrittenFiles.size(), 1u);
        EXPECT_EQ(result.unwrittenFiles[0].fileName, c.file);
        EXPECT_EQ(result.unwrittenFiles[0].reason, c.reason);
        for (const std::string_view name : kFiles) {
            if (name != c.file) {
                // The kFiles entries are null-terminated literals, so data() is a valid C string.
                EXPECT_NE(File(name.data(), dir), "") << name;
            }
        }
        EXPECT_EQ(m_tables.nAxis1, 3);
        float Hz, Hr, Hfi;
        // Column 2, row 1 of the segment's Few grid, recomputed here: a file failing does not stop
        // the tables from being filled.
        ComputeSegmentField(10, 20, 5, 1, 25, 3, 0.2f, Hz, Hr, Hfi);
        EXPECT_EQ(m_tables.ppHz(2)[1], Hz);  // the table is filled all the same
    }
}

TEST_F(ElementRunTest, AFullDeviceIsReported)
{
    // Writes to /dev/full fail with "No space left on device"; systems that lack it skip the test.
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    // A link named Hr.xls pointing to /dev/full, which is expected to produce the failure.
    fs::create_symlink("/dev/full", m_dir / "Hr.xls");
    const ElementRunResult result = Run(1, Ring(4, 10, 4), 0);
    EXPECT_EQ(result.outcome, ElementRunOutcome::Complete);
    ASSERT_EQ(result.unwrittenFiles.size(), 1u);
    EXPECT_EQ(result.unwrittenFiles[0].fileName, "Hr.xls");
    EXPECT_EQ(result.unwrittenFiles[0].reason, "No space left on device");
}

TEST_F(ElementRunTest, WithoutDirectoryTheFilesGoToTheCurrentDirectory)
{
    const fs::path before = fs::current_path();
    // The current directory belongs to the whole process; it is restored right after the run,
    // before any check can stop the test.
    fs::current_path(m_dir);
    ElementRunOptions options;  // no directory
    const ElementRunResult result =
        CalculateFieldTables(ElementType::AxialRing, Ring(4, 10, 4), 0, m_catalogue, m_record, m_tables, options);
    fs::current_path(before);
    EXPECT_TRUE(result.complete());
    EXPECT_NE(File("Hr.xls"), "");
    EXPECT_NE(File("Hz.xls"), "");
}

// ------------------------------------------------------------ progress, cancel, full disks

// A segment around the whole circle on a 201 x 201 grid: minutes of work,
// far more than any test waits for.
ElementParams LongSegment()
{
    ElementParams p = Segment();
    p.fi_c = 6.2831855f;
    p.r_end = 45.0f;
    p.step_r = 0.2f;
    p.z_beg = -10.0f;
    p.z_end = 10.0f;
    p.step_z = 0.1f;
    return p;
}

// Adds helpers for tests that watch progress reports and the folder's contents.
class RunProgressTest : public ElementRunTest {
protected:
    // The three files' bytes, and how many entries the folder has.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (const char* name : kFiles) {
            files.push_back(File(name));
        }
        return files;
    }
    // Counts every entry in m_dir, so a temporary file left behind raises the count above the
    // expected value.
    std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir), {})); }

    // Reports every millisecond, so that even a short run has some.
    ElementRunOptions WithProgress(std::function<bool(const ElementRunProgress&)> progress) const
    {
        ElementRunOptions options;
        options.directory = m_dir;
        options.progress = std::move(progress);
        // The 1 ms interval makes even short runs produce reports and lets a waiting run call back
        // often.
        options.progressInterval = std::chrono::milliseconds(1);
        return options;
    }
};

TEST_F(RunProgressTest, ReportsComeOnTheCallingThreadAndTheResultIsTheSame)
{
    ElementParams p = Ring(4, 10, 4);
    p.r_end = 10.0f;
    p.step_r = 0.5f;
    p.z_beg = -5.0f;
    p.z_end = 5.0f;
    // 21 x 21 points, radial ring, material 3, 2 threads: the plain run with no progress callback
    // is the reference.
    p.step_z = 0.5f;  // 21 x 21
    ASSERT_TRUE(Run(2, p, 3, 2).complete());
    const FieldTableSet plain = m_tables;
    const std::vector<std::string> plainFiles = Files();
    // Removed so that matching files afterwards show the second run wrote Hr.xls itself.
    fs::remove(m_dir / "Hr.xls");

    const std::thread::id caller = std::this_thread::get_id();
    std::vector<ElementRunProgress> reports;
    bool elsewhere = false;
    ElementRunOptions options = WithProgress([&](const ElementRunProgress& progress) {
        // Notes whether any report came from a thread other than the caller's, although the run
        // uses 2 worker threads.
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        reports.push_back(progress);
        return true;
    });
    options.threads = 2;
    MaterialRecord record;
    FieldTableSet tables;
    ASSERT_TRUE(CalculateFieldTables(ElementType::RadialRing, p, 3, m_catalogue, record, tables, options).complete());
    EXPECT_FALSE(reports.empty());
    EXPECT_FALSE(elsewhere);
    // Reporting must not change the result: the data must be bit-identical, and Md and the files
    // equal.
    EXPECT_TRUE(SameBits(tables.pHrData, plain.pHrData));
    EXPECT_TRUE(SameBits(tables.pHzData, plain.pHzData));
    EXPECT_EQ(tables.Md, plain.Md);
    EXPECT_EQ(Files(), plainFiles);
    // The radial ring writes no H_fi.xls, so the folder holds two files.
    EXPECT_EQ(Entries(), 2u) << "Hr.xls and Hz.xls, nothing else";
    for (std::size_t k = 0; k < reports.size(); ++k) {
        // total counts 21 x 21 = 441 points plus 2 files of 22 lines each (a header and 21 rows),
        // 485 in all. done never goes beyond it and never decreases.
        EXPECT_EQ(reports[k].total, 21u * 21u + 2u * 22u) << "points and file lines";
        EXPECT_LE(reports[k].done, reports[k].total);
        if (k > 0) {
            EXPECT_GE(reports[k].done, reports[k - 1].done);
        }
    }
}

TEST_F(RunProgressTest, ACancelledRunStopsAndLeavesTheFilesAsTheyWere)
{
    // The plain segment run puts files in place whose bytes the cancelled runs must leave
    // unchanged.
    ASSERT_TRUE(Run(5, Segment(), 0).complete());
    const std::vector<std::string> before = Files();
    for (const int cancelAt : {1, 3}) {
        std::vector<ElementRunProgress> reports;
        const ElementRunOptions options = WithProgress([&](const ElementRunProgress& progress) {
            reports.push_back(progress);
            // Returns true while fewer than cancelAt reports have come in, so the cancelAt-th
            // report is the one that cancels.
            return static_cast<int>(reports.size()) < cancelAt;
        });
        MaterialRecord record;
        FieldTableSet tables;
        const ElementRunResult result =
            CalculateFieldTables(ElementType::Segment, LongSegment(), 0, m_catalogue, record, tables, options);
        EXPECT_EQ(result.outcome, ElementRunOutcome::Cancelled);
        EXPECT_TRUE(result.unwrittenFiles.empty());
        // The run stops at the first false: no report follows it, and done is still below total.
        ASSERT_EQ(reports.size(), static_cast<std::size_t>(cancelAt)) << "no report after the cancel";
        EXPECT_LT(reports.back().done, reports.back().total);
        EXPECT_EQ(Files(), before);
        // Three entries: the old files, and no temporary file from the cancelled run.
        EXPECT_EQ(Entries(), 3u) << "no temporary file is left behind";
    }
}

TEST_F(RunProgressTest, AProgressCallbackThatThrowsStopsTheRun)
{
    ASSERT_TRUE(Run(5, Segment(), 0).complete());
    const std::vector<std::string> before = Files();
    const ElementRunOptions options =
        WithProgress([](const ElementRunProgress&) -> bool { throw std::runtime_error("window gone"); });
    MaterialRecord record;
    FieldTableSet tables;
    EXPECT_THROW(CalculateFieldTables(ElementType::Segment, LongSegment(), 0, m_catalogue, record, tables, options),
                 std::runtime_error);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Entries(), 3u);
}

TEST_F(RunProgressTest, AFullDiskPartWayLeavesTheOldFilesWhole)
{
    ASSERT_TRUE(Run(6, Trapezoid(), 5).complete());
    const std::vector<std::string> before = Files();
    ElementParams larger = Trapezoid();
    larger.X1_beg = -7.0f;
    larger.X1_end = 7.0f;
    larger.step_X1 = 0.25f;
    larger.Y1_beg = -8.0f;
    larger.Y1_end = 6.0f;
    larger.step_Y1 = 0.25f;  // 57 x 57: files of about 30 kB
    {
        // The limit lasts only for this block. Where no limit can be set, active() is false and
        // the test is skipped.
        const FileSizeLimit limit(4096);
        if (!limit.active()) {
            GTEST_SKIP() << "no file size limit to be had";
        }
        const ElementRunResult result = Run(6, larger, 5);
        // Every file fails with "File too large", in kFiles order, yet the run counts as Complete
        // because the tables were filled.
        EXPECT_EQ(result.outcome, ElementRunOutcome::Complete) << "the tables are filled all the same";
        ASSERT_EQ(result.unwrittenFiles.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(result.unwrittenFiles[k].fileName, kFiles[k]);
            EXPECT_EQ(result.unwrittenFiles[k].reason, "File too large");
        }
    }
    // The old files are kept whole, not cut off at 4096 bytes, and no temporary file remains.
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Entries(), 3u) << "no temporary file is left behind";
    // Without the limit the same run succeeds, and Hr.xls is larger than 4096 bytes, which shows
    // that the limit caused the failures.
    ASSERT_TRUE(Run(6, larger, 5).complete());
    EXPECT_GT(File("Hr.xls").size(), 4096u);
}

TEST_F(RunProgressTest, ACancelEndsARunHeldUpByAPipeThatTakesNothing)
{
    ASSERT_TRUE(Run(4, Plate(10, 20, 2), 0).complete());
    const std::string hr = File("Hr.xls");
    const std::string hz = File("Hz.xls");
    fs::remove(m_dir / "H_fi.xls");
    // H_fi.xls becomes a FIFO, so the third file goes into a pipe instead of a regular file.
    ASSERT_EQ(::mkfifo((m_dir / "H_fi.xls").c_str(), 0644), 0);
    // Opened non-blocking so that open does not wait for a writer; the test never reads, so the
    // pipe fills and the run is held up.
    const int reader = ::open((m_dir / "H_fi.xls").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ElementParams p = Plate(10, 20, 2);
    p.X1_beg = -10.0f;
    p.X1_end = 10.0f;
    p.step_X1 = 0.1f;
    p.Y1_beg = -10.0f;
    p.Y1_end = 10.0f;
    p.step_Y1 = 0.1f;  // 201 x 201: a third file far larger than a pipe holds
    // Progress for 201 x 201 points plus 2 files of 202 lines each; done beyond this value means
    // the run has reached the third file.
    const std::uint64_t firstTwoFiles = 201u * 201u + 2u * 202u;
    std::uint64_t last = 0;
    int unchanged = 0;
    const ElementRunOptions options = WithProgress([&](const ElementRunProgress& progress) {
        // Counts reports in a row whose done value did not change; such reports keep coming while
        // the run is held up.
        unchanged = progress.done == last ? unchanged + 1 : 0;
        last = progress.done;
        // Cancels once the run has passed the first two files and 50 reports in a row have shown
        // no progress.
        return progress.done <= firstTwoFiles || unchanged < 50;  // writing the third, and held up there
    });
    MaterialRecord record;
    FieldTableSet tables;
    const ElementRunResult result =
        CalculateFieldTables(ElementType::Plate, p, 0, m_catalogue, record, tables, options);
    ::close(reader);
    EXPECT_EQ(result.outcome, ElementRunOutcome::Cancelled);
    EXPECT_GT(last, firstTwoFiles);
    // Hr.xls and Hz.xls were already complete for the new grid, yet they must keep the earlier
    // plate run's bytes: no file goes in place before the run completes.
    EXPECT_EQ(File("Hr.xls"), hr);
    EXPECT_EQ(File("Hz.xls"), hz);
    // The FIFO is neither replaced nor removed by the cancelled run.
    EXPECT_TRUE(fs::is_fifo(m_dir / "H_fi.xls"));
    EXPECT_EQ(Entries(), 3u);
}

// The test holds the folder's lock, as another run does while it puts its
// files in place: the run waits for it, and a cancel ends the wait.
TEST_F(RunProgressTest, TheFilesGoInPlaceOnlyWhenNoOtherRunHoldsTheFolder)
{
    ASSERT_TRUE(Run(5, Segment(), 0).complete());
    const std::vector<std::string> before = Files();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled while it waits" : "waiting");
        // The folder itself, opened read-only, is the object the exclusive flock is taken on.
        int lock = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        int waiting = 0;
        const ElementRunOptions options = WithProgress([&](const ElementRunProgress& progress) {
            // Only reports with done equal to total count: these come after all the work, while
            // the run waits for the lock. The 20th such report acts.
            if (progress.done < progress.total || ++waiting != 20) {
                return true;
            }
            // While the test holds the lock, the old files stay in place.
            EXPECT_EQ(Files(), before) << "nothing in place while another holds the folder";
            if (!cancel) {
                ::close(lock);
                lock = -1;
            }
            return !cancel;
        });
        MaterialRecord record;
        FieldTableSet tables;
        const ElementRunResult result =
            CalculateFieldTables(ElementType::Segment, Segment(), 3, m_catalogue, record, tables, options);
        if (lock >= 0) {
            ::close(lock);
        }
        EXPECT_GE(waiting, 20);
        // Cancelled while waiting gives the old files unchanged; after the release the run
        // completes, and material 3 produces files that differ from the ones made with material 0.
        EXPECT_EQ(result.outcome, cancel ? ElementRunOutcome::Cancelled : ElementRunOutcome::Complete);
        EXPECT_EQ(Files() == before, cancel);
        EXPECT_EQ(Entries(), 3u);
    }
}

TEST_F(RunProgressTest, TwoRunsAtOnceIntoOneFolderLeaveTheFilesOfOne)
{
    // Two calculations whose files all differ, each alone first.
    const std::int32_t materials[2] = {0, 3};
    std::vector<std::string> alone[2];
    for (int k = 0; k < 2; ++k) {
        const fs::path dir = MakeDirectory("alone" + std::to_string(k));
        // Each run alone, single-threaded, in its own folder, gives the full set of files for that
        // material.
        ASSERT_TRUE(Run(5, Segment(), materials[k], 1, dir).complete());
        for (const char* name : kFiles) {
            alone[k].push_back(File(name, dir));
        }
    }
    for (std::size_t f = 0; f < 3; ++f) {
        // If any file were the same for both materials, a mix of the two runs' files could not be
        // detected.
        ASSERT_NE(alone[0][f], alone[1][f]) << kFiles[f];
    }
    for (int round = 0; round < 100; ++round) {
        // A fresh latch each round makes both threads start their runs at the same moment.
        std::latch start(2);
        const auto run = [&](std::int32_t material) {
            ElementRunOptions options;
            options.directory = m_dir;
            options.threads = 1;
            MaterialRecord record;
            FieldTableSet tables;
            start.arrive_and_wait();
            CalculateFieldTables(ElementType::Segment, Segment(), material, m_catalogue, record, tables, options);
        };
        std::thread first(run, materials[0]);
        std::thread second(run, materials[1]);
        first.join();
        second.join();
        const std::vector<std::string> files = Files();
        // All three files must come from one run, never some from each.
        ASSERT_TRUE(files == alone[0] || files == alone[1]) << "round " << round << ": the files of both runs";
        ASSERT_EQ(Entries(), 3u);
    }
}

// A run killed while it writes (a crash, "kill -9", the power gone) leaves
// the old files as they were; with unnamed temporary files nothing else.
class KilledRunTest : public RunProgressTest, public ::testing::WithParamInterface<TemporaryFiles> {};

TEST_P(KilledRunTest, LeavesTheOldFiles)
{
    // The child program writes named temporary files when it is given "named".
    const bool named = GetParam() == TemporaryFiles::Named;
    // HasUnnamedFiles probes the folder's file system; without unnamed files only the named
    // variant can run here.
    if (!named && !HasUnnamedFiles(m_dir)) {
        GTEST_SKIP() << "no unnamed files on this file system";
    }
    ASSERT_TRUE(Run(4, Plate(10, 20, 2), 0).complete());
    const std::vector<std::string> before = Files();
    // The names in the folder after a complete run: the three result files.
    const std::vector<std::string> three = FolderNames(m_dir);
    std::string program = KORVEX_ELEMENT_RUN_CHILD;
    std::string folder = m_dir.string();
    std::string kind = named ? "named" : "unnamed";
    // posix_spawn takes non-const char pointers, so the strings live in local std::string objects
    // and the list ends with nullptr.
    char* const argv[] = {program.data(), folder.data(), kind.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    // WUNTRACED makes waitpid return when the child stops, not only when it ends.
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    // The child ends with 3 when it finished without stopping, so any status other than stopped
    // means the moment during writing was missed.
    if (!WIFSTOPPED(status)) {
        FAIL() << "the run ended (status " << status << ") before it was caught writing its files";
    }
    // The folder's names while the child is stopped in the middle of writing.
    const std::vector<std::string> halfway = FolderNames(m_dir);
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(Files(), before);
    if (!named) {
        EXPECT_EQ(halfway, three) << "nothing named while the run writes";
        EXPECT_EQ(FolderNames(m_dir), three) << "nothing left behind";
        return;
    }
    // Why the named temporary files are only the fallback: they outlive a
    // killed run.
    EXPECT_EQ(FolderNames(m_dir), halfway);
    // The 3 result files plus one ".part" file for each of them.
    EXPECT_EQ(halfway.size(), 6u);
    for (const std::string& name : halfway) {
        EXPECT_TRUE(std::find(three.begin(), three.end(), name) != three.end() || name.ends_with(".part")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, KilledRunTest, ::testing::Values(TemporaryFiles::Unnamed, TemporaryFiles::Named),
                         [](const auto& info) { return testing_util::NameOf(info.param); });

// ------------------------------------------------------------ cells without value

TEST_F(ElementRunTest, PlateCellsWithoutValueAreNaNWhateverTheOrder)
{
    // Z1 on the upper face plane: no Hz anywhere; (10, 5) is a corner, refused.
    ElementParams p = Plate(10, 20, 2);
    p.X1_beg = 0.0f;
    p.X1_end = 10.0f;
    p.step_X1 = 2.5f;
    p.Y1_beg = -2.0f;
    p.Y1_end = 5.0f;
    p.step_Y1 = 3.5f;
    p.Z1 = 1.0f;
    // One thread, so the points are evaluated in a fixed order: X 0 to 10 by 2.5, Y -2, 1.5 and 5.
    ASSERT_TRUE(Run(4, p, 0, 1).complete());
    for (std::int32_t i = 0; i < m_tables.nAxis1; ++i) {
        for (std::int32_t j = 0; j < m_tables.nAxis2; ++j) {
            const float x = m_tables.pAxis1[static_cast<std::size_t>(i)];
            const float y = m_tables.pAxis2[static_cast<std::size_t>(j)];
            const auto at = static_cast<std::size_t>(j);
            // With Z1 on the face plane, no cell of the third table has a value.
            EXPECT_TRUE(std::isnan(m_tables.ppHfi(i)[at])) << x << " " << y;
            const bool corner = x == 10.0f && y == 5.0f;
            // For these rows, corner or (x = 10 and y < 5) is simply x = 10: Hr has no value on
            // the whole column x = 10.
            EXPECT_EQ(std::isnan(m_tables.ppHr(i)[at]), corner || (x == 10.0f && y < 5.0f)) << x << " " << y;
            // Hz has no value on the row y = 5.
            EXPECT_EQ(std::isnan(m_tables.ppHz(i)[at]), y == 5.0f) << x << " " << y;
        }
    }
    // The refused corner alone, as a grid of its own: the same, so no value
    // depends on the point evaluated before it.
    ElementParams one = p;
    // A 2 x 2 grid that starts at the corner (10, 5), so that point is evaluated first, with no
    // point before it.
    one.X1_beg = 10.0f;
    one.X1_end = 12.0f;
    one.step_X1 = 2.0f;
    one.Y1_beg = 5.0f;
    one.Y1_end = 6.0f;
    one.step_Y1 = 1.0f;
    ASSERT_TRUE(Run(4, one, 0, 1).complete());
    EXPECT_TRUE(std::isnan(m_tables.ppHr(0)[0]));
    EXPECT_TRUE(std::isnan(m_tables.ppHz(0)[0]));
    const std::string hfi = File("H_fi.xls");
    // A data line of H_fi.xls ends with two nan cells, each followed by a tab.
    EXPECT_NE(hfi.find("\tnan\tnan\t\r\n"), std::string::npos) << hfi;
}

// ------------------------------------------------------------ parallel and literal

ElementParams Larger(int type)
{
    switch (type) {
    case 1:
    case 2:
    case 3: {
        // The axial ring uses d = 0, a solid cylinder; the other ring types use d = 4.
        ElementParams p = Ring(type == 1 ? 0.0f : 4.0f, 10, 4);
        p.r_beg = 0.0f;
        p.r_end = 8.0f;
        p.step_r = 1.0f;
        p.z_beg = -3.0f;
        p.z_end = 3.0f;
        p.step_z = 1.5f;
        // fi_a 0.4 is set for all three ring types, though only the diametric ring is shown to
        // take an azimuth.
        p.fi_a = 0.4f;
        return p;
    }
    case 4: {
        ElementParams p = Plate(10, 20, 2);
        p.X1_beg = -14.0f;
        p.X1_end = 14.0f;
        p.step_X1 = 3.5f;
        p.Y1_beg = -7.0f;
        p.Y1_end = 7.0f;
        p.step_Y1 = 2.0f;
        // Z1 = 1.7 is off the face plane at 1 for H = 2, so the plate grid has values in all three
        // tables.
        p.Z1 = 1.7f;
        return p;
    }
    case 5: {
        ElementParams p = Segment();
        p.r_beg = 0.0f;
        p.r_end = 28.0f;
        p.step_r = 4.0f;
        p.z_beg = -4.0f;
        p.z_end = 4.0f;
        p.step_z = 2.0f;
        return p;
    }
    default: {
        ElementParams p = Trapezoid();
        p.X1_beg = -7.0f;
        p.X1_end = 7.0f;
        p.step_X1 = 1.75f;
        p.Y1_beg = -8.0f;
        p.Y1_end = 6.0f;
        p.step_Y1 = 2.0f;
        // A negative Z1 gives the trapezoid a grid below the origin's plane, unlike the Few grid.
        p.Z1 = -2.5f;
        return p;
    }
    }
}

// The parameter is the numeric type code, 1 to 6.
class EveryType : public ElementRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryType, ParallelEqualsSerialBitForBit)
{
    const int type = GetParam();
    const ElementParams p = Larger(type);
    const fs::path serialDir = MakeDirectory("serial");
    // One thread against 8 threads, material 7, each in its own folder.
    ASSERT_TRUE(Run(type, p, 7, 1, serialDir).complete());
    const FieldTableSet serial = m_tables;
    const fs::path parallelDir = MakeDirectory("parallel");
    ASSERT_TRUE(Run(type, p, 7, 8, parallelDir).complete());
    // Tables and files must be identical bit for bit, whatever the thread count.
    EXPECT_TRUE(SameBits(serial.pHrData, m_tables.pHrData));
    EXPECT_TRUE(SameBits(serial.pHzData, m_tables.pHzData));
    EXPECT_TRUE(SameBits(serial.pHfiData, m_tables.pHfiData));
    for (const char* name : kFiles) {
        EXPECT_EQ(File(name, serialDir), File(name, parallelDir)) << name;
    }
}

TEST_P(EveryType, FilesAsThePerFileRecomputationWritesThem)
{
    // The straightforward procedure with the straightforward kernels: every
    // file its own pass, the kernels evaluated again, iostream formatting.
    const int type = GetParam();
    const ElementParams p = Larger(type);
    MaterialRecord record;
    // The literal procedure takes the record directly, so the test fetches material 7 itself.
    m_catalogue.GetMaterialParams(7, record);
    FieldTableSet literal;
    const fs::path literalDir = MakeDirectory("literal");
    ASSERT_TRUE(literal::CalculateFieldTables(literal::LiteralKernels(), ElementTypeOfCode(type), p, record, literal,
                                              literalDir));
    ASSERT_TRUE(Run(type, p, 7).complete());
    // The working point and the counts must be equal, and the axes and the tables equal bit for
    // bit.
    EXPECT_EQ(m_tables.N, literal.N);
    EXPECT_EQ(m_tables.Hd, literal.Hd);
    EXPECT_EQ(m_tables.Md, literal.Md);
    EXPECT_EQ(m_tables.nAxis1, literal.nAxis1);
    EXPECT_EQ(m_tables.nAxis2, literal.nAxis2);
    EXPECT_TRUE(SameBits(m_tables.pAxis1, literal.pAxis1));
    EXPECT_TRUE(SameBits(m_tables.pAxis2, literal.pAxis2));
    EXPECT_TRUE(SameBits(m_tables.pHrData, literal.pHrData));
    EXPECT_TRUE(SameBits(m_tables.pHzData, literal.pHzData));
    EXPECT_TRUE(SameBits(m_tables.pHfiData, literal.pHfiData));
    for (const char* name : kFiles) {
        // Each file must be byte-identical to the one the literal procedure writes into its own
        // folder.
        EXPECT_EQ(File(name), ReadFile(literalDir / name)) << name;
    }
}

// Large enough that the points and the file lines are shared out among
// threads, and the lines written by whichever thread is next in order.
TEST_F(ElementRunTest, ALargePlateIsTheSameOnOneThreadAndOnMany)
{
    ElementParams p = Plate(10, 20, 2);
    p.X1_beg = -15.0f;
    p.X1_end = 15.0f;
    p.step_X1 = 0.1f;
    p.Y1_beg = -12.0f;
    p.Y1_end = 12.0f;
    p.step_Y1 = 0.08f;
    const fs::path serialDir = MakeDirectory("serial");
    ASSERT_TRUE(Run(4, p, 12, 1, serialDir).complete());
    const FieldTableSet serial = m_tables;
    // At least 300 x 300 points, as the test asserts, so that the points and the file lines really
    // are shared among the threads.
    ASSERT_GE(serial.nAxis1, 300);
    ASSERT_GE(serial.nAxis2, 300);
    // 3 and 8 threads, each into a fresh folder, compared with the one-thread run.
    for (const unsigned threads : {3u, 8u}) {
        const fs::path dir = MakeDirectory("threads" + std::to_string(threads));
        ASSERT_TRUE(Run(4, p, 12, threads, dir).complete());
        EXPECT_TRUE(SameBits(serial.pHrData, m_tables.pHrData));
        EXPECT_TRUE(SameBits(serial.pHzData, m_tables.pHzData));
        EXPECT_TRUE(SameBits(serial.pHfiData, m_tables.pHfiData));
        for (const char* name : kFiles) {
            EXPECT_EQ(File(name, serialDir), File(name, dir)) << name << ", " << threads << " threads";
        }
    }
}

// The column forms of the rings and the segment share a column's faces among
// its points; the columns left over after the threads' last whole round are
// cut in slices, one a thread (33 columns: one left over on 8 threads, 0 on
// 3; 14 columns: 2 left over on 3 threads). Rows symmetric about z = 0, so
// that the points of a cut column share faces across the cut.
TEST_F(ElementRunTest, ColumnFormsAreTheSameOnOneThreadAndOnMany)
{
    struct Case {
        int type;
        ElementParams p;
    };
    // r from rBeg to 8 by 0.25, z from -2 to 2 by 0.5: rows symmetric about z = 0.
    const auto grid = [](ElementParams p, float rBeg) {
        p.r_beg = rBeg;
        p.r_end = 8.0f;
        p.step_r = 0.25f;
        p.z_beg = -2.0f;
        p.z_end = 2.0f;
        p.step_z = 0.5f;
        return p;
    };
    // Starting at r = 0 gives 33 columns, and starting at 4.75 gives 14; the ring types and the
    // segment use both.
    const Case cases[] = {{1, grid(Ring(4, 10, 4), 0.0f)},  {2, grid(Ring(4, 10, 4), 0.0f)},
                          {3, grid(Ring(4, 10, 4), 0.0f)},  {5, grid(Segment(), 0.0f)},
                          {1, grid(Ring(4, 10, 4), 4.75f)}, {5, grid(Segment(), 4.75f)}};
    for (const Case& c : cases) {
        const fs::path serialDir = MakeDirectory("serial");
        ASSERT_TRUE(Run(c.type, c.p, 12, 1, serialDir).complete());
        const FieldTableSet serial = m_tables;
        for (const unsigned threads : {3u, 8u}) {
            // Names the type, the column count and the thread count, so a failure message shows
            // which cut of the columns went wrong.
            const std::string what = "type " + std::to_string(c.type) + ", " + std::to_string(serial.nAxis1) +
                                     " columns, " + std::to_string(threads) + " threads";
            const fs::path dir = MakeDirectory("threads" + std::to_string(threads));
            ASSERT_TRUE(Run(c.type, c.p, 12, threads, dir).complete());
            EXPECT_TRUE(SameBits(serial.pHrData, m_tables.pHrData)) << what;
            EXPECT_TRUE(SameBits(serial.pHzData, m_tables.pHzData)) << what;
            EXPECT_TRUE(SameBits(serial.pHfiData, m_tables.pHfiData)) << what;
            for (const char* name : kFiles) {
                EXPECT_EQ(File(name, serialDir), File(name, dir)) << name << ", " << what;
            }
        }
    }
}

// The instances are named Type1 to Type6.
INSTANTIATE_TEST_SUITE_P(Types, EveryType, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "Type" + std::to_string(info.param); });

}  // namespace
}  // namespace korvex
