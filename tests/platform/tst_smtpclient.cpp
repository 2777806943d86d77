// The SMTP client against a real server (aiosmtpd on loopback: STARTTLS, TLS
// from the start, logins, a refused recipient) and against a scripted one
// (refusals, missing STARTTLS, cuts, silence, malformed or endless replies).
#include "platform/MimeMessage.h"
#include "platform/SmtpClient.h"
#include "support/ScriptedServer.h"
#include "support/SmtpFixture.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using platform::MimeMessage;
using platform::OutgoingMail;
using platform::SmtpClient;
using testsupport::ScriptedServer;
using testsupport::SmtpFixture;

// Registered so these enums can travel in QTest data columns.
Q_DECLARE_METATYPE(SmtpFixture::Mode)
Q_DECLARE_METATYPE(SmtpFixture::Auth)
Q_DECLARE_METATYPE(QSsl::SslProtocol)

namespace {

const QString kUser = QStringLiteral("alice");
// It holds a colon and a non-ASCII letter, which both AUTH exchanges must carry intact.
const QString kPassword = QStringLiteral("s3cret:é");

// The body a reply carries through every hazard of the way: a line that is
// a lone dot (the end of DATA), a dot starting a line, a line starting
// "From " (mbox), a long line, non-ASCII text, blanks at a line's end.
const QString kBody = QString::fromUtf8("Bonjour Zoé,\n"
                                        ".\n"
                                        "..deux points\n"
                                        "From here on, the mbox line.\n"
                                        "Ligne finie par des blancs   \n"
                                        "= signe égal, ½ € 漢字 😀\n")
                      + QString(200, QLatin1Char('x')) + QStringLiteral("\n\nFin.");
// Non-ASCII and typographic characters that must leave as encoded words and be read back unchanged
// by the server's parser.
const QString kSubject = QString::fromUtf8("Re: Réunion à 15 h — ordre du jour ✓");

// Display names, two To addresses, a Cc and a Bcc. realServer expects exactly these four bare
// addresses in the envelope, in To, Cc, Bcc order.
OutgoingMail richMail()
{
    OutgoingMail m;
    m.from = QString::fromUtf8("Zoé Dupré <zoe@example.org>");
    m.to = {QStringLiteral("bob@example.org"), QString::fromUtf8("Chloé <chloe@example.net>")};
    m.cc = {QStringLiteral("carl@example.org")};
    m.bcc = {QStringLiteral("hidden@example.com")};
    m.subject = kSubject;
    m.body = kBody;
    return m;
}

OutgoingMail simpleMail(const QString &to, const QString &subject)
{
    OutgoingMail m;
    m.from = QStringLiteral("zoe@example.org");
    m.to = {to};
    m.subject = subject;
    m.body = QStringLiteral("Hello");
    return m;
}

// Decodes quoted-printable only as far as the body check needs. An "=" followed by CRLF is a soft
// break and vanishes. Any other "=" takes the next two characters as a hex byte, so "=3D" gives
// "=".
QByteArray decodeQuotedPrintable(const QByteArray &in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '=') {
            out.append(in.at(i));
        } else if (i + 2 < in.size() && in.at(i + 1) == '\r' && in.at(i + 2) == '\n') {
            i += 2; // soft line break
        } else {
            out.append(char(QByteArray::fromHex(in.mid(i + 1, 2)).at(0)));
            i += 2;
        }
    }
    return out;
}

// Every event of a client, written down in order.
struct Recorder
{
    // Logs one entry per signal, so a test sees both which outcome came and that only one came.
    // serverError keeps its code and text in the entry, and the scripted rows compare that entry
    // whole. error logs only the code and keeps the text aside for failure messages.
    explicit Recorder(SmtpClient *c)
    {
        QObject::connect(c, &SmtpClient::mailSent, [this] { log << QStringLiteral("sent"); });
        QObject::connect(c, &SmtpClient::serverError, [this](int code, const QString &text) {
            log << QStringLiteral("serverError %1 %2").arg(code).arg(text);
        });
        QObject::connect(c, &SmtpClient::error, [this](int code, const QString &text) {
            log << QStringLiteral("error %1").arg(code);
            errorText = text;
        });
    }
    QStringList log;
    QString errorText;
};

// Settings shared by every test: the loopback address, connection type 3 and a 5 s silence
// timeout. Type 3 negotiates no lower than TLS 1.2, as tlsVersionAsked shows. An empty user means
// no login; the password is set either way.
void setUp(SmtpClient &client, quint16 port, bool tls, int mode, const QString &user = {})
{
    client.setAddress(QStringLiteral("127.0.0.1"));
    client.setPort(port);
    client.setSecure(tls);
    client.setConnectionMode(mode);
    client.setConnectionType(3);
    client.setUsername(user);
    client.setPassword(kPassword);
    client.setSilenceTimeout(5000);
}

} // namespace

class TstSmtpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realServer_data();
    void realServer();
    void tlsVersionAsked_data();
    void tlsVersionAsked();
    void stopThenSendDeliversExactlyOne_data();
    void stopThenSendDeliversExactlyOne();
    void queuedMessagesEachGo();
    void scripted_data();
    void scripted();
    void refusedBeforeConnecting_data();
    void refusedBeforeConnecting();
};

void TstSmtpClient::initTestCase()
{
    // The default mailer name comes from the application's name and version.
    QCoreApplication::setApplicationName(QStringLiteral("Sordane"));
    // realServer and scripted compare X-Mailer with a string built from this name and version.
    // Changing either means changing those expectations.
    QCoreApplication::setApplicationVersion(QStringLiteral("3.1.8"));
    // A failure in initTestCase stops the whole run, so a missing server setup is reported once,
    // not in every row.
    QVERIFY2(SmtpFixture::available(),
             "/usr/bin/python3 with python3-aiosmtpd, and openssl, are needed: run scripts/install-deps.sh");
}

// Each row pairs a server setup with client settings and the one event expected. A client mode of
// 0 goes with the STARTTLS server and 1 with TLS from the start.
void TstSmtpClient::realServer_data()
{
    QTest::addColumn<SmtpFixture::Mode>("serverMode");
    QTest::addColumn<SmtpFixture::Auth>("serverAuth");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("trust");
    QTest::addColumn<QString>("event");   // "sent", "serverError CODE", "error CODE"
    QTest::addColumn<QString>("authUsed"); // what the server saw, on success

    using M = SmtpFixture::Mode;
    using A = SmtpFixture::Auth;
    const QString sent = QStringLiteral("sent");
    QTest::newRow("STARTTLS") << M::StartTls << A::None << true << 0 << "" << "" << true << sent << "";
    QTest::newRow("TLS from the start") << M::Tls << A::None << true << 1 << "" << "" << true << sent << "";
    QTest::newRow("AUTH PLAIN after STARTTLS")
        << M::StartTls << A::Plain << true << 0 << kUser << kPassword << true << sent << "PLAIN";
    QTest::newRow("AUTH LOGIN over TLS from the start")
        << M::Tls << A::Login << true << 1 << kUser << kPassword << true << sent << "LOGIN";
    // With both mechanisms offered the client must choose PLAIN. The server accepts the login even
    // without TLS.
    QTest::newRow("both offered, plain connection: PLAIN")
        << M::Plain << A::Both << false << 0 << kUser << kPassword << true << sent << "PLAIN";
    QTest::newRow("wrong password") << M::StartTls << A::Login << true << 0 << kUser << "wrong" << true
                                    << "serverError 535" << "";
    QTest::newRow("refused recipient") << M::StartTls << A::None << true << 0 << "" << "" << true
                                       << "serverError 550" << "";
    // The client asked for TLS and the server offers no STARTTLS. It must stop with ErrTls rather
    // than carry on in clear.
    QTest::newRow("STARTTLS asked, server without it: nothing sent")
        << M::Plain << A::None << true << 0 << "" << "" << true
        << QStringLiteral("error %1").arg(SmtpClient::ErrTls) << "";
    // Without trust the client gets an empty CA list, so the fixture's certificate fails
    // verification.
    QTest::newRow("untrusted certificate: nothing sent")
        << M::StartTls << A::None << true << 0 << "" << "" << false
        << QStringLiteral("error %1").arg(SmtpClient::ErrTls) << "";
    QTest::newRow("TLS from the start against a plain server")
        << M::Plain << A::None << true << 1 << "" << "" << true
        << QStringLiteral("error %1").arg(SmtpClient::ErrTls) << "";
}

void TstSmtpClient::realServer()
{
    QFETCH(SmtpFixture::Mode, serverMode);
    QFETCH(SmtpFixture::Auth, serverAuth);
    QFETCH(bool, tls);
    QFETCH(int, mode);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, trust);
    QFETCH(QString, event);
    QFETCH(QString, authUsed);

    SmtpFixture smtp;
    smtp.setMode(serverMode);
    smtp.setAuth(serverAuth, kUser, kPassword);
    if (event == QLatin1String("serverError 550"))
        smtp.refuseRecipient(QStringLiteral("carl@example.org"));
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));

    SmtpClient client;
    setUp(client, smtp.port(), tls, mode, user);
    client.setPassword(password);
    client.setCaCertificates(trust ? smtp.caCertificates() : QList<QSslCertificate>{});
    Recorder rec(&client);

    client.enqueue(richMail());
    client.send();
    QVERIFY(rec.log.isEmpty()); // never from inside the call
    // Up to 15 s for one event.
    QTRY_COMPARE_WITH_TIMEOUT(rec.log.size(), 1, 15000);
    QVERIFY2(rec.log.first().startsWith(event), qPrintable(rec.log.first() + QLatin1Char(' ') + rec.errorText));
    QTRY_VERIFY_WITH_TIMEOUT(!client.isBusy(), 10000);
    // Whatever the outcome, the queue ends empty: a message that failed is not kept for another
    // try.
    QCOMPARE(client.queued(), 0);

    if (event != QLatin1String("sent")) {
        if (event == QLatin1String("serverError 550"))
            QVERIFY2(rec.log.first().contains(QLatin1String("carl@example.org")), qPrintable(rec.log.first()));
        if (event.startsWith(QLatin1String("error")))
            QCOMPARE(client.lastErrorCode(), event.section(QLatin1Char(' '), 1).toInt());
        // Give a wrongly sent message the time to arrive.
        QTest::qWait(200);
        // On any failure, nothing may have reached the server's mailbox.
        QCOMPARE(smtp.messages().size(), 0);
        return;
    }

    QTRY_COMPARE(smtp.messages().size(), 1);
    // The fixture hands back each accepted message as raw bytes, plus a JSON summary of what the
    // server side parsed.
    const SmtpFixture::Received got = smtp.messages().first();
    const QJsonObject &info = got.info;
    QVERIFY2(!info.contains(QLatin1String("parse_error")), qPrintable(info.value(QLatin1String("parse_error")).toString()));

    // The envelope: the bare sender, every To, Cc and Bcc address once.
    QCOMPARE(info.value(QLatin1String("mail_from")).toString(), QStringLiteral("zoe@example.org"));
    // The envelope lists bare addresses, with display names stripped. The Bcc address is included
    // although no header shows it.
    QCOMPARE(info.value(QLatin1String("rcpt_tos")).toVariant().toStringList(),
             (QStringList{"bob@example.org", "chloe@example.net", "carl@example.org", "hidden@example.com"}));
    QCOMPARE(info.value(QLatin1String("tls")).toBool(), tls);
    QCOMPARE(info.value(QLatin1String("auth")).toString(), authUsed);

    // What an independent parser (Python's) reads back.
    QCOMPARE(info.value(QLatin1String("subject")).toString(), kSubject);
    QCOMPARE(info.value(QLatin1String("from")).toString(), QString::fromUtf8("Zoé Dupré <zoe@example.org>"));
    QCOMPARE(info.value(QLatin1String("to")).toString(),
             QString::fromUtf8("bob@example.org, Chloé <chloe@example.net>"));
    QCOMPARE(info.value(QLatin1String("cc")).toString(), QStringLiteral("carl@example.org"));
    QVERIFY(!info.value(QLatin1String("bcc_header")).toBool());
    QCOMPARE(info.value(QLatin1String("content_type")).toString(), QStringLiteral("text/plain"));
    QCOMPARE(info.value(QLatin1String("charset")).toString(), QStringLiteral("utf-8"));
    QString pyBody = info.value(QLatin1String("body")).toString();
    pyBody.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The parser may leave a single trailing newline, while kBody ends without one.
    QCOMPARE(pyBody.chopped(pyBody.endsWith(QLatin1Char('\n')) ? 1 : 0), kBody);

    // And our own reading of it.
    const MimeMessage m(got.raw);
    // Non-ASCII must therefore be encoded in both headers and body.
    for (const char c : got.raw)
        QVERIFY2(uchar(c) < 0x80, "the message travels in 7 bits");
    QVERIFY(m.header("Bcc").isEmpty());
    QCOMPARE(m.header("X-Mailer"), QByteArray("Sordane 3.1.8 SMTP Sordane"));
    QCOMPARE(m.header("MIME-Version"), QByteArray("1.0"));
    QVERIFY2(m.header("Content-Type").toLower().contains("text/plain; charset=utf-8"), m.header("Content-Type"));
    QCOMPARE(m.header("Content-Transfer-Encoding").toLower(), QByteArray("quoted-printable"));
    QVERIFY(!m.header("Date").isEmpty());
    // The Message-Id domain is taken from the sender's address.
    QVERIFY2(m.header("Message-Id").endsWith("@example.org>"), m.header("Message-Id"));
    QVERIFY2(m.subject().contains("=?"), m.subject()); // encoded words
    QVERIFY2(m.fromAddress().contains("=?"), m.fromAddress());
    // The Bcc address must not appear anywhere in the raw bytes, not only in a Bcc header.
    QVERIFY(!got.raw.contains("hidden@"));
    QByteArray body = decodeQuotedPrintable(m.bodyPlainText());
    body.replace("\r\n", "\n");
    if (body.endsWith('\n'))
        body.chop(1);
    QCOMPARE(QString::fromUtf8(body), kBody);
    // Splitting on LF leaves each CR on its line, so the CR counts toward the 78.
    for (const QByteArray &line : got.raw.split('\n'))
        QVERIFY2(line.size() <= 78, line.constData());
}

// type is handed to setConnectionType. protocol is what sessionProtocol reports after the send.
// Code 1 and unknown codes take the best the server offers, 1.3. Codes 2 to 5 all end at 1.2, the
// lowest accepted.
void TstSmtpClient::tlsVersionAsked_data()
{
    QTest::addColumn<SmtpFixture::Mode>("serverMode");
    QTest::addColumn<int>("type");
    QTest::addColumn<QSsl::SslProtocol>("protocol"); // what the client agrees on
    QTest::addColumn<QString>("serverSaw");          // what the server's TLS library reports

    // The server offers TLS 1.2 and 1.3.
    using M = SmtpFixture::Mode;
    const QString v12 = QStringLiteral("TLSv1.2"), v13 = QStringLiteral("TLSv1.3");
    QTest::newRow("1, best offered, STARTTLS") << M::StartTls << 1 << QSsl::TlsV1_3 << v13;
    QTest::newRow("1, best offered, TLS from the start") << M::Tls << 1 << QSsl::TlsV1_3 << v13;
    QTest::newRow("3 TLS 1.0: the floor, 1.2") << M::StartTls << 3 << QSsl::TlsV1_2 << v12;
    QTest::newRow("4 TLS 1.1: the floor, 1.2") << M::Tls << 4 << QSsl::TlsV1_2 << v12;
    QTest::newRow("5 TLS 1.2, STARTTLS") << M::StartTls << 5 << QSsl::TlsV1_2 << v12;
    QTest::newRow("5 TLS 1.2, TLS from the start") << M::Tls << 5 << QSsl::TlsV1_2 << v12;
    QTest::newRow("2 SSL 3: the floor, 1.2") << M::Tls << 2 << QSsl::TlsV1_2 << v12;
    QTest::newRow("an unknown code counts as 1") << M::StartTls << 9 << QSsl::TlsV1_3 << v13;
}

// The stored TLS kind decides which versions the connection offers.
void TstSmtpClient::tlsVersionAsked()
{
    QFETCH(SmtpFixture::Mode, serverMode);
    QFETCH(int, type);
    QFETCH(QSsl::SslProtocol, protocol);
    QFETCH(QString, serverSaw);

    SmtpFixture smtp;
    smtp.setMode(serverMode);
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    SmtpClient client;
    // The client's mode follows the server's: 1 for TLS from the start, 0 for STARTTLS.
    setUp(client, smtp.port(), true, serverMode == SmtpFixture::Mode::Tls ? 1 : 0);
    client.setConnectionType(type);
    client.setCaCertificates(smtp.caCertificates());
    Recorder rec(&client);
    // No session yet, so no protocol until a handshake sets one.
    QCOMPARE(client.sessionProtocol(), QSsl::UnknownProtocol);

    client.enqueue(simpleMail(QStringLiteral("bob@example.org"), QStringLiteral("TLS")));
    client.send();
    QTRY_COMPARE_WITH_TIMEOUT(rec.log.size(), 1, 15000);
    QCOMPARE(rec.log.first(), QStringLiteral("sent"));
    QCOMPARE(client.sessionProtocol(), protocol);
    QTRY_COMPARE(smtp.messages().size(), 1);
    // The server's TLS library must report the same version the client agreed on.
    QCOMPARE(smtp.messages().first().info.value(QLatin1String("tls_version")).toString(), serverSaw);
}

void TstSmtpClient::stopThenSendDeliversExactlyOne_data()
{
    QTest::addColumn<int>("stopAfterMs");
    QTest::newRow("stop at once") << 0;
    // The server holds its answer to the first RCPT for seconds: the stop
    // comes in the middle of the dialogue.
    QTest::newRow("stop while the server holds RCPT") << 500;
}

// stop() must drop both the running dialogue and the queue at once. A later send then delivers
// only the new message, and the abandoned one never completes.
void TstSmtpClient::stopThenSendDeliversExactlyOne()
{
    QFETCH(int, stopAfterMs);
    const int holdMs = 2500;
    SmtpFixture smtp;
    smtp.setMode(SmtpFixture::Mode::StartTls);
    // The server delays its answer to this recipient's RCPT by holdMs.
    smtp.slowRecipient(QStringLiteral("slow@example.org"), holdMs);
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));

    SmtpClient client;
    setUp(client, smtp.port(), true, SmtpClient::StartTls);
    client.setCaCertificates(smtp.caCertificates());
    Recorder rec(&client);
    QElapsedTimer clock;
    clock.start();
    client.enqueue(simpleMail(QStringLiteral("slow@example.org"), QStringLiteral("stopped")));
    client.send();
    if (stopAfterMs > 0)
        QTest::qWait(stopAfterMs);
    client.stop();
    // Both hold as soon as stop() returns, with no event loop turn needed.
    QVERIFY(!client.isBusy());
    QCOMPARE(client.queued(), 0);

    client.enqueue(simpleMail(QStringLiteral("bob@example.org"), QStringLiteral("second")));
    client.send();
    // A log of exactly one "sent" means the stopped message raised no signal, not even an error.
    QTRY_COMPARE_WITH_TIMEOUT(rec.log, QStringList{"sent"}, 15000);
    // Past the time the server held the first RCPT: nothing more arrives.
    QTest::qWait(int(qMax<qint64>(200, holdMs + 500 - clock.elapsed())));
    const QList<SmtpFixture::Received> got = smtp.messages();
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().info.value(QLatin1String("subject")).toString(), QStringLiteral("second"));
    QCOMPARE(rec.log, QStringList{"sent"});
}

// mailSent comes once for the whole queue, not once per message: after both messages arrive the
// log still holds a single "sent".
void TstSmtpClient::queuedMessagesEachGo()
{
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    SmtpClient client;
    setUp(client, smtp.port(), false, SmtpClient::StartTls);
    Recorder rec(&client);
    client.enqueue(simpleMail(QStringLiteral("a@example.org"), QStringLiteral("one")));
    client.send();
    client.enqueue(simpleMail(QStringLiteral("b@example.org"), QStringLiteral("two")));
    client.send(); // already at it: changes nothing
    QTRY_COMPARE_WITH_TIMEOUT(rec.log, QStringList{"sent"}, 15000);
    QTRY_COMPARE(smtp.messages().size(), 2);
    QCOMPARE(smtp.messages().at(0).info.value(QLatin1String("subject")).toString(), QStringLiteral("one"));
    QCOMPARE(smtp.messages().at(1).info.value(QLatin1String("subject")).toString(), QStringLiteral("two"));
    // Time for a late second signal to show up before the log is checked again.
    QTest::qWait(50);
    QCOMPARE(rec.log, QStringList{"sent"});
}

// In the scripts, "raw:<name>" refers to a block in the table that scripted builds. neverSent is
// an alternation of line prefixes the client must never have sent.
void TstSmtpClient::scripted_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("neverSent"); // a client line that must not have gone out

    // A greeting, then an EHLO that must carry the address literal of the loopback address.
    const QStringList ehlo{"> 220 scripted ESMTP", "< ^EHLO \\[127\\.0\\.0\\.1\\]$"};
    // After DATA the message's lines wait in the scripted server's queue, so
    // the script only answers from there on, without expecting lines.
    const QStringList toData{"< ^MAIL FROM:<zoe@example\\.org>$", "> 250 ok", "< ^RCPT TO:<bob@example\\.org>$",
                             "> 250 ok",  "< ^DATA$", "> 354 go ahead"};
    const QString tlsError = QStringLiteral("error %1").arg(SmtpClient::ErrTls);

    // A 421 greeting makes the client quit. It reports the reply as serverError, code then text.
    QTest::newRow("421 greeting")
        << QStringList{"> 421 4.3.2 Service not available", "< ^QUIT$", "cut"} << false << ""
        << "serverError 421 4.3.2 Service not available" << "MAIL";
    // AUTH is offered, yet with TLS asked and no STARTTLS, neither AUTH nor MAIL may go out.
    QTest::newRow("no STARTTLS offered while TLS asked")
        << ehlo + QStringList{"> 250-scripted", "> 250-AUTH PLAIN LOGIN", "> 250 SIZE 1000", "silence"} << true
        << kUser << tlsError << "AUTH|MAIL";
    // Falling back to HELO would give up TLS, so HELO must not be sent either.
    QTest::newRow("EHLO refused while TLS asked: no HELO either")
        << ehlo + QStringList{"> 502 what?", "silence"} << true << "" << tlsError << "HELO|MAIL";
    QTest::newRow("STARTTLS refused")
        << ehlo + QStringList{"> 250-scripted", "> 250 STARTTLS", "< ^STARTTLS$", "> 454 4.7.0 TLS not available",
                              "< ^QUIT$", "> 221 bye", "cut"}
        << true << "" << "serverError 454 4.7.0 TLS not available" << "MAIL";
    QTest::newRow("login asked, none offered")
        << ehlo + QStringList{"> 250-scripted", "> 250 SIZE 1000", "silence"} << false << kUser
        << QStringLiteral("error %1").arg(SmtpClient::ErrAuthentication) << "MAIL";
    // A multi-line greeting, then an EHLO refusal answered by HELO. The body's dots must arrive
    // doubled.
    QTest::newRow("EHLO refused: HELO, multi-line greeting, dot-stuffing")
        << QStringList{"> 220-scripted", "> 220 second line", "< ^EHLO ", "> 502 5.5.1 no EHLO here",
                       "< ^HELO \\[127\\.0\\.0\\.1\\]$", "> 250 hello"}
               + toData + QStringList{"delay 100", "> 250 queued", "delay 100", "> 221 bye", "cut"}
        << false << "" << "sent" << "STARTTLS|AUTH";
    // Only the older "AUTH=" form announces LOGIN here. The script matches the exact encoded lines
    // the client sends, and neverSent keeps PLAIN from being tried.
    QTest::newRow("AUTH LOGIN in the old AUTH= form")
        << ehlo + QStringList{"> 250-scripted", "> 250-AUTH=LOGIN", "> 250 SIZE 1000", "< ^AUTH LOGIN$",
                              "> 334 VXNlcm5hbWU6", "< ^YWxpY2U=$", "> 334 UGFzc3dvcmQ6",
                              "< ^czNjcmV0OsOp$", "> 235 ok"}
               + toData + QStringList{"delay 100", "> 250 queued", "delay 100", "> 221 bye", "cut"}
        << false << kUser << "sent" << "AUTH PLAIN";
    QTest::newRow("refused sender")
        << ehlo + QStringList{"> 250 scripted", "< ^MAIL FROM", "> 553 5.7.1 sender refused", "< ^QUIT$", "cut"}
        << false << "" << "serverError 553 5.7.1 sender refused" << "RCPT";
    // A multi-line refusal is reported with its lines' texts joined by a space: "554-5.7.1
    // refused" and "554 5.7.1 as spam" give "554 5.7.1 refused 5.7.1 as spam".
    QTest::newRow("message refused after DATA")
        << ehlo + QStringList{"> 250 scripted"} + toData
               + QStringList{"delay 100", "> 554-5.7.1 refused", "> 554 5.7.1 as spam", "delay 100", "cut"}
        << false << "" << "serverError 554 5.7.1 refused 5.7.1 as spam" << "";
    // The pattern "^" matches any client line; the connection is then cut in the middle of the
    // message.
    QTest::newRow("cut during DATA")
        << ehlo + QStringList{"> 250 scripted"} + toData + QStringList{"< ^", "cut"} << false << ""
        << QStringLiteral("error %1").arg(SmtpClient::ErrLostConnection) << "";
    QTest::newRow("closed after the greeting")
        << QStringList{"> 220 scripted", "cut"} << false << ""
        << QStringLiteral("error %1").arg(SmtpClient::ErrLostConnection) << "";
    // No greeting at all: the 1 s silence timeout that scripted sets ends the wait.
    QTest::newRow("silent greeting")
        << QStringList{"silence"} << false << "" << QStringLiteral("error %1").arg(SmtpClient::ErrTimeout) << "";
    QTest::newRow("silent after DATA")
        << ehlo + QStringList{"> 250 scripted"} + toData + QStringList{"silence"} << false << ""
        << QStringLiteral("error %1").arg(SmtpClient::ErrTimeout) << "";
    // A reply without an SMTP code is a protocol error, not a refusal.
    QTest::newRow("not SMTP")
        << QStringList{"> +OK POP3 ready", "silence"} << false << ""
        << QStringLiteral("error %1").arg(SmtpClient::ErrProtocol) << "";
    // Neither an endless reply nor an oversized line may be buffered without limit; both end as
    // ErrProtocol.
    QTest::newRow("endless continuation lines")
        << QStringList{"raw:manylines", "silence"} << false << ""
        << QStringLiteral("error %1").arg(SmtpClient::ErrProtocol) << "";
    QTest::newRow("huge reply line")
        << QStringList{"raw:hugeline", "silence"} << false << ""
        << QStringLiteral("error %1").arg(SmtpClient::ErrProtocol) << "";
}

void TstSmtpClient::scripted()
{
    QFETCH(QStringList, script);
    QFETCH(bool, tls);
    QFETCH(QString, user);
    QFETCH(QString, event);
    QFETCH(QString, neverSent);

    // 5000 continuation lines and no final line, so the reply never completes.
    QByteArray many;
    for (int i = 0; i < 5000; ++i)
        many += "220-line " + QByteArray::number(i) + "\r\n";
    const QHash<QString, QByteArray> blocks{
        {QStringLiteral("manylines"), many},
        {QStringLiteral("hugeline"), "220 " + QByteArray(1024 * 1024, 'x') + "\r\n"},
    };
    ScriptedServer srv;
    // The script is loaded before listening begins.
    srv.play(script, blocks);
    QVERIFY(srv.listen());

    // Long beside the scripted delays, so that a loaded machine does not time out
    // a server that does answer.
    const int silenceMs = 1000;
    SmtpClient client;
    setUp(client, srv.port(), tls, SmtpClient::StartTls, user);
    // Replaces the 5 s from setUp.
    client.setSilenceTimeout(silenceMs);
    Recorder rec(&client);
    OutgoingMail mail = simpleMail(QStringLiteral("bob@example.org"), QStringLiteral("s"));
    // A line that is only a dot, and a line that starts with one, both need dot-stuffing.
    mail.body = QStringLiteral(".\n.leading dot\nend");
    client.enqueue(mail);
    client.send();
    // Within 20 s, short of the 30 s of silence a client waits by default:
    // a time-out seen here is the one set, however busy the machine.
    QTRY_COMPARE_WITH_TIMEOUT(rec.log.size(), 1, 20000);
    // The whole entry must match, unlike realServer, which compares only its start.
    QVERIFY2(rec.log.first() == event, qPrintable(rec.log.first() + QLatin1Char(' ') + rec.errorText));
    QTRY_VERIFY_WITH_TIMEOUT(!client.isBusy(), 5000);
    QTest::qWait(50);
    // Still one event after the client is idle, so a failure was not followed by a second report.
    QCOMPARE(rec.log.size(), 1);
    // An empty list means every client line matched its pattern in the script.
    QCOMPARE(srv.failures(), QStringList());

    const QStringList lines = srv.received();
    if (!neverSent.isEmpty()) {
        // The alternation is wrapped in "^( )", so "AUTH|MAIL" rejects lines starting with either
        // word.
        const QRegularExpression re(QStringLiteral("^(%1)").arg(neverSent));
        for (const QString &l : lines)
            QVERIFY2(!re.match(l).hasMatch(), qPrintable(l));
    }
    if (event == QLatin1String("sent")) {
        // The lone dot and the leading dot went doubled; then the end mark.
        QVERIFY2(lines.contains(QStringLiteral("..")), qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY2(lines.contains(QStringLiteral("..leading dot")), qPrintable(lines.join(QLatin1Char('|'))));
        // The body's lone dot went out as "..", so the first line that is exactly "." is the end
        // mark, and QUIT must come right after it.
        const qsizetype end = lines.indexOf(QStringLiteral("."));
        QVERIFY(end > 0);
        QCOMPARE(lines.at(end + 1), QStringLiteral("QUIT"));
        QVERIFY(lines.contains(QStringLiteral("X-Mailer: Sordane 3.1.8 SMTP Sordane")));
    }
}

// For the ErrMessage rows the port is closed, so a connection attempt would have given
// ErrConnection. Getting ErrMessage shows the addresses are checked before any connection.
void TstSmtpClient::refusedBeforeConnecting_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("to");
    QTest::addColumn<int>("code");

    // A port with no listener, so a connection to it is refused.
    const int closed = testsupport::FreePort();
    const QString from = QStringLiteral("zoe@example.org");
    const QStringList to{QStringLiteral("bob@example.org")};
    const QString local = QStringLiteral("127.0.0.1");
    QTest::newRow("connection refused") << local << closed << from << to << int(SmtpClient::ErrConnection);
    QTest::newRow("no server address") << "" << 25 << from << to << int(SmtpClient::ErrConnection);
    // Above the largest TCP port, 65535.
    QTest::newRow("port out of range") << local << 70000 << from << to << int(SmtpClient::ErrConnection);
    QTest::newRow("no recipient") << local << closed << from << QStringList{} << int(SmtpClient::ErrMessage);
    QTest::newRow("sender with a blank") << local << closed << "zoe@example.org other@example.org" << to
                                         << int(SmtpClient::ErrMessage);
    // The CRLF would start a second command; the address is refused instead.
    QTest::newRow("recipient smuggling a command")
        << local << closed << from << QStringList{"bob@example.org>\r\nRCPT TO:<evil@example.com"}
        << int(SmtpClient::ErrMessage);
    QTest::newRow("recipient without a domain") << local << closed << from << QStringList{"bob@"}
                                                << int(SmtpClient::ErrMessage);
}

void TstSmtpClient::refusedBeforeConnecting()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, from);
    QFETCH(QStringList, to);
    QFETCH(int, code);

    SmtpClient client;
    // Port 0 and the empty address from setUp are replaced just below by the row's values.
    setUp(client, 0, false, SmtpClient::StartTls);
    client.setAddress(host);
    client.setPort(port);
    Recorder rec(&client);
    OutgoingMail mail = simpleMail(QString(), QStringLiteral("s"));
    mail.from = from;
    mail.to = to;
    client.enqueue(mail);
    client.send();
    QVERIFY(rec.log.isEmpty()); // never from inside the call
    QTRY_COMPARE_WITH_TIMEOUT(rec.log.size(), 1, 10000);
    QCOMPARE(rec.log.first(), QStringLiteral("error %1").arg(code));
    // lastErrorCode returns a qint16, hence the cast.
    QCOMPARE(client.lastErrorCode(), qint16(code));
    QVERIFY(!client.lastErrorText().isEmpty());
    QVERIFY(!client.isBusy());
}

QTEST_GUILESS_MAIN(TstSmtpClient)
#include "tst_smtpclient.moc"
