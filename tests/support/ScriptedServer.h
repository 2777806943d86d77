#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

class QTcpServer;

namespace testsupport {

class ScriptedConnection;
class ScriptedListener;

// A line server on 127.0.0.1 that plays a fixed script to each client, for
// what a real POP3 or SMTP server will not do: lie, answer -ERR, fall silent,
// cut a multi-line answer in half, send a huge line, take its time.
//
// Everything is event-driven: the server lives in the test's thread, next to
// the client under test, and never blocks the event loop.
//
//     ScriptedServer srv;
//     srv.send("+OK ready").expect("^USER alice$").send("+OK")
//        .expect("^PASS ").sendRaw("+OK 2 messages\r\n1 120\r\n").cut();
//     QVERIFY(srv.listen());
//     client.connectToHost("127.0.0.1", srv.port());
//
// Client lines end with LF, optionally preceded by CR (both are stripped).
// Lines that arrive before the script asks for them wait in a per-connection
// queue; each expect() consumes exactly one. Every complete client line is
// recorded in received(), in arrival order across connections, whatever step
// the connection is at. A line that is valid UTF-8 is decoded as UTF-8,
// otherwise as Latin-1 (so its bytes are recoverable with toLatin1()).
//
// After its last step a connection stays open and keeps recording lines (a
// client's QUIT shows up in received()), unless that step was cut().
class ScriptedServer : public QObject
{
    Q_OBJECT

public:
    explicit ScriptedServer(QObject *parent = nullptr);
    ~ScriptedServer() override;

    // Steps, played in order for each accepted connection.
    ScriptedServer &send(const QByteArray &line);     // line + "\r\n"
    ScriptedServer &sendRaw(const QByteArray &bytes); // bytes as they are (any size)
    // Waits for the next client line and checks it against `regex`
    // (QRegularExpression search: anchor with ^ and $ for a whole-line match).
    // A mismatch is recorded in failures() and closes that connection.
    ScriptedServer &expect(const QString &regex);
    ScriptedServer &delay(int ms);
    ScriptedServer &silence(); // stays connected, answers nothing more, keeps recording
    // Sends `line` + "\r\n" over and over, as fast as the client reads it,
    // until the client goes (an answer that never ends); keeps recording.
    ScriptedServer &stream(const QByteArray &line);
    ScriptedServer &cut();     // closes the connection now (data already sent is flushed first)
    // A script in a few words, for data tables: "> line" sends the line,
    // "< regex" expects a client line, "silence", "cut", "delay N", and
    // "raw:NAME" sends the bytes of `rawBlocks[NAME]` as they are. An unknown
    // step stops the test program.
    ScriptedServer &play(const QStringList &steps, const QHash<QString, QByteArray> &rawBlocks = {});
    // On (the default): every connection plays the script from its first step.
    // Off: the script is played once across connections: a new connection
    // takes up at the first step no earlier connection has played yet (after
    // a cut(), say), which scripts a client's reconnection.
    ScriptedServer &repeatScriptForEachConnection(bool on = true);

    bool listen(); // on 127.0.0.1, a free port
    quint16 port() const;

    QStringList received() const;
    QStringList failures() const;
    int connectionCount() const;

    // TLS from the first byte: each accepted connection does the server side
    // of the handshake with this certificate and key before the script starts.
    void enableTls(const QSslCertificate &cert, const QSslKey &key);

    // Test helper: a throw-away self-signed certificate (CN localhost, SAN
    // 127.0.0.1 and localhost) and its key, made by the openssl command line.
    // The client under test trusts `cert` as its only CA. Runs openssl to the
    // end, so call it while setting up, not while a client is talking.
    static bool makeSelfSignedCertificate(QSslCertificate *cert, QSslKey *key,
                                          QString *errorString = nullptr);

private:
    friend class ScriptedConnection;
    friend class ScriptedListener;

    struct Step
    {
        enum Kind { Send, Expect, Delay, Silence, Cut, Stream };
        Kind kind;
        QByteArray bytes;          // Send, Stream
        QString pattern;           // Expect
        QRegularExpression regex;  // Expect
        int ms = 0;                // Delay
    };

    ScriptedServer &addStep(Step step);
    void accept(qintptr descriptor);

    QList<Step> m_steps;
    bool m_repeat = true;
    qsizetype m_sharedNext = 0; // the first unplayed step when the script is shared
    QStringList m_received;
    QStringList m_failures;
    int m_connections = 0;
    bool m_tls = false;
    QSslCertificate m_cert;
    QSslKey m_key;
    ScriptedListener *m_listener = nullptr;
};

} // namespace testsupport
