// Makes the program the Russian edition.
#include "korvex64/texts.h"

namespace korvex64 {

QString Text(TextId id)
{
    return TextIn(RussianTexts(), id);
}

QLocale EditionLocale()
{
    return QLocale(QLocale::Russian);
}

}  // namespace korvex64
