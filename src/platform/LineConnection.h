#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSsl>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTimer>

class QSslSocket;
class QTcpSocket;

namespace platform {

// Bytes received from a server, cut into lines. Each byte is looked at once,
// however the lines arrive in pieces, so reading stays linear in the input.
class LineBuffer
{
public:
    enum class Take {
        Line,       // *line holds the next line, without its CR LF or LF
        Incomplete, // no whole line is left; the rest waits for more bytes
        TooLong,    // the next line (whole, or still without its end) is longer than the bound
    };

    void append(const QByteArray &bytes);
    Take take(QByteArray *line, qsizetype maxLine);
    qsizetype pendingSize() const { return m_data.size() - m_pos; }
    void clear();

private:
    void compact();

    QByteArray m_data;
    qsizetype m_pos = 0;  // start of the first line not taken yet
    qsizetype m_scan = 0; // where the search for its end goes on
};

// The connection under a line protocol client (POP3, SMTP): one QSslSocket,
// TLS from the first byte or switched on later (STARTTLS) (a plain
// QTcpSocket for a client that never switches TLS on later: the TLS library
// is then not even loaded for a clear-text connection), certificates
// verified against the system's CAs or the ones given, TLS 1.2 or later
// unless the client holds it to one version, the received bytes cut into
// lines, and one silence timer that bounds every wait for the server.
//
// Signals come only from the connection opened last: abort() and a new
// open() silence the earlier one at once.
class LineConnection : public QObject
{
    Q_OBJECT
public:
    explicit LineConnection(QObject *parent = nullptr);
    ~LineConnection() override;

    // Certificates to trust instead of the system's (tests; a private CA).
    void setCaCertificates(const QList<QSslCertificate> &certs);
    void setSilenceTimeout(int ms) { m_silenceMs = ms; }
    // Whether startTls() may follow a plain open() (True unless told);
    // without it a plain connection is a bare TCP socket and startTls()
    // does nothing.
    void setStartTlsUsed(bool used) { m_startTlsUsed = used; }
    int silenceTimeout() const { return m_silenceMs; }
    // The TLS versions offered by the connections opened from now on
    // (QSsl::TlsV1_2OrLater unless told; nothing older than TLS 1.2 should
    // be asked for).
    void setProtocol(QSsl::SslProtocol protocol) { m_protocol = protocol; }
    QSsl::SslProtocol protocol() const { return m_protocol; }
    // The TLS versions an account's SSL-type code asks for, for both mail
    // clients: 1 the best version both ends offer; 0 SSL 2, 2 SSL 3, 3 TLS
    // 1.0, 4 TLS 1.1, 5 TLS 1.2 that version alone. TLS 1.2 is the floor: the
    // older protocols are unsafe and no longer offered by the TLS library, so
    // a code below it asks for TLS 1.2 alone, and 1 for TLS 1.2 or later. Any
    // other code counts as 1.
    static QSsl::SslProtocol protocolForType(int type);
    // The TLS version the last connection opened agreed on with the server,
    // kept after it closed; QSsl::UnknownProtocol until TLS was up.
    QSsl::SslProtocol sessionProtocol() const { return m_sessionProtocol; }

    // What is wrong with these settings before any connection, or "".
    static QString checkSettings(const QString &host, int port, bool tls);
    // A server's text: UTF-8 when it is valid UTF-8, else one character a byte.
    static QString decodeServerText(const QByteArray &bytes);

    // Drops any earlier connection, then connects plainly or with TLS from
    // the first byte. connected() follows, then encrypted() when TLS is on.
    void open(const QString &host, quint16 port, bool tls);
    // Starts TLS on the open plain connection (STARTTLS), verifying the
    // certificate against the host name given to open(). encrypted() follows.
    // Bytes received before this call and not taken yet are dropped: they
    // came in clear text and must not be read as if protected.
    void startTls();
    void write(const QByteArray &bytes);
    void disconnectFromHost(); // after what was written has gone out
    void abort();              // at once; no signal of this connection follows

    bool isOpen() const { return m_socket != nullptr; }
    bool isConnected() const;
    bool isEncrypted() const;
    QHostAddress localAddress() const;
    QAbstractSocket::SocketError socketError() const;
    // The socket's description of its last error, with the certificate
    // problems that made a TLS set-up fail.
    QString errorText() const;

    // Received bytes, filled before readyRead() is emitted.
    LineBuffer &buffer() { return m_buffer; }

    // Starts (or restarts) the silence timer while the caller waits for the
    // server; stops it otherwise.
    void armSilence(bool awaitingServer);

Q_SIGNALS:
    void connected();
    void encrypted();
    void readyRead();
    void bytesWritten();
    void disconnected();
    void errorOccurred(QAbstractSocket::SocketError error);
    void silence(); // the server stayed silent for the whole time-out

private:
    QTcpSocket *m_socket = nullptr;
    QSslSocket *m_ssl = nullptr; // the same socket when it can do TLS
    bool m_startTlsUsed = true;
    QList<QSslCertificate> m_caCerts;
    bool m_customCa = false;
    QSsl::SslProtocol m_protocol = QSsl::TlsV1_2OrLater;
    QSsl::SslProtocol m_sessionProtocol = QSsl::UnknownProtocol;
    int m_silenceMs = 30000;
    QStringList m_sslErrors;
    LineBuffer m_buffer;
    QTimer m_silence;
};

} // namespace platform
