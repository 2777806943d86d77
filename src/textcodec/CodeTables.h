#pragma once

#include "textcodec/TextEncod.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace textcodec {

// The program's fixed list of text encodings, in their stored order.
QList<TextEncod> EncodingList();

// The four columns of the character-code table.
struct CodeTable {
    QStringList Chtml, Thtml, Mime, Ascii;
};

// Reads the character-code table from its text; format problems go to
// `internalError` (at most three reports).
CodeTable ReadCodeTable(const QString &text, const std::function<void(const QString &)> &internalError);

} // namespace textcodec
