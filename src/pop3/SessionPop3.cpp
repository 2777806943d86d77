/*
 * Runs one POP3 session between a cooperative worker thread and the GUI event loop. Worker
 * coroutines post requests through the environment and suspend. The client's signals are queued as
 * events and run one at a time by TraiterEvenements, and these events resume the worker. Each
 * server event stamps AppState::DerServeurTicks, and the worker compares that stamp with
 * m_silenceTicks to decide that a server has gone silent, then retries or gives up. Replacing the
 * client raises a generation number, so events still queued from the old client are dropped.
 * Errors end in ServeurErr, which may ask the user and sets Fncts::ArretUrg to stop.
 */
#include "pop3/SessionPop3.h"

#include "core/AppState.h"
#include "platform/CoopThread.h"
#include "platform/Pop3Client.h"
#include "platform/TickClock.h"
#include "platform/UiServices.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QMetaObject>

#include <limits>

namespace {

const QString ErreurAuteurs = QStringLiteral("Error ! Please contact the authors.");

QString VraiFaux(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Rounds up to whole milliseconds: 1 tick gives (1000 + 59) / 60 = 17 ms, and 60 ticks give
// exactly 1000.
int MsDeTicks(qint64 ticks)
{
    return int((ticks * 1000 + platform::TicksPerSecond - 1) / platform::TicksPerSecond);
}

} // namespace

SessionPop3::SessionPop3(EnvSession &env, EtatSession &etat, AppState &app, QObject *parent)
    : QObject(parent), m_env(env), m_etat(etat), m_app(app)
{
    // Both timers fire once, 10 ms later, so the connect and the error handling run from the event
    // loop rather than inside the caller.
    m_timerConnect.setSingleShot(true);
    m_timerConnect.setInterval(10);
    m_timerError.setSingleShot(true);
    m_timerError.setInterval(10);
    connect(&m_timerConnect, &QTimer::timeout, this, &SessionPop3::TimerConnect_Action);
    connect(&m_timerError, &QTimer::timeout, this, &SessionPop3::TimerError_Action);
    CreerClient();
}

SessionPop3::~SessionPop3()
{
    // The signals are cut before close(), so whatever close() emits never reaches this
    // half-destroyed session.
    if (m_client) {
        m_client->disconnect(this);
        m_client->close();
    }
}

void SessionPop3::SetCaCertificates(const QList<QSslCertificate> &certs)
{
    // The certificates are remembered with m_caSet, so every client that CreerClient makes later
    // gets them too.
    m_caCerts = certs;
    m_caSet = true;
    if (m_client)
        m_client->setCaCertificates(certs);
}

void SessionPop3::CreerClient()
{
    // The old client is disconnected before close(), so its closing signals are not queued.
    // deleteLater() frees it only once control is back in the event loop.
    if (m_client) {
        m_client->disconnect(this);
        m_client->close();
        m_client->deleteLater();
    }
    // A fresh client with the settings of its creation.
    m_client = new platform::Pop3Client(this);
    if (m_caSet)
        m_client->setCaCertificates(m_caCerts);
    platform::Pop3Client *c = m_client;
    // The generation that this client's events are checked against when they run.
    const quint64 gen = ++m_genClient;
    // Each event is queued with the client it came from: once that client is
    // replaced, what it still had to say is dropped with it.
    auto garde = [this, gen](Evenement ev) {
        Enfiler([this, gen, ev]() -> QCoro::Task<> {
            // This is compared when the event runs, not when it is queued, so an event queued
            // before a ReinitSocket is skipped.
            if (gen == m_genClient)
                return ev();
            return Rien();
        });
    };
    connect(c, &platform::Pop3Client::connectionEstablished, this,
            [this, garde] { garde([this] { return TCPSocketPop3_ConnectionEstablished(); }); });
    connect(c, &platform::Pop3Client::loginSuccessful, this,
            [this, garde] { garde([this] { return TCPSocketPop3_LoginSuccessful(); }); });
    connect(c, &platform::Pop3Client::messageCount, this,
            [this, garde](qint64 nb) { garde([this, nb] { return TCPSocketPop3_MessageCount(nb); }); });
    connect(c, &platform::Pop3Client::messageDeleted, this,
            [this, garde](qint64 no) { garde([this, no] { return TCPSocketPop3_MessageDeleted(no); }); });
    connect(c, &platform::Pop3Client::serverError, this, [this, garde](qint64 code, const QString &texte, qint64 no) {
        garde([this, code, texte, no] { return TCPSocketPop3_ServerError(code, texte, no); });
    });
    connect(c, &platform::Pop3Client::disconnected, this,
            [this, garde] { garde([this] { return TCPSocketPop3_Disconnected(); }); });
    connect(c, &platform::Pop3Client::topLinesRetrieved, this,
            [this, garde](qint64 no, const platform::MimeMessage &m) {
                // The lines are re-emitted only through the queue, so they keep their order behind
                // earlier events and are dropped with an old client.
                garde([this, no, m] { return EmettreLignes(no, m); });
            });
}

QCoro::Task<> SessionPop3::Rien()
{
    co_return;
}

QCoro::Task<> SessionPop3::EmettreLignes(qint64 no, platform::MimeMessage message)
{
    Q_EMIT TopLinesRetrieved(no, message);
    co_return;
}

void SessionPop3::ReinitSocket()
{
    // The timers are stopped first, so a pending connect or error does not act on the new client.
    // The error fields are then cleared for the next run.
    m_timerConnect.stop();
    m_timerError.stop();
    CreerClient();
    TLRetrievEnCours = false;
    CodeErrNo = 0;
    TexteErrMess.clear();
    DrapRelanceThread = false;
}

void SessionPop3::Enfiler(Evenement ev)
{
    m_evenements.enqueue(std::move(ev));
    // m_occupe keeps a single TraiterEvenements draining the queue. Events added while it runs are
    // picked up by its loop.
    if (!m_occupe) {
        m_occupe = true;
        // From the event loop, never inside the client's own call.
        QMetaObject::invokeMethod(this, [this] { TraiterEvenements(); }, Qt::QueuedConnection);
    }
}

QCoro::Task<> SessionPop3::TraiterEvenements()
{
    // An awaited event may destroy the session. In that case the loop stops and m_occupe, now
    // gone, is left untouched.
    QPointer<SessionPop3> self(this);
    while (self && !m_evenements.isEmpty()) {
        Evenement ev = m_evenements.dequeue();
        // Each event is awaited to its end before the next one starts, so events never interleave.
        co_await ev();
    }
    if (self)
        m_occupe = false;
}

platform::CoopThread &SessionPop3::ThreadCourant()
{
    // The worker is the deletion thread while SupprOn is set, else the retrieval thread.
    return m_etat.SupprOn ? m_env.ThreadSuppMess() : m_env.ThreadRelMess();
}

QString SessionPop3::NomCpte() const
{
    return m_env.Compte(m_etat.CpteActuel).UserCpte;
}

void SessionPop3::Tamponner()
{
    // Stamps the last server activity. Each client event, each connect attempt and each disconnect
    // calls it.
    m_app.DerServeurTicks = platform::Ticks();
}

bool SessionPop3::SilenceDepassee() const
{
    // While a server error is being reported, the user's answer is awaited,
    // not the server's.
    return !m_erreurEnCours && platform::Ticks() - m_app.DerServeurTicks > m_silenceTicks;
}

// Unlike ReprendreFixe, this clears DrapAttThread even when the worker is not suspended.
void SessionPop3::RelanceThread()
{
    m_app.DrapAttThread = false;
    platform::CoopThread &thr = ThreadCourant();
    if (thr.state() == platform::CoopThread::State::Suspended)
        thr.Resume();
}

void SessionPop3::ReprendreFixe(platform::CoopThread &thr, AppState &app)
{
    // The flag is cleared only together with a resume, so a worker that is not suspended keeps
    // waiting on it.
    if (thr.state() == platform::CoopThread::State::Suspended) {
        app.DrapAttThread = false;
        thr.Resume();
    }
}

void SessionPop3::DebutRun()
{
    // Clears both stop levels that TraitArretUrg sets, before a new run.
    Fncts::ArretUrg = false;
    m_etat.ArretUrg2 = false;
}

// ---------------------------------------------------------------------------
// Worker side

QCoro::Task<> SessionPop3::Poster(platform::CoopThread &thr, qint16 no, const QString &texte)
{
    // Posts the request, then suspends the worker until something resumes it.
    m_env.PosterRequete(no, texte);
    co_await thr.Suspend();
}

QCoro::Task<> SessionPop3::SuspendreBorne(platform::CoopThread &thr)
{
    // Suspended until an event resumes the worker; should none come (a
    // server that accepts and then says nothing, one that never answers
    // QUIT), a guard wakes it once the silence is over so that it finds out.
    QTimer garde;
    garde.setSingleShot(true);
    // The timer lives in this coroutine's frame and dies when the worker resumes, so a later
    // timeout cannot fire.
    connect(&garde, &QTimer::timeout, &thr, [&thr] { thr.Resume(); });
    // Just past the silence bound. Example: for 600 ticks, MsDeTicks(601) = 10017, plus 50 gives
    // 10067 ms.
    garde.start(MsDeTicks(m_silenceTicks + 1) + 50);
    co_await thr.Suspend();
}

QCoro::Task<> SessionPop3::ErreurInterne(platform::CoopThread &thr, const QString &texte, bool avecConnecte)
{
    platform::Ui().Beep();
    QString msg = ErreurAuteurs + QLatin1Char('\n') + texte;
    if (avecConnecte)
        msg += QStringLiteral("\nConnecte : ") + VraiFaux(m_etat.Connecte);
    co_await Poster(thr, 0, msg);
}

// Runs when a connect attempt met silence. It drops the connection, reports it, pauses, then
// starts another attempt or gives up.
QCoro::Task<> SessionPop3::DelaiConnexion(platform::CoopThread &thr, int &nbEssais)
{
    const QString nom = NomCpte();
    if (m_client->isConnected()) {
        m_client->dropConnection();
        co_await Poster(thr, 3, Localisation::Txt_Deconnecte_de() + nom);
    } else {
        m_client->dropConnection();
        m_etat.Connecte = false;
        co_await Poster(thr, 3, Localisation::Txt_PasDeReponse() + nom);
    }
    co_await thr.Sleep(600);
    // nbEssais starts at 1 in ConnectServeur. Values 1 and 2 start attempts 2 and 3; at 3 the
    // connect fails. Tamponner restarts the silence window for the new attempt.
    if (nbEssais < 3) {
        co_await Poster(thr, 3, Localisation::Txt_Connexion_a() + nom);
        ++nbEssais;
        Tamponner();
        m_timerConnect.start();
        co_return;
    }
    // The third attempt is over: the error handling reports it.
    m_etat.ConnectEnCours = false;
    co_await ErreurTimeout(thr);
    if (m_etat.Connecte) {
        co_await ErreurInterne(thr, QStringLiteral("ConnectServeur(True) , above should be False"), true);
        m_etat.Connecte = false;
    }
}

QCoro::Task<> SessionPop3::ErreurTimeout(platform::CoopThread &thr)
{
    // The connection goes first, so that the error handling finds none and
    // resumes the worker itself, once its question has been answered.
    m_client->dropConnection();
    // ServeurErr reads these fields. DrapRelanceThread lets it resume the worker, because after
    // the drop the client is no longer connected.
    CodeErrNo = CodeErrTimeout;
    TexteErrMess = QStringLiteral("Timeout Error");
    DrapRelanceThread = true;
    m_app.DrapAttThread = true;
    // The timer queues ServeurErr behind any pending client events. The worker suspends until that
    // handling resumes it.
    m_timerError.start();
    co_await thr.Suspend();
    // If something else resumed the worker first, it keeps sleeping until RelanceThread clears
    // DrapAttThread.
    while (m_app.DrapAttThread)
        co_await thr.Sleep(100);
}

QCoro::Task<> SessionPop3::AbandonnerReponse()
{
    co_await ErreurTimeout(ThreadCourant());
}

QCoro::Task<> SessionPop3::ConnectServeur(bool ouvrir)
{
    // The worker that is current at the call is used for the whole open or close.
    platform::CoopThread &thr = ThreadCourant();
    const QString nom = NomCpte();

    if (ouvrir) {
        m_etat.ConnectEnCours = true;
        co_await Poster(thr, 3, Localisation::Txt_Connexion_a() + nom);
        co_await Poster(thr, 7, nom);
        co_await Poster(thr, 13, QStringLiteral("Open"));
        // A pause that grows with ValSlidPause: at 0 it is (0 + 10) × 15 = 150.
        co_await thr.Sleep((m_app.ValSlidPause + 10) * 15);

        const FicheCpte cpte = m_env.Compte(m_etat.CpteActuel);
        m_client->setAddress(cpte.PopServer);
        m_client->setPort(cpte.PortEmail);
        m_client->setUsername(cpte.UserNameIn);
        m_client->setPassword(cpte.UserPassIn);
        m_client->setEncryptPassword(cpte.PassCrypt);
        m_client->setSecure(cpte.SecureSLin);
        m_client->setConnectionType(cpte.SSLTypeIn);
        // The client's own bound lies beyond the session's, which decides.
        m_client->setSilenceTimeout(MsDeTicks(2 * qint64(m_silenceTicks)));

        int nbEssais = 1;
        Tamponner();
        m_timerConnect.start();
        // Waits for the first event, or for the guard once the silence is over.
        co_await SuspendreBorne(thr);
        // Polls every 200. Connecting ends when MessageCount, a LoginSuccessful in deletion mode,
        // ServeurErr or the third failed attempt clears ConnectEnCours, or when an emergency stop
        // is raised.
        while (m_etat.ConnectEnCours && !Fncts::ArretUrg) {
            if (SilenceDepassee())
                co_await DelaiConnexion(thr, nbEssais);
            if (!m_etat.ConnectEnCours || Fncts::ArretUrg)
                break;
            co_await thr.Sleep(200);
        }
        co_return;
    }

    // Closing. The flag of an answer taken in is read, then cleared; a
    // retrieval stopped right after an answer leaves it set, and nothing else
    // would clear it.
    while (TLRetrievEnCours) {
        // Only in deletion mode is a flag left set taken as an internal error.
        if (m_etat.SupprOn) {
            platform::Ui().Beep();
            co_await Poster(thr, 0,
                            ErreurAuteurs + QStringLiteral("\nConnectServeur(False)\nThreadSuppMess, TLRetrievEnCours "
                                                           "should be False !"));
        }
        TLRetrievEnCours = false;
        co_await thr.Sleep(20);
    }
    // A disconnect already under way is not started twice. Otherwise QUIT is sent and the worker
    // waits for Disconnected or the guard.
    if (!m_etat.DeconnectEnCours) {
        Tamponner();
        if (m_etat.Connecte) {
            m_etat.DeconnectEnCours = true;
            co_await Poster(thr, 3, Localisation::Txt_Deconnexion_de() + nom);
            m_client->disconnectFromServer();
            co_await SuspendreBorne(thr);
        }
    }
    co_await thr.Sleep(60);
    // The Disconnected event normally clears Connecte. A second stop (ArretUrg2) or a silent
    // server drops the connection at once.
    while (m_etat.Connecte) {
        if (m_etat.ArretUrg2 || SilenceDepassee()) {
            if (m_client->isConnected()) {
                m_client->dropConnection();
                co_await Poster(thr, 3, Localisation::Txt_Deconnecte_de() + nom);
            }
            m_etat.Connecte = false;
        }
        co_await thr.Sleep(200);
    }
    co_await thr.Sleep((m_app.ValSlidPause + 10) * 15);
    m_etat.DeconnectEnCours = false;
    // After the loop above Connecte should be false, so reaching this is reported as an internal
    // error.
    if (m_etat.Connecte) {
        co_await ErreurInterne(thr, QStringLiteral("ConnectServeur(False) should be False"), true);
        m_etat.Connecte = false;
    }
    // The client is closed, then "Close" is posted as the counterpart of the "Open" posted when
    // connecting.
    m_client->close();
    co_await thr.Sleep(60);
    co_await Poster(thr, 13, QStringLiteral("Close"));
    co_await thr.Sleep(60);
    co_await Poster(thr, 7, QString());
    co_await Poster(thr, 8, QStringLiteral("\t"));
}

// ---------------------------------------------------------------------------
// GUI side: the timers and the client's events

void SessionPop3::TimerConnect_Action()
{
    // Connects the current client, which CreerClient may have replaced since the timer was armed.
    m_client->connectToServer();
}

void SessionPop3::TimerError_Action()
{
    // Queued like a client event, so the timeout's handling waits its turn behind events already
    // received.
    Enfiler([this] { return ServeurErr(); });
}

QCoro::Task<> SessionPop3::TCPSocketPop3_ConnectionEstablished()
{
    // Connecte is set before the checks, whatever account is current.
    m_etat.Connecte = true;
    if (m_etat.CpteActuel >= 0) {
        const FicheCpte cpte = m_env.Compte(m_etat.CpteActuel);
        m_env.AffInfos(Localisation::Txt_ConnexAuthentif() + cpte.UserCpte);
        const bool ssl = m_client->isSslConnected();
        // A secure setting that differs from the connection actually made is reported, but the
        // session goes on.
        if (ssl != cpte.SecureSLin) {
            platform::Ui().PlainMessage(ErreurAuteurs + QStringLiteral("\nConnectionEstablished, should be the same "
                                                                       "value :\nMe.SSLConnected : ")
                                        + VraiFaux(ssl) + QStringLiteral("\nSecureSL(CpteActuel)) : ")
                                        + VraiFaux(cpte.SecureSLin));
        }
    }
    Tamponner();
    co_return;
}

QCoro::Task<> SessionPop3::TCPSocketPop3_LoginSuccessful()
{
    QPointer<SessionPop3> self(this);
    // Each pause may outlive the session, so self is checked after each one.
    if (m_etat.ConnectEnCours && m_etat.CpteActuel >= 0) {
        co_await Fncts::Pause(quint16(qMax<qint16>(0, m_app.ValSlidPause)));
        if (!self)
            co_return;
        m_env.AffInfos(Localisation::Txt_Connexion_etablie_avec() + NomCpte());
        co_await Fncts::Pause(quint16(qMax<qint16>(0, m_app.ValSlidPause)));
        if (!self)
            co_return;
        // In retrieval mode the count request follows, and MessageCount resumes the worker. In
        // deletion mode connecting ends here.
        if (!m_etat.SupprOn) {
            m_client->countMessages();
        } else {
            m_etat.ConnectEnCours = false;
            ReprendreFixe(m_env.ThreadSuppMess(), m_app);
        }
    }
    Tamponner();
}

QCoro::Task<> SessionPop3::TCPSocketPop3_MessageCount(qint64 nb)
{
    if (m_etat.ConnectEnCours && m_etat.CpteActuel >= 0) {
        // The count as the server gave it: a STAT of 70000 stays 70000.
        const int n = int(qBound(qint64(0), nb, qint64(std::numeric_limits<int>::max())));
        m_env.SetNbMessage(m_etat.CpteActuel, n);
        m_env.AffInfos(QString::number(n) + Localisation::Txt_message_sur_le_cpte() + NomCpte());
        m_etat.ConnectEnCours = false;
        ReprendreFixe(m_env.ThreadRelMess(), m_app);
    }
    Tamponner();
    co_return;
}

QCoro::Task<> SessionPop3::TCPSocketPop3_MessageDeleted(qint64)
{
    // A deletion confirmed by the server ends the reception wait and resumes the deletion worker.
    m_etat.ReceptEnCours = false;
    ReprendreFixe(m_env.ThreadSuppMess(), m_app);
    Tamponner();
    co_return;
}

QCoro::Task<> SessionPop3::TCPSocketPop3_ServerError(qint64 code, QString texte, qint64)
{
    CodeErrNo = qint32(code);
    TexteErrMess = texte;
    // Lets ServeurErr resume the worker, unless it starts a disconnect whose Disconnected event
    // will resume it instead.
    DrapRelanceThread = true;
    co_await ServeurErr();
}

QCoro::Task<> SessionPop3::TCPSocketPop3_Disconnected()
{
    QPointer<SessionPop3> self(this);
    // Marks the disconnect as under way, so ServeurErr and ConnectServeur do not start another
    // one.
    if (!m_etat.DeconnectEnCours)
        m_etat.DeconnectEnCours = true;
    if (m_etat.CpteActuel >= 0) {
        co_await Fncts::Pause(10);
        if (!self)
            co_return;
        co_await Fncts::Pause(quint16(qMax<qint16>(0, m_app.ValSlidPause)));
        if (!self)
            co_return;
        // An unexpected disconnect while connecting is shown as no answer, unless a stop is under
        // way.
        if (m_etat.ConnectEnCours && !Fncts::ArretUrg)
            m_env.AffInfos(Localisation::Txt_PasDeReponse() + NomCpte());
    }
    // Clearing Connecte ends ConnectServeur's closing loop. The worker is then resumed and the
    // disconnect marked over.
    m_etat.Connecte = false;
    RelanceThread();
    m_etat.DeconnectEnCours = false;
    Tamponner();
}

QCoro::Task<> SessionPop3::ServeurErr()
{
    // The client gives the server's text already read (UTF-8 when valid,
    // else one character per byte).
    const QString texte = TexteErrMess;
    const bool arretEntree = Fncts::ArretUrg;
    // The error is reported only when no stop was under way on entry and an account is current.
    // Otherwise decision stays 2, a stop.
    const bool rapport = !arretEntree && m_etat.CpteActuel >= 0;
    qint16 decision = 2;
    // Set while the user answers, so SilenceDepassee does not count this wait as server silence.
    m_erreurEnCours = true;
    if (rapport) {
        const QString nom = NomCpte();
        m_env.AffInfos(Localisation::Txt_Erreur() + QString::number(CodeErrNo) + Localisation::Txt_sur() + nom);
        platform::Ui().Beep();
        // With automatic retrieval the answer is always "continue" (1), and no dialog shows.
        if (m_etat.DrapRelAuto) {
            decision = 1;
        } else {
            const QString question = Localisation::Txt_Message_erreur_serveur_sur_cpte();
            decision = Fncts::MyDialogBox(Fncts::FracTexte(question, 1) + nom + Fncts::FracTexte(question, 2),
                                          Localisation::Txt_Code_erreur() + QString::number(CodeErrNo)
                                              + QStringLiteral(" : ") + texte,
                                          Localisation::Btn_Continuer(), Localisation::Btn_Arreter(), QString(), 0);
        }
    }
    m_erreurEnCours = false;

    m_etat.ConnectEnCours = false;
    m_etat.ReceptEnCours = false;
    if (m_client->isConnected()) {
        // A live connection not already closing is disconnected. DrapRelanceThread is cleared so
        // the Disconnected event resumes the worker instead.
        if (m_etat.Connecte && !m_etat.DeconnectEnCours) {
            DrapRelanceThread = false;
            m_etat.DeconnectEnCours = true;
            if (rapport)
                m_env.AffInfos(Localisation::Txt_Deconnexion_de() + NomCpte());
            m_client->disconnectFromServer();
        }
    } else {
        if (rapport)
            m_env.AffInfos(Localisation::Txt_Deconnecte_de() + NomCpte());
        m_etat.Connecte = false;
    }
    if (DrapRelanceThread)
        RelanceThread();
    Tamponner();
    // Any answer of 2 raises the stop; an earlier stop is never cleared here.
    Fncts::ArretUrg = Fncts::ArretUrg || decision == 2;
    co_return;
}

QCoro::Task<> SessionPop3::TraitArretUrg()
{
    // With neither button on there is no run to stop, and this is reported as an error.
    if (!m_etat.BtnReleverMessOn && !m_etat.BtnSupprMessOn) {
        platform::Ui().Beep();
        platform::Ui().PlainMessage(ErreurAuteurs + QStringLiteral("\nTraitArretUrg, nothing to stop!\nDrapMenu = ")
                                    + VraiFaux(Fncts::DrapMenu));
        co_return;
    }
    // A first call raises ArretUrg. A second, while it is set, raises ArretUrg2, which makes
    // ConnectServeur's closing drop the connection at once. Further calls do nothing.
    if (Fncts::ArretUrg && m_etat.ArretUrg2)
        co_return;
    if (!Fncts::ArretUrg) {
        m_etat.ArretUrg2 = false;
        Fncts::ArretUrg = true;
    } else {
        m_etat.ArretUrg2 = true;
    }
    QPointer<SessionPop3> self(this);
    // Counted until this stop has done its part, whatever way it ends.
    struct EnCours {
        // Counts in Fncts::ArretsEnCours from here until the coroutine frame ends, including the
        // early returns below.
        EnCours() { ++Fncts::ArretsEnCours; }
        ~EnCours() { --Fncts::ArretsEnCours; }
        EnCours(const EnCours &) = delete;
        EnCours &operator=(const EnCours &) = delete;
    } enCours;
    co_await m_env.JouerSon(QStringLiteral("Zoum"));
    if (!self)
        co_return;
    co_await Fncts::Pause(10);
    if (!self)
        co_return;
    platform::CoopThread &thr = ThreadCourant();
    // Resumes the worker if it is suspended, so it can see the stop flags.
    if (thr.state() == platform::CoopThread::State::Suspended)
        thr.Resume();
}
