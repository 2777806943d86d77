#pragma once

// The rules of the history window, without any widget: its frame, the size
// limit's slider and help tag, and the names of the export encodings.

#include "pop3/DockSocket.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace ReglesWinLog {

inline constexpr int LargeurMin = 770;
inline constexpr int HauteurMin = 400;

// The remembered frame when it is usable (on the screen, below the 38-pixel
// line, at least the minimum size), else left 20, top 60, 770 x 400.
CadreFen Cadre(const CadreFen &memorise, int largeurEcran, int hauteurEcran);

// A number in decimal digits grouped by three, separated by blanks
// ("1 234 567", "-1 234").
QString Grouper(qint64 n);
// The slider's help tag: the limit grouped, " ko (≈ caractères)", a line end
// and "Taille maximum de l'historique".
QString TexteLimite(qint32 limite);
// The slider shows the limit in hundreds of thousands of bytes (truncated).
inline int ValeurSlider(qint32 limite)
{
    return int(limite / 100);
}
inline qint32 Limite(int valeurSlider)
{
    return qint32(valeurSlider) * 100;
}
// The box shown at a user's close when the limit is no whole step of the
// slider (a value read from the preferences); none when they agree.
std::optional<QString> ControleLimite(qint32 limite, int valeurSlider);

// The 106 names the export's pop-up menu shows, row i naming row i of the
// encoding list.
QStringList NomsEncodages();
// The box of the pop-up's fill when its row count is not the list's.
std::optional<QString> ControleNombreEncodages(int lignes, int tailleListe);

// The history as the window shows it: each record (up to and with its
// closing line of 89 "*") cut as TexteAffiche::Coupe cuts a message text,
// its closing line kept; a record that needs no cut is shown as it is.
QString TexteMontre(QStringView histoire);

} // namespace ReglesWinLog
