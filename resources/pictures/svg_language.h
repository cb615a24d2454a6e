// A drawing of both editions in the words of one. A drawing holds its words
// in each language the SVG way: the elements of a <switch> carry
// systemLanguage="ru" (or no condition, the English fallback), and a viewer
// shows the first that matches its user's language. The programs do not
// depend on the desktop's language: the build resolves each drawing for its
// edition, so the edition's resources hold plain SVG.
#pragma once

#include <QByteArray>
#include <QString>

namespace korvex::pictures {

// Whether an element's systemLanguage list ("ru", "en-GB, en") names
// `language`, itself or as the primary part of a tag.
bool NamesLanguage(const QString& systemLanguage, const QString& language);

// The drawing `svg` for a reader of `language`: an element whose
// systemLanguage does not name the language is left out, one that names it
// keeps everything but the condition; of the children of a <switch> only the
// first that is not left out remains, in place of the switch. Every other
// element, attribute and text stays as it is. `error` receives what was wrong
// with input that is not well-formed XML; the result is then empty.
QByteArray DrawingInLanguage(const QByteArray& svg, const QString& language, QString* error = nullptr);

}  // namespace korvex::pictures
