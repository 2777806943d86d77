#pragma once

#include "core/FicheCpte.h"
#include "platform/MimeMessage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QSslCertificate>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>

class AppState;

namespace platform {
class CoopThread;
class Pop3Client;
} // namespace platform

// The session flags that the main window holds and that the session, the
// runs and the windows share. Plain values: everything runs on the GUI
// thread or in the cooperative workers.
struct EtatSession {
    int CpteActuel = 0;            // account of the session; -1 once a run has ended
    bool Connecte = false;         // the connection is up
    bool ConnectEnCours = false;   // a session is being opened, not ready yet
    bool DeconnectEnCours = false; // a disconnection is under way
    bool ReceptEnCours = false;    // an answer to TOP or DELE is awaited
    bool ArretUrg2 = false;        // the stop was asked a second time
    bool SupprOn = false;          // the current run is a purge
    bool DrapRelAuto = false;      // the run was started automatically
    bool BtnReleverMessOn = false; // a retrieval run is on
    bool BtnSupprMessOn = false;   // a purge run is on
};

// What the session reaches of the rest of the program: the account table,
// the two workers, the request dispatcher, the main window's status label
// and its named sounds. The program gives the real ones; tests give fakes
// and run without any window.
class EnvSession
{
public:
    virtual ~EnvSession() = default;
    virtual FicheCpte Compte(int index) const = 0;
    // The count of waiting messages, as the server gave it (32 bits).
    virtual void SetNbMessage(int index, int nb) = 0;
    virtual platform::CoopThread &ThreadRelMess() = 0;
    virtual platform::CoopThread &ThreadSuppMess() = 0;
    // Puts the request into the dispatcher's mailbox and arms its timer. The
    // dispatcher performs it on the GUI thread, then calls RelanceThread().
    // Request 13 with "Close" ends with the socket reset (ReinitSocket()).
    virtual void PosterRequete(qint16 no, const QString &texte) = 0;
    // The main window's status label `Infos`.
    virtual void AffInfos(const QString &texte) = 0;
    // Plays the named sound; the task ends when it has finished.
    virtual QCoro::Task<> JouerSon(const QString &nom) = 0;
};

// The POP3 session, free of widgets: the program's only POP3 client, the two
// one-shot timers through which a worker hands work to the GUI thread, the
// values the session steps share, the opening and closing of an account's
// session from a worker (`ConnectServeur`), the client's event handlers,
// the server-error handling (`ServeurErr`) and the emergency stop
// (`TraitArretUrg`). The hidden session window delegates to it.
//
// Handlers run one after another, in the order of the client's events; their
// pauses are timed continuations, never a blocked event loop.
class SessionPop3 : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 CodeErrTimeout = -23016;

    SessionPop3(EnvSession &env, EtatSession &etat, AppState &app, QObject *parent = nullptr);
    ~SessionPop3() override;

    platform::Pop3Client *TCPSocketPop3() const { return m_client; }
    EtatSession &Etat() const { return m_etat; }

    // Silence after which a session step is given up (ticks of 1/60 s).
    void SetSilenceTicks(int ticks) { m_silenceTicks = ticks; }
    int SilenceTicks() const { return m_silenceTicks; }
    // Certificates every new client trusts instead of the system's (tests).
    void SetCaCertificates(const QList<QSslCertificate> &certs);

    // The socket reset: a fresh client with the settings of its creation,
    // both timers off, the four values below back to False, 0, empty, False.
    void ReinitSocket();

    // Values the session steps share; back to their start at each reset.
    bool TLRetrievEnCours = false;
    qint32 CodeErrNo = 0;
    QString TexteErrMess;
    bool DrapRelanceThread = false;

    // From the current worker: True opens the session of account
    // `CpteActuel`, False closes it. Every wait is bounded by the silence.
    QCoro::Task<> ConnectServeur(bool ouvrir);

    // GUI side: DrapAttThread becomes False, then the current worker is
    // resumed when it is suspended.
    void RelanceThread();

    // From the current worker: an awaited answer did not come within the
    // silence bound (a server silent after part of it, one that drips, a
    // line without end). The connection is dropped, and the error goes
    // through the server-error handling as a time-out, "Timeout Error"
    // (-23016): its status and beep, and in a run the user asked for its
    // question. Returns once that handling has resumed the worker.
    QCoro::Task<> AbandonnerReponse();

    // The emergency stop: the first call sets ArretUrg, the second
    // ArretUrg2, later ones do nothing. Each of the first two plays "Zoum",
    // pauses 10 ticks and wakes the worker.
    QCoro::Task<> TraitArretUrg();

    // Called when a run starts: a second stop press of an earlier run must
    // not cut this run's disconnection wait.
    void DebutRun();

    // A server error is being reported (its dialog may be showing); the
    // silence waits do not run out meanwhile.
    bool ErreurEnCours() const { return m_erreurEnCours; }

    platform::CoopThread &ThreadCourant();

    // Handlers of the client's events, run in event order (public so that a
    // test or the window may call one directly).
    QCoro::Task<> TCPSocketPop3_ConnectionEstablished();
    QCoro::Task<> TCPSocketPop3_LoginSuccessful();
    QCoro::Task<> TCPSocketPop3_MessageCount(qint64 nb);
    QCoro::Task<> TCPSocketPop3_MessageDeleted(qint64 no);
    QCoro::Task<> TCPSocketPop3_ServerError(qint64 code, QString texte, qint64 no);
    QCoro::Task<> TCPSocketPop3_Disconnected();
    QCoro::Task<> ServeurErr();
    void TimerConnect_Action();
    void TimerError_Action();

Q_SIGNALS:
    // The answer to TOP, for the message intake; in event order.
    void TopLinesRetrieved(qint64 no, const platform::MimeMessage &message);

private:
    using Evenement = std::function<QCoro::Task<>()>;
    void Enfiler(Evenement ev);
    QCoro::Task<> TraiterEvenements();
    static QCoro::Task<> Rien();
    QCoro::Task<> EmettreLignes(qint64 no, platform::MimeMessage message);
    void CreerClient();
    QString NomCpte() const;
    void Tamponner();
    bool SilenceDepassee() const;
    QCoro::Task<> Poster(platform::CoopThread &thr, qint16 no, const QString &texte);
    QCoro::Task<> SuspendreBorne(platform::CoopThread &thr);
    QCoro::Task<> DelaiConnexion(platform::CoopThread &thr, int &nbEssais);
    QCoro::Task<> ErreurTimeout(platform::CoopThread &thr);
    QCoro::Task<> ErreurInterne(platform::CoopThread &thr, const QString &texte, bool avecConnecte);
    static void ReprendreFixe(platform::CoopThread &thr, AppState &app);

    EnvSession &m_env;
    EtatSession &m_etat;
    AppState &m_app;
    platform::Pop3Client *m_client = nullptr;
    quint64 m_genClient = 0;
    QTimer m_timerConnect;
    QTimer m_timerError;
    int m_silenceTicks = 300;
    QList<QSslCertificate> m_caCerts;
    bool m_caSet = false;
    QQueue<Evenement> m_evenements;
    bool m_occupe = false;
    bool m_erreurEnCours = false;
};
