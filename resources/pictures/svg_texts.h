// Reading the texts of an SVG drawing: what a picture labels and where, for
// the tests that hold each dimension picture to the input boxes of its type
// and its words to the edition.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace korvex::pictures {

struct SvgText {
    QString text;
    QString cssClass;  // "dim" for the label of an input box, "note" for words
    QString fontFamily;
    // Where it stands: the anchor point, its kind ("start", "middle", "end")
    // and the font's size in pixels.
    double x = 0;
    double y = 0;
    QString anchor;
    double fontSize = 0;
    bool italic = false;
};

// The <text> elements of the resource or file at `path`, in document order;
// empty when it cannot be read or is not well-formed XML.
std::vector<SvgText> ReadSvgTexts(const QString& path);
// The same of a drawing in memory.
std::vector<SvgText> SvgTextsOf(const QByteArray& svg);

}  // namespace korvex::pictures
