// Read access to a compiled HTML help file (.CHM) through chmlib.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct chmFile;

namespace dlgkit {

class ChmFile {
public:
    ChmFile();
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    bool Open(const QString& path);
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_handle != nullptr; }
    [[nodiscard]] const QString& Path() const { return m_path; }

    // The topic the file opens with and its title, from the file's system
    // data; empty when it names none.
    [[nodiscard]] const QString& DefaultTopic() const { return m_defaultTopic; }
    [[nodiscard]] const QString& Title() const { return m_title; }

    // True when the file holds `name` ("elements.htm", "/img/a.png").
    [[nodiscard]] bool Contains(const QString& name) const;
    // The contents of `name`; false when the file does not hold it.
    bool Read(const QString& name, QByteArray& contents) const;

private:
    void ReadSystemData();
    static QByteArray ObjectPath(const QString& name);

    chmFile* m_handle = nullptr;
    QString m_path;
    QString m_defaultTopic;
    QString m_title;
};

}  // namespace dlgkit
