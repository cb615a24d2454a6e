#include "resources/pictures/svg_texts.h"

#include <QFile>
#include <QXmlStreamReader>

namespace korvex::pictures {

std::vector<SvgText> ReadSvgTexts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    std::vector<SvgText> texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
            SvgText t;
            t.cssClass = xml.attributes().value(QLatin1String("class")).toString();
            t.fontFamily = xml.attributes().value(QLatin1String("font-family")).toString();
            t.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            texts.push_back(t);
        }
    }
    if (xml.hasError()) {
        return {};
    }
    return texts;
}

}  // namespace korvex::pictures
