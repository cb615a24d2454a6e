// Reading the texts of an SVG drawing: what a picture labels, for the tests
// that hold each dimension picture to the input boxes of its type.
#pragma once

#include <QString>
#include <vector>

namespace korvex::pictures {

struct SvgText {
    QString text;
    QString cssClass;  // "dim" for the label of an input box
    QString fontFamily;
};

// The <text> elements of the resource or file at `path`, in document order;
// empty when it cannot be read or is not well-formed XML.
std::vector<SvgText> ReadSvgTexts(const QString& path);

}  // namespace korvex::pictures
