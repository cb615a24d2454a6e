/*
 * Collects the position, style attributes and words of each <text> element in an SVG, in document
 * order. The drawing comes either from a file or from memory, and the file reader only hands its
 * bytes to SvgTextsOf.
 */
#include "resources/pictures/svg_texts.h"

#include <QFile>
#include <QXmlStreamReader>

namespace korvex::pictures {

std::vector<SvgText> ReadSvgTexts(const QString& path)
{
    QFile file(path);
    // An unreadable file gives the same empty list as a drawing with no texts.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return SvgTextsOf(file.readAll());
}

std::vector<SvgText> SvgTextsOf(const QByteArray& svg)
{
    std::vector<SvgText> texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
            SvgText t;
            t.cssClass = xml.attributes().value(QLatin1String("class")).toString();
            t.fontFamily = xml.attributes().value(QLatin1String("font-family")).toString();
            // A missing or non-numeric value becomes 0; "12px", for example, also reads as 0.
            t.x = xml.attributes().value(QLatin1String("x")).toDouble();
            t.y = xml.attributes().value(QLatin1String("y")).toDouble();
            t.anchor = xml.attributes().value(QLatin1String("text-anchor")).toString();
            t.fontSize = xml.attributes().value(QLatin1String("font-size")).toDouble();
            // Only the exact value "italic" counts, so "oblique" reads as not italic.
            t.italic = xml.attributes().value(QLatin1String("font-style")) == QLatin1String("italic");
            // Includes the text of child elements such as tspan and leaves the reader at the
            // element's end tag.
            t.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            texts.push_back(t);
        }
    }
    // A parse error anywhere discards the texts collected before it.
    if (xml.hasError()) {
        return {};
    }
    return texts;
}

}  // namespace korvex::pictures
