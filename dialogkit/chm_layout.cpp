#include "dialogkit/chm_layout.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace dlgkit {
namespace {

using u64 = std::uint64_t;

constexpr u64 kItspLength = 0x54;
constexpr u64 kPmglHeader = 0x14;
constexpr u64 kPmgiHeader = 0x08;
constexpr u64 kSmallestPage = 0x20;
constexpr u64 kLongestName = 512;      // chmlib's CHM_MAX_PATHLEN
constexpr u64 kControlDataMin = 0x18;  // what chmlib's reading of it needs
constexpr u64 kControlDataMax = 256;   // chmlib reads it into a buffer of this size
constexpr u64 kResetTableLength = 0x28;
constexpr u64 kLargestBlock = u64{1} << 21;  // the largest LZX window
constexpr u64 kBlockSlack = 6144;            // chmlib's room for a block's compressed bytes

const QByteArray kResetTable =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
const QByteArray kControlData = "::DataSpace/Storage/MSCompressed/ControlData";

struct Entry {
    QByteArray name;
    u64 section = 0;
    u64 start = 0;
    u64 length = 0;
};

// `length` bytes from `offset` lie inside `size` bytes.
bool Fits(u64 offset, u64 length, u64 size)
{
    return offset <= size && length <= size - offset;
}

class Layout {
public:
    explicit Layout(QByteArrayView file) : m_file(file), m_size(static_cast<u64>(file.size())) {}

    bool IsSound() { return ReadHeaders() && ReadDirectory() && IndexHasNoLoop() && CompressionIsSound(); }

private:
    u64 Le(u64 at, int bytes) const
    {
        u64 value = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            value = value << 8 | static_cast<unsigned char>(m_file[static_cast<qsizetype>(at) + i]);
        }
        return value;
    }
    bool Marker(u64 at, const char* text) const
    {
        return Fits(at, 4, m_size) && m_file.sliced(static_cast<qsizetype>(at), 4) == QByteArrayView(text, 4);
    }

    // The variable-length number at `at`, which must end before `end`.
    std::optional<u64> EncInt(u64& at, u64 end) const
    {
        u64 value = 0;
        for (int bytes = 0; at < end && bytes < 10; ++bytes) {
            const auto byte = static_cast<unsigned char>(m_file[static_cast<qsizetype>(at++)]);
            value = value << 7 | (byte & 0x7Fu);
            if (byte < 0x80) {
                return value;
            }
        }
        return std::nullopt;
    }
    std::optional<QByteArray> Name(u64& at, u64 end) const
    {
        const std::optional<u64> length = EncInt(at, end);
        if (!length || *length > kLongestName || *length > end - at) {
            return std::nullopt;
        }
        const QByteArray name =
            m_file.sliced(static_cast<qsizetype>(at), static_cast<qsizetype>(*length)).toByteArray();
        at += *length;
        return name;
    }

    bool ReadHeaders()
    {
        if (!Marker(0, "ITSF") || !Fits(0, 0x58, m_size)) {
            return false;
        }
        const u64 version = Le(4, 4);
        if (version != 2 && !(version == 3 && Fits(0, 0x60, m_size))) {
            return false;
        }
        const u64 directory = Le(0x48, 8);
        const u64 directoryLength = Le(0x50, 8);
        m_data = version == 3 ? Le(0x58, 8) : directory + directoryLength;
        if (!Fits(directory, kItspLength, m_size) || !Marker(directory, "ITSP")) {
            return false;
        }
        m_pageLength = Le(directory + 0x10, 4);
        // chmlib starts a look-up at the first listing page for any root
        // below 0, not only for -1, the mark of a directory without index.
        m_indexRoot = static_cast<std::int32_t>(Le(directory + 0x1C, 4));
        if (m_indexRoot < 0) {
            m_indexRoot = static_cast<std::int32_t>(Le(directory + 0x20, 4));
        }
        if (m_pageLength < kSmallestPage || m_pageLength > m_size) {
            return false;
        }
        m_pages = directory + kItspLength;
        m_pageCount = (m_size - m_pages) / m_pageLength;
        return true;
    }

    bool ReadDirectory()
    {
        m_children.assign(m_pageCount, {});
        for (u64 page = 0; page < m_pageCount; ++page) {
            const u64 at = m_pages + page * m_pageLength;
            if (Marker(at, "PMGL") && !ReadListingPage(at)) {
                return false;
            }
            if (Marker(at, "PMGI") && !ReadIndexPage(at, page)) {
                return false;
            }
        }
        return true;
    }

    // Where the entries of the page at `at` end; `header` bytes of header.
    u64 EntriesEnd(u64 at, u64 header) const
    {
        const u64 free = Le(at + 4, 4);
        return free > m_pageLength - header ? at + header : at + m_pageLength - free;
    }

    bool ReadListingPage(u64 page)
    {
        const u64 end = EntriesEnd(page, kPmglHeader);
        for (u64 at = page + kPmglHeader; at < end;) {
            const std::optional<QByteArray> name = Name(at, end);
            const std::optional<u64> section = name ? EncInt(at, end) : std::nullopt;
            const std::optional<u64> start = section ? EncInt(at, end) : std::nullopt;
            const std::optional<u64> length = start ? EncInt(at, end) : std::nullopt;
            if (!length || *section > 1) {
                return false;
            }
            m_entries.push_back({name->toLower(), *section, *start, *length});
        }
        return true;
    }

    bool ReadIndexPage(u64 page, u64 index)
    {
        const u64 end = EntriesEnd(page, kPmgiHeader);
        for (u64 at = page + kPmgiHeader; at < end;) {
            const std::optional<QByteArray> name = Name(at, end);
            const std::optional<u64> child = name ? EncInt(at, end) : std::nullopt;
            if (!child) {
                return false;
            }
            // chmlib takes the page number as a signed 32-bit number; one
            // outside the directory ends its look-up.
            const auto number = static_cast<std::int32_t>(*child);
            if (number >= 0 && static_cast<u64>(number) < m_pageCount) {
                m_children[index].push_back(static_cast<u64>(number));
            }
        }
        return true;
    }

    // A look-up goes from the root page down through index pages; none may
    // lead back to one it came through.
    bool IndexHasNoLoop() const
    {
        if (m_indexRoot < 0 || static_cast<u64>(m_indexRoot) >= m_pageCount) {
            return true;
        }
        std::vector<int> state(m_pageCount, 0);  // 0 unseen, 1 on the path, 2 done
        std::vector<std::pair<u64, std::size_t>> path{{static_cast<u64>(m_indexRoot), 0}};
        state[path.back().first] = 1;
        while (!path.empty()) {
            auto& [page, next] = path.back();
            if (next == m_children[page].size()) {
                state[page] = 2;
                path.pop_back();
                continue;
            }
            const u64 child = m_children[page][next++];
            if (state[child] == 1) {
                return false;
            }
            if (state[child] == 0) {
                state[child] = 1;
                path.emplace_back(child, 0);
            }
        }
        return true;
    }

    bool CompressionIsSound() const
    {
        std::optional<u64> blockLength;
        std::optional<u64> blockCount;
        for (const Entry& e : m_entries) {
            if (e.section != 0) {
                continue;
            }
            if (e.name == kControlData.toLower() && !ControlDataIsSound(e)) {
                return false;
            }
            if (e.name == kResetTable.toLower() && !ResetTableIsSound(e, blockLength, blockCount)) {
                return false;
            }
        }
        // Every compressed object lies in the blocks the reset table lists:
        // a block beyond them would be read with a length from anywhere.
        const u64 span = blockLength && blockCount ? *blockLength * *blockCount : 0;
        for (const Entry& e : m_entries) {
            if (e.section == 1 && e.length > 0 && !Fits(e.start, e.length, span)) {
                return false;
            }
        }
        return true;
    }

    bool ControlDataIsSound(const Entry& e) const
    {
        const u64 at = m_data + e.start;
        if (e.length < kControlDataMin || e.length > kControlDataMax || at < m_data || !Fits(at, e.length, m_size)) {
            return false;
        }
        const auto version = static_cast<std::uint32_t>(Le(at + 8, 4));
        auto resetInterval = static_cast<std::uint32_t>(Le(at + 0x0C, 4));
        auto window = static_cast<std::uint32_t>(Le(at + 0x10, 4));
        const auto windowsPerReset = static_cast<std::uint32_t>(Le(at + 0x14, 4));
        if (version == 2) {  // counted in units of 32 KiB
            resetInterval *= 0x8000u;
            window *= 0x8000u;
        }
        if (window < (1u << 15) || window > (1u << 21) || (window & (window - 1)) != 0) {
            return false;
        }
        const std::uint32_t blocks = resetInterval / (window / 2) * windowsPerReset;
        return resetInterval % (window / 2) == 0 && blocks != 0;
    }

    bool ResetTableIsSound(const Entry& e, std::optional<u64>& blockLength, std::optional<u64>& blockCount) const
    {
        const u64 at = m_data + e.start;
        if (e.length < kResetTableLength || at < m_data || !Fits(at, kResetTableLength, m_size) || Le(at, 4) != 2) {
            return true;  // chmlib does not take it: nothing is decompressed
        }
        const u64 count = Le(at + 4, 4);
        const u64 table = at + Le(at + 0x0C, 4);
        const u64 compressed = Le(at + 0x18, 8);
        const u64 block = Le(at + 0x20, 8);
        if (block == 0 || block > kLargestBlock || count == 0 || !Fits(table, count * 8, m_size)) {
            return false;
        }
        // chmlib reads block b from its start to the next one's, the last
        // to the compressed length, into a buffer of block + kBlockSlack.
        for (u64 b = 0; b < count; ++b) {
            const u64 first = Le(table + 8 * b, 8);
            const u64 next = b + 1 < count ? Le(table + 8 * b + 8, 8) : compressed;
            if (next < first || next - first > block + kBlockSlack) {
                return false;
            }
        }
        blockLength = block;
        blockCount = count;
        return true;
    }

    QByteArrayView m_file;
    u64 m_size;
    u64 m_data = 0;        // where section 0 begins
    u64 m_pageLength = 0;  // of a directory page
    u64 m_pages = 0;       // where the directory's pages begin
    u64 m_pageCount = 0;   // whole pages in the file
    std::int32_t m_indexRoot = -1;
    std::vector<Entry> m_entries;
    std::vector<std::vector<u64>> m_children;  // of each index page
};

}  // namespace

bool ChmLayoutIsSound(QByteArrayView file)
{
    return Layout(file).IsSound();
}

}  // namespace dlgkit
