/*
 * Tests of ResultFile, each in a folder of its own under the system's temporary directory.
 * ReplacementTest runs its cases twice: once with unnamed temporaries and once with named ones
 * forced through result_files_detail::UseNamedTemporaryFiles. The unnamed run is skipped where
 * that folder's file system has no unnamed files. The cases check what reaches the file only at
 * Commit, what Discard and destruction leave, where symbolic links lead, which names are refused
 * with which system text, and how devices and pipes are written in place. PipeTest puts a FIFO at
 * "Hr.xls"; work that may hang on it runs on another thread that Await watches.
 */
#include "core/results/result_files.h"

#include "core/results/result_files_test_util.h"
#include "core/runtime/parallel_grid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvex {
namespace {

namespace fs = std::filesystem;
using testing_util::FolderNames;
using testing_util::HasUnnamedFiles;
using testing_util::TemporaryFiles;

// Reads the whole file in binary, so CR LF stays as written; a path that cannot be opened reads as
// an empty string.
std::string ReadPath(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `count` lines of some 40 bytes each, and the text they make in a file.
std::pair<std::vector<std::string>, std::string> Lines(int count)
{
    // Line k is its number followed by three fixed fields and a tab, e.g.
    // "0\t0.123456\t1.23457e+06\t-0.000123457\t"; the text adds "\r\n" after each line, as
    // WriteLine does.
    std::vector<std::string> lines;
    std::string text;
    for (int k = 0; k < count; ++k) {
        lines.push_back(std::to_string(k) + "\t0.123456\t1.23457e+06\t-0.000123457\t");
        text += lines.back() + "\r\n";
    }
    return {lines, text};
}

class ResultFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A random number in the folder's name keeps tests that run at the same time out of each
        // other's folders.
        m_dir =
            std::filesystem::temp_directory_path() / ("korvex_result_file_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Read(const std::string& name) const { return ReadPath(m_dir / name); }
    void Put(const fs::path& path, const std::string& text) const
    {
        // An absolute `path` replaces m_dir entirely, as in the link cases that pass dir /
        // leadsTo.
        std::ofstream out(m_dir / path, std::ios::binary);
        out << text;
    }

    fs::path m_dir;
};

// Tests of what the temporary file changes, with an unnamed one and with a
// named one (as on a file system without unnamed files).
class ReplacementTest : public ResultFileTest, public ::testing::WithParamInterface<TemporaryFiles> {
protected:
    void SetUp() override
    {
        ResultFileTest::SetUp();
        // Set before any ResultFile is made, since OpenTemporary reads the flag when the file is
        // opened.
        result_files_detail::UseNamedTemporaryFiles(GetParam() == TemporaryFiles::Named);
        // Without unnamed files ResultFile falls back to a named one, and this run would test the
        // wrong kind.
        if (GetParam() == TemporaryFiles::Unnamed && !HasUnnamedFiles(m_dir)) {
            GTEST_SKIP() << "no unnamed files on this file system";
        }
    }
    void TearDown() override
    {
        // The flag is one for the whole process, so it is reset before the next test.
        result_files_detail::UseNamedTemporaryFiles(false);
        ResultFileTest::TearDown();
    }
};

TEST_P(ReplacementTest, LinesEndInCarriageReturnLineFeedAndReachTheFileAtOnce)
{
    // The mask applies while the constructor creates the temporary with 0666: 0666 & ~027 gives
    // 0640, owner read and write plus group read, which the check at the end expects.
    const mode_t mask = ::umask(027);
    ResultFile file(m_dir, "Hr.xls");
    ::umask(mask);
    file.WriteLine("Z \\ R\t0\t");
    const fs::path writing = file.writingPath();
    ASSERT_FALSE(writing.empty());
    // An unnamed file is read through /proc/self/fd/N, so the lines are visible before the file
    // has any name.
    EXPECT_EQ(ReadPath(writing), "Z \\ R\t0\t\r\n");  // handed to the system while still open
    const std::vector<std::string> whileWriting = FolderNames(m_dir);
    if (GetParam() == TemporaryFiles::Unnamed) {
        EXPECT_TRUE(whileWriting.empty()) << "nothing has a name before the file is complete";
    } else {
        ASSERT_EQ(whileWriting.size(), 1u);
        EXPECT_EQ(writing, m_dir / whileWriting[0]) << "beside the file, so the rename cannot cross devices";
        EXPECT_TRUE(whileWriting[0].starts_with("Hr.xls.") && whileWriting[0].ends_with(".part")) << whileWriting[0];
    }
    file.WriteLine("1\t2\t");
    // For an unnamed file, Commit links it under a fresh ".part" name and renames that over
    // "Hr.xls"; for a named one, it closes the file and then renames it.
    file.Commit();
    EXPECT_EQ(Read("Hr.xls"), "Z \\ R\t0\t\r\n1\t2\t\r\n");
    EXPECT_TRUE(file.problem().empty());
    EXPECT_EQ(FolderNames(m_dir), std::vector<std::string>{"Hr.xls"});
    EXPECT_EQ(fs::status(m_dir / "Hr.xls").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "a new file's permissions are those creating it gives, under the process's mask";
}

TEST_P(ReplacementTest, AnEarlierFileStaysUntilCommitWhichMayEmptyIt)
{
    // A second case below, `dropped`, is destroyed without Commit; the destructor's Discard must
    // leave the old text just as an explicit Discard does.
    Put("Hz.xls", "earlier calculation");
    {
        ResultFile discarded(m_dir, "Hz.xls");
        discarded.WriteLine("1\t");
        discarded.Discard();
        EXPECT_EQ(Read("Hz.xls"), "earlier calculation");
        ResultFile dropped(m_dir, "Hz.xls");
        dropped.WriteLine("2\t");
    }  // destroyed without Commit
    EXPECT_EQ(Read("Hz.xls"), "earlier calculation");
    EXPECT_EQ(FolderNames(m_dir), std::vector<std::string>{"Hz.xls"}) << "no temporary file is left behind";

    ResultFile file(m_dir, "Hz.xls");
    EXPECT_EQ(Read("Hz.xls"), "earlier calculation");
    // No lines were written, so the empty temporary replaces the earlier text.
    file.Commit();
    EXPECT_EQ(Read("Hz.xls"), "");
    EXPECT_EQ(FolderNames(m_dir), std::vector<std::string>{"Hz.xls"});
}

// A chain of symbolic links from "Hr.xls" in a folder of its own: each link
// is a name and where it points, "@" standing for the folder's absolute path.
struct LinkCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;
    const char* leadsTo;  // the file the lines must reach
    bool exists;          // whether it holds an earlier file
};

// Last case traced: Hr.xls leads to dir/elsewhere/next.lnk, whose relative target is joined to its
// own folder, giving dir/elsewhere/../further/new.xls, i.e. further/new.xls.
const LinkCase kLinkCases[] = {
    {"a file elsewhere, by its absolute path", {{"Hr.xls", "@/elsewhere/Hz.xls"}}, "elsewhere/Hz.xls", true},
    {"a file elsewhere, by a relative path", {{"Hr.xls", "elsewhere/Hz.xls"}}, "elsewhere/Hz.xls", true},
    {"a file not there yet, by its absolute path", {{"Hr.xls", "@/elsewhere/new.xls"}}, "elsewhere/new.xls", false},
    {"a file not there yet, by a relative path", {{"Hr.xls", "elsewhere/new.xls"}}, "elsewhere/new.xls", false},
    {"a file not there yet, through a link in another folder, relative to that folder",
     {{"Hr.xls", "elsewhere/next.lnk"}, {"elsewhere/next.lnk", "../further/new.xls"}},
     "further/new.xls",
     false},
};

TEST_P(ReplacementTest, TheLinesGoWhereALinkLeadsAndTheLinkStays)
{
    for (std::size_t k = 0; k < std::size(kLinkCases); ++k) {
        const LinkCase& c = kLinkCases[k];
        SCOPED_TRACE(c.what);
        const fs::path dir = m_dir / std::to_string(k);
        fs::create_directories(dir / "elsewhere");
        fs::create_directories(dir / "further");
        for (const auto& [name, to] : c.links) {
            std::string target = to;
            // "@" becomes the case's folder, which gives an absolute link target.
            if (target.starts_with('@')) {
                target = dir.string() + target.substr(1);
            }
            fs::create_symlink(target, dir / name);
        }
        if (c.exists) {
            Put(dir / c.leadsTo, "old");
            // 0640 on the old file; Open copies st_mode & 07777 onto the replacement with fchmod,
            // which the check below expects.
            fs::permissions(dir / c.leadsTo, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        ResultFile file(dir, "Hr.xls");
        file.WriteLine("new");
        file.Commit();
        EXPECT_TRUE(file.problem().empty()) << file.problem();
        // The rename happens in the final target's folder under its own leaf name, so the link at
        // "Hr.xls" is never touched.
        EXPECT_TRUE(fs::is_symlink(dir / "Hr.xls"));
        EXPECT_EQ(ReadPath(dir / c.leadsTo), "new\r\n");
        if (c.exists) {
            EXPECT_EQ(fs::status(dir / c.leadsTo).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
                << "the replacement keeps the old file's permissions";
        }
        const fs::path folder = (dir / c.leadsTo).parent_path();
        std::vector<std::string> files = FolderNames(folder);
        // Links are not files a run writes, so only regular entries are counted, and exactly the
        // target must remain.
        std::erase_if(files, [&](const std::string& name) { return fs::is_symlink(folder / name); });
        EXPECT_EQ(files, std::vector<std::string>{fs::path(c.leadsTo).filename().string()})
            << "no temporary file is left beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacementTest,
                         ::testing::Values(TemporaryFiles::Unnamed, TemporaryFiles::Named),
                         [](const auto& info) { return testing_util::NameOf(info.param); });

TEST_F(ResultFileTest, LinesThatEndAlreadyAreWrittenInTheirOrder)
{
    std::vector<std::string> texts;
    std::string expected = "Y \\ X\t\r\n";
    // 1300 lines in batches of at most 512 make three calls to WriteAll: 512, 512 and 276 lines.
    for (int k = 0; k < 1300; ++k) {  // more than one call to the system takes
        texts.push_back(std::to_string(k) + "\t\r\n");
        expected += texts.back();
    }
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    ResultFile file(m_dir, "Hr.xls");
    file.WriteLine("Y \\ X\t");
    file.WriteEndedLines(lines);
    // An empty span writes nothing, as the batch loop never runs.
    file.WriteEndedLines({});
    file.Commit();
    EXPECT_EQ(Read("Hr.xls"), expected);
}

// Names that lead nowhere a file can be written: each is refused at once
// with the system's reason, and the folder is left as it was.
struct RefusedCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;
    const char* directory;  // a folder made at this name, or null
    const char* reason;
};

TEST_F(ResultFileTest, ANameThatLeadsNowhereWritableSaysWhyAndDiscardsWhatIsWritten)
{
    // In "a link into a folder that does not exist", FollowLinks accepts the missing end and
    // OpenTemporary fails to open the folder "missing". A link to itself runs past the 40 hops
    // FollowLinks takes and gives ELOOP.
    const RefusedCase cases[] = {
        {"a folder", {}, "Hr.xls", "Is a directory"},
        {"a link to a folder", {{"Hr.xls", "elsewhere"}}, "elsewhere", "Is a directory"},
        {"a link to itself", {{"Hr.xls", "Hr.xls"}}, nullptr, "Too many levels of symbolic links"},
        {"two links to each other",
         {{"Hr.xls", "b.lnk"}, {"b.lnk", "Hr.xls"}},
         nullptr,
         "Too many levels of symbolic links"},
        {"a link into a folder that does not exist",
         {{"Hr.xls", "missing/Hr.xls"}},
         nullptr,
         "No such file or directory"},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const RefusedCase& c = cases[k];
        SCOPED_TRACE(c.what);
        const fs::path dir = m_dir / std::to_string(k);
        fs::create_directories(dir);
        if (c.directory != nullptr) {
            fs::create_directory(dir / c.directory);
        }
        for (const auto& [name, to] : c.links) {
            fs::create_symlink(to, dir / name);
        }
        const std::vector<std::string> before = FolderNames(dir);
        ResultFile file(dir, "Hr.xls");
        file.WriteLine("1\t");
        file.Commit();
        EXPECT_EQ(file.name(), "Hr.xls");
        EXPECT_EQ(file.problem(), c.reason);
        // Every refusal comes before any temporary is made, so the folder's names are those from
        // before.
        EXPECT_EQ(FolderNames(dir), before);
        EXPECT_EQ(fs::is_symlink(dir / "Hr.xls"), !c.links.empty());
    }
}

TEST_F(ResultFileTest, AProtectedFileIsLeftAsItIs)
{
    // Root passes the write-access check in Open even on a file without a write bit.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write any file";
    }
    Put("Hr.xls", "protected");
    std::filesystem::permissions(m_dir / "Hr.xls", std::filesystem::perms::owner_read);
    ResultFile file(m_dir, "Hr.xls");
    file.WriteLine("1\t");
    file.Commit();
    EXPECT_EQ(file.problem(), "Permission denied");
    EXPECT_EQ(Read("Hr.xls"), "protected");
}

// ------------------------------------------------------- devices and pipes

TEST_F(ResultFileTest, ADeviceIsWrittenInPlaceAndAFailedWriteReported)
{
    // /dev/null takes every write, so the problem stays empty. /dev/full fails the first write
    // with ENOSPC, and the second WriteLine then returns at once because a problem is already
    // kept.
    const std::pair<const char*, const char*> devices[] = {{"/dev/null", ""}, {"/dev/full", "No space left on device"}};
    for (const auto& [device, reason] : devices) {
        SCOPED_TRACE(device);
        if (!fs::exists(device)) {
            continue;
        }
        fs::remove(m_dir / "Hr.xls");
        fs::create_symlink(device, m_dir / "Hr.xls");
        ResultFile file(m_dir, "Hr.xls");
        // The link's target is absolute, so FollowLinks ends at the device path itself, and
        // OpenInPlace keeps that path.
        EXPECT_EQ(file.writingPath(), device);
        file.WriteLine("1\t");
        file.WriteLine("2\t");
        file.Commit();
        EXPECT_EQ(file.problem(), reason);
        EXPECT_TRUE(fs::is_symlink(m_dir / "Hr.xls"));
        EXPECT_EQ(FolderNames(m_dir), std::vector<std::string>{"Hr.xls"});
    }
}

class PipeTest : public ResultFileTest {
protected:
    void SetUp() override
    {
        ResultFileTest::SetUp();
        // A FIFO is not a regular file, so ResultFile writes it in place.
        ASSERT_EQ(::mkfifo((m_dir / "Hr.xls").c_str(), 0644), 0);
    }
    void TearDown() override
    {
        CloseReader();
        ResultFileTest::TearDown();
    }
    // Opens the pipe's reading end, without waiting for a writer.
    void OpenReader() { m_reader = ::open((m_dir / "Hr.xls").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
    void CloseReader()
    {
        if (m_reader >= 0) {
            ::close(m_reader);
            m_reader = -1;
        }
    }
    // Waits for `work`, done on a thread of its own, to end. Should it hang,
    // on the pipe, a reader that takes everything lets it end, so that the
    // test fails instead of holding up the rest.
    template <class Work>
    auto Await(std::future<Work>& work)
    {
        if (work.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "held up by the pipe";
            // A nonblocking reader that keeps emptying the pipe lets a write held in AwaitRoom go
            // on, so the held work can end.
            const int drain = ::open((m_dir / "Hr.xls").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            char buffer[65536];
            while (work.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
                while (::read(drain, buffer, sizeof buffer) > 0) {
                }
            }
            ::close(drain);
        }
        return work.get();
    }

    int m_reader = -1;
};

TEST_F(PipeTest, WithoutAReaderItIsRefusedAtOnce)
{
    // On its own thread in case the open waits. It does not: with O_NONBLOCK and no reader the
    // open fails with ENXIO.
    std::future<std::string> opened = std::async(std::launch::async, [this] {
        ResultFile file(m_dir, "Hr.xls");
        file.WriteLine("1\t");
        file.Commit();
        return file.problem();
    });
    EXPECT_EQ(Await(opened), "No such device or address");
    EXPECT_TRUE(fs::is_fifo(m_dir / "Hr.xls"));
}

TEST_F(PipeTest, AReaderGetsTheLinesAlsoWhenItTakesThemSlowerThanTheyComeOut)
{
    OpenReader();
    ResultFile file(m_dir, "Hr.xls");
    ASSERT_TRUE(file.problem().empty()) << file.problem();
    ::fcntl(m_reader, F_SETFL, 0);  // now that a writer holds the pipe, the reads may wait
    std::future<std::string> received = std::async(std::launch::async, [this] {
        std::string text;
        char buffer[4096];
        // read returns 0 only when no writer is left, which is after Commit closes the pipe; the
        // 50 µs pause lets the pipe fill, so writes meet EAGAIN and wait in AwaitRoom.
        for (ssize_t n; (n = ::read(m_reader, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return text;
    });
    // 10000 lines of some 40 bytes is about 400 kilobytes.
    const auto [lines, text] = Lines(10000);  // far more than the pipe holds
    for (const std::string& line : lines) {
        file.WriteLine(line);
    }
    file.Commit();  // closes it: the reader sees the end
    EXPECT_TRUE(file.problem().empty()) << file.problem();
    EXPECT_EQ(Await(received), text);
    EXPECT_TRUE(fs::is_fifo(m_dir / "Hr.xls"));
}

TEST_F(PipeTest, AReaderThatTakesNothingHoldsTheWritesOnlyUntilAStop)
{
    OpenReader();
    RunControl control;
    ResultFile file(m_dir, "Hr.xls", &control);
    // The reader never reads, so once the pipe is full each write waits in AwaitRoom. Whether the
    // stop comes before or after the pipe fills, the waiting write fails with ECANCELED, and later
    // lines are dropped.
    std::future<void> writing = std::async(std::launch::async, [&file] {
        const auto lines = Lines(10000).first;
        for (const std::string& line : lines) {
            file.WriteLine(line);
        }
    });
    control.RequestStop();
    Await(writing);
    EXPECT_FALSE(file.problem().empty()) << "the rest was not written";
}

TEST_F(PipeTest, AReaderThatHasGoneFailsTheWriteAndLeavesTheProgramRunning)
{
    OpenReader();
    ResultFile file(m_dir, "Hr.xls");
    // With no reader left, writev fails with EPIPE; WriteSome blocks SIGPIPE around it and takes
    // the raised signal with sigtimedwait.
    CloseReader();
    file.WriteLine("1\t");
    file.Commit();
    EXPECT_EQ(file.problem(), "Broken pipe");
    sigset_t pending;
    ::sigpending(&pending);
    // The signal was taken from the pending set, not left for the program to receive once it is
    // unblocked.
    EXPECT_EQ(::sigismember(&pending, SIGPIPE), 0) << "no signal left waiting for the program";
}

}  // namespace
}  // namespace korvex
