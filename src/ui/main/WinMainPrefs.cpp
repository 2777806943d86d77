// What the preferences window asks of the main window: the message list's
// rows after the account table changed, and the hand-over texts of the
// preferences writer.
#include "ui/main/WinMain.h"

#include "ui/main/FenetresApp.h"
#include "ui/main/MoteurRuns.h"
#include "ui/pop3/WinSocket.h"

void WinMain::ComptesRenumerotes(const QList<int> &ancienVersNouveau)
{
    QStringList noms;
    noms.reserve(Comptes.size());
    for (const FicheCpte &c : std::as_const(Comptes))
        noms.append(c.UserCpte);
    const QList<int> fiches = m_liste.RenumeroterComptes(ancienVersNouveau, noms);
    Moteur().GarderFiches(fiches);
}

QStringList WinMain::TextesMemParamSauv() const
{
    QString details = FenApp().WinDetails_Cadre();
    if (details.isEmpty())
        details = m_prefs.FenetreDetails;
    QString socket = m_prefs.FenetreSocket;
    if (WinSocket::Exists()) {
        const QRect g = WinSocket::Instance()->geometry();
        socket = Prefs::TexteCadre(Prefs::Cadre{qint16(g.x()), qint16(g.y()), qint16(g.width()), qint16(g.height())});
    }
    return QStringList{m_BevButtAffCpteMess->Value() ? QStringLiteral("True") : QStringLiteral("False"), details,
                       socket};
}
