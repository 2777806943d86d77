/*
 * Sets up the message engine for tests without any window. BancRuns builds an AppState, session
 * state, message list and account table, and wires RunsMess to a real SessionPop3 through
 * SessionRunsPop3. FenetresTest stands in for the windows: it appends each call it gets to a
 * public list or counter, and answers each query from a field the test can set. HorlogeRapide
 * shortens the engine's waits. Recevoir feeds a message straight into the retrieval path, and
 * Libre tells when the engine is idle again.
 */
#pragma once

// The runs without any window: the engine with its session, a window
// stand-in that writes down what it is asked to show, and a fast clock.

#include "classify/ListeMessages.h"
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/CoopThread.h"
#include "platform/UiServices.h"
#include "pop3/SessionPop3.h"
#include "runs/RunsMess.h"
#include "runs/SessionRunsPop3.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>

#include <QCoro/QCoroTimer>

#include <chrono>

// Designed waits run ten times faster.
class HorlogeRapide : public HorlogeRuns
{
public:
    // Any positive wait stays at least 1 ms: 5 ms gives 1 and 5000 ms gives 500. Zero or negative
    // waits stay 0.
    int Ms(int ms) const override { return ms <= 0 ? 0 : std::max(1, ms / 10); }
};

class FenetresTest : public FenetresRuns
{
public:
    // Set by BancRuns so that ReinitFenSocket can reset the real socket. When it is null, only the
    // counter moves.
    SessionPop3 *session = nullptr;

    QStringList boites, infos, detCpte, ids, nbSpam, aideSpam, fins, sons, logs, badges;
    QList<bool> tests, roue, alertes;
    QList<QPair<int, int>> cpteMess;
    QStringList boutonRelever, boutonPurger, premierDemarrage;
    QStringList menuRelever;
    int fenSocketMontree = 0, fenSocketReinit = 0, enables = 0, devant = 0, focus = 0, affiches = 0;
    QList<bool> drapMenuVu;

    bool fenSocket = false, fenLog = false, cpteMessAff = false, pasSupp = true;
    bool autoRel = false, autoPurg = false, relApPurge = false, lappApPurge = false;
    bool autoPurgActif = false;
    QString delai = QStringLiteral("5"), nbLign = QStringLiteral("20"), lapp;
    int sortCol = 1, sortDir = 1;

    void MessageInterne(const QString &t) override { boites << t; }
    void AffInfos(const QString &t) override { infos << t; }
    void AffDetCpte(const QString &t) override { detCpte << t; }
    // Called with the new "a|b" entry just after it is recorded, so a test can react the moment
    // the IDs are shown.
    std::function<void(const QString &)> idsHook;
    void AffIDs(const QString &a, const QString &b) override
    {
        ids << a + QLatin1Char('|') + b;
        if (idsHook)
            idsHook(ids.last());
    }
    void AffNbSpam(const QString &t) override { nbSpam << t; }
    void AideNbSpam(const QString &t) override { aideSpam << t; }
    void AffFin(const QString &t) override { fins << t; }
    void AffTest(bool egal) override { tests << egal; }
    bool PasSuppSiIDsDiff() const override { return pasSupp; }
    bool FenSocketDemandee() const override { return fenSocket; }
    void MontrerFenSocket() override { ++fenSocketMontree; }
    void ReinitFenSocket() override
    {
        ++fenSocketReinit;
        if (session)
            session->ReinitSocket();
    }
    bool FenLogOuverte() const override { return fenLog; }
    void AjouterLog(const QString &t) override { logs << t; }
    bool CpteMessAffiche() const override { return cpteMessAff; }
    void RafraichirCpteMess(int c, int nb) override { cpteMess << qMakePair(c, nb); }
    void AlerteCpteMess(bool on) override { alertes << on; }
    void FinWMopen(const QString &p) override { premierDemarrage << p; }
    // Runs after the display counter is increased.
    std::function<void()> afficherHook;
    void AfficherMessage(const AffichageMess &) override
    {
        ++affiches;
        if (afficherHook)
            afficherHook();
    }
    void BoutonRelever(const QString &c, const QStringList &menu, int) override
    {
        boutonRelever << c;
        // Only the last menu is kept, and the integer argument is ignored.
        menuRelever = menu;
    }
    void BoutonPurger(const QString &c) override { boutonPurger << c; }
    void RoueVisible(bool v) override { roue << v; }
    void EnableMenuBoutons() override
    {
        ++enables;
        // Stores the global menu flag as it stands at each enable call, for later checks on
        // ordering.
        drapMenuVu << Fncts::DrapMenu;
    }
    QString TexteNbLignCharg() const override { return nbLign; }
    void SetTexteNbLignCharg(const QString &t) override { nbLign = t; }
    bool AutoRel() const override { return autoRel; }
    bool AutoPurg() const override { return autoPurg; }
    void ActiverAutoPurg(bool on) override { autoPurgActif = on; }
    QString DelaiAutoRel() const override { return delai; }
    void SetDelaiAutoRel(const QString &t) override { delai = t; }
    bool RelApPurge() const override { return relApPurge; }
    bool LappApPurge() const override { return lappApPurge; }
    void SetLappApPurge(bool on) override { lappApPurge = on; }
    void SetTexteLapp(const QString &t) override { lapp = t; }
    void MontrerDevant() override { ++devant; }
    QCoro::Task<> JouerSon(const QString &nom) override
    {
        sons << nom;
        // Waits a real 5 ms, not scaled by the clock, so that callers awaiting the sound really
        // suspend.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    }
    void DessBadgeIcDock(const QString &t) override { badges << t; }
    void FocusListe() override { ++focus; }
    int LBmessSortCol() const override { return sortCol; }
    int LBmessSortDir() const override { return sortDir; }
};

// The engine, its session and the account table.
struct BancRuns {
    // Declared first so that the resource folder is set before any later member is built, since
    // members are built in declaration order.
    struct Ressourcees {
        Ressourcees() { Ressources::SetFolder(testsupport::ResourceDir()); }
    } ressourcees;
    platform::UiRecorder ui;
    AppState app;
    EtatSession etat;
    ListeMessages liste;
    QList<FicheCpte> fiches;
    // Built over fiches, so accounts added later through AjouterCompte are seen here.
    ComptesFiches comptes{fiches};
    FenetresTest fen;
    HorlogeRapide horloge;
    // The engine takes the members above, so they must be declared before it.
    RunsMess runs{app, etat, liste, comptes, fen};
    // Uses the engine's environment, so it must come after runs.
    SessionPop3 session{runs.Env(), etat, app};
    SessionRunsPop3 sessionRuns{session};

    // The program's own 5 s of silence by default: a loaded machine can keep
    // a real server quiet for more than a fraction of a second.
    explicit BancRuns(int silenceTicks = 300)
    {
        // These flags are global and carry over between tests, so each bench resets them.
        Fncts::ArretUrg = false;
        Fncts::DrapMenu = true;
        Fncts::DrapDiagBox = false;
        fen.session = &session;
        session.SetSilenceTicks(silenceTicks);
        runs.SetHorloge(&horloge);
        runs.SetSession(&sessionRuns);
        liste.SetComptes(&comptes);
        liste.VerifDest = false;
        // A fixed date keeps the list cells the same from run to run.
        liste.SetDateLongue([](const QDateTime &) { return QStringLiteral("lundi 3 juin 2024   10:00:00"); });
    }

    ~BancRuns()
    {
        // Leave no worker behind.
        runs.ThreadRelMess().Kill();
        // Both workers are stopped before the members they use are destroyed.
        runs.ThreadSuppMess().Kill();
        // Delivers events the workers have already queued, while their targets still exist.
        QCoreApplication::processEvents();
    }

    void AjouterCompte(const QString &nom, const QString &hote, quint16 port, const QString &user,
                       const QString &pass, bool tls = false, const QString &email = QStringLiteral("moi@ici.test"))
    {
        // The account is included, and plain text unless tls is set.
        FicheCpte c;
        c.UserCpte = nom;
        c.UserEmail = email;
        c.UserNameIn = user;
        c.UserPassIn = pass;
        c.PopServer = hote;
        c.PortEmail = port;
        c.SecureSLin = tls;
        c.Include = true;
        fiches.append(c);
    }

    // The answer to the next TOP of a retrieval of account 0, taken in.
    void Recevoir(const platform::MimeMessage &m)
    {
        // Puts the state in mid-retrieval of account 0 with deletion off, as the engine expects
        // when a TOP answer arrives.
        etat.ReceptEnCours = true;
        etat.SupprOn = false;
        etat.CpteActuel = 0;
        ++liste.NoMessage;
        // The answer is given the id the engine has just been told to expect, taken from the
        // list's next message number.
        runs.IdMessage = liste.NoMessage;
        runs.TCPSocketPop3_TopLinesRetrieved(runs.IdMessage, m);
    }

    QString Cell(int row, int col) const { return liste.Lignes().Cell(row, col); }
    int Lignes() const { return liste.Lignes().ListCount(); }
    bool Libre() const
    {
        // True only when the menu is enabled, neither button is active and neither worker thread
        // is running.
        return Fncts::DrapMenu && !etat.BtnReleverMessOn && !etat.BtnSupprMessOn
            && !runs.ThreadRelMess().isRunning() && !runs.ThreadSuppMess().isRunning();
    }
};

inline QByteArray CorpusRuns(const QString &nom)
{
    // Fixtures are read from the source tree, not the build tree.
    QFile f(testsupport::SourceDir() + QStringLiteral("/tests/message/corpus/") + nom);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(nom));
    return f.readAll();
}
