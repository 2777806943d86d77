// The one place where the preferences window meets the account dialogs.
#include "ui/prefs/ServicesComptesProgramme.h"

#include "core/AppState.h"
#include "prefs/Trousseau.h"
#include "ui/common/FnctsFenetres.h"

#include "ui/dialogs/WinNomCpte.h"
#include "ui/dialogs/WinReordCpte.h"
#include "ui/dialogs/WinSMTP.h"

ServicesComptesProgramme::ServicesComptesProgramme(AppState &app) : m_app(app) {}


QString ServicesComptesProgramme::NomCompte(const QString &propose, const QString &boutonOk)
{
    // The dialog reads the proposal from the hand-over text and leaves there
    // the name chosen, empty when cancelled.
    m_app.TampRepText = propose;
    WinNomCpte::Demander(m_parent, boutonOk, propose, m_app);
    return m_app.TampRepText;
}

QList<int> ServicesComptesProgramme::OrdreComptes(const QList<FicheCpte> &comptes)
{
    // The dialog orders a copy: the preferences window moves the accounts
    // itself, with their change flags and the message list's rows.
    QList<FicheCpte> copie = comptes;
    return WinReordCpte::Montrer(m_parent, copie, m_app);
}

void ServicesComptesProgramme::ServeurEnvoi(TampSmtp &tamp, bool aideBulles, const QString &userIn,
                                            const QString &passIn)
{
    WinSMTP::Montrer(m_parent, tamp, aideBulles, userIn, passIn);
}


QString ServicesComptesProgramme::EffAppKey(const QString &nomClef)
{
    return Prefs::EffAppKey(nomClef);
}

bool ServicesComptesProgramme::ToucheRaccourci()
{
    return Fncts::KbAsyncShCutKey();
}

bool ServicesComptesProgramme::ToucheAlt()
{
    return Fncts::KbAsyncAltKey();
}
