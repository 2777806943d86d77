#include "platform/Pop3Client.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringDecoder>

#include <limits>

namespace platform {

namespace {
Q_LOGGING_CATEGORY(lcPop3, "sordane.pop3", QtWarningMsg)

bool holdsLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}
} // namespace

Pop3Client::Pop3Client(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<platform::MimeMessage>();
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &Pop3Client::onSilence);
}

Pop3Client::~Pop3Client()
{
    teardown();
}

void Pop3Client::setCaCertificates(const QList<QSslCertificate> &certs)
{
    m_caCerts = certs;
    m_customCa = true;
}

qint64 Pop3Client::codeOf(Cmd cmd)
{
    switch (cmd) {
    case Cmd::User:
        return ErrUser;
    case Cmd::Pass:
    case Cmd::Apop:
        return ErrPass;
    case Cmd::Top:
        return ErrTop;
    case Cmd::Dele:
        return ErrDele;
    case Cmd::Stat:
    case Cmd::Quit:
        break;
    }
    return ErrOther;
}

QString Pop3Client::decodeServerText(const QByteArray &bytes)
{
    // Servers send their texts in whatever they like: UTF-8 when it is valid
    // UTF-8, otherwise one character per byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(bytes);
    if (!utf8.hasError())
        return s;
    return QString::fromLatin1(bytes);
}

void Pop3Client::connectToServer()
{
    teardown();
    m_quitOk = false;
    m_established = false;
    m_greeting.clear();
    m_sslErrors.clear();

    QString problem;
    if (m_host.trimmed().isEmpty())
        problem = tr("No server address");
    else if (m_port < 1 || m_port > 65535)
        problem = tr("Invalid port %1").arg(m_port);
    else if (m_secure && !QSslSocket::supportsSsl())
        problem = tr("TLS is not available on this system");
    if (!problem.isEmpty()) {
        // Reported from the event loop, as every other answer.
        const quint64 gen = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, gen, problem] {
                if (gen == m_generation)
                    Q_EMIT serverError(ErrConnection, problem, 0);
            },
            Qt::QueuedConnection);
        return;
    }

    m_socket = new QSslSocket(this);
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    // Whatever kind the account stores, only TLS 1.2 or later is offered.
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (m_customCa)
        conf.setCaCertificates(m_caCerts);
    m_socket->setSslConfiguration(conf);

    connect(m_socket, &QSslSocket::connected, this, &Pop3Client::onConnected);
    connect(m_socket, &QSslSocket::encrypted, this, &Pop3Client::onEncrypted);
    connect(m_socket, &QSslSocket::readyRead, this, &Pop3Client::onReadyRead);
    connect(m_socket, &QSslSocket::disconnected, this, &Pop3Client::onSocketDisconnected);
    connect(m_socket, &QSslSocket::errorOccurred, this, &Pop3Client::onSocketError);
    connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            m_sslErrors << e.errorString();
    });

    m_phase = Phase::Connecting;
    armSilence();
    if (m_secure)
        m_socket->connectToHostEncrypted(m_host, quint16(m_port));
    else
        m_socket->connectToHost(m_host, quint16(m_port));
}

void Pop3Client::onConnected()
{
    if (m_secure)
        return; // established once the TLS handshake has succeeded
    m_phase = Phase::Greeting;
    m_established = true;
    armSilence();
    Q_EMIT connectionEstablished();
}

void Pop3Client::onEncrypted()
{
    m_phase = Phase::Greeting;
    m_established = true;
    armSilence();
    Q_EMIT connectionEstablished();
}

bool Pop3Client::awaitingServer() const
{
    if (!m_socket)
        return false;
    switch (m_phase) {
    case Phase::Connecting:
    case Phase::Greeting:
    case Phase::Closing:
        return true;
    default:
        return m_current.has_value();
    }
}

void Pop3Client::armSilence()
{
    if (awaitingServer() && m_silenceMs > 0)
        m_silence.start(m_silenceMs);
    else
        m_silence.stop();
}

void Pop3Client::onSilence()
{
    if (!awaitingServer())
        return;
    const qint64 msg = m_current ? m_current->message : 0;
    fail(ErrTimeout, QStringLiteral("Timeout Error"), msg, true);
}

void Pop3Client::queue(const Command &c)
{
    if (!m_socket || m_phase == Phase::Idle || m_phase == Phase::Closing) {
        qCDebug(lcPop3) << "command without a connection ignored";
        return;
    }
    if (c.cmd == Cmd::Quit) {
        if (m_current && m_current->cmd == Cmd::Quit)
            return;
        for (const Command &p : std::as_const(m_pending)) {
            if (p.cmd == Cmd::Quit)
                return;
        }
    }
    m_pending.enqueue(c);
    sendNext();
}

void Pop3Client::sendNext()
{
    if (!m_socket || m_current)
        return;
    if (m_phase == Phase::LoginFailed) {
        // Nothing but QUIT makes sense once the login was refused.
        bool quit = false;
        for (const Command &p : std::as_const(m_pending))
            quit = quit || p.cmd == Cmd::Quit;
        m_pending.clear();
        if (!quit)
            return;
        m_pending.enqueue({Cmd::Quit});
    } else if (m_phase != Phase::Ready) {
        return;
    }
    if (m_pending.isEmpty())
        return;
    m_current = m_pending.dequeue();
    switch (m_current->cmd) {
    case Cmd::Stat:
        sendLine("STAT");
        break;
    case Cmd::Top:
        m_inMultiLine = false;
        m_multiLine.clear();
        sendLine("TOP " + QByteArray::number(m_current->message) + ' ' + QByteArray::number(m_current->lines));
        break;
    case Cmd::Dele:
        sendLine("DELE " + QByteArray::number(m_current->message));
        break;
    case Cmd::Quit:
        m_pending.clear();
        sendLine("QUIT");
        break;
    default:
        break;
    }
}

void Pop3Client::sendLine(const QByteArray &line)
{
    if (!m_socket)
        return;
    m_socket->write(line + "\r\n");
    armSilence();
}

void Pop3Client::countMessages()
{
    queue({Cmd::Stat});
}

void Pop3Client::retrieveLines(qint64 message, qint64 lines)
{
    queue({Cmd::Top, message, qMax<qint64>(0, lines)});
}

void Pop3Client::deleteMessage(qint64 message)
{
    queue({Cmd::Dele, message});
}

void Pop3Client::disconnectFromServer()
{
    queue({Cmd::Quit});
}

void Pop3Client::dropConnection()
{
    teardown();
}

void Pop3Client::close()
{
    teardown();
}

bool Pop3Client::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool Pop3Client::isSslConnected() const
{
    return m_socket && m_socket->isEncrypted();
}

void Pop3Client::teardown()
{
    ++m_generation;
    m_silence.stop();
    if (m_socket) {
        QSslSocket *s = std::exchange(m_socket, nullptr);
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    m_phase = Phase::Idle;
    m_buffer.clear();
    m_scanned = 0;
    m_pending.clear();
    m_current.reset();
    m_inMultiLine = false;
    m_multiLine.clear();
}

void Pop3Client::fail(qint64 code, const QString &text, qint64 message, bool drop)
{
    const bool wasEstablished = m_established;
    if (drop) {
        teardown();
        m_established = false;
    }
    const quint64 gen = m_generation;
    Q_EMIT serverError(code, text, message);
    if (drop && wasEstablished && gen == m_generation)
        Q_EMIT disconnected();
}

void Pop3Client::onSocketError()
{
    if (!m_socket)
        return;
    const auto err = m_socket->error();
    if (err == QAbstractSocket::RemoteHostClosedError && m_established)
        return; // the disconnected signal reports it
    if (m_established && err != QAbstractSocket::SslHandshakeFailedError) {
        // A connection that was up and broke: a lost connection.
        teardown();
        m_established = false;
        Q_EMIT disconnected();
        return;
    }
    QString text = m_socket->errorString();
    QStringList more;
    for (const QString &e : std::as_const(m_sslErrors)) {
        if (!text.contains(e) && !more.contains(e))
            more << e;
    }
    if (!more.isEmpty())
        text += QStringLiteral(" (") + more.join(QStringLiteral("; ")) + QLatin1Char(')');
    if (err == QAbstractSocket::RemoteHostClosedError)
        text = tr("The server closed the connection");
    fail(ErrConnection, text, 0, true);
}

void Pop3Client::onSocketDisconnected()
{
    if (!m_socket)
        return;
    if (!m_established) {
        fail(ErrConnection, tr("The server closed the connection"), 0, true);
        return;
    }
    // Whatever was on its way (a TOP answer cut short) is lost with it.
    teardown();
    m_established = false;
    Q_EMIT disconnected();
}

void Pop3Client::onReadyRead()
{
    if (!m_socket)
        return;
    const quint64 gen = m_generation;
    m_buffer += m_socket->readAll();
    qsizetype pos = 0;
    while (gen == m_generation) {
        // The start of a line still without its end was looked through on
        // an earlier read: a long line costs its length once, not once per read.
        const qsizetype nl = m_buffer.indexOf('\n', qMax(pos, m_scanned));
        if (nl < 0)
            break;
        qsizetype end = nl;
        if (end > pos && m_buffer.at(end - 1) == '\r')
            --end;
        const QByteArray line = m_buffer.mid(pos, end - pos);
        pos = nl + 1;

        if (m_inMultiLine) {
            if (line == ".") {
                finishMultiLine();
                continue;
            }
            if (line.startsWith('.'))
                m_multiLine.append(line.constData() + 1, line.size() - 1);
            else
                m_multiLine.append(line);
            m_multiLine.append("\r\n");
            if (m_multiLine.size() > m_maxAnswer) {
                fail(codeOf(m_current ? m_current->cmd : Cmd::Top), tr("The server's answer is too long"),
                     m_current ? m_current->message : 0, true);
                return;
            }
            continue;
        }
        if (line.size() > m_maxStatusLine) {
            fail(m_current ? codeOf(m_current->cmd) : ErrOther, tr("The server's answer is too long"),
                 m_current ? m_current->message : 0, true);
            return;
        }
        if (!processStatusLine(line))
            return;
    }
    if (gen != m_generation)
        return;
    m_buffer.remove(0, pos);
    m_scanned = m_buffer.size();
    // A line still without its end must stay within the limits too.
    const qsizetype limit = m_inMultiLine ? m_maxAnswer - m_multiLine.size() : m_maxStatusLine;
    if (m_buffer.size() > limit) {
        fail(m_current ? codeOf(m_current->cmd) : ErrOther, tr("The server's answer is too long"),
             m_current ? m_current->message : 0, true);
        return;
    }
    armSilence();
}

bool Pop3Client::finishMultiLine()
{
    const Command done = *m_current;
    MimeMessage message(m_multiLine);
    m_inMultiLine = false;
    m_multiLine.clear();
    m_current.reset();
    const quint64 gen = m_generation;
    armSilence();
    Q_EMIT topLinesRetrieved(done.message, message);
    if (gen != m_generation)
        return false;
    sendNext();
    return gen == m_generation;
}

// Handles one status line. False when the connection was torn down or the
// client was reused meanwhile: the caller stops reading.
bool Pop3Client::processStatusLine(const QByteArray &line)
{
    const quint64 gen = m_generation;
    const bool ok = line.startsWith("+OK");
    const bool err = line.startsWith("-ERR");

    if (m_phase == Phase::Greeting) {
        m_greeting = line;
        if (!ok) {
            m_phase = Phase::LoginFailed;
            Q_EMIT serverError(ErrOther, decodeServerText(line), 0);
            if (gen == m_generation)
                sendNext();
            return gen == m_generation;
        }
        // A stop asked before the server even greeted: no login at all.
        for (const Command &p : std::as_const(m_pending)) {
            if (p.cmd == Cmd::Quit) {
                m_phase = Phase::Ready;
                sendNext();
                return gen == m_generation;
            }
        }
        m_phase = Phase::Login;
        if (m_apop) {
            static const QRegularExpression stampRe(QStringLiteral("<[^<>\\s]+>"));
            const QRegularExpressionMatch match = stampRe.match(QString::fromLatin1(line));
            if (!match.hasMatch()) {
                // Never an APOP digest of an empty stamp: the password would
                // go out with next to no protection.
                m_phase = Phase::LoginFailed;
                Q_EMIT serverError(ErrPass,
                                   tr("APOP asked for, but the server's greeting holds no stamp: %1")
                                       .arg(decodeServerText(line)),
                                   0);
                if (gen == m_generation)
                    sendNext();
                return gen == m_generation;
            }
            if (holdsLineBreak(m_user)) {
                m_phase = Phase::LoginFailed;
                Q_EMIT serverError(ErrPass, tr("The user name holds a line break"), 0);
                if (gen == m_generation)
                    sendNext();
                return gen == m_generation;
            }
            const QByteArray digest =
                QCryptographicHash::hash(match.captured(0).toLatin1() + m_password.toUtf8(), QCryptographicHash::Md5)
                    .toHex();
            m_current = Command{Cmd::Apop};
            sendLine("APOP " + m_user.toUtf8() + ' ' + digest);
        } else {
            if (holdsLineBreak(m_user)) {
                m_phase = Phase::LoginFailed;
                Q_EMIT serverError(ErrUser, tr("The user name holds a line break"), 0);
                if (gen == m_generation)
                    sendNext();
                return gen == m_generation;
            }
            m_current = Command{Cmd::User};
            sendLine("USER " + m_user.toUtf8());
        }
        return true;
    }

    if (!m_current) {
        qCWarning(lcPop3) << "unexpected line from the server ignored";
        return true;
    }

    if (!ok && !err) {
        // Not POP3: the two sides no longer agree on where an answer ends.
        fail(codeOf(m_current->cmd), tr("Invalid answer from the server: %1").arg(decodeServerText(line.left(200))),
             m_current->message, true);
        return false;
    }

    const Command c = *m_current;
    if (err) {
        m_current.reset();
        if (c.cmd == Cmd::User || c.cmd == Cmd::Pass || c.cmd == Cmd::Apop)
            m_phase = Phase::LoginFailed;
        if (c.cmd == Cmd::Quit && m_socket) {
            m_phase = Phase::Closing;
            m_socket->disconnectFromHost();
        }
        armSilence();
        Q_EMIT serverError(codeOf(c.cmd), decodeServerText(line), c.message);
        if (gen == m_generation)
            sendNext();
        return gen == m_generation;
    }

    switch (c.cmd) {
    case Cmd::User:
        if (holdsLineBreak(m_password)) {
            m_current.reset();
            m_phase = Phase::LoginFailed;
            Q_EMIT serverError(ErrPass, tr("The password holds a line break"), 0);
            if (gen == m_generation)
                sendNext();
            return gen == m_generation;
        }
        m_current = Command{Cmd::Pass};
        sendLine("PASS " + m_password.toUtf8());
        return true;
    case Cmd::Pass:
    case Cmd::Apop:
        m_current.reset();
        m_phase = Phase::Ready;
        armSilence();
        Q_EMIT loginSuccessful();
        if (gen == m_generation)
            sendNext();
        return gen == m_generation;
    case Cmd::Stat: {
        m_current.reset();
        armSilence();
        // "+OK count size": the count must be a plain decimal that fits 32 bits.
        const QList<QByteArray> parts = line.simplified().split(' ');
        bool valid = parts.size() >= 2 && !parts.at(1).isEmpty() && parts.at(1).size() <= 10;
        for (qsizetype i = 0; valid && i < parts.at(1).size(); ++i)
            valid = parts.at(1).at(i) >= '0' && parts.at(1).at(i) <= '9';
        const qint64 count = valid ? parts.at(1).toLongLong() : -1;
        if (!valid || count > std::numeric_limits<qint32>::max()) {
            Q_EMIT serverError(ErrOther, tr("Invalid answer from the server: %1").arg(decodeServerText(line.left(200))), 0);
        } else {
            Q_EMIT messageCount(count);
        }
        if (gen == m_generation)
            sendNext();
        return gen == m_generation;
    }
    case Cmd::Top:
        m_inMultiLine = true;
        m_multiLine.clear();
        armSilence();
        return true;
    case Cmd::Dele:
        m_current.reset();
        armSilence();
        Q_EMIT messageDeleted(c.message);
        if (gen == m_generation)
            sendNext();
        return gen == m_generation;
    case Cmd::Quit:
        m_current.reset();
        m_quitOk = true;
        m_phase = Phase::Closing;
        armSilence();
        if (m_socket)
            m_socket->disconnectFromHost();
        return gen == m_generation;
    }
    return true;
}

} // namespace platform
