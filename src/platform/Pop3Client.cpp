/*
 * Drives one POP3 session over a LineConnection: connectToServer() opens the link, the greeting
 * starts the login, and every later command waits in m_pending until sendNext() moves it into
 * m_current and writes it. onReadyRead() cuts the incoming bytes into status lines, which
 * processStatusLine() handles, or into the lines of a TOP answer, which collect in m_multiLine
 * until the lone dot. Every teardown() bumps m_generation; code that emits a signal notes the
 * generation first and stops if it changed, because a slot may have dropped or reopened the
 * connection. The silence wait is rearmed after each step and runs only while awaitingServer()
 * holds.
 */
#include "platform/Pop3Client.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QRegularExpression>

#include <limits>

namespace platform {

namespace {
// Only warnings and above are on by default, so the qCDebug about ignored commands stays silent
// unless the category is enabled.
Q_LOGGING_CATEGORY(lcPop3, "sordane.pop3", QtWarningMsg)

bool holdsLineBreak(const QString &s)
{
    // A CR, LF or NUL in a user name or password would end the command line early and send the
    // rest as a line of its own.
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}
} // namespace

Pop3Client::Pop3Client(QObject *parent) : QObject(parent)
{
    // The registration lets topLinesRetrieved() carry a MimeMessage through queued connections.
    qRegisterMetaType<platform::MimeMessage>();
    connect(&m_link, &LineConnection::connected, this, &Pop3Client::onConnected);
    // POP3 here is TLS from the first byte or clear text, never STARTTLS.
    m_link.setStartTlsUsed(false);
    connect(&m_link, &LineConnection::encrypted, this, &Pop3Client::onEncrypted);
    connect(&m_link, &LineConnection::readyRead, this, &Pop3Client::onReadyRead);
    connect(&m_link, &LineConnection::disconnected, this, &Pop3Client::onSocketDisconnected);
    connect(&m_link, &LineConnection::errorOccurred, this, &Pop3Client::onSocketError);
    connect(&m_link, &LineConnection::silence, this, &Pop3Client::onSilence);
}

Pop3Client::~Pop3Client()
{
    teardown();
}

void Pop3Client::setCaCertificates(const QList<QSslCertificate> &certs)
{
    m_link.setCaCertificates(certs);
}

// Maps a command to the serverError() code its refusal reports; STAT and QUIT give ErrOther.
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

void Pop3Client::connectToServer()
{
    // Any earlier session is dropped first, and the bumped generation makes its queued reports
    // void.
    teardown();
    m_quitOk = false;
    m_established = false;
    m_greeting.clear();

    const QString problem = LineConnection::checkSettings(m_host, m_port, m_secure);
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

    m_phase = Phase::Connecting;
    m_link.setProtocol(LineConnection::protocolForType(m_connectionType));
    m_link.open(m_host, quint16(m_port), m_secure);
    armSilence();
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
    // A closed link waits for nothing; while connecting, greeting or closing the server owes an
    // answer, and in the other phases it owes one only for a command still in m_current.
    if (!m_link.isOpen())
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
    m_link.armSilence(awaitingServer());
}

void Pop3Client::onSilence()
{
    // The timer can fire after the wait has ended; such a late signal is dropped. A time-out
    // carries the number of the message the pending command names, and 0 when no command is
    // pending.
    if (!awaitingServer())
        return;
    const qint64 msg = m_current ? m_current->message : 0;
    fail(ErrTimeout, QStringLiteral("Timeout Error"), msg, true);
}

void Pop3Client::queue(const Command &c)
{
    // Commands given before connectToServer(), after a teardown, or once QUIT has been answered
    // are dropped, not kept for a later connection.
    if (!m_link.isOpen() || m_phase == Phase::Idle || m_phase == Phase::Closing) {
        qCDebug(lcPop3) << "command without a connection ignored";
        return;
    }
    // A second QUIT, whether already sent or still waiting, is dropped, so each session sends at
    // most one.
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
    // One command at a time: the next leaves only after m_current has been answered and cleared.
    if (!m_link.isOpen() || m_current)
        return;
    if (m_phase == Phase::LoginFailed) {
        // Nothing but QUIT makes sense once the login was refused.
        bool quit = false;
        // Every waiting command is dropped; a QUIT among them is put back alone and sent below,
        // while the phase stays LoginFailed.
        for (const Command &p : std::as_const(m_pending))
            quit = quit || p.cmd == Cmd::Quit;
        m_pending.clear();
        if (!quit)
            return;
        m_pending.enqueue({Cmd::Quit});
    } else if (m_phase != Phase::Ready) {
        // While connecting, greeting or logging in, the queue only fills; processStatusLine()
        // calls sendNext() once the phase is Ready.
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
        // Each TOP starts from an empty answer buffer; multi-line mode begins only when its +OK
        // arrives.
        m_inMultiLine = false;
        m_multiLine.clear();
        sendLine("TOP " + QByteArray::number(m_current->message) + ' ' + QByteArray::number(m_current->lines));
        break;
    case Cmd::Dele:
        sendLine("DELE " + QByteArray::number(m_current->message));
        break;
    case Cmd::Quit:
        // Commands queued behind QUIT would never be answered, so they are dropped.
        m_pending.clear();
        sendLine("QUIT");
        break;
    // USER, PASS and APOP never pass through the queue: processStatusLine() sends them itself.
    default:
        break;
    }
}

void Pop3Client::sendLine(const QByteArray &line)
{
    if (!m_link.isOpen())
        return;
    // Writing a command rearms the silence wait for its answer.
    m_link.write(line + "\r\n");
    armSilence();
}

void Pop3Client::countMessages()
{
    queue({Cmd::Stat});
}

void Pop3Client::retrieveLines(qint64 message, qint64 lines)
{
    // A negative line count goes out as 0, which asks for the headers alone.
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
    return m_link.isConnected();
}

bool Pop3Client::isSslConnected() const
{
    return m_link.isEncrypted();
}

void Pop3Client::teardown()
{
    // Bumping the generation first tells every caller further up the stack that this connection is
    // gone.
    ++m_generation;
    m_link.abort();
    // Idle with nothing pending makes queue() ignore commands until the next connectToServer();
    // m_established and m_quitOk are left to the callers.
    m_phase = Phase::Idle;
    m_pending.clear();
    m_current.reset();
    m_inMultiLine = false;
    m_multiLine.clear();
}

void Pop3Client::fail(qint64 code, const QString &text, qint64 message, bool drop)
{
    // Noted before the drop, so disconnected() still follows for a connection that
    // connectionEstablished() announced.
    const bool wasEstablished = m_established;
    if (drop) {
        teardown();
        m_established = false;
    }
    // Noted after the teardown: if a serverError() slot reconnects, the generation moves on and no
    // disconnected() goes out for the old link.
    const quint64 gen = m_generation;
    Q_EMIT serverError(code, text, message);
    if (drop && wasEstablished && gen == m_generation)
        Q_EMIT disconnected();
}

void Pop3Client::onSocketError(QAbstractSocket::SocketError err)
{
    // Signals that arrive while the link is not open, as after teardown(), are ignored.
    if (!m_link.isOpen())
        return;
    if (err == QAbstractSocket::RemoteHostClosedError && m_established)
        return; // the disconnected signal reports it
    if (m_established && err != QAbstractSocket::SslHandshakeFailedError) {
        // A connection that was up and broke: a lost connection.
        teardown();
        m_established = false;
        Q_EMIT disconnected();
        return;
    }
    // Before the connection was announced, and on any failed TLS handshake, the error is a
    // connection failure; a remote close gets a readable text instead of the socket's.
    QString text = m_link.errorText();
    if (err == QAbstractSocket::RemoteHostClosedError)
        text = tr("The server closed the connection");
    fail(ErrConnection, text, 0, true);
}

void Pop3Client::onSocketDisconnected()
{
    if (!m_link.isOpen())
        return;
    // A close before the connection was announced is a failed connect: an error, and no
    // disconnected().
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
    if (!m_link.isOpen())
        return;
    const quint64 gen = m_generation;
    auto tooLong = [this] {
        fail(m_current ? codeOf(m_current->cmd) : ErrOther, tr("The server's answer is too long"),
             m_current ? m_current->message : 0, true);
    };
    QByteArray line;
    // Once a slot reached from here tears the link down, the generation changes and the buffer is
    // not read further.
    while (gen == m_generation) {
        // A line, ended or not, must stay within the limits: a status line
        // within its own, a line of a multi-line answer within what is left
        // of the answer's (checked exactly once the line is added).
        const qsizetype limit = m_inMultiLine ? qMax<qsizetype>(1, m_maxAnswer - m_multiLine.size()) : m_maxStatusLine;
        // With m_maxAnswer at 100 and 96 bytes collected, the next line may be at most 4 bytes
        // long; qMax keeps the limit at 1 or more even once the answer is full.
        const LineBuffer::Take got = m_link.buffer().take(&line, limit);
        if (got == LineBuffer::Take::TooLong) {
            tooLong();
            return;
        }
        // An unfinished line ends this round; reading resumes on the next readyRead.
        if (got == LineBuffer::Take::Incomplete)
            break;

        if (m_inMultiLine) {
            // A lone dot ends the TOP answer; finishMultiLine() may send the next command, and the
            // loop goes on to read its answer.
            if (line == ".") {
                finishMultiLine();
                continue;
            }
            // Dot-unstuffing: a line sent as "..x" is kept as ".x", and the line end the buffer
            // took off is put back as CR LF.
            if (line.startsWith('.'))
                m_multiLine.append(line.constData() + 1, line.size() - 1);
            else
                m_multiLine.append(line);
            m_multiLine.append("\r\n");
            // The line limit lets a last line fill the answer exactly; its CR LF then pushes the
            // size past m_maxAnswer, which is caught here.
            if (m_multiLine.size() > m_maxAnswer) {
                fail(codeOf(m_current ? m_current->cmd : Cmd::Top), tr("The server's answer is too long"),
                     m_current ? m_current->message : 0, true);
                return;
            }
            continue;
        }
        if (!processStatusLine(line))
            return;
    }
    if (gen != m_generation)
        return;
    // Rearmed once the buffer is drained, for whatever the server still owes.
    armSilence();
}

bool Pop3Client::finishMultiLine()
{
    const Command done = *m_current;
    // The answer is parsed before the buffer is cleared, and m_current is reset before the signal
    // so a slot may queue the next command or reconnect.
    MimeMessage message(m_multiLine);
    m_inMultiLine = false;
    m_multiLine.clear();
    m_current.reset();
    const quint64 gen = m_generation;
    armSilence();
    Q_EMIT topLinesRetrieved(done.message, message);
    // False means a slot tore the connection down, so nothing more is sent.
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
        // The greeting is kept whatever it says; any line but +OK refuses the session, and only a
        // queued QUIT can still go out.
        m_greeting = line;
        if (!ok) {
            m_phase = Phase::LoginFailed;
            Q_EMIT serverError(ErrOther, LineConnection::decodeServerText(line), 0);
            if (gen == m_generation)
                sendNext();
            return gen == m_generation;
        }
        // A stop asked before the server even greeted: no login at all.
        for (const Command &p : std::as_const(m_pending)) {
            if (p.cmd == Cmd::Quit) {
                // The phase goes straight to Ready, and the queue is sent as it stands, with no
                // USER or APOP.
                m_phase = Phase::Ready;
                sendNext();
                return gen == m_generation;
            }
        }
        m_phase = Phase::Login;
        if (m_apop) {
            // The stamp is the first "<…>" in the greeting with no blank and no inner angle
            // bracket, as in "+OK ready <42.7@host>".
            static const QRegularExpression stampRe(QStringLiteral("<[^<>\\s]+>"));
            const QRegularExpressionMatch match = stampRe.match(QString::fromLatin1(line));
            if (!match.hasMatch()) {
                // Never an APOP digest of an empty stamp: the password would
                // go out with next to no protection.
                m_phase = Phase::LoginFailed;
                Q_EMIT serverError(ErrPass,
                                   tr("APOP asked for, but the server's greeting holds no stamp: %1")
                                       .arg(LineConnection::decodeServerText(line)),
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
            // The digest is the lower-case hex MD5 of the stamp, brackets included, followed by
            // the password in UTF-8.
            const QByteArray digest =
                QCryptographicHash::hash(match.captured(0).toLatin1() + m_password.toUtf8(), QCryptographicHash::Md5)
                    .toHex();
            // Login commands go straight into m_current, past the queue, so the waiting commands
            // stay behind the login.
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

    // A line that no sent command is waiting for is logged and skipped.
    if (!m_current) {
        qCWarning(lcPop3) << "unexpected line from the server ignored";
        return true;
    }

    if (!ok && !err) {
        // Not POP3: the two sides no longer agree on where an answer ends.
        fail(codeOf(m_current->cmd), tr("Invalid answer from the server: %1").arg(LineConnection::decodeServerText(line.left(200))),
             m_current->message, true);
        return false;
    }

    // Copied, because m_current is reset before the signals go out.
    const Command c = *m_current;
    if (err) {
        m_current.reset();
        // A refused login leaves only QUIT sendable; a refused QUIT makes the client close the
        // link itself.
        if (c.cmd == Cmd::User || c.cmd == Cmd::Pass || c.cmd == Cmd::Apop)
            m_phase = Phase::LoginFailed;
        if (c.cmd == Cmd::Quit && m_link.isOpen()) {
            m_phase = Phase::Closing;
            m_link.disconnectFromHost();
        }
        armSilence();
        Q_EMIT serverError(codeOf(c.cmd), LineConnection::decodeServerText(line), c.message);
        if (gen == m_generation)
            sendNext();
        return gen == m_generation;
    }

    switch (c.cmd) {
    case Cmd::User:
        // The password is checked only after USER was accepted, so a refused USER is reported
        // first as ErrUser.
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
        // Ready releases the queue: sendNext() sends whatever was asked for during the login.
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
        // "+OK 3 1200" gives a count of 3; "+OK" alone, "+OK -1" or 4294967296 is reported as an
        // invalid answer. At most ten digits keep toLongLong() from overflowing before the 32-bit
        // check.
        bool valid = parts.size() >= 2 && !parts.at(1).isEmpty() && parts.at(1).size() <= 10;
        for (qsizetype i = 0; valid && i < parts.at(1).size(); ++i)
            valid = parts.at(1).at(i) >= '0' && parts.at(1).at(i) <= '9';
        const qint64 count = valid ? parts.at(1).toLongLong() : -1;
        if (!valid || count > std::numeric_limits<qint32>::max()) {
            Q_EMIT serverError(ErrOther, tr("Invalid answer from the server: %1").arg(LineConnection::decodeServerText(line.left(200))), 0);
        } else {
            Q_EMIT messageCount(count);
        }
        if (gen == m_generation)
            sendNext();
        return gen == m_generation;
    }
    case Cmd::Top:
        // m_current stays set, so the silence wait goes on until the lone dot ends the answer.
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
        // m_quitOk marks the session's deletions as committed; disconnected() is left to
        // onSocketDisconnected() when the socket closes.
        m_quitOk = true;
        m_phase = Phase::Closing;
        armSilence();
        if (m_link.isOpen())
            m_link.disconnectFromHost();
        return gen == m_generation;
    }
    return true;
}

} // namespace platform
