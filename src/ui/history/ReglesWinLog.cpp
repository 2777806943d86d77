/*
 * Implements the history window's rules without widgets: the frame fallback, digit grouping for
 * the slider's help tag, two consistency checks that each give an error box's text or nothing, and
 * the cutting of the history for display. TexteMontre scans the history line by line and closes a
 * record at each separator line or at the end of the text, so text after the last separator still
 * counts as one record.
 */
#include "ui/history/ReglesWinLog.h"

#include "prefs/Historique.h"
#include "textcodec/Encodages.h"
#include "ui/panels/ReglesPanneaux.h"
#include "util/Localisation.h"
#include "util/TexteAffiche.h"

#include <algorithm>

namespace ReglesWinLog {

CadreFen Cadre(const CadreFen &memorise, int largeurEcran, int hauteurEcran)
{
    return Panneaux::CadreUtilisable(memorise, LargeurMin, HauteurMin, largeurEcran, hauteurEcran,
                                     CadreFen{20, 60, LargeurMin, HauteurMin});
}

QString Grouper(qint64 n)
{
    // The sign is set aside and the digits of the magnitude are grouped, then "-" is put back in
    // front.
    const QString chiffres = QString::number(n < 0 ? -n : n);
    QString r;
    for (qsizetype i = 0; i < chiffres.size(); ++i) {
        // A blank goes before a digit when the count of digits left is a multiple of three: for
        // 1234567 (7 digits) blanks fall before i = 1 (6 left) and i = 4 (3 left), giving "1 234
        // 567".
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            r += QLatin1Char(' ');
        r += chiffres.at(i);
    }
    return n < 0 ? QLatin1Char('-') + r : r;
}

QString TexteLimite(qint32 limite)
{
    return Grouper(limite) + Localisation::SliderHistMaxTaille_HT();
}

std::optional<QString> ControleLimite(qint32 limite, int valeurSlider)
{
    // The check passes only when the limit is exactly the slider's value times 100.
    if (limite == Limite(valeurSlider))
        return std::nullopt;
    return QStringLiteral("Error ! Please contact the authors.\nWinLog.Close\nHistMaxTaille = ")
           + QString::number(limite) + QStringLiteral("\nSliderHistMaxTaille = ") + QString::number(valeurSlider);
}

QStringList NomsEncodages()
{
    QStringList noms;
    for (const TextEncod &e : textcodec::EncodingList())
        noms << e.Name;
    return noms;
}

std::optional<QString> ControleNombreEncodages(int lignes, int tailleListe)
{
    if (lignes == tailleListe)
        return std::nullopt;
    return QStringLiteral("Error ! Please contact the authors. FairePopupEnc\nPopupEncodSrc.ListCount = ")
           + QString::number(lignes) + QStringLiteral("\nUbound(EncodFich) + 1 = ") + QString::number(tailleListe);
}

QString TexteMontre(QStringView histoire)
{
    const qsizetype n = histoire.size();
    QString r;
    // The reservation is capped at 1 << 20 characters so a huge history does not reserve its whole
    // size up front.
    r.reserve(std::min<qsizetype>(n, 1 << 20));
    qsizetype debut = 0; // the record's first character
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lf = histoire.indexOf(u'\n', i);
        const qsizetype suite = lf < 0 ? n : lf + 1;
        // The end of the line leaves out a CR before the LF, so a CRLF separator still matches;
        // the lf > i test keeps an empty line from reading the character before i.
        const qsizetype fin = (lf > i && histoire.at(lf - 1) == u'\r') ? lf - 1 : (lf < 0 ? n : lf);
        const bool separateur = Prefs::EstSepHist(histoire.sliced(i, fin - i));
        if (separateur || suite == n) {
            // One record: what comes before its closing line, then that line.
            const qsizetype corps = separateur ? i : n;
            const TexteAffiche::Coupe coupe(histoire.mid(debut, corps - debut));
            if (coupe.Coupee()) {
                r += coupe.Texte();
                // A cut body is followed by CRLF so the closing line starts on its own line.
                r += QStringLiteral("\r\n");
            } else {
                r += histoire.mid(debut, corps - debut);
            }
            r += histoire.mid(corps, suite - corps);
            debut = suite;
        }
        i = suite;
    }
    return r;
}

} // namespace ReglesWinLog
