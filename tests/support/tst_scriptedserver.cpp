/*
 * Exercises ScriptedServer, a test helper that listens on TCP, optionally with TLS, and plays a
 * script built before listen() from chained steps such as send, sendRaw, expect, delay, silence,
 * cut and stream. Each test builds a script, starts listening and connects a client that keeps
 * every byte it receives. It then compares that transcript with what the server reports through
 * received(), failures() and connectionCount(). The QTRY_ macros and QSignalSpy::wait keep the
 * event loop turning while they wait, which lets both ends make progress.
 */
#include "support/ScriptedServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTest>

using testsupport::ScriptedServer;

namespace {

// A plain client that gathers everything the server sends.
struct Client
{
    // The readyRead handler is connected before connectToHost, so bytes that arrive right after
    // the connection are not missed. With the socket as context object, the connection is removed
    // along with the socket.
    explicit Client(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { data += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    QTcpSocket socket;
    // Everything read so far, appended in arrival order. Tests compare it whole, and send() steps
    // appear with "\r\n" added, as in "+OK ready\r\n".
    QByteArray data;
};

} // namespace

class TestScriptedServer : public QObject
{
    Q_OBJECT

private slots:
    void exchange_data();
    void exchange();
    void mismatchClosesConnection();
    void delay_data();
    void delay();
    void silenceKeepsConnectionOpen_data();
    void silenceKeepsConnectionOpen();
    void cutMidMultiLineAnswer();
    void hugeLineArrivesWhole();
    void streamNeverEnds();
    void eachConnectionPlaysTheScript_data();
    void eachConnectionPlaysTheScript();
    void tls_data();
    void tls();
};

// How the client delivers its two command lines: each one after the previous answer, both in one
// write before any answer, or split over three writes so that line boundaries fall inside writes.
enum class Writes { OneByOne, AheadOfAnswers, InPieces };

// The Writes value is stored as an int and cast back in exchange().
void TestScriptedServer::exchange_data()
{
    QTest::addColumn<QByteArray>("eol");
    QTest::addColumn<int>("writes");
    QTest::newRow("CRLF, one line per answer") << QByteArray("\r\n") << int(Writes::OneByOne);
    QTest::newRow("bare LF, one line per answer") << QByteArray("\n") << int(Writes::OneByOne);
    QTest::newRow("CRLF, all lines before any answer") << QByteArray("\r\n") << int(Writes::AheadOfAnswers);
    QTest::newRow("CRLF, lines split across writes") << QByteArray("\r\n") << int(Writes::InPieces);
}

void TestScriptedServer::exchange()
{
    QFETCH(QByteArray, eol);
    QFETCH(int, writes);

    // The pause lets lines written ahead arrive while the server is busy.
    ScriptedServer srv;
    // The delay(100) after the greeting holds the script before the first expect, so in the
    // AheadOfAnswers row both lines are already buffered when matching starts. Patterns are
    // matched against lines with their end-of-line removed, so "^USER alice$" fits both the CRLF
    // and the bare LF rows.
    srv.send("+OK ready").delay(100).expect("^USER alice$").send("+OK user").expect("^PASS s3cret$").send("+OK pass");
    QVERIFY(srv.listen());
    // listen() is given no port, so the chosen port must be read back before a client can connect.
    QVERIFY(srv.port() != 0);

    Client c(srv.port());
    const QByteArray user = "USER alice" + eol;
    const QByteArray pass = "PASS s3cret" + eol;
    switch (Writes(writes)) {
    case Writes::OneByOne:
        QTRY_COMPARE(c.data, QByteArray("+OK ready\r\n"));
        c.socket.write(user);
        QTRY_COMPARE(c.data, QByteArray("+OK ready\r\n+OK user\r\n"));
        c.socket.write(pass);
        break;
    case Writes::AheadOfAnswers:
        c.socket.write(user + pass);
        break;
    case Writes::InPieces:
        // Waiting for the connected state lets each write go out at once. The 50 ms pauses make
        // the pieces arrive separately: "USE", then "R alice\r\nPASS s", then "3cret\r\n".
        QTRY_COMPARE(c.socket.state(), QAbstractSocket::ConnectedState);
        c.socket.write(user.left(3));
        c.socket.flush();
        QTest::qWait(50);
        c.socket.write(user.mid(3) + pass.left(6));
        c.socket.flush();
        QTest::qWait(50);
        c.socket.write(pass.mid(6));
        break;
    }
    // Whatever the row, the transcript ends as the same three answers.
    QTRY_COMPARE(c.data, QByteArray("+OK ready\r\n+OK user\r\n+OK pass\r\n"));

    // The script is over, yet the connection stays and the server goes on listening.
    c.socket.write("QUIT" + eol);
    // QUIT, sent after the last step, is still recorded and raises no failure; recorded lines
    // carry no end-of-line.
    QTRY_COMPARE(srv.received(), QStringList({"USER alice", "PASS s3cret", "QUIT"}));
    QCOMPARE(c.socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(srv.failures(), QStringList());
    QCOMPARE(srv.connectionCount(), 1);
}

void TestScriptedServer::mismatchClosesConnection()
{
    // A line that does not match the pending expect ends the connection. The later send never
    // runs, and a single failure names both the pattern and the line received.
    ScriptedServer srv;
    srv.send("+OK ready").expect("^USER alice$").send("+OK never sent");
    QVERIFY(srv.listen());

    Client c(srv.port());
    QSignalSpy closed(&c.socket, &QTcpSocket::disconnected);
    QTRY_COMPARE(c.data, QByteArray("+OK ready\r\n"));
    c.socket.write("USER bob\r\n");
    // The 20 s bound makes a server that never closes fail the test instead of hanging it.
    QVERIFY(closed.wait(20000));

    QCOMPARE(c.data, QByteArray("+OK ready\r\n"));
    QCOMPARE(srv.received(), QStringList({"USER bob"}));
    QCOMPARE(srv.failures().size(), 1);
    QVERIFY2(srv.failures().first().contains("^USER alice$"), qPrintable(srv.failures().first()));
    QVERIFY2(srv.failures().first().contains("USER bob"), qPrintable(srv.failures().first()));
}

void TestScriptedServer::delay_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("200 ms") << 200;
    QTest::newRow("600 ms") << 600;
}

void TestScriptedServer::delay()
{
    QFETCH(int, ms);

    ScriptedServer srv;
    // The delay starts once "GO" has matched. "NOOP" travels in the same write, so it is recorded
    // only if the server keeps reading during the delay.
    srv.send("+OK ready").expect("^GO$").delay(ms).send("+OK late");
    QVERIFY(srv.listen());

    Client c(srv.port());
    QTRY_COMPARE(c.data, QByteArray("+OK ready\r\n"));
    QElapsedTimer clock;
    // The clock starts before the write, and the delay can only begin after it, so the elapsed
    // time must be at least ms once the late answer is in.
    clock.start();
    c.socket.write("GO\r\nNOOP\r\n");

    // While it waits, the server still reads: it never blocks the event loop.
    QTRY_VERIFY(srv.received().contains("NOOP"));
    QVERIFY(!c.data.contains("late"));

    // The timeout grows with ms, so each row keeps the same 5 s margin beyond its delay.
    QTRY_COMPARE_WITH_TIMEOUT(c.data, QByteArray("+OK ready\r\n+OK late\r\n"), ms + 5000);
    QVERIFY2(clock.elapsed() >= ms, qPrintable(QString::number(clock.elapsed())));
}

// Where the server falls quiet: before its first line, between two pieces of one answer, or
// because the script has run out.
enum class SilentScript { RightAfterAccept, MidAnswer, ScriptOver };

void TestScriptedServer::silenceKeepsConnectionOpen_data()
{
    QTest::addColumn<int>("script");
    // The bytes the client must have received before the silence, with nothing added afterwards.
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("silence right after accept") << int(SilentScript::RightAfterAccept) << QByteArray();
    QTest::newRow("silence mid answer") << int(SilentScript::MidAnswer) << QByteArray("+OK 2 messages\r\n1 120\r\n");
    QTest::newRow("script over") << int(SilentScript::ScriptOver) << QByteArray("+OK ready\r\n");
}

void TestScriptedServer::silenceKeepsConnectionOpen()
{
    QFETCH(int, script);
    QFETCH(QByteArray, before);

    ScriptedServer srv;
    switch (SilentScript(script)) {
    case SilentScript::RightAfterAccept:
        // Nothing after silence() is ever sent, yet lines the client sends later are still
        // recorded without failure. sendRaw writes its bytes exactly as given, which is why the
        // mid-answer row's "before" has no extra line end.
        srv.silence().send("+OK never sent");
        break;
    case SilentScript::MidAnswer:
        srv.sendRaw("+OK 2 messages\r\n1 120\r\n").silence().sendRaw("2 340\r\n.\r\n");
        break;
    case SilentScript::ScriptOver:
        srv.send("+OK ready");
        break;
    }
    QVERIFY(srv.listen());

    Client c(srv.port());
    QTRY_COMPARE(srv.connectionCount(), 1);
    QTRY_COMPARE(c.data, before);
    c.socket.write("NOOP\r\nQUIT\r\n");
    QTRY_COMPARE(srv.received(), QStringList({"NOOP", "QUIT"}));
    // The 300 ms pause gives the server room to send anything more. The transcript must still
    // equal "before", and the connection must still be open.
    QTest::qWait(300);
    QCOMPARE(c.data, before);
    QCOMPARE(c.socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(srv.failures(), QStringList());
}

void TestScriptedServer::cutMidMultiLineAnswer()
{
    ScriptedServer srv;
    // cut() closes the connection right after the raw bytes, which end mid-line at "2 3". The send
    // after it never runs, and a cut made by the script is not a failure.
    srv.send("+OK ready").expect("^LIST$").sendRaw("+OK 2 messages\r\n1 120\r\n2 3").cut().send("40\r\n.");
    QVERIFY(srv.listen());

    Client c(srv.port());
    QSignalSpy closed(&c.socket, &QTcpSocket::disconnected);
    QTRY_COMPARE(c.data, QByteArray("+OK ready\r\n"));
    c.socket.write("LIST\r\n");
    QVERIFY(closed.wait(20000));
    QCOMPARE(c.data, QByteArray("+OK ready\r\n+OK 2 messages\r\n1 120\r\n2 3"));
    QCOMPARE(srv.received(), QStringList({"LIST"}));
    QCOMPARE(srv.failures(), QStringList());
}

void TestScriptedServer::hugeLineArrivesWhole()
{
    // The line is 5 MiB, 5242880 bytes, cycling through the 26 lowercase letters.
    QByteArray line(5 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < line.size(); ++i)
        line[i] = char('a' + i % 26);
    line[line.size() / 2] = 'Z'; // something the middle must carry too

    ScriptedServer srv;
    srv.send("+OK").sendRaw(line + "\r\n").send(".");
    QVERIFY(srv.listen());

    Client c(srv.port());
    const QByteArray expected = "+OK\r\n" + line + "\r\n.\r\n";
    // The test waits for at least the expected size, then compares the whole buffer, so missing,
    // extra or reordered bytes all fail.
    QTRY_VERIFY_WITH_TIMEOUT(c.data.size() >= expected.size(), 10000);
    QVERIFY(c.data == expected);
}

void TestScriptedServer::streamNeverEnds()
{
    ScriptedServer srv;
    // stream("x") begins once "TOP 1 20" matches and keeps sending "x\r\n" with no end.
    srv.send("+OK").expect("^TOP 1 20$").stream("x");
    QVERIFY(srv.listen());
    Client c(srv.port());
    QVERIFY(c.socket.waitForConnected(5000));
    c.socket.write("TOP 1 20\r\n");
    c.socket.write("QUIT\r\n");
    // As much as the client cares to read, and the line the client sends
    // meanwhile recorded.
    QTRY_VERIFY_WITH_TIMEOUT(c.data.size() > 8 * 1024 * 1024, 20000);
    // At this point the transcript has passed 8388608 bytes, close to 2.8 million three-byte
    // lines, and it still opens with the greeting and the first streamed lines.
    QVERIFY(c.data.startsWith("+OK\r\nx\r\nx\r\n"));
    QTRY_VERIFY(srv.received().contains(QStringLiteral("QUIT")));
    QVERIFY(srv.failures().isEmpty());
}

void TestScriptedServer::eachConnectionPlaysTheScript_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QByteArray>("second");
    QTest::newRow("repeat (default)") << true << QByteArray("+OK first\r\n+OK\r\n");
    QTest::newRow("shared script") << false << QByteArray("+OK second\r\n+OK again\r\n");
}

void TestScriptedServer::eachConnectionPlaysTheScript()
{
    QFETCH(bool, repeat);
    QFETCH(QByteArray, second);

    ScriptedServer srv;
    // The two halves of the script are joined by cut(). "^USER" has no $, so it matches both "USER
    // a" and "USER b".
    srv.send("+OK first").expect("^USER").send("+OK").cut()
        .send("+OK second").expect("^USER").send("+OK again");
    // By default each connection starts from the first step, so the second client also gets "+OK
    // first". With repeat off, the second connection resumes after the cut and gets "+OK second"
    // and "+OK again".
    if (!repeat)
        srv.repeatScriptForEachConnection(false);
    QVERIFY(srv.listen());

    Client one(srv.port());
    QSignalSpy oneClosed(&one.socket, &QTcpSocket::disconnected);
    QTRY_COMPARE(one.data, QByteArray("+OK first\r\n"));
    one.socket.write("USER a\r\n");
    QVERIFY(oneClosed.wait(20000));
    QCOMPARE(one.data, QByteArray("+OK first\r\n+OK\r\n"));

    Client two(srv.port());
    // The greeting differs by row, so the test only waits for one complete line before writing.
    QTRY_VERIFY(two.data.endsWith("\r\n"));
    two.socket.write("USER b\r\n");
    QTRY_COMPARE(two.data, second);

    QCOMPARE(srv.received(), QStringList({"USER a", "USER b"}));
    QCOMPARE(srv.connectionCount(), 2);
    QCOMPARE(srv.failures(), QStringList());
}

void TestScriptedServer::tls_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("client trusts the certificate") << true;
    QTest::newRow("client does not") << false;
}

void TestScriptedServer::tls()
{
    QFETCH(bool, trusted);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend in this Qt");

    QSslCertificate cert;
    QSslKey key;
    QString why;
    // makeSelfSignedCertificate fills cert and key, or fills why, which is printed if it fails.
    QVERIFY2(ScriptedServer::makeSelfSignedCertificate(&cert, &key, &why), qPrintable(why));

    ScriptedServer srv;
    srv.enableTls(cert, key);
    srv.send("+OK secure").expect("^QUIT$").send("+OK bye");
    QVERIFY(srv.listen());

    QSslSocket client;
    // setCaCertificates replaces the client's CA list with this one certificate, so the server's
    // self-signed certificate can be verified.
    if (trusted) {
        QSslConfiguration conf = client.sslConfiguration();
        conf.setCaCertificates({cert});
        client.setSslConfiguration(conf);
    }
    QByteArray data;
    connect(&client, &QSslSocket::readyRead, &client, [&] { data += client.readAll(); });
    QSignalSpy encrypted(&client, &QSslSocket::encrypted);
    QSignalSpy errors(&client, &QSslSocket::errorOccurred);
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), srv.port());

    // When the certificate is not trusted the handshake fails: an error is reported, the socket
    // ends unconnected, encrypted is never emitted and the server records no line.
    if (!trusted) {
        QTRY_VERIFY(!errors.isEmpty());
        QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(encrypted.size(), 0);
        QCOMPARE(data, QByteArray());
        QCOMPARE(srv.received(), QStringList());
        return;
    }
    QVERIFY2(encrypted.wait(20000), qPrintable(client.errorString()));
    QTRY_COMPARE(data, QByteArray("+OK secure\r\n"));
    client.write("QUIT\r\n");
    QTRY_COMPARE(data, QByteArray("+OK secure\r\n+OK bye\r\n"));
    QCOMPARE(srv.received(), QStringList({"QUIT"}));
    QCOMPARE(srv.failures(), QStringList());
}

QTEST_GUILESS_MAIN(TestScriptedServer)
#include "tst_scriptedserver.moc"
