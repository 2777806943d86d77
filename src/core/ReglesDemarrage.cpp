/*
 * Small rules for the end of start-up: the first-start test and its text mark, the password mark's
 * hand-over around the prompt, and the daily update-check test. ApresInviteMotDePasse reads back
 * the leading MarquePasse that AvantInviteMotDePasse sets for an empty password.
 */
#include "core/ReglesDemarrage.h"

namespace ReglesApp {

bool PremierDemarrage(bool aucunCompteLu, bool lectureEchouee)
{
    return aucunCompteLu || lectureEchouee;
}

QString ThrTextDemarrage(bool premier)
{
    return premier ? QStringLiteral("True") : QStringLiteral("False");
}

bool EstPremierDemarrage(const QString &ThrText)
{
    return ThrText == QLatin1String("True");
}

bool WMvisibleDemarrage(bool WMvisible, bool premier)
{
    return WMvisible || premier;
}

QList<EtapePremier> EtapesPremierDemarrage(bool premier)
{
    if (!premier)
        return {};
    return {EtapePremier::WinInfos, EtapePremier::WinPrefs, EtapePremier::Bip, EtapePremier::AvertissementPurge};
}

bool AvantInviteMotDePasse(QString &AppPassW)
{
    if (AppPassW.isEmpty()) {
        // With no password, AppPassW becomes the mark alone, which ApresInviteMotDePasse then
        // strips back to empty.
        AppPassW = MarquePasse;
        return false;
    }
    return true;
}

bool ApresInviteMotDePasse(QString &AppPassW)
{
    if (!AppPassW.startsWith(MarquePasse))
        return false;
    // Only the one leading mark character is removed: "\tabc" becomes "abc".
    AppPassW.remove(0, 1);
    return true;
}

qint64 NumeroJour(const QDateTime &date)
{
    return date.toLocalTime().date().toJulianDay();
}

DecisionMaJ VerifMaJQuotidienne(bool AutoCheckUpdt, const QDateTime &DateDuJour, const QDateTime &DateDerLaunch)
{
    DecisionMaJ d;
    // The difference is positive only across a local midnight: 23:59 and 00:01 the next day give 1
    // and start a check; a later last launch gives a negative difference.
    if (AutoCheckUpdt && DateDuJour.isValid() && DateDerLaunch.isValid()
        && NumeroJour(DateDuJour) - NumeroJour(DateDerLaunch) > 0) {
        d.Lancer = true;
        d.AlertVerAjour = false;
    }
    return d;
}

} // namespace ReglesApp
