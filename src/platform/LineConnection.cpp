/*
 * Line-based client connection over a plain or TLS socket. LineBuffer collects the bytes received
 * and hands out whole lines without their CR LF, refusing a line longer than asked. LineConnection
 * holds at most one socket, made by open() and dropped by abort(). It passes the socket's signals
 * on, adds every read to the buffer before it emits readyRead, and gathers the TLS errors for
 * errorText(). A silence timer, armed by armSilence() while an answer is awaited, emits silence
 * when it runs out.
 */
#include "platform/LineConnection.h"

#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>

#include <utility>

namespace platform {

void LineBuffer::append(const QByteArray &bytes)
{
    m_data.append(bytes);
}

LineBuffer::Take LineBuffer::take(QByteArray *line, qsizetype maxLine)
{
    // The search starts at m_scan when that is further on, so the bytes of a line arriving in
    // pieces are searched for a LF only once.
    const qsizetype nl = m_data.indexOf('\n', qMax(m_pos, m_scan));
    if (nl < 0) {
        m_scan = m_data.size();
        compact();
        // A CR at the end may be the first half of the line's CR LF.
        const qsizetype texte = pendingSize() - (m_data.endsWith('\r') ? 1 : 0);
        return texte > maxLine ? Take::TooLong : Take::Incomplete;
    }
    qsizetype end = nl;
    // The CR must lie inside the current line: an empty line made of a lone LF at m_pos has the
    // previous line's end before it.
    if (end > m_pos && m_data.at(end - 1) == '\r')
        --end;
    // A line that is too long is not taken: m_pos stays put and the same answer comes again until
    // the buffer is cleared.
    if (end - m_pos > maxLine)
        return Take::TooLong;
    *line = m_data.mid(m_pos, end - m_pos);
    m_pos = nl + 1;
    m_scan = m_pos;
    return Take::Line;
}

void LineBuffer::compact()
{
    // Only the unfinished line stays; it moves at most once before it ends.
    if (m_pos == 0)
        return;
    m_data.remove(0, m_pos);
    m_scan -= m_pos;
    m_pos = 0;
}

void LineBuffer::clear()
{
    m_data.clear();
    m_pos = 0;
    m_scan = 0;
}

LineConnection::LineConnection(QObject *parent) : QObject(parent)
{
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &LineConnection::silence);
}

LineConnection::~LineConnection()
{
    abort();
}

void LineConnection::setCaCertificates(const QList<QSslCertificate> &certs)
{
    m_caCerts = certs;
    // From now on, every open() puts this list in place of the default CA certificates, even when
    // the list is empty.
    m_customCa = true;
}

QString LineConnection::checkSettings(const QString &host, int port, bool tls)
{
    if (host.trimmed().isEmpty())
        return tr("No server address");
    if (port < 1 || port > 65535)
        return tr("Invalid port %1").arg(port);
    if (tls && !QSslSocket::supportsSsl())
        return tr("TLS is not available on this system");
    return {};
}

QString LineConnection::decodeServerText(const QByteArray &bytes)
{
    // Servers send their texts in whatever they like.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // A stateless decoder reports an error anywhere in the input; ISO Latin 1 then reads any byte,
    // so some text always comes back.
    QString s = utf8(bytes);
    if (!utf8.hasError())
        return s;
    return QString::fromLatin1(bytes);
}

QSsl::SslProtocol LineConnection::protocolForType(int type)
{
    // Types 0 and 2 to 5 are all pinned to TLS 1.2; 1 and any other value allow TLS 1.2 or later.
    switch (type) {
    case 0: // SSL 2
    case 2: // SSL 3
    case 3: // TLS 1.0
    case 4: // TLS 1.1
    case 5: // TLS 1.2
        return QSsl::TlsV1_2;
    default: // 1: the best both ends offer
        return QSsl::TlsV1_2OrLater;
    }
}

void LineConnection::open(const QString &host, quint16 port, bool tls)
{
    // The earlier socket and its buffered bytes go first, so nothing of the old connection mixes
    // with the new one.
    abort();
    m_sslErrors.clear();
    m_sessionProtocol = QSsl::UnknownProtocol;

    // With STARTTLS the socket is a QSslSocket that connects in plain, so that startTls() can
    // upgrade it later.
    if (tls || m_startTlsUsed) {
        m_ssl = new QSslSocket(this);
        m_socket = m_ssl;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setProtocol(m_protocol);
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (m_customCa)
            conf.setCaCertificates(m_caCerts);
        m_ssl->setSslConfiguration(conf);
        connect(m_ssl, &QSslSocket::encrypted, this, [this] {
            m_sessionProtocol = m_ssl->sessionProtocol();
            Q_EMIT encrypted();
        });
        connect(m_ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            for (const QSslError &e : errors)
                m_sslErrors << e.errorString();
        });
    } else {
        m_socket = new QTcpSocket(this);
    }

    connect(m_socket, &QTcpSocket::connected, this, &LineConnection::connected);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        // The bytes are in the buffer before the signal, so a listener can take lines at once.
        m_buffer.append(m_socket->readAll());
        Q_EMIT readyRead();
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, &LineConnection::bytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &LineConnection::disconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &LineConnection::errorOccurred);

    if (tls)
        m_ssl->connectToHostEncrypted(host, port);
    else
        m_socket->connectToHost(host, port);
}

void LineConnection::startTls()
{
    if (!m_ssl)
        return;
    // Bytes received in plain before the handshake are never read as lines afterwards.
    m_buffer.clear();
    m_ssl->startClientEncryption();
}

void LineConnection::write(const QByteArray &bytes)
{
    if (m_socket)
        m_socket->write(bytes);
}

void LineConnection::disconnectFromHost()
{
    if (m_socket)
        m_socket->disconnectFromHost();
}

void LineConnection::abort()
{
    m_silence.stop();
    if (m_socket) {
        m_ssl = nullptr;
        QTcpSocket *s = std::exchange(m_socket, nullptr);
        // Cut off first so that the disconnected and error signals raised by abort() never reach
        // this object. Deletion waits for the event loop, so a call from inside one of the
        // socket's own signals does not delete it under that signal.
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    m_buffer.clear();
}

bool LineConnection::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool LineConnection::isEncrypted() const
{
    return m_ssl && m_ssl->isEncrypted();
}

QHostAddress LineConnection::localAddress() const
{
    return m_socket ? m_socket->localAddress() : QHostAddress();
}

QAbstractSocket::SocketError LineConnection::socketError() const
{
    return m_socket ? m_socket->error() : QAbstractSocket::UnknownSocketError;
}

QString LineConnection::errorText() const
{
    if (!m_socket)
        return {};
    QString text = m_socket->errorString();
    QStringList more;
    for (const QString &e : std::as_const(m_sslErrors)) {
        // An SSL error already in the socket's text, or listed twice, is left out, e.g. "…
        // (certificate expired; host name mismatch)".
        if (!text.contains(e) && !more.contains(e))
            more << e;
    }
    if (!more.isEmpty())
        text += QStringLiteral(" (") + more.join(QStringLiteral("; ")) + QLatin1Char(')');
    return text;
}

void LineConnection::armSilence(bool awaitingServer)
{
    // Each call restarts the full delay; a zero delay, a missing socket or no awaited answer stops
    // it instead.
    if (awaitingServer && m_socket && m_silenceMs > 0)
        m_silence.start(m_silenceMs);
    else
        m_silence.stop();
}

} // namespace platform
