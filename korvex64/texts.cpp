#include "korvex64/texts.h"

namespace korvex64 {

TextId ElementTypeText(int k)
{
    return static_cast<TextId>(static_cast<int>(TextId::ElementType1) + (k - 1));
}

TextId AssemblyTypeText(int k)
{
    return static_cast<TextId>(static_cast<int>(TextId::AssemblyType1) + (k - 1));
}

}  // namespace korvex64
