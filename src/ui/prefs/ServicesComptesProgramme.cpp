// The one place where the preferences window meets the account dialogs.
#include "ui/prefs/ServicesComptesProgramme.h"

#include "core/AppState.h"
#include "prefs/Trousseau.h"
#include "ui/common/FnctsFenetres.h"

#ifdef SORDANE_DIALOGUES_COMPTES
#include "ui/dialogs/WinNomCpte.h"
#include "ui/dialogs/WinReordCpte.h"
#include "ui/dialogs/WinSMTP.h"
#else
#include "platform/UiServices.h"
#endif

ServicesComptesProgramme::ServicesComptesProgramme(AppState &app) : m_app(app) {}

#ifdef SORDANE_DIALOGUES_COMPTES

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

#else

// Stand-ins while the account dialogs are not part of the program: each one
// beeps and changes nothing.
QString ServicesComptesProgramme::NomCompte(const QString &, const QString &)
{
    platform::Ui().Beep();
    m_app.TampRepText.clear();
    return QString();
}

QList<int> ServicesComptesProgramme::OrdreComptes(const QList<FicheCpte> &)
{
    platform::Ui().Beep();
    m_app.TampRepText.clear();
    return {};
}

void ServicesComptesProgramme::ServeurEnvoi(TampSmtp &, bool, const QString &, const QString &)
{
    platform::Ui().Beep();
}

#endif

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
