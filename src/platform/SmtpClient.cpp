/*
 * Sends queued plain-text messages over SMTP with a state machine driven by socket signals: send()
 * queues a call to startNext(), which checks the next message, builds its dot-stuffed payload and
 * opens the link. Each reply line read in onReadyRead() goes to takeReplyLine(), which assembles
 * multi-line replies and passes complete ones to handleReply(); that method switches on m_phase
 * and picks the next command through sendCommand(). Every teardown() bumps m_generation, so a loop
 * or queued call that captured an older value stops once the session ends or restarts. Failures
 * end in failServer(), which still sends QUIT, or in failLocal(), which drops the link; both empty
 * the queue.
 */
#include "platform/SmtpClient.h"

#include "platform/MimeMessage.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>

namespace platform {

namespace {

// A reply line is at most 512 octets by the standard; servers in the wild
// write longer texts, but never anything near these.
constexpr qsizetype kMaxReplyLine = 4096;
// Caps the lines of one multi-line reply; takeReplyLine() checks it before it accepts each
// continuation line.
constexpr qsizetype kMaxReplyLines = 100;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The message as it goes after DATA: CR LF line ends, a dot doubled at the
// start of a line, and the closing ".". One pass over the bytes.
QByteArray dotStuffed(const QByteArray &in)
{
    QByteArray out;
    // Leaves room for about one doubled dot per 64 bytes plus the closing line; this is only a
    // hint, and append() still grows the buffer past it.
    out.reserve(in.size() + in.size() / 64 + 8);
    bool lineStart = true;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        // A lone CR, a lone LF and a CR LF pair each become one CR LF, with the pair's LF skipped;
        // "a\rb\nc\r\n" becomes "a\r\nb\r\nc\r\n".
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < in.size() && in.at(i + 1) == '\n')
                ++i;
            out.append("\r\n");
            lineStart = true;
            continue;
        }
        // A line ".x" goes out as "..x", so the server never reads it as the end of the data.
        if (lineStart && c == '.')
            out.append('.');
        out.append(c);
        lineStart = false;
    }
    // A message that does not end in a line break gets one, so the final "." stands on its own
    // line; an empty message yields only ".\r\n".
    if (!lineStart)
        out.append("\r\n");
    out.append(".\r\n");
    return out;
}

} // namespace

SmtpClient::SmtpClient(QObject *parent) : QObject(parent)
{
    connect(&m_link, &LineConnection::connected, this, &SmtpClient::onConnected);
    connect(&m_link, &LineConnection::encrypted, this, &SmtpClient::onEncrypted);
    connect(&m_link, &LineConnection::readyRead, this, &SmtpClient::onReadyRead);
    connect(&m_link, &LineConnection::bytesWritten, this, &SmtpClient::onBytesWritten);
    connect(&m_link, &LineConnection::disconnected, this, &SmtpClient::onSocketDisconnected);
    connect(&m_link, &LineConnection::errorOccurred, this, &SmtpClient::onSocketError);
    connect(&m_link, &LineConnection::silence, this, &SmtpClient::onSilence);
}

SmtpClient::~SmtpClient()
{
    teardown();
}

QString SmtpClient::mailer() const
{
    if (!m_mailer.isEmpty())
        return m_mailer;
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    // With the name "Mail" and the version "2.0" this gives "Mail 2.0 SMTP Mail"; an empty version
    // drops both the space and the number.
    return name + (version.isEmpty() ? QString() : QLatin1Char(' ') + version) + QStringLiteral(" SMTP ") + name;
}

void SmtpClient::enqueue(const OutgoingMail &mail)
{
    m_queue.enqueue(mail);
}

void SmtpClient::send()
{
    // Does nothing while a session runs; mail queued in the meantime is picked up by endQuit()
    // once the current message is done.
    if (m_phase != Phase::Idle || m_queue.isEmpty())
        return;
    // Started from the event loop, so that no event comes from inside this call.
    m_phase = Phase::Connecting;
    // The generation check skips the queued start when stop() or another teardown() ran before the
    // event loop got to it.
    const quint64 gen = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, gen] {
            if (gen == m_generation)
                startNext();
        },
        Qt::QueuedConnection);
}

void SmtpClient::stop()
{
    teardown();
    m_queue.clear();
}

void SmtpClient::teardown()
{
    // Bumped first, so any loop or queued call holding the old value sees that the session is
    // gone; m_queue is left alone, so startNext() and endQuit() can go on with it.
    ++m_generation;
    m_link.abort();
    m_phase = Phase::Idle;
    m_reply = {};
    m_payload.clear();
    m_recipients.clear();
    m_established = false;
}

void SmtpClient::startNext()
{
    // Clears what the previous session left behind before the next message is taken.
    teardown();
    if (m_queue.isEmpty())
        return;
    const OutgoingMail mail = m_queue.dequeue();

    const MailAddress from = splitMailAddress(mail.from);
    if (!isEnvelopeAddress(from.address)) {
        failLocal(ErrMessage, tr("Invalid sender address: \"%1\"").arg(mail.from));
        return;
    }
    // One RCPT for each address, whichever of To, Cc and Bcc it is in.
    QSet<QString> seen;
    for (const QStringList *list : {&mail.to, &mail.cc, &mail.bcc}) {
        for (const QString &entry : *list) {
            const QString address = splitMailAddress(entry).address;
            if (!isEnvelopeAddress(address)) {
                failLocal(ErrMessage, tr("Invalid recipient address: \"%1\"").arg(entry));
                return;
            }
            if (!seen.contains(address.toLower())) {
                seen.insert(address.toLower());
                m_recipients.append(address.toLatin1());
            }
        }
    }
    if (m_recipients.isEmpty()) {
        failLocal(ErrMessage, tr("The message has no recipient"));
        return;
    }
    const bool tlsFromStart = m_secure && m_mode == TlsFromStart;
    const QString problem = LineConnection::checkSettings(m_host, m_port, m_secure);
    // The message is already dequeued here, so a settings problem drops it together with the rest
    // of the queue.
    if (!problem.isEmpty()) {
        failLocal(ErrConnection, problem);
        return;
    }

    m_envelopeFrom = from.address.toLatin1();
    // The payload is built before the connection opens, so the DATA phase only has to write it.
    m_payload = dotStuffed(MimeMessage::composePlainText(mail, mailer()));
    m_nextRecipient = 0;
    m_sawStartTls = false;
    m_authPlain = false;
    m_authLogin = false;
    m_authRetried = false;
    m_phase = Phase::Connecting;
    m_link.setProtocol(LineConnection::protocolForType(m_connectionType));
    m_link.open(m_host, quint16(m_port), tlsFromStart);
    m_link.armSilence(true);
}

void SmtpClient::onConnected()
{
    if (m_phase != Phase::Connecting || (m_secure && m_mode == TlsFromStart))
        return; // with TLS from the start, the session begins once TLS is up
    m_established = true;
    m_phase = Phase::Greeting;
    m_link.armSilence(true);
}

void SmtpClient::onEncrypted()
{
    if (m_phase == Phase::Connecting) {
        m_established = true;
        m_phase = Phase::Greeting;
        m_link.armSilence(true);
    } else if (m_phase == Phase::TlsHandshake) {
        // What the server said before TLS no longer counts.
        m_sawStartTls = false;
        m_authPlain = false;
        m_authLogin = false;
        sendCommand("EHLO " + ehloArgument(), Phase::Ehlo);
    }
}

void SmtpClient::onBytesWritten()
{
    // A long message going out is not a silent server.
    if (m_phase != Phase::Idle)
        m_link.armSilence(true);
}

void SmtpClient::onReadyRead()
{
    if (!m_link.isOpen())
        return;
    // The loop stops once a handled reply has torn the session down or started the next one, so
    // leftover bytes of the old connection are never read as replies on the new one.
    const quint64 gen = m_generation;
    QByteArray line;
    while (gen == m_generation) {
        const LineBuffer::Take got = m_link.buffer().take(&line, kMaxReplyLine);
        // A line longer than kMaxReplyLine ends the session. During QUIT the message is already
        // accepted, so the session just closes and the queue goes on.
        if (got == LineBuffer::Take::TooLong) {
            if (m_phase == Phase::Quit)
                endQuit();
            else
                failLocal(ErrProtocol, tr("The server's answer is too long"));
            return;
        }
        if (got == LineBuffer::Take::Incomplete)
            break;
        if (!takeReplyLine(line))
            return;
    }
    // Armed only while a session still waits for the server; when Idle it is disarmed.
    if (gen == m_generation)
        m_link.armSilence(m_phase != Phase::Idle);
}

// One line of a reply: "ddd-text" goes on, "ddd text" or "ddd" ends it.
// False when the session ended or moved on to another connection.
bool SmtpClient::takeReplyLine(const QByteArray &line)
{
    const quint64 gen = m_generation;
    // "250-SIZE", "250 OK" and a bare "250" pass; "25 OK" and "250:OK" do not.
    const bool wellFormed = line.size() >= 3 && isDigit(line.at(0)) && isDigit(line.at(1)) && isDigit(line.at(2))
                            && (line.size() == 3 || line.at(3) == ' ' || line.at(3) == '-');
    if (!wellFormed) {
        if (m_phase == Phase::Quit)
            endQuit();
        else
            failLocal(ErrProtocol,
                      tr("Invalid answer from the server: %1").arg(LineConnection::decodeServerText(line.left(200))));
        return false;
    }
    // mid(4) is empty for a bare "250", which adds an empty text line.
    m_reply.lines.append(LineConnection::decodeServerText(line.mid(4)));
    if (line.size() > 3 && line.at(3) == '-') {
        // With the limit at 100, a hundredth line still marked "-" fails, so a complete reply
        // holds at most 100 lines.
        if (m_reply.lines.size() >= kMaxReplyLines) {
            if (m_phase == Phase::Quit)
                endQuit();
            else
                failLocal(ErrProtocol, tr("The server's answer has too many lines"));
            return false;
        }
        return true;
    }
    // Example: "354 go ahead" gives 3*100 + 5*10 + 4 = 354.
    m_reply.code = (line.at(0) - '0') * 100 + (line.at(1) - '0') * 10 + (line.at(2) - '0');
    // m_reply is reset before handleReply() runs, because the handler may tear down or start a
    // session that reads into it.
    const Reply reply = std::exchange(m_reply, Reply{});
    handleReply(reply);
    // False when handleReply() ended this session or began another, which tells onReadyRead() to
    // stop.
    return gen == m_generation;
}

void SmtpClient::handleReply(const Reply &reply)
{
    const int kind = reply.code / 100; // 2 done, 3 go on, 4 and 5 refused
    switch (m_phase) {
    case Phase::Greeting:
        if (kind == 2)
            sendCommand("EHLO " + ehloArgument(), Phase::Ehlo);
        else
            failServer(reply);
        return;
    case Phase::Ehlo:
        if (kind == 2) {
            // The first line is the server's greeting text, not a capability, so the scan starts
            // at index 1.
            for (qsizetype i = 1; i < reply.lines.size(); ++i) {
                // "AUTH PLAIN LOGIN", or the older "AUTH=PLAIN LOGIN".
                static const QRegularExpression separators(QStringLiteral("[ =]"));
                const QStringList words = reply.lines.at(i).toUpper().split(separators, Qt::SkipEmptyParts);
                if (words.isEmpty())
                    continue;
                if (words.first() == QLatin1String("STARTTLS"))
                    m_sawStartTls = true;
                if (words.first() == QLatin1String("AUTH")) {
                    // ORed so that PLAIN or LOGIN counts when it appears on any AUTH line.
                    m_authPlain = m_authPlain || words.contains(QLatin1String("PLAIN"));
                    m_authLogin = m_authLogin || words.contains(QLatin1String("LOGIN"));
                }
            }
            // afterEhlo() chooses STARTTLS, a login or MAIL FROM from the flags just gathered.
            afterEhlo();
        } else if (kind == 5) {
            // A server without the extensions: HELO, when nothing that needs
            // them (STARTTLS, a login) was asked for.
            if (m_secure && m_mode != TlsFromStart && !m_link.isEncrypted())
                failLocal(ErrTls, tr("The server does not offer STARTTLS (EHLO refused); nothing was sent"));
            else if (!m_user.isEmpty())
                failLocal(ErrAuthentication, tr("The server does not offer a login (EHLO refused); nothing was sent"));
            else
                sendCommand("HELO " + ehloArgument(), Phase::Helo);
        } else {
            failServer(reply);
        }
        return;
    case Phase::Helo:
        if (kind == 2)
            sendMailFrom();
        else
            failServer(reply);
        return;
    case Phase::StartTls:
        if (kind == 2) {
            // The TlsHandshake phase makes onEncrypted() send EHLO again once the handshake
            // completes.
            m_phase = Phase::TlsHandshake;
            m_link.startTls();
            m_link.armSilence(true);
        } else {
            failServer(reply);
        }
        return;
    case Phase::AuthPlain:
        if (kind == 2) {
            sendMailFrom();
        } else if (kind == 3 && !m_authRetried) {
            // A server that wants the credentials on a line of their own.
            m_authRetried = true;
            sendCommand(plainCredentials(), Phase::AuthPlain);
        } else {
            failServer(reply);
        }
        return;
    case Phase::AuthLogin:
        // For AUTH LOGIN, each 3xx prompt is answered on its own line, first with the user name
        // and then with the password, each in base64.
        if (kind == 3)
            sendCommand(m_user.toUtf8().toBase64(), Phase::AuthLoginUser);
        else
            failServer(reply);
        return;
    case Phase::AuthLoginUser:
        if (kind == 3)
            sendCommand(m_password.toUtf8().toBase64(), Phase::AuthLoginPassword);
        else
            failServer(reply);
        return;
    case Phase::AuthLoginPassword:
        if (kind == 2)
            sendMailFrom();
        else
            failServer(reply);
        return;
    case Phase::MailFrom:
    case Phase::Rcpt:
        // MAIL FROM and every RCPT share this path, and m_nextRecipient walks m_recipients. With
        // two recipients the order is MAIL 250, RCPT 250, RCPT 250, then DATA. One refused
        // recipient fails the whole message.
        if (kind != 2) {
            failServer(reply);
        } else if (m_nextRecipient < m_recipients.size()) {
            sendCommand("RCPT TO:<" + m_recipients.at(m_nextRecipient++) + '>', Phase::Rcpt);
        } else {
            sendCommand("DATA", Phase::Data);
        }
        return;
    case Phase::Data:
        // DATA is accepted with a 3xx reply, after which the whole payload is written in one go.
        if (kind == 3)
            sendPayload();
        else
            failServer(reply);
        return;
    case Phase::Payload:
        if (kind == 2)
            messageDone();
        else
            failServer(reply);
        return;
    case Phase::Quit:
        // Any reply to QUIT, a refusal included, just closes the session.
        endQuit();
        return;
    // No reply is expected in these phases, so one that arrives falls through to the protocol
    // error below.
    case Phase::Idle:
    case Phase::Connecting:
    case Phase::TlsHandshake:
        break;
    }
    failLocal(ErrProtocol, tr("Unexpected answer from the server: %1 %2").arg(reply.code).arg(reply.lines.join(QLatin1Char(' '))));
}

void SmtpClient::afterEhlo()
{
    // Applies only in STARTTLS mode before the switch; once the link is encrypted and EHLO has run
    // again, it is skipped.
    if (m_secure && m_mode != TlsFromStart && !m_link.isEncrypted()) {
        // Never a fall-back to clear text when TLS was asked for.
        if (m_sawStartTls)
            sendCommand("STARTTLS", Phase::StartTls);
        else
            failLocal(ErrTls, tr("The server does not offer STARTTLS; nothing was sent"));
        return;
    }
    if (!m_user.isEmpty()) {
        startAuth();
        return;
    }
    sendMailFrom();
}

QByteArray SmtpClient::plainCredentials() const
{
    // The PLAIN form is an empty authorization identity, then NUL, the user, NUL and the password,
    // all in base64; user "u" with password "p" encodes the bytes 0, 'u', 0, 'p'.
    return QByteArray('\0' + m_user.toUtf8() + '\0' + m_password.toUtf8()).toBase64();
}

void SmtpClient::startAuth()
{
    // PLAIN is used when the server offers both.
    if (m_authPlain)
        sendCommand("AUTH PLAIN " + plainCredentials(), Phase::AuthPlain);
    else if (m_authLogin)
        sendCommand("AUTH LOGIN", Phase::AuthLogin);
    else
        failLocal(ErrAuthentication, tr("The server offers no login this client knows (PLAIN, LOGIN); nothing was sent"));
}

void SmtpClient::sendMailFrom()
{
    // Reset so that RCPT starts at the first recipient, whichever login path led here.
    m_nextRecipient = 0;
    sendCommand("MAIL FROM:<" + m_envelopeFrom + '>', Phase::MailFrom);
}

void SmtpClient::sendCommand(const QByteArray &line, Phase next)
{
    m_phase = next;
    m_link.write(line + "\r\n");
    m_link.armSilence(true);
}

void SmtpClient::sendPayload()
{
    m_phase = Phase::Payload;
    m_link.write(m_payload);
    // The payload is needed only once, since the message is never written twice on this
    // connection.
    m_payload.clear();
    m_link.armSilence(true);
}

void SmtpClient::messageDone()
{
    // The server has taken the message: it is sent, whatever QUIT brings.
    sendCommand("QUIT", Phase::Quit);
    // mailSent() comes only after the last queued message; otherwise the reply to QUIT starts the
    // next one through endQuit().
    if (m_queue.isEmpty())
        Q_EMIT mailSent();
}

void SmtpClient::endQuit()
{
    teardown();
    // Each message gets its own connection, and the next opens only after the previous session is
    // torn down.
    if (!m_queue.isEmpty())
        startNext();
}

void SmtpClient::failServer(const Reply &reply)
{
    // The queue goes with the refused message; the session ends politely.
    m_queue.clear();
    // Unlike failLocal(), this keeps the link up for QUIT, and it leaves m_lastError unchanged.
    sendCommand("QUIT", Phase::Quit);
    Q_EMIT serverError(reply.code, reply.lines.join(QLatin1Char(' ')));
}

void SmtpClient::failLocal(ErrorCode code, const QString &text)
{
    teardown();
    // Emptied after teardown() so that nothing queued goes out later.
    m_queue.clear();
    m_lastError = code;
    m_lastErrorText = text;
    Q_EMIT error(code, text);
}

void SmtpClient::onSocketError(QAbstractSocket::SocketError err)
{
    // Ignored once the link is no longer open, for example after teardown() aborted it.
    if (!m_link.isOpen())
        return;
    // An error while waiting for the reply to QUIT does not undo the delivered message; the
    // session just ends.
    if (m_phase == Phase::Quit) {
        endQuit();
        return;
    }
    const QString text = m_link.errorText();
    switch (err) {
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        failLocal(ErrTls, text);
        return;
    case QAbstractSocket::RemoteHostClosedError:
        // A close during the TLS switch, or while connecting with TLS on, is reported as a TLS
        // failure.
        if (m_phase == Phase::TlsHandshake || (m_phase == Phase::Connecting && m_secure))
            failLocal(ErrTls, text);
        else
            failLocal(ErrLostConnection, tr("The server closed the connection"));
        return;
    default:
        break;
    }
    // During the TLS switch other errors also count as TLS failures; elsewhere m_established tells
    // a connection that never came up from one lost later.
    if (m_phase == Phase::TlsHandshake)
        failLocal(ErrTls, text);
    else
        failLocal(m_established ? ErrLostConnection : ErrConnection, text);
}

void SmtpClient::onSocketDisconnected()
{
    if (!m_link.isOpen())
        return;
    if (m_phase == Phase::Quit) {
        endQuit();
        return;
    }
    failLocal(ErrLostConnection, tr("The server closed the connection"));
}

void SmtpClient::onSilence()
{
    // A server that stays silent after QUIT has still accepted the message.
    if (m_phase == Phase::Quit) {
        endQuit();
        return;
    }
    if (m_phase == Phase::Idle)
        return;
    failLocal(ErrTimeout, tr("The server did not answer in time"));
}

QByteArray SmtpClient::ehloArgument() const
{
    // An address literal: no host name to leak, and always well-formed.
    QHostAddress local = m_link.localAddress();
    bool isV4 = false;
    const quint32 v4 = local.toIPv4Address(&isV4);
    if (isV4)
        return '[' + QHostAddress(v4).toString().toLatin1() + ']';
    if (local.protocol() == QAbstractSocket::IPv6Protocol) {
        // The scope id is dropped, so the literal carries no zone suffix.
        local.setScopeId(QString());
        return "[IPv6:" + local.toString().toLatin1() + ']';
    }
    // Used when the link reports neither an IPv4 nor an IPv6 local address.
    return "[127.0.0.1]";
}

} // namespace platform
