#pragma once

// The retrieval and deletion runs, without any widget: the request mailbox
// and its dispatcher, the two workers, the message intake, the history
// records, the ends of the runs with their chaining, the automatic retrieval
// and the mail program started after a purge.
//
// The main window owns one `RunsMess` and delegates to it its methods of the
// same names. The workers are cooperative threads on the GUI thread: they
// reach the windows only through the mailbox (a worker posts, the dispatcher
// performs the request on the next timer tick and resumes the worker), and
// the POP3 session through `SessionRuns`.
//
// Wiring, once at start-up:
//
//     ComptesFiches comptes(fiches);              // the account table
//     RunsMess runs(app, etat, liste, comptes, fenetres);
//     SessionPop3 session(runs.Env(), etat, app); // the session needs Env()
//     SessionRunsPop3 sessionRuns(session);
//     runs.SetSession(&sessionRuns);
//     liste.SetComptes(&comptes);
//     liste.SetDateLongue([&runs](const QDateTime &d) { return runs.Decodage().Date_ft(d, true, true); });
//
// The engine makes the records its list's message source. Its request 13
// "Close" calls FenetresRuns::ReinitFenSocket(), which must end with the
// session's socket reset (a new session window does it).

#include "message/EnregHist.h"
#include "pop3/SessionPop3.h"
#include "runs/InterfacesRuns.h"
#include "runs/TableMess.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>

class AppState;
class QTimer;

namespace platform {
class CoopThread;
}

// Request codes of the mailbox (`ThrNo`).
enum : qint16 {
    ThrNoMsgBox = 0,
    ThrNoInfosListe = 2,
    ThrNoInfos = 3,
    ThrNoDetCpte = 7,
    ThrNoDetIDs = 8,
    ThrNoDetNbSpam = 11,
    ThrNoDetAideSpam = 12,
    ThrNoFenSocket = 13,
    ThrNoHistLog = 14,
    ThrNoPerime = 15,
    ThrNoLigneListe = 16,
    ThrNoCpteMess = 17,
    ThrNoFinWMopen = 18,
};

// Which accounts a retrieval covers (`CpteArelever`); 0 or more is one account.
enum : int {
    CpteArelInclus = -3,
    CpteArelTous = -2,
    CpteArelAucun = -1,
};

class RunsMess : public QObject
{
    Q_OBJECT
public:
    RunsMess(AppState &app, EtatSession &etat, ListeMessages &liste, ComptesRuns &comptes, FenetresRuns &fen,
             QObject *parent = nullptr);
    ~RunsMess() override;

    // --- set-up -------------------------------------------------------------
    EnvSession &Env();
    void SetSession(SessionRuns *session);
    SessionRuns *Session() const { return m_session; }
    // Null: the real clock.
    void SetHorloge(HorlogeRuns *horloge);
    void SetDecodage(const ContexteDecodage &ctx) { m_ctx = ctx; }
    const ContexteDecodage &Decodage() const { return m_ctx; }

    // The timers and workers are the engine's own unless the window gives
    // its members here (before any run). The window then calls the handlers
    // below from its own timers' events; the workers get their bodies here.
    struct Membres {
        QTimer *TimerThr = nullptr;
        QTimer *TimerFinRelMess = nullptr;
        QTimer *TimerFinSuppMess = nullptr;
        QTimer *TimerRelAuto = nullptr;
        platform::CoopThread *ThreadRelMess = nullptr;
        platform::CoopThread *ThreadSuppMess = nullptr;
    };
    void UtiliserMembres(const Membres &membres);

    QTimer *TimerThr() const { return m_timerThr; }
    QTimer *TimerFinRelMess() const { return m_timerFinRel; }
    QTimer *TimerFinSuppMess() const { return m_timerFinSupp; }
    QTimer *TimerRelAuto() const { return m_timerRelAuto; }
    platform::CoopThread &ThreadRelMess() const { return *m_rel; }
    platform::CoopThread &ThreadSuppMess() const { return *m_supp; }
    platform::CoopThread &ThreadCourant() const;

    TableMess &FicheMessTable() { return m_fiches; }
    const TableMess &FicheMessTable() const { return m_fiches; }

    // --- the request mailbox and its dispatcher -----------------------------
    qint16 ThrNo = 0;
    QString ThrText;
    QString ThrTextB;
    QStringList ThrListBoxM = QStringList(11);

    // Fills the mailbox and arms the dispatcher's timer. A worker then
    // suspends itself at once (Poster does both). A post replaces whatever
    // was still pending.
    void PosterRequete(qint16 no, const QString &texte, const QString &texteB = QString());
    // Several requests handed over at once: one pass of the dispatcher
    // performs them in their order, with nothing in between, then resumes
    // the worker once. The mailbox is left holding the last, as after posts
    // one by one.
    struct RequeteUi {
        qint16 no = 0;
        QString texte;
        QString texteB;
    };
    void PosterRequetes(const QList<RequeteUi> &requetes);
    // The dispatcher: performs the request, then resumes the current worker.
    void TimerThr_Action();

    // --- what a retrieval keeps ------------------------------------------------
    // The list holds at most this many rows (rows and their sums are 16-bit
    // values), and its records at most this many bytes as received: past
    // either, a server's further messages are refused and what is listed
    // stays. Tests give smaller bounds.
    static constexpr int MaxLignesListe = 32767;
    static constexpr qint64 MaxOctetsListe = qint64(512) * 1024 * 1024;
    void SetLimitesListe(int lignes, qint64 octets)
    {
        m_maxLignes = lignes;
        m_maxOctets = octets;
    }

    // --- run state ------------------------------------------------------------
    int CpteArelever = CpteArelInclus;
    int NbLignChargees = 20;
    int IdMessage = 0;
    bool ErreurID = false;
    bool CtrlMail = false;
    QStringList TampAlerte;

    // --- retrieval -------------------------------------------------------------
    // The Retrieve action: stops a running retrieval, or starts one of the
    // accounts of the menu row `index` (0 included, 1 all, 3 + k account k).
    QCoro::Task<> BevBtnRelAct(int index, bool autom);
    void InitBevButtRel(bool idle);
    QCoro::Task<> L_ThreadRelMess();

    // --- the message intake ---------------------------------------------------
    void TCPSocketPop3_TopLinesRetrieved(qint64 no, const platform::MimeMessage &message);
    // Appends the record of a retrieved message.
    void CreerTabEmail(const platform::MimeMessage &message, bool base64);

    // --- purge ----------------------------------------------------------------
    QCoro::Task<> BevBtnPurgAct(bool autom);
    QCoro::Task<> L_ThreadSuppMess();

    // The emergency stop of the run in progress (Esc, the Stop command).
    QCoro::Task<> TraitArretUrg();

    // --- ends of the runs -------------------------------------------------------
    QCoro::Task<> TimerFinRelMess_Action();
    QCoro::Task<> TimerFinSuppMess_Action();

    // --- automatic retrieval ----------------------------------------------------
    void ChgTimerRelAuto();
    void TimerRelAuto_Action();
    QString RetDateRelev() const;
    void CheckBoxAutoRel_Action();
    void EdFieldAutoRelDelai_TextChange();

    // --- the mail program ---------------------------------------------------------
    // Chooses the mail program started after a purge.
    void BevButtSelLapp_Action();

Q_SIGNALS:
    // The end of a retrieval or of a purge has run in full.
    void FinReleve();
    void FinPurge();

private:
    class EnvRuns;
    struct EnregEnAttente {
        qint64 no = 0;
        QString enreg;
    };

    // Worker side.
    QCoro::Task<> ThreadRelMess_Run();
    QCoro::Task<> ThreadSuppMess_Run();
    QCoro::Task<> RelMessTsCptes();
    QCoro::Task<> ReleverMessages();
    QCoro::Task<> SuppMessTsCptes();
    QCoro::Task<bool> SupprimerMessages(int first, QList<EnregEnAttente> &envoyes);
    QCoro::Task<QString> FaireHist(int index, int row);
    QCoro::Task<> RemettreHist(const QList<EnregEnAttente> &envoyes, bool intacte);
    QCoro::Task<> Poster(platform::CoopThread &thr, qint16 no, const QString &texte,
                         const QString &texteB = QString());
    QCoro::Task<> Poster(platform::CoopThread &thr, const QList<RequeteUi> &requetes);
    QCoro::Task<> ErreurInterne(platform::CoopThread &thr, const QString &routine, const QString &texte);
    // After a TOP or DELE: suspended until an event resumes the worker (or
    // the silence bound runs out), the pause, then the poll of the answer,
    // the connection and the stop, bounded by the session's silence.
    QCoro::Task<> AttendreReponse(platform::CoopThread &thr, int pauseMs, qint64 envoi);
    bool SilenceDepassee(qint64 depuis) const;

    // GUI side.
    // Performs the request in the mailbox.
    void Executer();
    QCoro::Task<> PauseTicks(int ticks);
    void ReprendreThread(platform::CoopThread &thr);
    void ArmerTimer(QTimer *timer, int ms);
    void ReposerTimer(QTimer *timer);
    QString TexteProchainReleve() const;
    // The chain of runs ends: the interface is free again and the list
    // sorted the user's way.
    void LibererInterface();
    // Whether a purge may delete: its records can reach the history file,
    // or the user, asked, chose to go on without them. An automatic purge
    // never goes on without them: it says so and frees the interface.
    bool HistPermetPurge(bool autom);
    void AffNbSpamDetails();
    void LancerMailApp();

    qint64 Ticks() const;
    int Ms(int ms) const;
    QString NomCpte(int index) const;
    int PremiereLigne(int compte) const;

    AppState &m_app;
    EtatSession &m_etat;
    ListeMessages &m_liste;
    ComptesRuns &m_comptes;
    FenetresRuns &m_fen;
    SessionRuns *m_session = nullptr;
    HorlogeRuns m_horlogeReelle;
    HorlogeRuns *m_horloge = &m_horlogeReelle;
    ContexteDecodage m_ctx;
    TableMess m_fiches;
    std::unique_ptr<EnvRuns> m_env;

    QTimer *m_timerThr = nullptr;
    QTimer *m_timerFinRel = nullptr;
    QTimer *m_timerFinSupp = nullptr;
    QTimer *m_timerRelAuto = nullptr;
    platform::CoopThread *m_rel = nullptr;
    platform::CoopThread *m_supp = nullptr;
    platform::CoopThread *m_relPropre = nullptr;
    platform::CoopThread *m_suppPropre = nullptr;
    QList<QMetaObject::Connection> m_liens; // of the engine's own timers
    QList<RequeteUi> m_avant; // handed over with the mailbox's request, performed before it

    int m_maxLignes = MaxLignesListe;
    qint64 m_maxOctets = MaxOctetsListe;
    qint64 m_octetsFiches = 0; // bytes received of the records of this retrieval
    // When the answer the worker waits for came in (steady clock, ns; -1:
    // not yet): the pause after an answer counts from there, so that the
    // answer's own intake and display do not lengthen it.
    qint64 m_reponseRecueNs = -1;
    bool ListePleine() const;

    qint64 m_derActionRel = 0;  // last accepted Retrieve action (ticks)
    qint64 m_derActionSupp = 0; // last accepted Purge action (ticks)
    // The accounts of the last retrieval, for the retrieval after a purge:
    // CpteArelever goes back to the included accounts when the Retrieve
    // button becomes idle again, before the purge that may follow.
    int m_cpteDernierReleve = CpteArelInclus;
};
