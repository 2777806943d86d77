#pragma once

// What the runs reach outside themselves: the account table, the clock, the
// POP3 session and the windows. The program gives the real ones; tests give
// small stand-ins and run without any window and with a fast clock.

#include "classify/ListeMessages.h"
#include "core/FicheCpte.h"
#include "platform/MimeMessage.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>

// --- the account table -------------------------------------------------------

class ComptesRuns
{
public:
    virtual ~ComptesRuns() = default;
    virtual int NbComptes() const = 0;
    virtual FicheCpte Compte(int index) const = 0;
    // Waiting messages taken in by the last retrieval; -1 until counted.
    virtual int NbMessage(int index) const = 0;
    virtual void SetNbMessage(int index, int nb) = 0;
};

// The account table of the program: a list of `FicheCpte` in the user's
// order, read and written in place. Serves the runs and the classification.
class ComptesFiches : public ComptesRuns, public ComptesMess
{
public:
    explicit ComptesFiches(QList<FicheCpte> &fiches) : m_fiches(fiches) {}
    int NbComptes() const override { return int(m_fiches.size()); }
    FicheCpte Compte(int index) const override { return m_fiches.at(index); }
    QString UserEmail(int index) const override { return m_fiches.at(index).UserEmail; }
    int NbMessage(int index) const override { return int(m_fiches.at(index).NbMessage); }
    void SetNbMessage(int index, int nb) override;

private:
    QList<FicheCpte> &m_fiches;
};

// --- the clock -----------------------------------------------------------------

class HorlogeRuns
{
public:
    virtual ~HorlogeRuns() = default;
    // Ticks of 1/60 s (platform::Ticks()).
    virtual qint64 Ticks() const;
    // A monotonic clock in nanoseconds (how long an answer's intake took).
    virtual qint64 Ns() const;
    // The length to wait for a designed wait of `ms` milliseconds.
    virtual int Ms(int ms) const { return ms; }
    // The wall clock (the time of the next automatic retrieval).
    virtual QDateTime Maintenant() const { return QDateTime::currentDateTime(); }
};

// --- the POP3 session ----------------------------------------------------------

class SessionRuns
{
public:
    virtual ~SessionRuns() = default;

    // From the current worker: opens (true) or closes (false) the session of
    // account `CpteActuel`; every wait of it is bounded.
    virtual QCoro::Task<> ConnectServeur(bool ouvrir) = 0;
    // TOP and DELE on the session's client.
    virtual void RetrieveLines(qint64 no, qint64 lignes) = 0;
    virtual void DeleteMessage(qint64 no) = 0;
    // The intake took in the answer for the message asked.
    virtual bool TLRetrievEnCours() const = 0;
    virtual void SetTLRetrievEnCours(bool on) = 0;
    // The emergency stop.
    virtual QCoro::Task<> TraitArretUrg() = 0;
    // A run starts.
    virtual void DebutRun() = 0;
    // Silence after which a wait is given up (ticks).
    virtual int SilenceTicks() const = 0;
    // The answer awaited did not come within the bound (silence, a drip, a
    // line without end): the connection is dropped as a lost one (no further
    // command, no new connection) and the user is told as of a time-out,
    // asked whether to go on when the run is not automatic. Returns once
    // that is settled: `ArretUrg` then holds the user's choice.
    virtual QCoro::Task<> Abandonner() = 0;
    // A server error is being reported (its dialog may be showing): the
    // user's answer is awaited, not the server's.
    virtual bool ErreurEnCours() const { return false; }

    // The answers to TOP (the message intake).
    virtual void SetReception(std::function<void(qint64, const platform::MimeMessage &)> reception) = 0;

    // Deletions of the session about to be opened: DebutSuivi() forgets the
    // last session's; then DeleAcquitte() tells whether the server answered
    // +OK to the DELE of that number, and QuitAcquitte() whether it answered
    // +OK to QUIT (the deletions are committed only then).
    virtual void DebutSuivi() = 0;
    virtual bool DeleAcquitte(qint64 no) const = 0;
    virtual bool QuitAcquitte() const = 0;
    // The session window is about to be reset (its client replaced): what
    // the client knows of the session must be noted now.
    virtual void NoterFinSession() = 0;
};

// --- the windows ---------------------------------------------------------------
//
// Everything the runs show or read on the user interface. Every method has a
// harmless default, so a test overrides only what it looks at.

class FenetresRuns
{
public:
    virtual ~FenetresRuns() = default;

    // The plain modal message box (request 0 and internal error reports);
    // returns when the user has closed it. Default: platform::Ui().
    virtual void MessageInterne(const QString &texte);

    // The status label `Infos`.
    virtual void AffInfos(const QString &) {}

    // Details panel: the account field, the two message numbers (compared
    // there), the spam count label and its help tag, the end-of-run label,
    // the identity sign, and "Ne pas supprimer message si ID ≠".
    virtual void AffDetCpte(const QString &) {}
    virtual void AffIDs(const QString & /*demande*/, const QString & /*recu*/) {}
    virtual void AffNbSpam(const QString &) {}
    virtual void AideNbSpam(const QString &) {}
    virtual void AffFin(const QString &) {}
    virtual void AffTest(bool /*egal*/) {}
    virtual bool PasSuppSiIDsDiff() const { return true; }

    // The session window: its bottom-bar toggle, showing it, and its reset
    // (note the place, let it close, destroying its POP3 client, put it back
    // and dock it; the session gets a fresh client).
    virtual bool FenSocketDemandee() const { return false; }
    virtual void MontrerFenSocket() {}
    virtual void ReinitFenSocket() {}

    // The history window: meant to be on screen and not closing; appending
    // records to it, which shows the end of the history.
    virtual bool FenLogOuverte() const { return false; }
    virtual void AjouterLog(const QString & /*texte*/) {}

    // The message-count window: shown; one account's line; its flashing alert.
    virtual bool CpteMessAffiche() const { return false; }
    virtual void RafraichirCpteMess(int /*compte*/, int /*nb*/) {}
    virtual void AlerteCpteMess(bool /*on*/) {}

    // The end of start-up (request 18) with the first-start flag.
    virtual void FinWMopen(const QString & /*premier*/) {}

    // The message text area: the message just taken in.
    virtual void AfficherMessage(const AffichageMess &) {}

    // The Retrieve button: caption and pop-up menu (none when empty; "-" is a
    // separator) with its choice index; the Purge button's caption.
    virtual void BoutonRelever(const QString & /*caption*/, const QStringList & /*menu*/, int /*choix*/) {}
    virtual void BoutonPurger(const QString &) {}
    virtual void RoueVisible(bool) {}
    virtual void RafraichirFenetre() {}
    // `App.EnableMenuBoutons`.
    virtual void EnableMenuBoutons() {}

    // The lines-per-message field.
    virtual QString TexteNbLignCharg() const { return QStringLiteral("20"); }
    virtual void SetTexteNbLignCharg(const QString &) {}

    // The options of the "Filtres" page.
    virtual bool AutoRel() const { return false; }
    virtual bool AutoPurg() const { return false; }
    virtual void ActiverAutoPurg(bool) {}
    virtual QString DelaiAutoRel() const { return QStringLiteral("5"); }
    virtual void SetDelaiAutoRel(const QString &) {}
    virtual bool RelApPurge() const { return false; }
    virtual bool LappApPurge() const { return false; }
    virtual void SetLappApPurge(bool) {}
    virtual void SetTexteLapp(const QString &) {}

    // The main window shown and brought to the front.
    virtual void MontrerDevant() {}
    // A named sound played to its end.
    virtual QCoro::Task<> JouerSon(const QString &nom);
    // The icon badge; this platform has none (an internal error box).
    virtual void DessBadgeIcDock(const QString &texte);
    // The message list takes the keyboard focus.
    virtual void FocusListe() {}
    // The Alt and Control keys, read now.
    virtual bool ToucheAlt() const { return false; }
    virtual bool ToucheCtrl() const { return false; }
    // The user's sort column of the message list and its direction.
    virtual int LBmessSortCol() const { return 1; }
    virtual int LBmessSortDir() const { return 1; }
};
