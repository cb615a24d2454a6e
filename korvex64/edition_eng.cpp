// Makes the program the English edition.
#include "korvex64/texts.h"

namespace korvex64 {

QString Text(TextId id)
{
    return TextIn(EnglishTexts(), id);
}

QLocale EditionLocale()
{
    return QLocale(QLocale::English);
}

}  // namespace korvex64
