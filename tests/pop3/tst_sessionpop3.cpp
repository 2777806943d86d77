// The POP3 session without any window: a small stand-in for the runs (a
// retrieval or purge worker of one account, the dispatcher, the intake)
// drives the real session against Dovecot and against a scripted server.
#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/CoopThread.h"
#include "platform/Pop3Client.h"
#include "platform/TickClock.h"
#include "platform/UiServices.h"
#include "pop3/SessionPop3.h"
#include "support/DovecotFixture.h"
#include "support/ScriptedServer.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <chrono>

using platform::CoopThread;
using platform::MimeMessage;
using testsupport::DovecotFixture;
using testsupport::ScriptedServer;

// Registered so the agreed TLS version can be a QTest column.
Q_DECLARE_METATYPE(QSsl::SslProtocol)

namespace {

// Short silences keep the suite fast where a silence is what is tested: 30
// ticks is half a second. Elsewhere the program's own 5 s, so that a busy
// machine does not make a server that answers look silent.
const int kSilenceTicks = 30;
const int kAttenteTicks = 300;

// Reads a message from the fixture folder of the source tree. A file that cannot be opened yields
// an empty array instead of stopping here.
QByteArray fixture(const QString &name)
{
    QFile f(testsupport::SourceDir() + QStringLiteral("/tests/pop3/messages/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything the session reaches outside itself, written down.
class Banc : public EnvSession
{
public:
    // session is declared after app, etat, rel and supp, so those exist when it is built with
    // them. Members are initialized in declaration order, so moving session above them would hand
    // it objects not yet constructed.
    Banc() : session(*this, etat, app)
    {
        session.SetSilenceTicks(kAttenteTicks);
        // ArretUrg is a flag shared by every test, so each bench starts with no stop set.
        Fncts::ArretUrg = false;
        // session is the context object, so the link goes away with the session. Every top-lines
        // answer goes through Intake.
        QObject::connect(&session, &SessionPop3::TopLinesRetrieved, &session,
                         [this](qint64 no, const MimeMessage &m) { Intake(no, m); });
    }

    // --- EnvSession
    FicheCpte Compte(int index) const override { return comptes.at(index); }
    // Compte0 gives nbMessage a single entry, so only index 0 is valid here.
    void SetNbMessage(int index, int nb) override { nbMessage[index] = nb; }
    CoopThread &ThreadRelMess() override { return rel; }
    CoopThread &ThreadSuppMess() override { return supp; }
    // Each request is logged as number and text, for example "3 Connexion… à Essai". The
    // dispatcher's work is queued on a zero timer, so it runs only after the session's call has
    // returned and control is back in the event loop.
    void PosterRequete(qint16 no, const QString &texte) override
    {
        requetes << QStringLiteral("%1 %2").arg(no).arg(texte);
        // The dispatcher: later, on the GUI side, then the worker goes on.
        QTimer::singleShot(0, &session, [this, no, texte] {
            // For 13 with any text but Open, such as "13 Close", the protocol the released client
            // agreed on is recorded before ReinitSocket replaces that client. Every request, Open
            // included, then ends with RelanceThread.
            if (no == 13 && texte.compare(QLatin1String("Open"), Qt::CaseInsensitive) != 0) {
                // What the client that is let go agreed on.
                protocoles << session.TCPSocketPop3()->sessionProtocol();
                session.ReinitSocket();
            }
            session.RelanceThread();
        });
    }
    void AffInfos(const QString &texte) override { infos << texte; }
    // The 30 ms pause makes the caller really wait on the sound. stopPresses counts on the wake
    // coming only after it.
    QCoro::Task<> JouerSon(const QString &nom) override
    {
        sons << nom;
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    }

    // --- a stand-in for the intake
    void Intake(qint64 no, const MimeMessage &m)
    {
        // An answer is logged only while a reception is awaited and neither a stop nor a
        // disconnection is under way, so a late TOP answer after a stop is dropped. Only a
        // retrieval, not a purge, marks TLRetrievEnCours.
        if (etat.ReceptEnCours && !Fncts::ArretUrg && !etat.DeconnectEnCours) {
            recus << QStringLiteral("%1 %2").arg(no).arg(QString::fromLatin1(m.subject()));
            if (!etat.SupprOn)
                session.TLRetrievEnCours = true;
        }
        // Cleared in every case, so that the polling loop in Attendre ends.
        etat.ReceptEnCours = false;
        CoopThread &thr = etat.SupprOn ? supp : rel;
        // Only a suspended worker is resumed. DrapAttThread is cleared first, and scriptedServer
        // checks that it is false at the end.
        if (thr.state() == CoopThread::State::Suspended) {
            app.DrapAttThread = false;
            thr.Resume();
        }
        // Stamps the time of the last server answer; handlersOutsideAnOpening checks that the
        // stamp moves.
        app.DerServeurTicks = platform::Ticks();
    }

    // --- a stand-in for a run over account 0
    QCoro::Task<> Attendre(CoopThread &thr)
    {
        // The worker suspends until something resumes it. It then polls every 10 while a reception
        // is still flagged, the link is up and no stop is set.
        co_await thr.Suspend();
        while (etat.ReceptEnCours && etat.Connecte && !Fncts::ArretUrg)
            co_await thr.Sleep(10);
        etat.ReceptEnCours = false; // the worker's own, whatever ended the wait
    }

    QCoro::Task<> Releve()
    {
        // Account 0 is the one Compte0 built. The count reaches nbMessage through SetNbMessage
        // during the open: after "+OK 2 100" it is 2, so TOP 1 5 and TOP 2 5 go out.
        etat.CpteActuel = 0;
        co_await session.ConnectServeur(true);
        ouvert = etat.Connecte && !Fncts::ArretUrg;
        if (ouvert) {
            for (int k = 1; k <= nbMessage[0]; ++k) {
                // Cleared before and after each TOP, so the mark set by Intake covers one message
                // only.
                session.TLRetrievEnCours = false;
                etat.ReceptEnCours = true;
                session.TCPSocketPop3()->retrieveLines(k, 5);
                co_await Attendre(rel);
                session.TLRetrievEnCours = false;
                // A stop, a lost link or a disconnection under way ends the loop. An example is
                // the "-ERR gone" on TOP 2 in the scripted rows, after which only QUIT follows.
                if (Fncts::ArretUrg || !etat.Connecte || etat.DeconnectEnCours)
                    break;
            }
        } else {
            // A failed open clears the connecting flag and sets the count to -1, as the
            // login-failure rows expect.
            etat.ConnectEnCours = false;
            nbMessage[0] = -1;
        }
        // The close is called even when the open failed, so the requests of every run end with "13
        // Close", "7 " and "8 \t".
        co_await session.ConnectServeur(false);
        etat.CpteActuel = -1;
    }

    // Each number in aSupprimer gets TOP k 20 and then DELE, each awaited on the purge worker. k
    // goes into supprimes only if both came back with the link up and no stop set.
    QCoro::Task<> Purge()
    {
        etat.CpteActuel = 0;
        co_await session.ConnectServeur(true);
        ouvert = etat.Connecte && !Fncts::ArretUrg;
        if (ouvert) {
            for (int k : std::as_const(aSupprimer)) {
                etat.ReceptEnCours = true;
                session.TCPSocketPop3()->retrieveLines(k, 20);
                co_await Attendre(supp);
                if (Fncts::ArretUrg || !etat.Connecte)
                    break;
                etat.ReceptEnCours = true;
                session.TCPSocketPop3()->deleteMessage(k);
                co_await Attendre(supp);
                if (Fncts::ArretUrg || !etat.Connecte)
                    break;
                supprimes << k;
            }
        } else {
            // Unlike Releve, a failed purge leaves nbMessage as it was.
            etat.ConnectEnCours = false;
        }
        co_await session.ConnectServeur(false);
        etat.CpteActuel = -1;
    }

    // DebutRun comes first. By the time Lancer returns, leftOverSecondPressDoesNotCutALaterRun
    // expects both stop flags to be cleared.
    void Lancer(bool purge, bool automatique = false)
    {
        session.DebutRun();
        etat.SupprOn = purge;
        etat.DrapRelAuto = automatique;
        // The two button flags tell which kind of run is on; the finished handler clears both.
        etat.BtnReleverMessOn = !purge;
        etat.BtnSupprMessOn = purge;
        CoopThread &thr = purge ? supp : rel;
        // purge chooses the body, and the body runs on the matching worker, the same one Intake
        // picks by SupprOn.
        thr.setBody([this, purge]() -> QCoro::Task<> {
            if (purge)
                co_await Purge();
            else
                co_await Releve();
        });
        // fini is what the tests poll. Each test calls Lancer once per Banc, so this connection is
        // made only once.
        QObject::connect(&thr, &CoopThread::finished, &session, [this] {
            fini = true;
            etat.BtnReleverMessOn = etat.BtnSupprMessOn = false;
        });
        thr.Run();
    }

    // Builds the only account, index 0, on the local host. nbMessage goes back to {-1}, so -1
    // means no count came. In the Dovecot rows, typeSSL 4 agrees on TLS 1.2 and typeSSL 1 on TLS
    // 1.3.
    void Compte0(quint16 port, bool tls = false, bool apop = false, qint16 typeSSL = 4)
    {
        FicheCpte c;
        c.UserCpte = QStringLiteral("Essai");
        c.PopServer = QStringLiteral("127.0.0.1");
        c.PortEmail = port;
        c.UserNameIn = QStringLiteral("alice");
        c.UserPassIn = QStringLiteral("secret");
        c.PassCrypt = apop;
        c.SecureSLin = tls;
        c.SSLTypeIn = typeSSL;
        comptes = {c};
        nbMessage = {-1};
    }

    AppState app;
    EtatSession etat;
    // The retrieval and purge workers, handed to the session through ThreadRelMess and
    // ThreadSuppMess.
    CoopThread rel;
    CoopThread supp;
    SessionPop3 session;
    QList<FicheCpte> comptes;
    QList<int> nbMessage;
    QList<int> aSupprimer;
    // Logs the tests compare: requests posted, info lines, sounds played, and messages taken in as
    // number and subject.
    QStringList requetes, infos, sons, recus;
    QList<int> supprimes;
    // One entry per client released by a 13 request other than Open.
    QList<QSsl::SslProtocol> protocoles;
    bool ouvert = false;
    bool fini = false;
};

// In a script, "> " lines are what the server sends, and "< " lines are a pattern the next command
// must match. This script is a USER/PASS login that succeeds.
const QStringList kLogin = {"> +OK POP3 ready", "< ^USER alice$", "> +OK", "< ^PASS secret$", "> +OK logged in"};

void play(ScriptedServer &srv, const QStringList &steps)
{
    // half-top is a TOP answer with a header and one body line but no closing dot. A
    // "raw:half-top" step plays it to leave an answer unfinished.
    srv.play(steps, {{QStringLiteral("half-top"), "+OK\r\nSubject: half\r\n\r\nfirst line\r\n"}});
}

QStringList top(int k, const QString &subject, int lines = 5)
{
    // One TOP exchange: the command, +OK, a Subject header, the blank line, one body line and the
    // closing dot. The default of 5 lines matches what Releve asks for.
    return {QStringLiteral("< ^TOP %1 %2$").arg(k).arg(lines), "> +OK", QStringLiteral("> Subject: %1").arg(subject),
            "> ", "> body", "> ."};
}

// Every error dialog must show this question, with the buttons Continuer and Arrêter.
const QString kQuestion = QStringLiteral("Message d'erreur du serveur sur le compte “Essai”. Souhaitez-vous "
                                         "continuer ou arrêter ?");

} // namespace

class TstSessionPop3 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void dovecotRetrievalAndPurge_data();
    void dovecotRetrievalAndPurge();
    void scriptedServer_data();
    void scriptedServer();
    void automaticRunAsksNothing();
    void emergencyStopDuringLogin();
    void emergencyStopDuringTop();
    void leftOverSecondPressDoesNotCutALaterRun();
    void stopPresses();
    void handlersOutsideAnOpening();
    void tlsMismatchBox();
};

void TstSessionPop3::init()
{
    // Runs before each test, so a stop set by one test cannot reach the next.
    Fncts::ArretUrg = false;
}

void TstSessionPop3::dovecotRetrievalAndPurge_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("apop");
    QTest::addColumn<int>("typeSSL");
    QTest::addColumn<QSsl::SslProtocol>("protocole"); // the TLS version agreed on
    // The server offers TLS 1.2 and 1.3.
    QTest::newRow("plain, USER/PASS") << false << false << 4 << QSsl::UnknownProtocol;
    QTest::newRow("TLS, APOP, SSL type 4: the floor, 1.2") << true << true << 4 << QSsl::TlsV1_2;
    QTest::newRow("TLS, USER/PASS, SSL type 1: the best offered") << true << false << 1 << QSsl::TlsV1_3;
}

void TstSessionPop3::dovecotRetrievalAndPurge()
{
    QFETCH(bool, tls);
    QFETCH(bool, apop);
    QFETCH(int, typeSSL);
    QFETCH(QSsl::SslProtocol, protocole);
    // With no Dovecot to start, the test is skipped instead of failed.
    if (!DovecotFixture::available())
        QSKIP(qPrintable(DovecotFixture::unavailableReason()));
    DovecotFixture fx;
    fx.addUser(QStringLiteral("alice"), QStringLiteral("secret"));
    QVERIFY2(fx.start(), qPrintable(fx.errorString()));
    // Three messages in this order, numbered 1 to 3 on the server.
    for (const char *f : {"plain.eml", "qp.eml", "htmlonly.eml"})
        QVERIFY(fx.addMessage(QStringLiteral("alice"), fixture(QString::fromLatin1(f))));

    // The recorder collects the dialogs, plain messages and beeps shown; the retrieval must show
    // none.
    platform::UiRecorder ui;
    {
        // Each block has its own Banc, so the purge starts with a new session and a fresh count.
        Banc b;
        b.session.SetCaCertificates(fx.caCertificates());
        b.Compte0(tls ? fx.pop3sPort() : fx.pop3Port(), tls, apop, qint16(typeSSL));
        b.Lancer(false);
        QTRY_VERIFY_WITH_TIMEOUT(b.fini, 20000);
        QVERIFY(b.ouvert);
        QCOMPARE(b.nbMessage.at(0), 3);
        // Subjects are taken raw as Latin-1: the folded header keeps its CRLF, and the encoded
        // word stays encoded.
        QCOMPARE(b.recus, (QStringList{"1 Hello\r\n there, folded", "2 =?utf-8?Q?caf=C3=A9_cr=C3=A8me?=",
                                       "3 Only HTML"}));
        QCOMPARE(b.infos, (QStringList{"Authentification… sur Essai", "Connexion établie avec Essai",
                                       "3 message(s) sur le compte Essai"}));
        // The full order of posts for one run: connecting, the account, the open, disconnecting,
        // the close, and then the two last posts, whose texts are empty and a tab.
        QCOMPARE(b.requetes, (QStringList{"3 Connexion… à Essai", "7 Essai", "13 Open", "3 Déconnexion… de Essai",
                                          "13 Close", "7 ", "8 \t"}));
        QVERIFY(!b.etat.Connecte && !b.etat.ConnectEnCours && !b.etat.DeconnectEnCours);
        // The account's SSL type chose the TLS version.
        QCOMPARE(b.protocoles, QList<QSsl::SslProtocol>{protocole});
        QVERIFY(ui.dialogs.isEmpty());
        QVERIFY(ui.plainMessages.isEmpty());
    }
    {
        Banc b;
        b.session.SetCaCertificates(fx.caCertificates());
        b.Compte0(tls ? fx.pop3sPort() : fx.pop3Port(), tls, apop, qint16(typeSSL));
        // Message 2 is qp.eml, so after the purge only the Hello and Only HTML messages remain.
        b.aSupprimer = {2};
        b.Lancer(true);
        QTRY_VERIFY_WITH_TIMEOUT(b.fini, 20000);
        QCOMPARE(b.supprimes, QList<int>{2});
        // A purge asks for no count.
        QCOMPARE(b.nbMessage.at(0), -1);
        QCOMPARE(b.infos, (QStringList{"Authentification… sur Essai", "Connexion établie avec Essai"}));
        QVERIFY(!b.etat.Connecte);
    }
    const QList<QByteArray> left = fx.messages(QStringLiteral("alice"));
    QCOMPARE(left.size(), 2);
    QVERIFY(left.at(0).contains("Subject: Hello"));
    QVERIFY(left.at(1).contains("Subject: Only HTML"));
}

void TstSessionPop3::scriptedServer_data()
{
    QTest::addColumn<QStringList>("script");
    // answers are the button numbers the recorder gives to successive dialogs. As the arretUrg
    // column shows, 1 goes on and 2 (Arrêter) sets ArretUrg.
    QTest::addColumn<QList<qint16>>("answers"); // to the error dialog
    QTest::addColumn<QStringList>("explanations");
    QTest::addColumn<QStringList>("infos");
    QTest::addColumn<QStringList>("received");
    QTest::addColumn<int>("nbMessage");
    QTest::addColumn<bool>("arretUrg");
    QTest::addColumn<int>("connections");

    const QStringList opened{"Authentification… sur Essai", "Connexion établie avec Essai"};

    // With no greeting, each of three connections logs Authentification and runs into the silence.
    // Only then does the dialog show -23016, and "Déconnecté" is logged with no QUIT sent.
    QTest::newRow("silent after accept: three attempts, then -23016")
        << QStringList{"silence"} << QList<qint16>{1} << QStringList{"Code erreur -23016 : Timeout Error"}
        << QStringList{"Authentification… sur Essai", "Authentification… sur Essai", "Authentification… sur Essai",
                       "Erreur -23016 sur Essai", "Déconnecté de Essai"}
        << QStringList{} << -1 << false << 3;
    QTest::newRow("silent after accept, Arrêter")
        << QStringList{"silence"} << QList<qint16>{2} << QStringList{"Code erreur -23016 : Timeout Error"}
        << QStringList{"Authentification… sur Essai", "Authentification… sur Essai", "Authentification… sur Essai",
                       "Erreur -23016 sur Essai", "Déconnecté de Essai"}
        << QStringList{} << -1 << true << 3;
    // The code shown is the one the client reports: 1 when PASS is refused here, 2 when USER is
    // refused in the next row, and 5 after TOP. A refused login still sends QUIT.
    QTest::newRow("-ERR on login")
        << QStringList{"> +OK ready", "< ^USER alice$", "> +OK", "< ^PASS secret$", "> -ERR [AUTH] refusé",
                       "< ^QUIT$", "> +OK", "cut"}
        << QList<qint16>{1} << QStringList{"Code erreur 1 : -ERR [AUTH] refusé"}
        << QStringList{"Authentification… sur Essai", "Erreur 1 sur Essai", "Déconnexion… de Essai"}
        << QStringList{"USER alice", "PASS secret", "QUIT"} << -1 << false << 1;
    QTest::newRow("-ERR on login, Arrêter")
        << QStringList{"> +OK ready", "< ^USER alice$", "> -ERR unknown", "< ^QUIT$", "> +OK", "cut"}
        << QList<qint16>{2} << QStringList{"Code erreur 2 : -ERR unknown"}
        << QStringList{"Authentification… sur Essai", "Erreur 2 sur Essai", "Déconnexion… de Essai"}
        << QStringList{"USER alice", "QUIT"} << -1 << true << 1;
    QTest::newRow("-ERR on TOP")
        << kLogin + QStringList{"< ^STAT$", "> +OK 2 100"} + top(1, "one")
            + QStringList{"< ^TOP 2 5$", "> -ERR gone", "< ^QUIT$", "> +OK", "cut"}
        << QList<qint16>{1} << QStringList{"Code erreur 5 : -ERR gone"}
        << opened + QStringList{"2 message(s) sur le compte Essai", "Erreur 5 sur Essai", "Déconnexion… de Essai"}
        << QStringList{"USER alice", "PASS secret", "STAT", "TOP 1 5", "TOP 2 5", "QUIT"} << 2 << false << 1;
    // The half answer is followed by silence. -23016 is shown and no QUIT is sent, so the close
    // reports "Déconnecté".
    QTest::newRow("silent mid-answer: the client's bound ends it")
        << kLogin + QStringList{"< ^STAT$", "> +OK 1 100", "< ^TOP 1 5$", "raw:half-top", "silence"}
        << QList<qint16>{1} << QStringList{"Code erreur -23016 : Timeout Error"}
        << opened + QStringList{"1 message(s) sur le compte Essai", "Erreur -23016 sur Essai", "Déconnecté de Essai"}
        << QStringList{"USER alice", "PASS secret", "STAT", "TOP 1 5"} << 1 << false << 1;
    // A cut with an answer half read brings no dialog and no QUIT, and the count of 1 is kept.
    QTest::newRow("connection cut mid-TOP")
        << kLogin + QStringList{"< ^STAT$", "> +OK 1 100", "< ^TOP 1 5$", "raw:half-top", "cut"} << QList<qint16>{}
        << QStringList{} << opened + QStringList{"1 message(s) sur le compte Essai"}
        << QStringList{"USER alice", "PASS secret", "STAT", "TOP 1 5"} << 1 << false << 1;
    // 70000 is beyond 16 bits, yet the stored count is 70000. The server cuts on TOP 2 with no
    // dialog.
    QTest::newRow("STAT of 70000 is stored whole")
        << kLogin + QStringList{"< ^STAT$", "> +OK 70000 1"} + top(1, "one")
            + QStringList{"< ^TOP 2 5$", "cut"}
        << QList<qint16>{} << QStringList{} << opened + QStringList{"70000 message(s) sur le compte Essai"}
        << QStringList{"USER alice", "PASS secret", "STAT", "TOP 1 5", "TOP 2 5"} << 70000 << false << 1;
    // QUIT goes unanswered and the run still ends. Because the script contains "silence", the
    // short silence applies.
    QTest::newRow("a server that never answers QUIT")
        << kLogin + QStringList{"< ^STAT$", "> +OK 0 0", "< ^QUIT$", "silence"} << QList<qint16>{} << QStringList{}
        << opened + QStringList{"0 message(s) sur le compte Essai"}
        << QStringList{"USER alice", "PASS secret", "STAT", "QUIT"} << 0 << false << 1;
}

void TstSessionPop3::scriptedServer()
{
    QFETCH(QStringList, script);
    QFETCH(QList<qint16>, answers);
    QFETCH(QStringList, explanations);
    QFETCH(QStringList, infos);
    QFETCH(QStringList, received);
    QFETCH(int, nbMessage);
    QFETCH(bool, arretUrg);
    QFETCH(int, connections);

    ScriptedServer srv;
    play(srv, script);
    QVERIFY(srv.listen());
    platform::UiRecorder ui;
    ui.dialogAnswers = answers;
    Banc b;
    // Only scripts that go silent get the 30-tick wait, so a server that answers slowly elsewhere
    // is not taken as silent.
    if (script.contains(QStringLiteral("silence")))
        b.session.SetSilenceTicks(kSilenceTicks);
    b.Compte0(srv.port());
    b.Lancer(false);
    // Three timed-out attempts fit well within 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(b.fini, 30000);

    QStringList shown;
    // Each dialog must be the same question with the same buttons. Only the explanations differ,
    // and they are compared in order.
    for (const auto &d : ui.dialogs) {
        QCOMPARE(d.message, kQuestion);
        QCOMPARE(d.action, QStringLiteral("Continuer"));
        QCOMPARE(d.cancel, QStringLiteral("Arrêter"));
        shown << d.explanation;
    }
    QCOMPARE(shown, explanations);
    // One beep per dialog shown.
    QCOMPARE(ui.beeps, explanations.size());
    QCOMPARE(b.infos, infos);
    QCOMPARE(srv.received(), received);
    QCOMPARE(b.nbMessage.at(0), nbMessage);
    QCOMPARE(Fncts::ArretUrg, arretUrg);
    QCOMPARE(srv.connectionCount(), connections);
    QCOMPARE(srv.failures(), QStringList());
    // Whatever happened, the close was made in full.
    QCOMPARE(b.requetes.mid(b.requetes.size() - 3), (QStringList{"13 Close", "7 ", "8 \t"}));
    // No session flag and no worker wait is left set, whatever ended the run.
    QVERIFY(!b.etat.Connecte && !b.etat.ConnectEnCours && !b.etat.DeconnectEnCours && !b.etat.ReceptEnCours);
    QVERIFY(!b.app.DrapAttThread);
}

void TstSessionPop3::automaticRunAsksNothing()
{
    ScriptedServer srv;
    play(srv, {"> +OK ready", "< ^USER alice$", "> -ERR no", "< ^QUIT$", "> +OK", "cut"});
    QVERIFY(srv.listen());
    platform::UiRecorder ui;
    Banc b;
    b.Compte0(srv.port());
    // An automatic run: the refused USER (code 2) beeps and is logged, but nothing is asked and no
    // stop is set, unlike the Arrêter row.
    b.Lancer(false, true);
    QTRY_VERIFY_WITH_TIMEOUT(b.fini, 10000);
    QVERIFY(ui.dialogs.isEmpty());
    QCOMPARE(ui.beeps, 1);
    QVERIFY(b.infos.contains(QStringLiteral("Erreur 2 sur Essai")));
    QVERIFY(!Fncts::ArretUrg);
}

void TstSessionPop3::emergencyStopDuringLogin()
{
    // The server takes USER and then says nothing more.
    ScriptedServer srv;
    play(srv, {"> +OK ready", "< ^USER alice$", "silence"});
    QVERIFY(srv.listen());
    platform::UiRecorder ui;
    Banc b;
    b.session.SetSilenceTicks(3600); // the stop, not the silence, ends this
    b.Compte0(srv.port());
    b.Lancer(false);
    // The press comes once USER has been read and the link counts as up, so the stop hits the
    // login and not the connecting.
    QTRY_VERIFY_WITH_TIMEOUT(srv.received().contains(QStringLiteral("USER alice")), 5000);
    QTRY_VERIFY(b.etat.Connecte);
    // The first press sets ArretUrg only.
    b.session.TraitArretUrg();
    QVERIFY(Fncts::ArretUrg);
    QVERIFY(!b.etat.ArretUrg2);
    // The open ends, the close waits for the answer to QUIT; a second press
    // cuts that wait.
    QTRY_VERIFY(b.requetes.contains(QStringLiteral("3 Déconnexion… de Essai")));
    b.session.TraitArretUrg();
    QVERIFY(b.etat.ArretUrg2);
    // Well before the minute of silence.
    QTRY_VERIFY_WITH_TIMEOUT(b.fini, 30000);
    // Each of the two presses played Zoum.
    QCOMPARE(b.sons, (QStringList{"Zoum", "Zoum"}));
    QCOMPARE(b.nbMessage.at(0), -1);
    // The cut wait ends with "Déconnecté" posted.
    QVERIFY(b.requetes.contains(QStringLiteral("3 Déconnecté de Essai")));
    QVERIFY(ui.dialogs.isEmpty());
    QVERIFY(!b.etat.Connecte);
}

void TstSessionPop3::emergencyStopDuringTop()
{
    // The answer to TOP 2 comes late; the stop comes first. The answer is not
    // taken in, QUIT goes out after it, the close ends normally.
    ScriptedServer srv;
    play(srv, kLogin + QStringList{"< ^STAT$", "> +OK 3 300"} + top(1, "one")
                  + QStringList{"< ^TOP 2 5$", "delay 800", "> +OK", "> Subject: two", "> ", "> ."}
                  + QStringList{"< ^QUIT$", "> +OK", "cut"});
    QVERIFY(srv.listen());
    platform::UiRecorder ui;
    Banc b;
    b.Compte0(srv.port());
    b.Lancer(false);
    // The press lands during the 800 ms delay before the answer to TOP 2.
    QTRY_VERIFY_WITH_TIMEOUT(srv.received().contains(QStringLiteral("TOP 2 5")), 5000);
    b.session.TraitArretUrg();
    QTRY_VERIFY_WITH_TIMEOUT(b.fini, 10000);
    // Only message 1 was taken in; Intake dropped the late answer to TOP 2.
    QCOMPARE(b.recus, QStringList{"1 one"});
    QCOMPARE(srv.received(), (QStringList{"USER alice", "PASS secret", "STAT", "TOP 1 5", "TOP 2 5", "QUIT"}));
    QVERIFY(b.requetes.contains(QStringLiteral("3 Déconnexion… de Essai")));
    // No "Déconnecté" post: QUIT was answered and the close ended normally.
    QVERIFY(!b.requetes.contains(QStringLiteral("3 Déconnecté de Essai")));
    QVERIFY(Fncts::ArretUrg);
    QCOMPARE(b.sons, QStringList{"Zoum"});
    QVERIFY(ui.dialogs.isEmpty());
}

void TstSessionPop3::leftOverSecondPressDoesNotCutALaterRun()
{
    // QUIT is answered after a while; a second press left from an earlier
    // run must not cut that wait.
    ScriptedServer srv;
    play(srv, kLogin + QStringList{"< ^STAT$", "> +OK 0 0", "< ^QUIT$", "delay 300", "> +OK", "cut"});
    QVERIFY(srv.listen());
    platform::UiRecorder ui;
    Banc b;
    // Flags left from an earlier run; Lancer must clear both before the run starts.
    b.etat.ArretUrg2 = true;
    Fncts::ArretUrg = true;
    b.Compte0(srv.port());
    b.Lancer(false);
    QVERIFY(!b.etat.ArretUrg2);
    QVERIFY(!Fncts::ArretUrg);
    QTRY_VERIFY_WITH_TIMEOUT(b.fini, 10000);
    QVERIFY(b.requetes.contains(QStringLiteral("3 Déconnexion… de Essai")));
    // The close waited the 300 ms for the answer to QUIT instead of cutting it.
    QVERIFY(!b.requetes.contains(QStringLiteral("3 Déconnecté de Essai")));
}

void TstSessionPop3::stopPresses()
{
    platform::UiRecorder ui;
    Banc b;
    // DrapMenu appears in the report as "DrapMenu = True".
    Fncts::DrapMenu = true;
    // No run on: an internal report, nothing set.
    b.session.TraitArretUrg();
    QCOMPARE(ui.beeps, 1);
    QCOMPARE(ui.plainMessages,
             QStringList{"Error ! Please contact the authors.\nTraitArretUrg, nothing to stop!\nDrapMenu = True"});
    QVERIFY(!Fncts::ArretUrg);

    // A suspended worker is woken by each of the first two presses only.
    b.etat.BtnReleverMessOn = true;
    int reveils = 0;
    // The body suspends over and over and counts each wake, so reveils counts how many presses
    // woke it.
    b.rel.setBody([&]() -> QCoro::Task<> {
        for (;;) {
            co_await b.rel.Suspend();
            ++reveils;
        }
    });
    b.rel.Run();
    // The presses are made only once the worker is suspended.
    QTRY_COMPARE(b.rel.state(), CoopThread::State::Suspended);
    b.session.TraitArretUrg();
    QVERIFY(Fncts::ArretUrg && !b.etat.ArretUrg2);
    // Counted as under way until it has woken the worker (the system's
    // quit waits for it).
    QCOMPARE(Fncts::ArretsEnCours, 1);
    QTRY_COMPARE(reveils, 1);
    QTRY_COMPARE(Fncts::ArretsEnCours, 0);
    b.session.TraitArretUrg();
    QVERIFY(b.etat.ArretUrg2);
    QTRY_COMPARE(reveils, 2);
    // A third press wakes nothing and plays nothing: after 200 ms reveils is still 2 and sons
    // still holds two entries.
    b.session.TraitArretUrg();
    QTest::qWait(200);
    QCOMPARE(reveils, 2);
    QCOMPARE(b.sons, (QStringList{"Zoum", "Zoum"}));
    // ArretUrg set by "Arrêter": a press counts as the second one.
    b.etat.ArretUrg2 = false;
    b.session.TraitArretUrg();
    QVERIFY(b.etat.ArretUrg2);
    // It wakes the worker too, after its sound and pause; the test ends only
    // then, so that no press is still waiting when the event loop stops.
    QTRY_COMPARE(reveils, 3);
    QCOMPARE(b.sons, (QStringList{"Zoum", "Zoum", "Zoum"}));
    QTRY_COMPARE(Fncts::ArretsEnCours, 0);
    // The loop never ends on its own, so the worker is killed.
    b.rel.Kill();
}

void TstSessionPop3::handlersOutsideAnOpening()
{
    platform::UiRecorder ui;
    Banc b;
    // Port 110 is never dialed; the handlers are called directly, with no open under way.
    b.Compte0(110);
    // Without a pause to make, a handler is over when the call returns.
    auto run = [](QCoro::Task<> t) { QVERIFY(t.isReady()); };
    // A late count or login changes nothing but the stamp.
    b.app.DerServeurTicks = 0;
    run(b.session.TCPSocketPop3_MessageCount(5));
    QCOMPARE(b.nbMessage.at(0), -1);
    QVERIFY(b.infos.isEmpty());
    QVERIFY(b.app.DerServeurTicks > 0);
    run(b.session.TCPSocketPop3_LoginSuccessful());
    QVERIFY(b.infos.isEmpty());

    // A server error during a stop: silent, no dialog, ArretUrg stays.
    Fncts::ArretUrg = true;
    b.etat.ReceptEnCours = true;
    b.app.DerServeurTicks = 0;
    // Code 5 and its text are kept, the awaited reception is cleared and the stamp moves, with no
    // info line, dialog or beep.
    run(b.session.TCPSocketPop3_ServerError(qint64(5), QStringLiteral("-ERR x"), 3));
    QCOMPARE(b.session.CodeErrNo, 5);
    QCOMPARE(b.session.TexteErrMess, QStringLiteral("-ERR x"));
    QVERIFY(b.infos.isEmpty());
    QVERIFY(ui.dialogs.isEmpty());
    QCOMPARE(ui.beeps, 0);
    QVERIFY(!b.etat.ReceptEnCours);
    QVERIFY(Fncts::ArretUrg);
    QVERIFY(b.app.DerServeurTicks > 0);

    // No account in session: silent, and the run stops.
    Fncts::ArretUrg = false;
    b.etat.CpteActuel = -1;
    // Here the error itself sets ArretUrg.
    run(b.session.TCPSocketPop3_ServerError(qint64(1), QStringLiteral("-ERR y"), 0));
    QVERIFY(ui.dialogs.isEmpty());
    QVERIFY(Fncts::ArretUrg);

    // A code beyond 32 bits keeps its low 32 bits.
    Fncts::ArretUrg = true;
    run(b.session.TCPSocketPop3_ServerError((qint64(1) << 32) + 7, QString(), 0));
    QCOMPARE(b.session.CodeErrNo, 7);

    // The socket reset brings the four values back.
    b.session.TLRetrievEnCours = true;
    b.session.DrapRelanceThread = true;
    platform::Pop3Client *old = b.session.TCPSocketPop3();
    b.session.ReinitSocket();
    // A new client object replaces the old one.
    QVERIFY(b.session.TCPSocketPop3() != old);
    QCOMPARE(b.session.CodeErrNo, 0);
    QVERIFY(b.session.TexteErrMess.isEmpty());
    QVERIFY(!b.session.TLRetrievEnCours && !b.session.DrapRelanceThread);
}

void TstSessionPop3::tlsMismatchBox()
{
    platform::UiRecorder ui;
    Banc b;
    // The account asks for TLS, but ConnectionEstablished is called on a client that never
    // encrypted. The session still marks itself connected, shows the internal report and logs
    // Authentification.
    b.Compte0(110, true);
    QVERIFY(b.session.TCPSocketPop3_ConnectionEstablished().isReady());
    QVERIFY(b.etat.Connecte);
    QCOMPARE(ui.plainMessages,
             QStringList{"Error ! Please contact the authors.\nConnectionEstablished, should be the same value :\n"
                         "Me.SSLConnected : False\nSecureSL(CpteActuel)) : True"});
    QCOMPARE(b.infos, QStringList{"Authentification… sur Essai"});
}

QTEST_GUILESS_MAIN(TstSessionPop3)
#include "tst_sessionpop3.moc"
