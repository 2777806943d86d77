/*
 * Plays a scripted server for tests. Builder calls (send, expect, delay, stream, silence, cut, or
 * play() for a text form) append steps, and a listener on localhost hands each accepted descriptor
 * to accept(). accept() wraps it in a plain or TLS socket and a ScriptedConnection child that
 * walks the steps. By default connections share progress: each new one starts after the furthest
 * step any earlier one completed, so one script can span reconnects;
 * repeatScriptForEachConnection(true) starts each at step 0. Every line received goes to
 * received(), and mismatches and bad patterns go to failures().
 */
#include "support/ScriptedServer.h"

#include "support/Certificats.h"

#include <QFile>
#include <QHostAddress>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace testsupport {

// Hands every accepted socket descriptor to the server, which wraps it in a
// plain or TLS socket itself.
class ScriptedListener : public QTcpServer
{
public:
    // Parented to the server, so it is deleted with it.
    explicit ScriptedListener(ScriptedServer *owner) : QTcpServer(owner), m_owner(owner) {}

protected:
    // Socket creation is left to the server, so it can choose between TLS and plain sockets.
    void incomingConnection(qintptr descriptor) override { m_owner->accept(descriptor); }

private:
    ScriptedServer *m_owner;
};

// One client: its socket, where it is in the script, and the lines it sent
// that no expect() has consumed yet.
class ScriptedConnection : public QObject
{
    // Its own meta-object: without it, findChildren<ScriptedConnection *>
    // would take every child of the server, the listener among them.
    Q_OBJECT

public:
    // firstStep indexes the server's step list; number is the 1-based connection count used in
    // failure messages.
    ScriptedConnection(ScriptedServer *server, QTcpSocket *socket, int number, qsizetype firstStep)
        : QObject(server), m_server(server), m_socket(socket), m_number(number), m_next(firstStep)
    {
        // Reparenting makes the socket die with its connection.
        m_socket->setParent(this);
        m_timer.setSingleShot(true);
        // A delay must never end early: a coarse timer may fire a little before time.
        m_timer.setTimerType(Qt::PreciseTimer);
        // The state check ignores a timeout that arrives after close() or finish(). A Delay step
        // counts as done only here, once its time has passed.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_state != Delaying)
                return;
            m_state = Running;
            stepDone();
            advance();
        });
        connect(m_socket, &QTcpSocket::readyRead, this, &ScriptedConnection::readLines);
        connect(m_socket, &QTcpSocket::disconnected, this, &ScriptedConnection::finish);
        connect(m_socket, &QAbstractSocket::errorOccurred, this, [this] {
            // A failed TLS handshake, a reset: nothing more will come.
            if (m_socket->state() == QAbstractSocket::UnconnectedState)
                finish();
        });
    }

    // Disconnecting first keeps abort()'s disconnected signal from reaching finish() on an object
    // being destroyed. abort() drops unsent data.
    ~ScriptedConnection() override
    {
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }

    // Runs once. For TLS it is called on encrypted(), and lines that arrive before then are queued
    // while NotStarted.
    void start()
    {
        if (m_state != NotStarted)
            return;
        m_state = Running;
        advance();
    }

private:
    enum State { NotStarted, Running, WaitingLine, Delaying, Silent, Finished, Closed };

    // In shared mode this raises m_sharedNext to the highest step index reached. For example, if
    // connection 1 completes steps 0–3 (m_next 4) and drops, connection 2 starts at step 4.
    void stepDone()
    {
        ++m_next;
        if (!m_server->m_repeat)
            m_server->m_sharedNext = std::max(m_server->m_sharedNext, m_next);
    }

    // Runs steps back to back until one must wait (an Expect with no line, a Delay, a Silence or a
    // Stream), the script ends, or the connection is closed.
    void advance()
    {
        const auto &steps = m_server->m_steps;
        while (m_state == Running) {
            if (m_next >= steps.size()) {
                // Script over: stay connected and go on recording.
                m_state = Finished;
                m_lines.clear();
                return;
            }
            const ScriptedServer::Step &step = steps.at(m_next);
            switch (step.kind) {
            case ScriptedServer::Step::Send:
                // QTcpSocket buffers what the peer cannot take yet and writes
                // it as the socket drains, so a line of megabytes goes whole.
                if (m_socket->state() == QAbstractSocket::ConnectedState)
                    m_socket->write(step.bytes);
                // A Send counts as done even when the socket is no longer connected and nothing
                // was written.
                stepDone();
                break;
            case ScriptedServer::Step::Expect: {
                if (m_lines.isEmpty()) {
                    m_state = WaitingLine;
                    return;
                }
                // Each Expect consumes one line, whether or not it matches.
                // QRegularExpression::match is unanchored, so "USER" also matches "USER bob"
                // unless the pattern anchors itself.
                const QString line = m_lines.takeFirst();
                stepDone();
                // An invalid pattern always fails here, on top of the failure recorded by
                // expect().
                if (!step.regex.isValid() || !step.regex.match(line).hasMatch()) {
                    m_server->m_failures << QStringLiteral("connection %1: expected /%2/, got \"%3\"")
                                                .arg(m_number)
                                                .arg(step.pattern, line);
                    close();
                    return;
                }
                break;
            }
            // A negative delay runs as 0 ms.
            case ScriptedServer::Step::Delay:
                m_state = Delaying;
                m_timer.start(std::max(0, step.ms));
                return;
            // Never advances again: later lines are only recorded, because readLines() does not
            // queue in Silent.
            case ScriptedServer::Step::Silence:
                m_state = Silent;
                m_lines.clear();
                return;
            // Counted as done before closing, so a shared-mode reconnect starts after the cut.
            case ScriptedServer::Step::Cut:
                stepDone();
                close();
                return;
            // The bytes are repeated into a chunk of at least 64 KiB; "x\r\n" (3 bytes) becomes
            // 21846 copies, 65538 bytes. This step never completes, so shared progress stays on
            // it.
            case ScriptedServer::Step::Stream:
                m_state = Silent;
                m_lines.clear();
                m_stream = step.bytes;
                while (m_stream.size() < 64 * 1024)
                    m_stream += step.bytes;
                connect(m_socket, &QTcpSocket::bytesWritten, this, &ScriptedConnection::refill);
                refill();
                return;
            }
        }
    }

    // Keeps about a megabyte waiting to go out, no more.
    void refill()
    {
        // Writes whole chunks while under 1 MiB is pending, so the queue peaks at just under 1 MiB
        // plus one chunk. Called again on every bytesWritten.
        while (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() < 1024 * 1024)
            m_socket->write(m_stream);
    }

    // Splits on LF and drops one trailing CR; the tail without an LF waits in m_partial. For
    // example, "USER a\r\nPA" yields "USER a" and keeps "PA".
    void readLines()
    {
        m_partial += m_socket->readAll();
        bool gotLine = false;
        qsizetype from = 0;
        for (qsizetype lf; (lf = m_partial.indexOf('\n', from)) >= 0; from = lf + 1) {
            QByteArray bytes = m_partial.mid(from, lf - from);
            if (bytes.endsWith('\r'))
                bytes.chop(1);
            const QString line = decode(bytes);
            m_server->m_received << line;
            // Lines the script will never ask for are only recorded.
            if (m_state == NotStarted || m_state == Running || m_state == WaitingLine || m_state == Delaying) {
                m_lines << line;
                gotLine = true;
            }
        }
        m_partial.remove(0, from);
        // Only a connection waiting for a line resumes; a Delaying one uses its queued lines when
        // the timer fires.
        if (gotLine && m_state == WaitingLine) {
            m_state = Running;
            advance();
        }
    }

    // Strict UTF-8 first, with a Latin-1 fallback that maps every byte to a character. Stateless,
    // so each line decodes on its own.
    static QString decode(const QByteArray &bytes)
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        return utf8.hasError() ? QString::fromLatin1(bytes) : text;
    }

    // Our side ends the connection: what was written still goes out first.
    void close()
    {
        // Closed stops readLines() from queueing; disconnectFromHost() lets pending writes go out
        // before disconnecting.
        m_state = Closed;
        m_timer.stop();
        m_lines.clear();
        m_socket->disconnectFromHost();
    }

    void finish()
    {
        // Both disconnected and errorOccurred can call this, so it runs once.
        if (m_finished)
            return;
        m_finished = true;
        // Lines that came in with the peer's close still count.
        if (m_socket->isReadable() && m_socket->bytesAvailable() > 0)
            readLines();
        m_state = Closed;
        m_timer.stop();
        // Deferred deletion, because this runs inside the socket's own signal.
        deleteLater();
    }

    ScriptedServer *m_server;
    QTcpSocket *m_socket;
    int m_number;
    qsizetype m_next;
    State m_state = NotStarted;
    bool m_finished = false;
    QByteArray m_partial;
    QByteArray m_stream; // what a Stream step sends over and over
    QStringList m_lines;
    QTimer m_timer;
};

ScriptedServer::ScriptedServer(QObject *parent) : QObject(parent), m_listener(new ScriptedListener(this)) {}

// Connections still alive are deleted directly, and their destructors abort their sockets.
ScriptedServer::~ScriptedServer()
{
    m_listener->close();
    qDeleteAll(findChildren<ScriptedConnection *>(Qt::FindDirectChildrenOnly));
}

ScriptedServer &ScriptedServer::addStep(Step step)
{
    m_steps << std::move(step);
    return *this;
}

ScriptedServer &ScriptedServer::send(const QByteArray &line)
{
    // send() adds CRLF; sendRaw() sends the bytes as given.
    return addStep({Step::Send, line + "\r\n", {}, {}, 0});
}

ScriptedServer &ScriptedServer::sendRaw(const QByteArray &bytes)
{
    return addStep({Step::Send, bytes, {}, {}, 0});
}

ScriptedServer &ScriptedServer::expect(const QString &regex)
{
    // A bad pattern is recorded now and still kept as a step, so the step numbering matches the
    // script.
    QRegularExpression re(regex);
    if (!re.isValid())
        m_failures << QStringLiteral("invalid pattern /%1/: %2").arg(regex, re.errorString());
    return addStep({Step::Expect, {}, regex, re, 0});
}

ScriptedServer &ScriptedServer::delay(int ms)
{
    return addStep({Step::Delay, {}, {}, {}, ms});
}

ScriptedServer &ScriptedServer::stream(const QByteArray &line)
{
    // Like send(), the line gets CRLF before it is repeated.
    Step s{Step::Stream, line + "\r\n", {}, {}, 0};
    return addStep(s);
}

ScriptedServer &ScriptedServer::silence()
{
    return addStep({Step::Silence, {}, {}, {}, 0});
}

ScriptedServer &ScriptedServer::cut()
{
    return addStep({Step::Cut, {}, {}, {}, 0});
}

// Text form of the steps: "> X" sends X, "< R" expects regex R, "delay N" waits N ms (0 if N is
// not a number), "raw:name" sends rawBlocks[name], and "silence" and "cut" do what they say. Any
// other step, or a raw: name missing from rawBlocks, ends the program through qFatal.
ScriptedServer &ScriptedServer::play(const QStringList &steps, const QHash<QString, QByteArray> &rawBlocks)
{
    for (const QString &s : steps) {
        if (s.startsWith(QLatin1String("> ")))
            send(s.mid(2).toUtf8());
        else if (s.startsWith(QLatin1String("< ")))
            expect(s.mid(2));
        else if (s == QLatin1String("silence"))
            silence();
        else if (s == QLatin1String("cut"))
            cut();
        else if (s.startsWith(QLatin1String("delay ")))
            delay(s.mid(6).toInt());
        else if (s.startsWith(QLatin1String("raw:")) && rawBlocks.contains(s.mid(4)))
            sendRaw(rawBlocks.value(s.mid(4)));
        else
            qFatal("unknown script step %s", qPrintable(s));
    }
    return *this;
}

ScriptedServer &ScriptedServer::repeatScriptForEachConnection(bool on)
{
    m_repeat = on;
    return *this;
}

bool ScriptedServer::listen()
{
    if (m_listener->isListening())
        return true;
    // Port 0 lets the system pick a free port; later calls keep it.
    return m_listener->listen(QHostAddress::LocalHost, 0);
}

quint16 ScriptedServer::port() const
{
    // 0 until listen() succeeds.
    return m_listener->serverPort();
}

QStringList ScriptedServer::received() const
{
    return m_received;
}

QStringList ScriptedServer::failures() const
{
    return m_failures;
}

int ScriptedServer::connectionCount() const
{
    return m_connections;
}

void ScriptedServer::enableTls(const QSslCertificate &cert, const QSslKey &key)
{
    // Only connections accepted afterwards use TLS.
    m_tls = true;
    m_cert = cert;
    m_key = key;
}

void ScriptedServer::accept(qintptr descriptor)
{
    // Counted before the socket is set up, so a failed descriptor still takes a number.
    ++m_connections;
    // In shared mode the connection starts at the furthest completed step; otherwise at the first.
    const qsizetype first = m_repeat ? 0 : m_sharedNext;
    if (!m_tls) {
        auto *socket = new QTcpSocket;
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        auto *conn = new ScriptedConnection(this, socket, m_connections, first);
        conn->start();
        return;
    }
    auto *socket = new QSslSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Certificate and key must be set before startServerEncryption().
    socket->setLocalCertificate(m_cert);
    socket->setPrivateKey(m_key);
    auto *conn = new ScriptedConnection(this, socket, m_connections, first);
    // The script starts once the handshake is through, as on a real TLS port.
    connect(socket, &QSslSocket::encrypted, conn, &ScriptedConnection::start);
    socket->startServerEncryption();
}

// The files live in a temporary folder that is removed on return; only the loaded objects remain.
// The key is read as an EC key in PEM. Either output pointer may be null.
bool ScriptedServer::makeSelfSignedCertificate(QSslCertificate *cert, QSslKey *key, QString *errorString)
{
    auto fail = [errorString](const QString &why) {
        if (errorString)
            *errorString = why;
        return false;
    };
    QTemporaryDir dir;
    if (!dir.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(dir.errorString()));
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certPath = dir.filePath(QStringLiteral("cert.pem"));

    QString why;
    if (!MakeSelfSignedCertificate(certPath, keyPath, &why))
        return fail(why);

    QFile certFile(certPath);
    QFile keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("openssl wrote no certificate or key"));
    const QSslCertificate c(certFile.readAll(), QSsl::Pem);
    const QSslKey k(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    if (c.isNull() || k.isNull())
        return fail(QStringLiteral("the certificate or key openssl made does not load"));
    if (cert)
        *cert = c;
    if (key)
        *key = k;
    return true;
}

} // namespace testsupport

#include "ScriptedServer.moc"
