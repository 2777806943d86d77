#include "textcodec/CodeTables.h"

namespace textcodec {

QList<TextEncod> EncodingList()
{
    return {};
}

CodeTable ReadCodeTable(const QString &text, const std::function<void(const QString &)> &internalError)
{
    Q_UNUSED(text);
    Q_UNUSED(internalError);
    return {};
}

} // namespace textcodec
