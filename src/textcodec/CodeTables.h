#pragma once

#include "textcodec/TextEncod.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace textcodec {

// The program's fixed list of text encodings, in their stored order.
QList<TextEncod> EncodingList();

struct IndexCodes;

// The four columns of the character-code table.
struct CodeTable {
    QStringList Chtml, Thtml, Mime, Ascii;

    // Lookup built from the columns on first use by DecodeTexte; a table
    // whose columns are changed afterwards must call Oublie().
    std::shared_ptr<const IndexCodes> Index() const;
    void Oublie() { m_index.reset(); }

private:
    mutable std::shared_ptr<const IndexCodes> m_index;
};

// Reads the character-code table from its text (CreerTabCodes); format
// problems go to `internalError` (at most three reports for faulty rows, plus
// the report on the first eight rows).
CodeTable ReadCodeTable(const QString &text, const std::function<void(const QString &)> &internalError);

// Decoding modes of DecodeTexte.
inline constexpr qint16 ModeMime = 0;    // quoted-printable codes
inline constexpr qint16 ModeEntites = 1; // named entities and numeric references
inline constexpr qint16 ModeTout = 5;    // both

// The text with the table's codes replaced by their characters (DecodeTexte).
// The text is read once, left to right: each code of the text is replaced
// once, and a character put in never joins its neighbours into a new code
// (so "&amp;#59;" gives "&#59;"). Where codes of several rows start at the
// same place, the row that comes first in the decoding walk (rows 3 to the
// end, which holds the copies of rows 0 to 2) wins. Quoted-printable codes
// are matched ignoring letter case, entities and references exactly.
QString DecodeTexte(const CodeTable &table, const QString &text, qint16 mode);

} // namespace textcodec
