// Build-time tool: writes a drawing as the edition of one language shows it
// (svg_language.h).
#include "resources/pictures/svg_language.h"

#include <QFile>
#include <QString>

#include <cstdio>

// Takes a language, an input drawing and an output path. It exits with 2 on wrong usage, 1 on any
// read, parse or write failure, and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <language> <drawing.svg> <output.svg>\n", argv[0]);
        return 2;
    }
    const QString language = QString::fromLocal8Bit(argv[1]);
    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[2], qPrintable(in.errorString()));
        return 1;
    }
    QString error;
    const QByteArray drawing = korvex::pictures::DrawingInLanguage(in.readAll(), language, &error);
    // An empty result marks failure, because a successful one always ends with a newline.
    if (drawing.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(error));
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[3]));
    // A short write or a failed flush counts as failure.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(drawing) != drawing.size() || !out.flush()) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[3], qPrintable(out.errorString()));
        // Removes the partly written file so no truncated drawing is left behind.
        out.remove();
        return 1;
    }
    return 0;
}
