/*
 * Copies an SVG token by token from a reader to a writer in one pass, leaving out elements whose
 * systemLanguage condition fails. A stack of OpenElement entries, one for each element that was
 * opened and not skipped, tells each start tag whether its parent is a switch and whether that
 * switch has already kept a child. Each end tag pops one entry. Switch tags are never written, so
 * the child a switch keeps stands in its place.
 */
#include "resources/pictures/svg_language.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace korvex::pictures {
namespace {

const QLatin1String kSystemLanguage("systemLanguage");
const QLatin1String kSwitch("switch");

// One stack entry for each element that was opened and not skipped; chosen is only ever set on
// switch entries.
struct OpenElement {
    bool isSwitch = false;
    bool chosen = false;  // a switch: one of its children is kept
};

// Matches on the qualified name as written, so a prefixed attribute such as x:systemLanguage has a
// different name and is kept.
QXmlStreamAttributes WithoutCondition(const QXmlStreamAttributes& attributes)
{
    QXmlStreamAttributes kept;
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.qualifiedName() != kSystemLanguage) {
            kept.append(a);
        }
    }
    return kept;
}

}  // namespace

// Tags are trimmed but language is not; empty parts are skipped, so "" or ",," never match. For
// language "en", the list "en-GB, en" matches on its first tag because "en-GB" starts with "en-",
// while "eng" matches neither test.
bool NamesLanguage(const QString& systemLanguage, const QString& language)
{
    for (const QString& tag : systemLanguage.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = tag.trimmed();
        if (t.compare(language, Qt::CaseInsensitive) == 0 ||
            t.startsWith(language + QLatin1Char('-'), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QByteArray DrawingInLanguage(const QByteArray& svg, const QString& language, QString* error)
{
    QXmlStreamReader reader(svg);
    // With namespace processing off, qualifiedName is the name exactly as written, prefix
    // included, and it is written back that way.
    reader.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    std::vector<OpenElement> open;
    while (!reader.atEnd()) {
        // Token kinds without a case, such as entity references, produce no output.
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (reader.documentVersion().isEmpty()) {
                writer.writeStartDocument();
            } else {
                writer.writeStartDocument(reader.documentVersion().toString());
            }
            break;
        case QXmlStreamReader::DTD:
            writer.writeDTD(reader.text().toString());
            break;
        case QXmlStreamReader::StartElement: {
            const QXmlStreamAttributes attributes = reader.attributes();
            const bool conditional = attributes.hasAttribute(kSystemLanguage);
            // An element without a condition is shown for every language.
            const bool shown = !conditional || NamesLanguage(attributes.value(kSystemLanguage).toString(), language);
            // Only the innermost open element counts, so the children of an ordinary element
            // inside a switch are not treated as switch children.
            OpenElement* parentSwitch = !open.empty() && open.back().isSwitch ? &open.back() : nullptr;
            // For a switch holding <text systemLanguage="ru"> and then a plain <text>, language
            // "ru" keeps the first child and sets chosen, which skips the second; for "en" the
            // first child fails its condition and the plain one is kept.
            if (!shown || (parentSwitch != nullptr && parentSwitch->chosen)) {
                // This consumes the whole subtree through its end tag, so no EndElement for it
                // reaches the stack.
                reader.skipCurrentElement();
                break;
            }
            if (parentSwitch != nullptr) {
                parentSwitch->chosen = true;
            }
            const bool isSwitch = reader.qualifiedName() == kSwitch;
            // A switch is pushed too, so that its end tag pops it. A switch nested as the chosen
            // child of another switch then picks among its own children.
            open.push_back({isSwitch, false});
            if (!isSwitch) {
                writer.writeStartElement(reader.qualifiedName().toString());
                writer.writeAttributes(WithoutCondition(attributes));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty()) {
                if (!open.back().isSwitch) {
                    writer.writeEndElement();
                }
                open.pop_back();
            }
            break;
        case QXmlStreamReader::Characters:
            // The blanks between a switch's children go with the switch.
            if (open.empty() || !open.back().isSwitch || !reader.isWhitespace()) {
                writer.writeCharacters(reader.text().toString());
            }
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            break;
        }
    }
    // On a parse error out holds only part of the drawing, so it is dropped; the message is stored
    // only when error is non-null.
    if (reader.hasError()) {
        if (error != nullptr) {
            *error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        }
        return {};
    }
    // Adding the newline means a successful result is never empty, which lets callers treat an
    // empty result as failure.
    out.append('\n');
    return out;
}

}  // namespace korvex::pictures
