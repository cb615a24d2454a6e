#include "dialogkit/chm_file.h"

#include "dialogkit/chm_layout.h"

#include <QFile>

#include <chm_lib.h>

#include <cstdint>

namespace dlgkit {
namespace {

// Entries of the file's "#SYSTEM" object.
constexpr int kSystemDefaultTopic = 2;
constexpr int kSystemTitle = 3;
// An object larger than this is damage: no help page comes near it.
constexpr std::uint64_t kMaxObjectSize = 64 * 1024 * 1024;

QString ZeroTerminated(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

}  // namespace

ChmFile::ChmFile() = default;

ChmFile::~ChmFile()
{
    Close();
}

bool ChmFile::Open(const QString& path)
{
    Close();
    // chmlib trusts what the file declares; it is given only a file whose
    // declarations it can follow safely.
    QFile check(path);
    if (!check.open(QIODevice::ReadOnly) || !ChmLayoutIsSound(check.readAll())) {
        return false;
    }
    check.close();
    const QByteArray native = QFile::encodeName(path);
    m_handle = chm_open(native.constData());
    if (m_handle == nullptr) {
        return false;
    }
    m_path = path;
    ReadSystemData();
    return true;
}

void ChmFile::Close()
{
    if (m_handle != nullptr) {
        chm_close(m_handle);
        m_handle = nullptr;
    }
    m_path.clear();
    m_defaultTopic.clear();
    m_title.clear();
}

QByteArray ChmFile::ObjectPath(const QString& name)
{
    QString path = name;
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    return path.toUtf8();
}

bool ChmFile::Contains(const QString& name) const
{
    if (m_handle == nullptr) {
        return false;
    }
    chmUnitInfo info{};
    return chm_resolve_object(m_handle, ObjectPath(name).constData(), &info) == CHM_RESOLVE_SUCCESS;
}

bool ChmFile::Read(const QString& name, QByteArray& contents) const
{
    contents.clear();
    if (m_handle == nullptr) {
        return false;
    }
    chmUnitInfo info{};
    if (chm_resolve_object(m_handle, ObjectPath(name).constData(), &info) != CHM_RESOLVE_SUCCESS) {
        return false;
    }
    // Compared unsigned: a declared length of 2^63 or more is no negative size.
    if (info.length > kMaxObjectSize) {
        return false;
    }
    contents.resize(static_cast<qsizetype>(info.length));
    if (info.length == 0) {
        return true;
    }
    const LONGINT64 got = chm_retrieve_object(m_handle, &info, reinterpret_cast<unsigned char*>(contents.data()), 0,
                                              static_cast<LONGINT64>(info.length));
    if (got != static_cast<LONGINT64>(info.length)) {
        contents.clear();
        return false;
    }
    return true;
}

void ChmFile::ReadSystemData()
{
    QByteArray system;
    if (!Read(QStringLiteral("#SYSTEM"), system) || system.size() < 4) {
        return;
    }
    // A version word, then entries of a 16-bit code, a 16-bit length and the data.
    qsizetype at = 4;
    while (at + 4 <= system.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(system.constData() + at);
        const int code = p[0] | p[1] << 8;
        const qsizetype length = p[2] | p[3] << 8;
        if (at + 4 + length > system.size()) {
            break;
        }
        const QByteArray data = system.mid(at + 4, length);
        if (code == kSystemDefaultTopic) {
            m_defaultTopic = ZeroTerminated(data);
        } else if (code == kSystemTitle) {
            m_title = ZeroTerminated(data);
        }
        at += 4 + length;
    }
}

}  // namespace dlgkit
