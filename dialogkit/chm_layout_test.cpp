/*
 * Builds small help files with the test writer, some intact and some with one header field patched
 * or one table bent, and checks each against an expected verdict. Every case must get the same
 * answer from ChmLayoutIsSound on the raw bytes and from ChmFile::Open on a copy written to disk.
 * The offsets patched below follow the layout MakeChm writes: a 0x60-byte file header, then the
 * 0x54-byte directory header, then the listing page.
 */
#include "dialogkit/chm_file.h"
#include "dialogkit/chm_layout.h"
#include "dialogkit/chm_test_writer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace dlgkit {
namespace {

using test::ChmObject;

// Where the test writer puts the directory header and its listing page.
constexpr qsizetype kItsp = 0x60;
// The listing page begins right after the 0x54-byte directory header, at 0x60 + 0x54 = 0xB4.
constexpr qsizetype kFirstPage = kItsp + 0x54;

// Takes the file by value and returns the patched copy, so patches can be nested as in the
// negative-root case.
QByteArray Patched(QByteArray file, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        // Writes `value` little-endian over the four bytes at `at`, the byte order MakeChm's PutLE
        // uses.
        file[at + i] = char((value >> (8 * i)) & 0xFF);
    }
    return file;
}

std::uint32_t U32(const QByteArray& file, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Reads the four bytes at `at` as little-endian, starting from the most significant byte
        // at at + 3.
        value = value << 8 | static_cast<unsigned char>(file[at + i]);
    }
    return value;
}

const QByteArray kSystem = test::ChmSystemData("a.htm", "Help");
const QByteArray kPage = "<p>A page</p>";

QList<ChmObject> Stored()
{
    return {{"/#SYSTEM", kSystem}, {"/a.htm", kPage}};
}

// A compressed section as a compiler writes its tables: a window of 64 KiB
// reset every two blocks of 32 KiB; "/c.htm" in the first block.
QList<ChmObject> Compressed(const QByteArray& control = test::LzxControlData(2, 2, 2, 1),
                            const QByteArray& resetTable = test::LzxResetTable(0x8000, 300, {0, 200}),
                            std::uint64_t compressedStart = 0)
{
    // Each entry's offset is where the stored data ends so far, so "/c.htm" declares 100 bytes at
    // that offset in section 1. The third parameter becomes "/d.htm"'s section number; its default
    // of 0 makes it an empty stored object.
    return {{"/#SYSTEM", kSystem},
            {test::kChmControlData, control},
            {test::kChmResetTable, resetTable},
            {test::kChmContent, QByteArray(300, 'z')},
            {"/c.htm", QByteArray(), std::uint64_t{100}, std::uint64_t{1}},
            {"/d.htm", QByteArray(), std::uint64_t{0}, compressedStart}};
}

struct LayoutCase {
    const char* name;
    std::function<QByteArray()> file;
    // The verdict both the layout check and the reader must give.
    bool sound;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChmLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChmLayout, IsGivenToTheLibraryOnlyWhenItCanBeFollowedSafely)
{
    const LayoutCase& c = GetParam();
    const QByteArray file = c.file();
    EXPECT_EQ(ChmLayoutIsSound(file), c.sound);

    // The directory and the file written into it are removed when `dir` goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("case.CHM");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    ChmFile chm;
    EXPECT_EQ(chm.Open(path), c.sound) << "the reader refuses the file whole";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChmLayout,
    ::testing::Values(
        LayoutCase{"StoredPages", [] { return test::MakeChm(Stored()); }, true},
        LayoutCase{"CompressedSection", [] { return test::MakeChm(Compressed()); }, true},
        LayoutCase{"NoFileHeader", [] { return test::MakeChm(Stored()).mid(4); }, false},
        LayoutCase{"PagesLongerThanTheFile", [] { return Patched(test::MakeChm(Stored()), kItsp + 0x10, 0xFFFFFFFFu); },
                   false},
        LayoutCase{"PagesOfNoLength", [] { return Patched(test::MakeChm(Stored()), kItsp + 0x10, 0); }, false},
        LayoutCase{"DirectoryBeyondTheFile", [] { return Patched(test::MakeChm(Stored()), 0x48, 0x7FFFFFFFu); }, false},
        LayoutCase{"UnknownSection",
                   [] {
                       // The writer's sections are 0 for stored and 1 for compressed; section 2
                       // names neither.
                       return test::MakeChm({{"/a.htm", kPage, std::nullopt, 2}});
                   },
                   false},
        LayoutCase{"NameLongerThan512Bytes",
                   [] {
                       // With its leading slash, this name is 513 bytes long.
                       return test::MakeChm({{"/" + QByteArray(512, 'a'), kPage}});
                   },
                   false},
        LayoutCase{"NameOf512Bytes",
                   [] {
                       return test::MakeChm({{"/" + QByteArray(511, 'a'), kPage}});
                   },
                   true},
        LayoutCase{"EntryCutByThePagesEnd",
                   [] {
                       const QByteArray file = test::MakeChm(Stored());
                       // The listing page's free-space field is patched one larger, which shrinks
                       // the room for entries by one byte and cuts the last entry's final byte.
                       return Patched(file, kFirstPage + 4, U32(file, kFirstPage + 4) + 1);
                   },
                   false},
        LayoutCase{"IndexPageLeadingToItself",
                   [] {
                       return test::MakeChm(Stored(), QByteArray(), {0x1000, true});
                   },
                   false},
        LayoutCase{"IndexPageLeadingToItselfFromANegativeRoot",
                   [] {
                       // Any root below 0 sends the look-up to the first
                       // listing page, which is here the index page.
                       const QByteArray loop = test::MakeChm(Stored(), QByteArray(), {0x1000, true});
                       // Offset 0x1C holds the index's root page, patched to -129 as a signed
                       // number. Offset 0x20 holds the first listing page, patched to 1, the index
                       // page.
                       return Patched(Patched(loop, kItsp + 0x1C, 0xFFFFFF7Fu), kItsp + 0x20, 1);
                   },
                   false},
        LayoutCase{"ControlDataWindowOfOneByte",
                   [] { return test::MakeChm(Compressed(test::LzxControlData(1, 0x10000, 1, 1))); }, false},
        LayoutCase{"ControlDataWindowBeyondTheDecoder",
                   [] { return test::MakeChm(Compressed(test::LzxControlData(2, 128, 128, 1))); }, false},
        LayoutCase{"ControlDataWithoutWindowsPerReset",
                   [] { return test::MakeChm(Compressed(test::LzxControlData(2, 2, 2, 0))); }, false},
        LayoutCase{"ControlDataTooShort",
                   [] { return test::MakeChm(Compressed(test::LzxControlData(2, 2, 2, 1).left(20))); }, false},
        LayoutCase{"ResetTableWithBlocksOfNoLength",
                   [] {
                       return test::MakeChm(
                           Compressed(test::LzxControlData(2, 2, 2, 1), test::LzxResetTable(0, 300, {0, 200})));
                   },
                   false},
        LayoutCase{"CompressedBlockLongerThanItsBuffer",
                   [] {
                       return test::MakeChm(Compressed(test::LzxControlData(2, 2, 2, 1),
                                                       test::LzxResetTable(0x8000, 0x10000, {0, 200})));
                   },
                   false},
        LayoutCase{"CompressedBlocksOutOfOrder",
                   [] {
                       return test::MakeChm(
                           Compressed(test::LzxControlData(2, 2, 2, 1), test::LzxResetTable(0x8000, 300, {200, 100})));
                   },
                   false},
        LayoutCase{"CompressedObjectBeyondTheBlocks",
                   [] {
                       return test::MakeChm(Compressed(test::LzxControlData(2, 2, 2, 1),
                                                       test::LzxResetTable(0x8000, 300, {0, 200}), 0x10000 - 50));
                   },
                   false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dlgkit
