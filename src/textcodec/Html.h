#pragma once

#include <QString>
#include <QStringView>

// HTML reduced to text, and header values cut out of a message source.
// Every marker search, replacement and comparison ignores letter case.
namespace textcodec {

// The text that follows `debut` (EntreTetT): up to `fin`, or with an empty
// `fin` up to the line end (one-line flag on) or the end of the text. With
// the one-line flag on, `fin` counts only on the line where `debut` stands;
// with `debutDeLigne` on, `debut` counts only at the start of a line.
// `depart` is the 1-based position where the search begins. Empty when
// nothing is found.
QString EntreTetT(QStringView texte, QStringView debut, QStringView fin, bool uneLigne, qsizetype depart,
                  bool debutDeLigne);

// Every range from `ouvre` to the next `ferme` replaced by `par` (RemplTaT):
// the first range found gives a value, every copy of that range in the text
// is replaced at once, and the search starts again until it finds the value
// just replaced or nothing. `par` must not contain `ouvre`.
QString RemplTaT(QStringView texte, QStringView ouvre, QStringView ferme, bool uneLigne, qsizetype depart,
                 QStringView par);

// HTML turned into text by the fixed list of tag replacements (NettoieHtml);
// `leger` selects the light list used on plain-text bodies.
QString NettoieHtml(QStringView texte, bool uneLigne, bool leger);

namespace detail {
// RemplTaT done by repeating whole-text replacements, as described above;
// the result every other way of doing it must give.
QString RemplTaTLitteral(QStringView texte, QStringView ouvre, QStringView ferme, bool uneLigne, qsizetype depart,
                         QStringView par);
// True when the markers allow the one-pass RemplTaT (the markers of
// NettoieHtml all do).
bool RemplTaTRapidePossible(QStringView ouvre, QStringView ferme, qsizetype depart, QStringView par);
} // namespace detail

} // namespace textcodec
