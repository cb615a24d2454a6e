/*
 * Reads an edition's texts by id and maps type numbers to caption ids.
 */
#include "korvex64/texts.h"

namespace korvex64 {

QString TextIn(const TextTable& table, TextId id)
{
    const auto index = static_cast<std::size_t>(id);
    // Ids beyond the table or ids without a text give an empty string.
    return index < table.size() && table[index] != nullptr ? QString::fromUtf16(table[index]) : QString();
}

TextId ElementTypeText(int k)
{
    return static_cast<TextId>(static_cast<int>(TextId::ElementType1) + (k - 1));
}

TextId AssemblyTypeText(int k)
{
    return static_cast<TextId>(static_cast<int>(TextId::AssemblyType1) + (k - 1));
}

}  // namespace korvex64
