// The Dovecot fixture against a plain socket client: the server it starts
// must take the logins, TLS set-ups and deletions the POP3 tests rely on.

#include "support/DovecotFixture.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::DovecotFixture;

namespace {

// One bound for every connect, handshake and read in this test, so a silent server fails a check
// after five seconds instead of hanging.
const int kWaitMs = 5000;

// A bare line-by-line POP3 conversation, nothing of the program's own.
class Session
{
public:
    // `peerName` empty: verify against the address connected to.
    bool open(const DovecotFixture &fx, bool tls, const QString &peerName = QStringLiteral("localhost"),
              bool trustFixture = true)
    {
        // With TLS the handshake must finish before the greeting is read; without it a plain
        // connection to the other port is enough.
        if (tls) {
            QSslConfiguration conf = m_socket.sslConfiguration();
            if (trustFixture)
                conf.setCaCertificates(fx.caCertificates());   // and nothing else
            conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
            m_socket.setSslConfiguration(conf);
            m_socket.connectToHostEncrypted(fx.host(), fx.pop3sPort(), peerName);
            if (!m_socket.waitForEncrypted(kWaitMs))
                return false;
        } else {
            m_socket.connectToHost(fx.host(), fx.pop3Port());
            if (!m_socket.waitForConnected(kWaitMs))
                return false;
        }
        // The greeting is kept because apopDigest() takes its timestamp from it.
        greeting = readLine();
        return greeting.startsWith("+OK");
    }

    QByteArray readLine()
    {
        // Waits until a whole line is buffered, the deadline passes or the socket stops
        // delivering; on a timeout the result is an empty line, which fails every
        // startsWith("+OK") check.
        QDeadlineTimer deadline(kWaitMs);
        while (!m_socket.canReadLine() && !deadline.hasExpired()
               && m_socket.waitForReadyRead(int(deadline.remainingTime())))
            ;
        return m_socket.readLine().trimmed();
    }

    QByteArray command(const QByteArray &line)
    {
        m_socket.write(line + "\r\n");
        return readLine();
    }

    // The body of a multi-line answer, dot-unstuffed, CRLF kept.
    QByteArray readMultiLine()
    {
        // Reads up to the lone "." line; a line starting with a dot loses that dot, so "..x\r\n"
        // becomes ".x\r\n" and the body compares equal to the seeded bytes.
        QByteArray body;
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            if (!m_socket.canReadLine()) {
                m_socket.waitForReadyRead(int(deadline.remainingTime()));
                continue;
            }
            QByteArray line = m_socket.readLine();
            if (line == ".\r\n")
                return body;
            if (line.startsWith('.'))
                line.remove(0, 1);
            body += line;
        }
        // The marker makes a timed-out read differ visibly from any expected message in a failing
        // comparison.
        return body + "<timed out>";
    }

    QByteArray apopDigest(const QByteArray &password) const
    {
        static const QRegularExpression stamp(QStringLiteral("<[^>]+>"));
        // The stamp includes its angle brackets, as in "<123.456@host>"; the digest is the hex MD5
        // of the stamp followed by the password. A greeting with no stamp gives an empty stamp.
        const QString s = stamp.match(QString::fromLatin1(greeting)).captured();
        return QCryptographicHash::hash(s.toLatin1() + password, QCryptographicHash::Md5).toHex();
    }

    bool logIn(const QByteArray &user, const QByteArray &password, bool apop)
    {
        if (apop)
            return command("APOP " + user + ' ' + apopDigest(password)).startsWith("+OK");
        // PASS is only sent if USER was accepted.
        return command("USER " + user).startsWith("+OK") && command("PASS " + password).startsWith("+OK");
    }

    QList<QSslError> sslErrors() const { return m_socket.sslHandshakeErrors(); }
    QString errorString() const { return m_socket.errorString(); }

    QByteArray greeting;

private:
    QSslSocket m_socket;
};

// Builds a CRLF message whose subject and Message-ID carry `n`, followed by `bodyLines` numbered
// body lines, so each seed is distinct and its size is known exactly.
QByteArray seed(int n, int bodyLines)
{
    QByteArray m = "From: sender@example.org\r\nTo: someone@example.org\r\nSubject: Seed "
                   + QByteArray::number(n) + "\r\nMessage-ID: <seed" + QByteArray::number(n)
                   + "@example.org>\r\n\r\n";
    for (int i = 0; i < bodyLines; ++i)
        m += "Line " + QByteArray::number(i) + " of seed " + QByteArray::number(n) + "\r\n";
    return m;
}

// The byte count STAT reports for a mailbox: "+OK 3 <sum>" for three seeds.
qsizetype totalSize(const QList<QByteArray> &messages)
{
    qsizetype total = 0;
    for (const QByteArray &m : messages)
        total += m.size();   // seeds are CRLF already: the server counts the same
    return total;
}

} // namespace

class TstDovecot : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase rather than as a member value, so a QSKIP happens before any fixture
    // exists; cleanupTestCase resets it to stop the server.
    std::unique_ptr<DovecotFixture> m_fx;
    // alice keeps her mail; bob's mailbox takes the deletions.
    const QList<QByteArray> m_aliceMail{seed(1, 3), seed(2, 40), seed(3, 7)};
    const QList<QByteArray> m_bobMail{seed(11, 2), seed(12, 5), seed(13, 9)};
    const QByteArray m_alicePassword = "s3same ouvre-toi";
    const QByteArray m_bobPassword = "pass:word";   // a colon cannot go into the passwd file as is

private Q_SLOTS:
    // Users and messages are added before start(); the final comparison checks that the fixture
    // reads alice's mailbox back exactly as seeded.
    void initTestCase()
    {
        if (!DovecotFixture::available())
            QSKIP(qPrintable(DovecotFixture::unavailableReason()));
        m_fx = std::make_unique<DovecotFixture>();
        m_fx->addUser(QStringLiteral("alice"), QString::fromUtf8(m_alicePassword));
        m_fx->addUser(QStringLiteral("bob"), QString::fromUtf8(m_bobPassword));
        for (const QByteArray &m : m_aliceMail)
            QVERIFY(m_fx->addMessage(QStringLiteral("alice"), m));
        for (const QByteArray &m : m_bobMail)
            QVERIFY(m_fx->addMessage(QStringLiteral("bob"), m));
        QVERIFY2(m_fx->start(), qPrintable(m_fx->errorString()));
        // Both ports must be real and different, or the plain and TLS rows would talk to the same
        // listener.
        QVERIFY(m_fx->pop3Port() != 0 && m_fx->pop3sPort() != 0 && m_fx->pop3Port() != m_fx->pop3sPort());
        QCOMPARE(m_fx->messages(QStringLiteral("alice")), m_aliceMail);
    }

    void cleanupTestCase() { m_fx.reset(); }

    void certificate_data()
    {
        QTest::addColumn<QString>("peerName");
        QTest::addColumn<bool>("trustFixture");
        QTest::addColumn<QSslError::SslError>("expected");
        QTest::newRow("localhost") << QStringLiteral("localhost") << true << QSslError::NoError;
        QTest::newRow("127.0.0.1") << QString() << true << QSslError::NoError;
        QTest::newRow("other host name") << QStringLiteral("mail.example.org") << true << QSslError::HostNameMismatch;
        // Without the fixture's certificate the default CA set is used, in which the self-signed
        // certificate has no issuer.
        QTest::newRow("fixture not trusted") << QStringLiteral("localhost") << false
                                             << QSslError::SelfSignedCertificate;
    }

    void certificate()
    {
        QFETCH(QString, peerName);
        QFETCH(bool, trustFixture);
        QFETCH(QSslError::SslError, expected);
        Session s;
        const bool ok = s.open(*m_fx, true, peerName, trustFixture);
        QList<QSslError::SslError> errors;
        for (const QSslError &e : s.sslErrors())
            errors << e.error();
        if (expected == QSslError::NoError) {
            QVERIFY2(ok, qPrintable(s.errorString()));
            QVERIFY(errors.isEmpty());
        } else {
            QVERIFY(!ok);
            // The handshake may report several errors; the row only requires the expected one
            // among them.
            QVERIFY2(errors.contains(expected), qPrintable(s.errorString()));
        }
    }

    void login_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("apop");
        QTest::newRow("POP3, USER/PASS") << false << false;
        QTest::newRow("POP3, APOP") << false << true;
        QTest::newRow("POP3S, USER/PASS") << true << false;
        QTest::newRow("POP3S, APOP") << true << true;
    }

    void login()
    {
        QFETCH(bool, tls);
        QFETCH(bool, apop);
        Session s;
        QVERIFY2(s.open(*m_fx, tls), qPrintable(s.errorString()));
        QVERIFY2(s.greeting.contains('<'), s.greeting.constData());   // the APOP stamp
        QVERIFY(s.logIn("alice", m_alicePassword, apop));
        // Three messages since nothing was deleted; the byte count must match the seeds exactly,
        // which holds because they are already CRLF.
        QCOMPARE(s.command("STAT"), "+OK 3 " + QByteArray::number(totalSize(m_aliceMail)));
        QVERIFY(s.command("QUIT").startsWith("+OK"));
        // QUIT without DELE must leave alice's mailbox as seeded, which later tests depend on.
        QCOMPARE(m_fx->messages(QStringLiteral("alice")), m_aliceMail);
    }

    void refusedLogin_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("apop");
        QTest::newRow("wrong password, USER/PASS") << QByteArray("alice") << QByteArray("sesame") << false;
        QTest::newRow("wrong password, APOP") << QByteArray("alice") << QByteArray("sesame") << true;
        QTest::newRow("unknown user") << QByteArray("carol") << QByteArray("s3same ouvre-toi") << false;
    }

    void refusedLogin()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, password);
        QFETCH(bool, apop);
        Session s;
        QVERIFY(s.open(*m_fx, false));
        QByteArray answer;
        if (apop) {
            answer = s.command("APOP " + user + ' ' + s.apopDigest(password));
        } else {
            // USER is required to answer +OK even for an unknown user; the refusal must come at
            // PASS.
            QVERIFY(s.command("USER " + user).startsWith("+OK"));
            answer = s.command("PASS " + password);
        }
        QVERIFY2(answer.startsWith("-ERR"), answer.constData());
        // Still the authorisation state: a right password gets in.
        QVERIFY(s.logIn("alice", m_alicePassword, false));
        QVERIFY(s.command("QUIT").startsWith("+OK"));
    }

    // DELE + QUIT takes out that one message; mail delivered while the
    // server runs comes after it, in the server's numbering too.
    void deletionAndLateDelivery()
    {
        // Relies on running after the tests above: bob's mailbox still holds the three seeds when
        // it starts.
        const QString bob = QStringLiteral("bob");
        {
            Session s;
            QVERIFY(s.open(*m_fx, false));
            QVERIFY(s.logIn("bob", m_bobPassword, false));
            // Message 1 is seed 11; it is only removed when QUIT ends the session.
            QVERIFY(s.command("DELE 1").startsWith("+OK"));
            QVERIFY(s.command("QUIT").startsWith("+OK"));
        }
        // QTRY_COMPARE retries because the server may finish removing the file after QUIT has been
        // answered.
        QTRY_COMPARE(m_fx->messages(bob), m_bobMail.mid(1));

        const QByteArray late = seed(14, 4);
        QVERIFY(m_fx->addMessage(bob, late));
        QCOMPARE(m_fx->messages(bob), m_bobMail.mid(1) << late);
        Session s;
        QVERIFY(s.open(*m_fx, true));
        QVERIFY(s.logIn("bob", m_bobPassword, true));
        // After the deletion the numbering is 1 = seed 12, 2 = seed 13, 3 = the late seed 14; this
        // session also covers TLS with APOP.
        QCOMPARE(s.command("STAT"), "+OK 3 " + QByteArray::number(totalSize(m_bobMail.mid(1) << late)));
        QVERIFY(s.command("RETR 1").startsWith("+OK"));
        // m_bobMail.at(1) is seed 12, now message 1.
        QCOMPARE(s.readMultiLine(), m_bobMail.at(1));
        QVERIFY(s.command("RETR 3").startsWith("+OK"));
        QCOMPARE(s.readMultiLine(), late);
        QVERIFY(s.command("QUIT").startsWith("+OK"));
    }

    // stop() frees the ports; a restart serves the same mailboxes there.
    void restart()
    {
        const quint16 port = m_fx->pop3Port();
        m_fx->stop();
        {
            QTcpSocket probe;
            probe.connectToHost(m_fx->host(), port);
            // Passes if nothing accepts the connection, or if whatever accepts sends no greeting
            // within a second.
            QVERIFY(!probe.waitForConnected(1000) || !probe.waitForReadyRead(1000));
        }
        // The fixture may pick new ports, so the session below reads pop3Port() again.
        QVERIFY2(m_fx->start(), qPrintable(m_fx->errorString()));
        Session s;
        QVERIFY(s.open(*m_fx, false));
        QVERIFY(s.logIn("alice", m_alicePassword, true));
        QCOMPARE(s.command("STAT"), "+OK 3 " + QByteArray::number(totalSize(m_aliceMail)));
    }

    // Account names as a directory service gives them reach the server
    // whole, as Dovecot's own parser reads the config back; the mail's
    // owner goes by number, since the userdb's arguments are split at spaces.
    void accountNamesInTheConfig_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("a space") << QByteArray("domain users");
        QTest::newRow("quotes and a backslash") << QByteArray("a \"b\" c\\d");
        QTest::newRow("a #, a comment when unquoted") << QByteArray("staff #2");
    }
    // Only a config file is written and parsed; the ports 1110 and 1995 are never listened on.
    void accountNamesInTheConfig()
    {
        QFETCH(QByteArray, name);
        const QString doveconf = QStandardPaths::findExecutable(
            QStringLiteral("doveconf"), {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin")});
        if (doveconf.isEmpty())
            QSKIP("no doveconf program (package dovecot-core)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        DovecotFixture::ServerAccounts accounts;
        accounts.login = accounts.internal = accounts.group = name;
        accounts.uid = 4242;
        accounts.gid = 4343;
        QFile conf(dir.filePath(QStringLiteral("dovecot.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(DovecotFixture::configText(dir.path(), 1110, 1995, accounts).toUtf8());
        conf.close();
        // What the server reads: doveconf parses without starting anything,
        // and without looking the made-up names up.
        const auto read = [&](const QStringList &args) {
            QProcess p;
            p.start(doveconf, QStringList{QStringLiteral("-c"), conf.fileName()} + args);
            if (!p.waitForFinished(15000)) {
                p.kill();
                p.waitForFinished(1000);
            }
            // Standard error is appended so a parse error appears in the failed comparison.
            return p.readAllStandardOutput() + p.readAllStandardError();
        };
        for (const char *setting : {"default_login_user", "default_internal_user", "default_internal_group"})
            QCOMPARE(read({QStringLiteral("-h"), QLatin1String(setting)}), name + '\n');
        const QByteArray userdb = read({QStringLiteral("userdb")});
        // The userdb line must give the owner as numbers and the home as a path under the temp
        // folder ending in /mail/%u.
        QVERIFY2(userdb.contains("args = uid=4242 gid=4343 home=" + QFile::encodeName(dir.path()) + "/mail/%u\n"),
                 userdb.constData());
    }
};

// No GUI is needed: the sockets and processes only use the core event loop.
QTEST_GUILESS_MAIN(TstDovecot)
#include "tst_dovecot.moc"
