/*
 * Maps each field rule to the cleaning that yields the text a field must hold, and derives from it
 * whether a change beeps and the values and signature the dialogs write back. Short texts and the
 * signature go through Fncts::PurgeTexte with their length caps, and the number fields go through
 * ReglesApp's range checks.
 */
#include "ui/dialogs/ReglesChamps.h"

#include "core/Validateurs.h"
#include "util/Fncts.h"

#include <QRegularExpression>

namespace ReglesDialogues {

namespace {
const QString Tab = QStringLiteral("\t");
constexpr quint16 PortSmtpDefaut = 25;
} // namespace

QString Nettoyer(RegleChamp regle, const QString &texte)
{
    switch (regle) {
    case RegleChamp::TexteCourt:
        return Fncts::PurgeTexte(texte, 60, Tab, QString(), false, true);
    case RegleChamp::Port:
        // An out-of-range port falls back to 25.
        return ReglesApp::VrifPortTexte(texte, PortSmtpDefaut);
    case RegleChamp::SSLType:
        return ReglesApp::VrifSSLtypeTexte(texte);
    case RegleChamp::SMTPMode:
        return ReglesApp::VrifSMTPmodeTexte(texte);
    case RegleChamp::Signature:
        return Fncts::PurgeTexte(texte, 300, Tab, QString(), false, false);
    case RegleChamp::NomCpte:
        return Fncts::PurgeTexte(texte, 40, Tab, QString(), false, true);
    }
    // Reached only for a value outside the enumerators; the text then passes unchanged.
    return texte;
}

Correction Corriger(RegleChamp regle, const QString &texte)
{
    const QString propre = Nettoyer(regle, texte);
    // Bip is true exactly when cleaning changed the text: a 45-character account name cut to 40
    // beeps, a clean one does not.
    return Correction{propre, propre != texte};
}

qint64 ValeurChamp(const QString &texte)
{
    return ReglesApp::NombreChamp(texte);
}

QString SignatureRendue(const QString &lignesArea, const QString &signatureOrigine)
{
    QString finLigne = QStringLiteral("\r\n");
    // The first CR or LF decides the line end: LF gives "\n", CR not followed by LF gives "\r", CR
    // LF keeps the default, and a signature with no line end keeps CR LF too. "Bob\rSmith" finds
    // CR at 3 followed by 'S', so "\r".
    const qsizetype i = signatureOrigine.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (i >= 0) {
        if (signatureOrigine.at(i) == QLatin1Char('\n'))
            finLigne = QStringLiteral("\n");
        else if (i + 1 >= signatureOrigine.size() || signatureOrigine.at(i + 1) != QLatin1Char('\n'))
            finLigne = QStringLiteral("\r");
    }
    QString r = lignesArea;
    // lignesArea joins its lines with LF, so LF needs no replacing; with "\r", "Bob\nSmith"
    // becomes "Bob\rSmith".
    if (finLigne != QLatin1String("\n"))
        r.replace(QLatin1Char('\n'), finLigne);
    return r;
}

} // namespace ReglesDialogues
