/*
 * Counts the start-up password tries and works out where the prompt goes.
 */
#include "ui/dialogs/EssaisMotDePasse.h"

#include "util/Localisation.h"

#include <algorithm>
#include <cmath>

namespace ReglesDialogues {

namespace {
const QChar MarquePasse = QLatin1Char('\t');
constexpr qint16 DernierEssai = 3;
} // namespace

ResultatEssai EssaisMotDePasse::Essayer(const QString &saisi, QString &AppPassW, QList<FicheCpte> &comptes)
{
    ResultatEssai r;
    if (saisi.compare(AppPassW, Qt::CaseInsensitive) == 0) {
        AppPassW.prepend(MarquePasse);
        r.Issue = IssueEssai::Bon;
        return r;
    }
    // A wrong answer on try 1 or 2 raises the count and reports the next try's number; only a
    // wrong answer on try 3 erases. The count is never reset, so every later wrong answer erases
    // again.
    if (m_essNo != DernierEssai) {
        ++m_essNo;
        r.Issue = IssueEssai::Reessai;
        r.Message = Localisation::Txt_AppPassWpasBon() + QString::number(m_essNo);
        return r;
    }
    AppPassW = QString(MarquePasse);
    for (FicheCpte &c : comptes) {
        c.UserPassIn.clear();
        c.UserPassOut.clear();
        // The stored forms of passwords that could not be read go too, or the
        // next save would write them back.
        c.PassInStocke.clear();
        c.PassOutStocke.clear();
    }
    r.Issue = IssueEssai::Efface;
    return r;
}

QPoint PlacementInvite(int mainLeft, int mainTop, int mainWidth, int largeurInvite, int largeurEcran)
{
    // The prompt is centred, then clamped to 0 and to the screen's right edge, the right edge
    // winning when the prompt is wider than the screen. For example, left 100, width 801 and
    // prompt 400 give 300.5, which is truncated to 300.
    const double x = mainLeft + (mainWidth - largeurInvite) / 2.0;
    const double gauche = std::min(std::max(0.0, x), double(largeurEcran - largeurInvite));
    return QPoint(int(std::trunc(gauche)), mainTop + 30);
}

} // namespace ReglesDialogues
