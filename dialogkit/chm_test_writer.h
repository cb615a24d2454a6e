// Writes small compiled help files for tests of the help reader: a version-3
// header, a directory of one listing page and the objects stored
// uncompressed one after the other, each entry declaring whatever length a
// test gives it.
#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>
#include <utility>

namespace dlgkit::test {

struct ChmObject {
    ChmObject(QByteArray name_, QByteArray contents_, std::optional<std::uint64_t> declaredLength_ = std::nullopt,
              std::uint64_t section_ = 0)
        : name(std::move(name_)), contents(std::move(contents_)), declaredLength(declaredLength_), section(section_)
    {
    }

    QByteArray name;      // "/#SYSTEM", "/a.htm"
    QByteArray contents;  // stored in section 0, whatever `section` says
    // The length the directory declares; without one, the contents' size.
    std::optional<std::uint64_t> declaredLength;
    std::uint64_t DeclaredLength() const
    {
        return declaredLength.value_or(static_cast<std::uint64_t>(contents.size()));
    }
    // The section the directory names: 0 stored, 1 compressed.
    std::uint64_t section;
};

// What else a test file may declare.
struct ChmLayoutOptions {
    std::uint32_t pageLength = 0x1000;  // of a directory page
    // The directory's root is an index page that leads to itself.
    bool indexLoop = false;
};

namespace chm_detail {

inline void PutLE(QByteArray& b, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        b.append(char((v >> (8 * i)) & 0xFF));
    }
}

// The directory's variable-length numbers: 7 bits a byte, most significant
// first, the high bit set on every byte but the last.
inline void PutEncInt(QByteArray& b, std::uint64_t v)
{
    QByteArray groups;
    do {
        groups.prepend(char(v & 0x7F));
        v >>= 7;
    } while (v != 0);
    for (qsizetype i = 0; i + 1 < groups.size(); ++i) {
        groups[i] = char(groups[i] | 0x80);
    }
    b += groups;
}

}  // namespace chm_detail

// A #SYSTEM object naming the default topic and the title.
inline QByteArray ChmSystemData(const QByteArray& defaultTopic, const QByteArray& title)
{
    QByteArray b;
    chm_detail::PutLE(b, 3, 4);  // version
    for (const auto& [code, text] : {std::pair{2, defaultTopic}, std::pair{3, title}}) {
        const QByteArray data = text + '\0';
        chm_detail::PutLE(b, static_cast<std::uint64_t>(code), 2);
        chm_detail::PutLE(b, static_cast<std::uint64_t>(data.size()), 2);
        b += data;
    }
    return b;
}

// The compression's control data: version 2 counts the window and the
// reset interval in units of 32 KiB.
inline QByteArray LzxControlData(std::uint32_t version, std::uint32_t resetInterval, std::uint32_t window,
                                 std::uint32_t windowsPerReset)
{
    QByteArray b;
    chm_detail::PutLE(b, 6, 4);
    b += "LZXC";
    for (const std::uint32_t v : {version, resetInterval, window, windowsPerReset, 0u}) {
        chm_detail::PutLE(b, v, 4);
    }
    return b;
}

// The compression's reset table: where each compressed block starts.
inline QByteArray LzxResetTable(std::uint64_t blockLength, std::uint64_t compressedLength,
                                const QList<std::uint64_t>& blockStarts)
{
    QByteArray b;
    chm_detail::PutLE(b, 2, 4);  // version
    chm_detail::PutLE(b, static_cast<std::uint64_t>(blockStarts.size()), 4);
    chm_detail::PutLE(b, 8, 4);
    chm_detail::PutLE(b, 0x28, 4);  // where the table begins
    chm_detail::PutLE(b, blockLength * static_cast<std::uint64_t>(blockStarts.size()), 8);
    chm_detail::PutLE(b, compressedLength, 8);
    chm_detail::PutLE(b, blockLength, 8);
    for (const std::uint64_t start : blockStarts) {
        chm_detail::PutLE(b, start, 8);
    }
    return b;
}

inline const QByteArray kChmResetTable =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
inline const QByteArray kChmControlData = "::DataSpace/Storage/MSCompressed/ControlData";
inline const QByteArray kChmContent = "::DataSpace/Storage/MSCompressed/Content";

// `objects` stored in their order; with `tail`, bytes after the last object.
inline QByteArray MakeChm(const QList<ChmObject>& objects, const QByteArray& tail = QByteArray(),
                          const ChmLayoutOptions& options = {})
{
    using chm_detail::PutEncInt;
    using chm_detail::PutLE;
    constexpr std::uint64_t kItsfLength = 0x60;
    constexpr std::uint64_t kItspLength = 0x54;
    const std::uint64_t kBlockLength = options.pageLength;
    constexpr std::uint64_t kPmglHeader = 0x14;
    const std::uint64_t pages = options.indexLoop ? 2 : 1;

    QByteArray entries;
    QByteArray data;
    for (const ChmObject& o : objects) {
        PutEncInt(entries, static_cast<std::uint64_t>(o.name.size()));
        entries += o.name;
        PutEncInt(entries, o.section);
        PutEncInt(entries, static_cast<std::uint64_t>(data.size()));
        PutEncInt(entries, o.DeclaredLength());
        data += o.contents;
    }
    data += tail;

    QByteArray b("ITSF", 4);
    PutLE(b, 3, 4);
    PutLE(b, kItsfLength, 4);
    PutLE(b, 1, 4);
    PutLE(b, 0, 4);             // time stamp
    PutLE(b, 0x409, 4);         // language
    b += QByteArray(32, '\0');  // two GUIDs
    PutLE(b, 0, 8);             // header section 0: not read
    PutLE(b, 0, 8);
    PutLE(b, kItsfLength, 8);  // directory
    PutLE(b, kItspLength + pages * kBlockLength, 8);
    PutLE(b, kItsfLength + kItspLength + pages * kBlockLength, 8);  // content section 0

    b += QByteArray("ITSP", 4);
    PutLE(b, 1, 4);
    PutLE(b, kItspLength, 4);
    PutLE(b, 10, 4);
    PutLE(b, kBlockLength, 4);
    PutLE(b, 2, 4);                                    // quick-reference density
    PutLE(b, 1, 4);                                    // index depth
    PutLE(b, options.indexLoop ? 1 : 0xFFFFFFFFu, 4);  // the index's root page, if any
    PutLE(b, 0, 4);                                    // first listing page
    PutLE(b, 0, 4);                                    // last listing page
    PutLE(b, pages, 4);
    PutLE(b, 0xFFFFFFFFu, 4);
    PutLE(b, 0x409, 4);
    b += QByteArray(32, '\0');

    QByteArray page("PMGL", 4);
    PutLE(page, kBlockLength - kPmglHeader - static_cast<std::uint64_t>(entries.size()), 4);  // free space
    PutLE(page, 0, 4);
    PutLE(page, 0xFFFFFFFFu, 4);  // no previous page
    PutLE(page, 0xFFFFFFFFu, 4);  // no next page
    page += entries;
    page += QByteArray(static_cast<qsizetype>(kBlockLength) - page.size(), '\0');
    b += page;
    if (options.indexLoop) {
        // One entry: names from "/" on are looked up in page 1, itself.
        QByteArray index("PMGI", 4);
        QByteArray entry;
        PutEncInt(entry, 1);
        entry += '/';
        PutEncInt(entry, 1);
        PutLE(index, kBlockLength - 8 - static_cast<std::uint64_t>(entry.size()), 4);
        index += entry;
        index += QByteArray(static_cast<qsizetype>(kBlockLength) - index.size(), '\0');
        b += index;
    }
    b += data;
    return b;
}

}  // namespace dlgkit::test
