// The POP3 client against a scripted server (lies, errors, silence, cuts,
// huge lines, TLS set-ups that must fail) and against a real Dovecot.
#include "platform/Pop3Client.h"
#include "support/DovecotFixture.h"
#include "support/ScriptedServer.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

using platform::MimeMessage;
using platform::Pop3Client;
using testsupport::DovecotFixture;
using testsupport::ScriptedServer;

Q_DECLARE_METATYPE(QSsl::SslProtocol)

namespace {

const int kSilenceMs = 400;

// Returns an empty array when the fixture cannot be opened, so callers then work on empty bytes.
QByteArray fixture(const QString &name)
{
    QFile f(testsupport::SourceDir() + QStringLiteral("/tests/pop3/messages/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Drives a client the way a retrieval and purge do: log in, count, read the
// first lines of up to three messages (all asked at once, so they queue),
// delete message 1, quit. A refused login is answered with QUIT. Every event
// is written down.
class Driver : public QObject
{
public:
    // Every reaction is tied to a client signal. `done` is set on disconnected, or on an error
    // after which the client is no longer connected.
    explicit Driver(Pop3Client *c) : client(c)
    {
        connect(c, &Pop3Client::connectionEstablished, this, [this] { log << "established"; });
        connect(c, &Pop3Client::loginSuccessful, this, [this] {
            log << "login";
            loggedIn = true;
            // The count is asked for as soon as the login succeeds.
            client->countMessages();
        });
        connect(c, &Pop3Client::messageCount, this, [this](qint64 n) {
            log << QStringLiteral("count %1").arg(n);
            // Up to three TOP requests are queued before any answer, with DELE 1 and QUIT behind
            // them. With a count of 0, no TOP goes out but DELE 1 still does, as the "server
            // silent after QUIT" and TLS scripts expect.
            for (qint64 k = 1; k <= qMin<qint64>(n, 3); ++k)
                client->retrieveLines(k, 5);
            client->deleteMessage(1);
            client->disconnectFromServer();
        });
        connect(c, &Pop3Client::topLinesRetrieved, this, [this](qint64 k, const MimeMessage &m) {
            // Only the first 40 subject bytes, read as Latin-1, are logged, e.g. "top 1 one".
            log << QStringLiteral("top %1 %2").arg(k).arg(QString::fromLatin1(m.subject().left(40)));
            messages << m;
        });
        connect(c, &Pop3Client::messageDeleted, this, [this](qint64 k) { log << QStringLiteral("deleted %1").arg(k); });
        connect(c, &Pop3Client::serverError, this, [this](qint64 code, const QString &text, qint64 k) {
            // Connection errors keep 300 characters because the TLS rows look for phrases deep
            // inside them. Other errors keep 60.
            log << QStringLiteral("error %1 %2 %3").arg(code).arg(k).arg(text.left(code == Pop3Client::ErrConnection ? 300 : 60));
            // Before the login, any other error also leads to QUIT. After it, such an error leaves
            // the session open, which the malformed-STAT rows check.
            if (code == Pop3Client::ErrUser || code == Pop3Client::ErrPass || (code == Pop3Client::ErrOther && !loggedIn))
                client->disconnectFromServer();
            // When the client is still connected, `done` waits for the disconnected signal
            // instead.
            if (!client->isConnected())
                done = true;
        });
        connect(c, &Pop3Client::disconnected, this, [this] {
            log << "disconnected";
            done = true;
        });
    }

    // Not owned; the test keeps the client alive longer than the Driver.
    Pop3Client *client;
    QStringList log;
    // TOP results in arrival order; scripted() reads the header of the first one.
    QList<MimeMessage> messages;
    bool done = false;
    bool loggedIn = false;
};

// Steps of a script in a few words, for the data tables:
//   "> line"  the server sends the line     "< regex"  it expects a client line
//   "silence" "cut"  "delay N"  "raw:NAME"  one of the canned byte blocks below
void play(ScriptedServer &srv, const QStringList &steps)
{
    // bigline puts a 5 MiB header line inside a TOP answer. biggreeting is a 5 MiB greeting with
    // no line end. latin1err ends in a Latin-1 byte that is not valid UTF-8. half-top is a TOP
    // answer with no terminating dot line.
    static const QHash<QString, QByteArray> blocks = {
        {QStringLiteral("bigline"),
         "+OK\r\nSubject: big\r\nX-Big: " + QByteArray(5 * 1024 * 1024, 'b') + "\r\n\r\nbody\r\n.\r\n"},
        {QStringLiteral("biggreeting"), "+OK " + QByteArray(5 * 1024 * 1024, 'g')},
        {QStringLiteral("latin1err"), "-ERR Mot de passe refus\xe9\r\n"},
        {QStringLiteral("half-top"), "+OK\r\nSubject: half\r\nFrom: a@b\r\n\r\nfirst line\r\n"},
    };
    srv.play(steps, blocks);
}

// Regexes are anchored, so any extra text on a client line fails the script.
const QStringList kLogin = {"> +OK POP3 ready", "< ^USER alice$", "> +OK", "< ^PASS secret$", "> +OK logged in"};

QStringList topAnswer(int k, const QString &subject)
{
    // The answer holds a dot-stuffed line and ends with the lone "." terminator.
    return {QStringLiteral("< ^TOP %1 5$").arg(k), "> +OK", QStringLiteral("> Subject: %1").arg(subject),
            "> From: x@example.org", ">  ", "> ..dot line", "> ."};
}

} // namespace

class TstPop3Client : public QObject
{
    Q_OBJECT

private slots:
    void ligneCoupeeNImporteOu_data();
    void ligneCoupeeNImporteOu();
    void scripted_data();
    void scripted();
    void apopDigest();
    void dotUnstuffingAndLineEnds();
    void tls_data();
    void tls();
    void refusedConnectionAndBadSettings_data();
    void refusedConnectionAndBadSettings();
    void dovecot_data();
    void dovecot();

private:
    static bool makeCert(const QString &dir, const QString &cn, QSslCertificate *cert, QSslKey *key);
};

void TstPop3Client::scripted_data()
{
    // The "events" column is the exact Driver log expected for the script.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("events");

    // STAT 2 queues TOP 1 and TOP 2, then DELE 1 and QUIT. The cut after "+OK bye" produces the
    // disconnected event.
    QStringList full = kLogin + QStringList{"< ^STAT$", "> +OK 2 300"} + topAnswer(1, "one") + topAnswer(2, "two")
        + QStringList{"< ^DELE 1$", "> +OK deleted", "< ^QUIT$", "> +OK bye", "cut"};
    QTest::newRow("count, TOP each, delete, quit")
        << full
        << QStringList{"established", "login", "count 2", "top 1 one", "top 2 two", "deleted 1", "disconnected"};

    // No greeting arrives, so the silence timeout fires with message number 0.
    QTest::newRow("silent after accept")
        << QStringList{"silence"} << QStringList{"established", "error -23016 0 Timeout Error", "disconnected"};
    // The partial TOP answer yields no top event; the timeout carries message 1.
    QTest::newRow("silent mid-answer")
        << kLogin + QStringList{"< ^STAT$", "> +OK 1 10", "< ^TOP 1 5$", "raw:half-top", "silence"}
        << QStringList{"established", "login", "count 1", "error -23016 1 Timeout Error", "disconnected"};
    // By these rows, a refusal of USER is reported as code 2, of PASS as 1, of the greeting as 0,
    // of TOP as 5 and of DELE as 3. The second number is the message concerned, 0 when none.
    QTest::newRow("-ERR on USER")
        << QStringList{"> +OK ready", "< ^USER alice$", "> -ERR no such user", "< ^QUIT$", "> +OK", "cut"}
        << QStringList{"established", "error 2 0 -ERR no such user", "disconnected"};
    QTest::newRow("-ERR on PASS, UTF-8 text")
        << QStringList{"> +OK ready", "< ^USER alice$", "> +OK", "< ^PASS secret$",
                       "> -ERR [AUTH] Mot de passe refusé", "< ^QUIT$", "> +OK", "cut"}
        << QStringList{"established", "error 1 0 -ERR [AUTH] Mot de passe refusé", "disconnected"};
    // The Latin-1 byte must decode to the same text as the UTF-8 row.
    QTest::newRow("-ERR on PASS, Latin-1 text")
        << QStringList{"> +OK ready", "< ^USER alice$", "> +OK", "< ^PASS secret$", "raw:latin1err", "< ^QUIT$",
                       "> +OK", "cut"}
        << QStringList{"established", "error 1 0 -ERR Mot de passe refusé", "disconnected"};
    QTest::newRow("-ERR greeting")
        << QStringList{"> -ERR too busy", "< ^QUIT$", "> +OK", "cut"}
        << QStringList{"established", "error 0 0 -ERR too busy", "disconnected"};
    // The TOP error carries message 2, and the queued DELE and QUIT still go out.
    QTest::newRow("-ERR on TOP, the rest goes on")
        << kLogin + QStringList{"< ^STAT$", "> +OK 2 300"} + topAnswer(1, "one")
            + QStringList{"< ^TOP 2 5$", "> -ERR no such message", "< ^DELE 1$", "> +OK", "< ^QUIT$", "> +OK", "cut"}
        << QStringList{"established", "login",     "count 2",     "top 1 one", "error 5 2 -ERR no such message",
                       "deleted 1",   "disconnected"};
    QTest::newRow("-ERR on DELE")
        << kLogin + QStringList{"< ^STAT$", "> +OK 1 300"} + topAnswer(1, "one")
            + QStringList{"< ^DELE 1$", "> -ERR message locked", "< ^QUIT$", "> +OK", "cut"}
        << QStringList{"established", "login", "count 1", "top 1 one", "error 3 1 -ERR message locked",
                       "disconnected"};
    // A cut mid-answer gives no error event, only disconnected.
    QTest::newRow("connection cut mid-TOP")
        << kLogin + QStringList{"< ^STAT$", "> +OK 1 10", "< ^TOP 1 5$", "raw:half-top", "cut"}
        << QStringList{"established", "login", "count 1", "disconnected"};
    // The 5 MB line is taken inside a TOP answer, while a greeting of that length is refused in
    // the next row.
    QTest::newRow("a 5 MB line inside a TOP answer is taken")
        << kLogin + QStringList{"< ^STAT$", "> +OK 1 10", "< ^TOP 1 5$", "raw:bigline", "< ^DELE 1$", "> +OK",
                                "< ^QUIT$", "> +OK", "cut"}
        << QStringList{"established", "login", "count 1", "top 1 big", "deleted 1", "disconnected"};
    QTest::newRow("a 5 MB greeting line is refused")
        << QStringList{"raw:biggreeting", "silence"}
        << QStringList{"established", "error 0 0 The server's answer is too long", "disconnected"};
    QTest::newRow("lying STAT: TOP of a message it counted fails")
        << kLogin + QStringList{"< ^STAT$", "> +OK 3 300"} + topAnswer(1, "one") + topAnswer(2, "two")
            + QStringList{"< ^TOP 3 5$", "> -ERR no such message", "< ^DELE 1$", "> +OK", "< ^QUIT$", "> +OK",
                          "cut"}
        << QStringList{"established", "login",     "count 3",   "top 1 one", "top 2 two",
                       "error 5 3 -ERR no such message", "deleted 1", "disconnected"};
    // This row and the next end on the error with no disconnected event; scripted() handles them
    // in a separate branch.
    QTest::newRow("STAT without a number")
        << kLogin + QStringList{"< ^STAT$", "> +OK lots", "silence"}
        << QStringList{"established", "login", "error 0 0 Invalid answer from the server: +OK lots"};
    // 4294967296 is 2^32, one past what 32 bits hold.
    QTest::newRow("STAT beyond 32 bits")
        << kLogin + QStringList{"< ^STAT$", "> +OK 4294967296 10", "silence"}
        << QStringList{"established", "login", "error 0 0 Invalid answer from the server: +OK 4294967296 10"};
    // 70000 is out of 16-bit range; qMin in Driver still limits the TOP requests to three.
    QTest::newRow("STAT of 70000 does not wrap")
        << kLogin + QStringList{"< ^STAT$", "> +OK 70000 99999999"} + topAnswer(1, "one") + topAnswer(2, "two")
            + topAnswer(3, "three") + QStringList{"< ^DELE 1$", "> +OK", "< ^QUIT$", "> +OK", "cut"}
        << QStringList{"established", "login",     "count 70000", "top 1 one",   "top 2 two",
                       "top 3 three", "deleted 1", "disconnected"};
    QTest::newRow("an answer that is not POP3 drops the connection")
        << kLogin + QStringList{"< ^STAT$", "> HELLO THERE", "silence"}
        << QStringList{"established", "login", "error 0 0 Invalid answer from the server: HELLO THERE",
                       "disconnected"};
    QTest::newRow("server closes at once")
        << QStringList{"cut"} << QStringList{"established", "disconnected"};
    // STAT 0 0 requests no TOP, but DELE 1 and QUIT go out. QUIT gets no answer, so the timeout
    // error comes before disconnected.
    QTest::newRow("server silent after QUIT")
        << kLogin + QStringList{"< ^STAT$", "> +OK 0 0", "< ^DELE 1$", "> +OK", "< ^QUIT$", "silence"}
        << QStringList{"established", "login", "count 0", "deleted 1", "error -23016 0 Timeout Error",
                       "disconnected"};
}

void TstPop3Client::scripted()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, events);

    ScriptedServer srv;
    play(srv, script);
    QVERIFY(srv.listen());

    Pop3Client client;
    client.setAddress(QStringLiteral("127.0.0.1"));
    client.setPort(srv.port());
    client.setUsername(QStringLiteral("alice"));
    client.setPassword(QStringLiteral("secret"));
    client.setSilenceTimeout(kSilenceMs);
    Driver d(&client);
    client.connectToServer();

    // These rows never set `done`, so the log itself is awaited and the connection must still be
    // up.
    if (events.last().startsWith(QLatin1String("error 0 0 Invalid answer from the server: +OK"))) {
        // A malformed STAT leaves the connection up: the error is the end.
        QTRY_COMPARE_WITH_TIMEOUT(d.log, events, 5000);
        QVERIFY(client.isConnected());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(d.done, 10000);
        QCOMPARE(d.log, events);
    }
    // Any client line that broke the script is listed here.
    QCOMPARE(srv.failures(), QStringList());
    // The 5 MiB header line must survive whole into the parsed message.
    if (events.contains(QStringLiteral("top 1 big")))
        QVERIFY(d.messages.first().header("X-Big").size() == 5 * 1024 * 1024);
    // Nothing more turns up afterwards.
    QTest::qWait(50);
    QCOMPARE(d.log.size(), events.size());
}

void TstPop3Client::apopDigest()
{
    // The worked example of the POP3 standard.
    ScriptedServer srv;
    // The client must send APOP with the digest computed from the greeting's stamp and the
    // password.
    srv.send("+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>")
        .expect("^APOP mrose c4c9334bac560ecc979e58001b3e22fb$")
        .send("+OK maildrop has 1 message (369 octets)")
        .expect("^STAT$")
        .send("+OK 1 369")
        .silence();
    QVERIFY(srv.listen());
    Pop3Client client;
    client.setAddress(QStringLiteral("127.0.0.1"));
    client.setPort(srv.port());
    client.setUsername(QStringLiteral("mrose"));
    client.setPassword(QStringLiteral("tanstaaf"));
    // Selects APOP in place of USER/PASS.
    client.setEncryptPassword(true);
    Driver d(&client);
    client.connectToServer();
    QTRY_VERIFY(d.log.contains(QStringLiteral("count 1")));
    QCOMPARE(srv.failures(), QStringList());

    // No stamp in the greeting: an error, and no APOP line goes out at all.
    ScriptedServer bare;
    bare.send("+OK POP3 server ready").expect("^QUIT$").send("+OK").cut();
    QVERIFY(bare.listen());
    client.setPort(bare.port());
    // d stays connected to the same client and logs too; d2 starts with an empty log for the
    // second session.
    Driver d2(&client);
    client.connectToServer();
    QTRY_VERIFY(d2.done);
    // The log holds established, the error and disconnected.
    QCOMPARE(d2.log.size(), 3);
    QVERIFY(d2.log.at(1).startsWith(QLatin1String("error 1 0 APOP asked for, but the server's greeting holds no stamp")));
    // Only QUIT was sent: no APOP, USER or PASS.
    QCOMPARE(bare.received(), QStringList{"QUIT"});
}

void TstPop3Client::dotUnstuffingAndLineEnds()
{
    ScriptedServer srv;
    play(srv, kLogin);
    // "..one dot" must lose one dot and "...two dots" one dot. The bare LF line must end in CR LF.
    // The status line and the terminator are not part of the message.
    srv.expect("^TOP 7 0$")
        .sendRaw("+OK top follows\r\nSubject: s\r\n\r\n..one dot\r\n...two dots\nbare LF line\r\n.\r\n")
        .silence();
    QVERIFY(srv.listen());
    Pop3Client client;
    client.setAddress(QStringLiteral("127.0.0.1"));
    client.setPort(srv.port());
    client.setUsername(QStringLiteral("alice"));
    client.setPassword(QStringLiteral("secret"));
    QSignalSpy top(&client, &Pop3Client::topLinesRetrieved);
    // Asked before the login has ended: it waits for it.
    client.connectToServer();
    // Asked before the login has ended, the request is queued, so no signal can come from inside
    // this call.
    client.retrieveLines(7, 0);
    QVERIFY(top.isEmpty());
    QTRY_COMPARE(top.size(), 1);
    QCOMPARE(top.at(0).at(0).toLongLong(), 7);
    const auto m = top.at(0).at(1).value<MimeMessage>();
    QCOMPARE(m.rawSource(), QByteArray("Subject: s\r\n\r\n.one dot\r\n..two dots\r\nbare LF line\r\n"));
}

// Uses the openssl command-line tool to make a self-signed key and certificate with both CN and
// subjectAltName set to cn. It returns false on timeout, a non-zero exit, unreadable files, or a
// null key or certificate.
bool TstPop3Client::makeCert(const QString &dir, const QString &cn, QSslCertificate *cert, QSslKey *key)
{
    const QString keyPath = dir + QStringLiteral("/key.pem");
    const QString certPath = dir + QStringLiteral("/cert.pem");
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout", keyPath, "-out", certPath,
             "-subj", "/CN=" + cn, "-addext", "subjectAltName=DNS:" + cn});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    QFile k(keyPath), c(certPath);
    if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly))
        return false;
    *key = QSslKey(k.readAll(), QSsl::Rsa);
    *cert = QSslCertificate(c.readAll());
    return !key->isNull() && !cert->isNull();
}

void TstPop3Client::tls_data()
{
    QTest::addColumn<QString>("serverKind"); // "good", "otherName", "plain"
    QTest::addColumn<bool>("trust");
    QTest::addColumn<int>("connectionType");
    // A success row lists the whole log; a failure row gives a prefix and a substring of the
    // single error line.
    QTest::addColumn<QStringList>("events"); // or "error 100 0 " and a piece of its text

    const QStringList ok{"established", "login", "count 0", "deleted 1", "disconnected"};
    // The connection-type code goes straight to setConnectionType; both 1 and 5 must reach TLS.
    QTest::newRow("trusted CA, old TLS kind 1 still connects") << "good" << true << 1 << ok;
    QTest::newRow("trusted CA, TLS 1.2 kind") << "good" << true << 5 << ok;
    QTest::newRow("untrusted certificate")
        << "good" << false << 5 << QStringList{"error 100 0 ", "untrusted"};
    // The certificate names other.invalid while the client connects to 127.0.0.1.
    QTest::newRow("certificate for another host name")
        << "otherName" << true << 5 << QStringList{"error 100 0 ", "host name did not match"};
    // A secure client facing a clear-text server must fail in the handshake and not fall back to
    // plain POP3.
    QTest::newRow("plain-text server, no fall-back")
        << "plain" << true << 3 << QStringList{"error 100 0 ", "SSL handshake"};
}

void TstPop3Client::tls()
{
    QFETCH(QString, serverKind);
    QFETCH(bool, trust);
    QFETCH(int, connectionType);
    QFETCH(QStringList, events);

    QSslCertificate cert;
    QSslKey key;
    QTemporaryDir dir;
    if (serverKind == QLatin1String("otherName"))
        QVERIFY(makeCert(dir.path(), QStringLiteral("other.invalid"), &cert, &key));
    else
        QVERIFY(ScriptedServer::makeSelfSignedCertificate(&cert, &key));

    ScriptedServer srv;
    play(srv, kLogin + QStringList{"< ^STAT$", "> +OK 0 0", "< ^DELE 1$", "> +OK", "< ^QUIT$", "> +OK", "cut"});
    // The plain kind skips enableTls, so the server speaks clear text on the port.
    if (serverKind != QLatin1String("plain"))
        srv.enableTls(cert, key);
    QVERIFY(srv.listen());

    Pop3Client client;
    client.setAddress(QStringLiteral("127.0.0.1"));
    client.setPort(srv.port());
    client.setUsername(QStringLiteral("alice"));
    client.setPassword(QStringLiteral("secret"));
    client.setSecure(true);
    client.setConnectionType(connectionType);
    client.setSilenceTimeout(3000);
    // Trusting only the server's own certificate stands in for a CA; an empty list leaves the
    // certificate untrusted.
    if (trust)
        client.setCaCertificates({cert});
    else
        client.setCaCertificates({});
    Driver d(&client);
    bool sawTls = false;
    // Connected after Driver, so it runs second on the same signal and records whether TLS was up
    // at that moment.
    connect(&client, &Pop3Client::connectionEstablished, this, [&] { sawTls = client.isSslConnected(); });
    client.connectToServer();
    QTRY_VERIFY_WITH_TIMEOUT(d.done, 10000);
    if (events.first().startsWith(QLatin1String("error"))) {
        // A single logged event means connectionEstablished was not emitted before the TLS
        // failure.
        QCOMPARE(d.log.size(), 1);
        QVERIFY2(d.log.first().startsWith(events.first()), qPrintable(d.log.first()));
        QVERIFY2(d.log.first().contains(events.at(1)), qPrintable(d.log.first()));
        QVERIFY(!client.isConnected());
        // Nothing went out in clear text.
        QVERIFY(!srv.received().contains(QStringLiteral("USER alice")));
    } else {
        QCOMPARE(d.log, events);
        QVERIFY(sawTls);
        QCOMPARE(client.connectionType(), connectionType);
        // The server answered +OK to QUIT.
        QVERIFY(client.quitAcknowledged());
    }
}

void TstPop3Client::refusedConnectionAndBadSettings_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("error");

    const int closedPort = testsupport::FreePort();
    QTest::newRow("connection refused") << "127.0.0.1" << closedPort << "alice" << "error 100 0 ";
    // Invalid settings are reported with the same code as a refused connection.
    QTest::newRow("no address") << "" << 110 << "alice" << "error 100 0 No server address";
    QTest::newRow("port out of range") << "127.0.0.1" << 70000 << "alice" << "error 100 0 Invalid port 70000";
    QTest::newRow("negative port") << "127.0.0.1" << -1 << "alice" << "error 100 0 Invalid port -1";
}

void TstPop3Client::refusedConnectionAndBadSettings()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, error);
    Pop3Client client;
    client.setAddress(host);
    client.setPort(port);
    client.setUsername(user);
    client.setSilenceTimeout(kSilenceMs);
    Driver d(&client);
    client.connectToServer();
    // The error is reported later from the event loop, so the log is still empty right after the
    // call.
    QVERIFY(d.log.isEmpty()); // never from inside the call
    QTRY_VERIFY(d.done);
    QCOMPARE(d.log.size(), 1);
    QVERIFY2(d.log.first().startsWith(error), qPrintable(d.log.first()));
}

void TstPop3Client::dovecot_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("apop");
    QTest::addColumn<int>("type");                  // the account's SSL type
    QTest::addColumn<QSsl::SslProtocol>("protocol"); // the TLS version agreed on
    // The server offers TLS 1.2 and 1.3; a plain connection has no version
    // whatever the SSL type says.
    const auto none = QSsl::UnknownProtocol;
    QTest::newRow("plain, USER/PASS") << false << false << 5 << none;
    QTest::newRow("plain, APOP") << false << true << 1 << none;
    // Per these rows, type 1 or an unknown code takes the best version offered, while 3 and 5 end
    // at TLS 1.2.
    QTest::newRow("TLS, USER/PASS, 1: the best offered") << true << false << 1 << QSsl::TlsV1_3;
    QTest::newRow("TLS, APOP, 5: TLS 1.2") << true << true << 5 << QSsl::TlsV1_2;
    QTest::newRow("TLS, USER/PASS, 3 TLS 1.0: the floor, 1.2") << true << false << 3 << QSsl::TlsV1_2;
    QTest::newRow("TLS, USER/PASS, an unknown code counts as 1") << true << false << 7 << QSsl::TlsV1_3;
}

void TstPop3Client::dovecot()
{
    QFETCH(bool, tls);
    QFETCH(bool, apop);
    QFETCH(int, type);
    QFETCH(QSsl::SslProtocol, protocol);
    if (!DovecotFixture::available())
        QSKIP(qPrintable(DovecotFixture::unavailableReason()));

    const QStringList files{"plain.eml", "alternative.eml", "attachments.eml"};
    // Compared as raw bytes, so the folding CR LF of the first subject must be kept.
    const QStringList subjects{"Hello\r\n there, folded", "Offer", "Files"};
    DovecotFixture fx;
    // A space, a semicolon and a non-ASCII letter test how the password is sent.
    fx.addUser(QStringLiteral("bob"), QStringLiteral("pa ss;wörd"));
    QVERIFY2(fx.start(), qPrintable(fx.errorString()));
    for (const QString &f : files)
        QVERIFY(fx.addMessage(QStringLiteral("bob"), fixture(f)));

    // The second client below uses the same settings, so it reaches the same mailbox the same way.
    auto makeClient = [&](Pop3Client &c) {
        c.setAddress(fx.host());
        c.setPort(tls ? fx.pop3sPort() : fx.pop3Port());
        c.setSecure(tls);
        c.setConnectionType(type);
        c.setCaCertificates(fx.caCertificates());
        c.setUsername(QStringLiteral("bob"));
        c.setPassword(QStringLiteral("pa ss;wörd"));
        c.setEncryptPassword(apop);
        c.setSilenceTimeout(5000);
    };

    Pop3Client client;
    makeClient(client);
    QStringList log;
    QList<MimeMessage> tops;
    connect(&client, &Pop3Client::connectionEstablished, this, [&] { log << "established"; });
    connect(&client, &Pop3Client::loginSuccessful, this, [&] {
        log << "login";
        client.countMessages();
    });
    connect(&client, &Pop3Client::messageCount, this, [&](qint64 n) {
        log << QStringLiteral("count %1").arg(n);
        for (qint64 k = 1; k <= n; ++k)
            client.retrieveLines(k, 2);
    });
    connect(&client, &Pop3Client::topLinesRetrieved, this, [&](qint64 k, const MimeMessage &m) {
        log << QStringLiteral("top %1").arg(k);
        tops << m;
        // DELE 2 and QUIT are issued only after the third TOP answer, so all three reads come
        // first.
        if (k == 3) {
            client.deleteMessage(2);
            client.disconnectFromServer();
        }
    });
    connect(&client, &Pop3Client::messageDeleted, this, [&](qint64 k) { log << QStringLiteral("deleted %1").arg(k); });
    connect(&client, &Pop3Client::serverError, this,
            [&](qint64 code, const QString &text) { log << QStringLiteral("error %1 %2").arg(code).arg(text); });
    connect(&client, &Pop3Client::disconnected, this, [&] { log << "disconnected"; });
    bool encrypted = false;
    connect(&client, &Pop3Client::connectionEstablished, this, [&] { encrypted = client.isSslConnected(); });

    client.connectToServer();
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("disconnected")), 15000);
    QCOMPARE(log, (QStringList{"established", "login", "count 3", "top 1", "top 2", "top 3", "deleted 2",
                               "disconnected"}));
    QCOMPARE(encrypted, tls);
    // The TLS version must match the row; it is UnknownProtocol on plain connections.
    QCOMPARE(client.sessionProtocol(), protocol);
    QVERIFY(client.quitAcknowledged());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(tops.at(i).subject(), subjects.at(i).toLatin1());
    // Two body lines at most came with the headers.
    QVERIFY(tops.at(0).bodyPlainText().count('\n') <= 2);

    // Another client sees exactly the two others.
    Pop3Client other;
    makeClient(other);
    QStringList otherSubjects;
    qint64 count = -1;
    connect(&other, &Pop3Client::loginSuccessful, this, [&] { other.countMessages(); });
    connect(&other, &Pop3Client::messageCount, this, [&](qint64 n) {
        count = n;
        for (qint64 k = 1; k <= n; ++k)
            other.retrieveLines(k, 0);
        // QUIT is queued behind the TOP requests, and its acknowledgment commits nothing new since
        // nothing is deleted.
        other.disconnectFromServer();
    });
    connect(&other, &Pop3Client::topLinesRetrieved, this,
            [&](qint64, const MimeMessage &m) { otherSubjects << QString::fromLatin1(m.subject()); });
    QSignalSpy gone(&other, &Pop3Client::disconnected);
    other.connectToServer();
    QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 15000);
    // The first session's DELE 2 was committed at its QUIT, so only messages 1 and 3 remain,
    // renumbered 1 and 2.
    QCOMPARE(count, 2);
    QCOMPARE(otherSubjects, (QStringList{subjects.at(0), subjects.at(2)}));
    QCOMPARE(fx.messages(QStringLiteral("bob")).size(), 2);
}

void TstPop3Client::ligneCoupeeNImporteOu_data()
{
    QTest::addColumn<QByteArray>("ligne");
    QTest::addColumn<bool>("acceptee");
    // The bound here is 8 bytes of text, CR LF not counted.
    QTest::newRow("at the bound") << QByteArray("+OK 1234") << true;
    QTest::newRow("one past it") << QByteArray("+OK 12345") << false;
    QTest::newRow("short") << QByteArray("+OK") << true;
}

void TstPop3Client::ligneCoupeeNImporteOu()
{
    // However the packets cut a line, its CR LF included, the verdict is
    // the one for the whole line.
    QFETCH(QByteArray, ligne);
    QFETCH(bool, acceptee);
    const QByteArray recu = ligne + "\r\n";
    // Every split point from 1 to size-1, including the one between CR and LF.
    for (qsizetype coupe = 1; coupe < recu.size(); ++coupe) {
        platform::LineBuffer b;
        QByteArray l;
        b.append(recu.left(coupe));
        // The first take may see only part of the line. When it reports Incomplete, the rest is
        // appended and the take is retried.
        platform::LineBuffer::Take t = b.take(&l, 8);
        if (t == platform::LineBuffer::Take::Incomplete) {
            b.append(recu.mid(coupe));
            t = b.take(&l, 8);
        }
        // For "+OK 12345", a first chunk of 9 or more bytes already exceeds the bound without a
        // line end, and that must still not yield Line.
        QCOMPARE(t == platform::LineBuffer::Take::Line, acceptee);
        if (acceptee)
            QCOMPARE(l, ligne);
    }
}

QTEST_GUILESS_MAIN(TstPop3Client)
#include "tst_pop3client.moc"
