#pragma once

#include "platform/LineConnection.h"
#include "platform/OutgoingMail.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

namespace platform {

// An SMTP client on one QSslSocket that sends plain-text messages, one
// connection per message: greeting, EHLO (HELO only when EHLO is refused),
// STARTTLS or TLS from the first byte, AUTH PLAIN or LOGIN, MAIL FROM, one
// RCPT TO per address of To, Cc and Bcc, DATA with dot-stuffing, QUIT.
//
// Messages wait in a queue; send() works through it. The events come as
// signals on the thread that owns the client (the GUI thread), never from
// inside a call:
//   mailSent()                  every queued message was accepted;
//   serverError(code, text)     the server refused a step (its reply code and
//                               text), e.g. 550 for a refused recipient;
//   error(code, text)           no SMTP answer to go by: the connection failed
//                               or broke, TLS could not be set up, the server
//                               stayed silent, a message could not be sent as
//                               it stands (ErrorCode below).
// After serverError() or error() the queue is empty: nothing that was
// queued goes out later by itself.
//
// With TLS on, TLS is never skipped: in STARTTLS mode a server that does not
// offer STARTTLS, or refuses it, ends the session before anything is sent.
// Certificates are verified (against the system's CAs, or the ones given).
//
// stop() ends everything at once: the connection is dropped, the queue
// emptied, and no event of what was under way comes afterwards.
class SmtpClient : public QObject
{
    Q_OBJECT
public:
    // error() codes (lastErrorCode()).
    enum ErrorCode : qint16 {
        NoError = 0,
        ErrConnection = 100,     // no server address, bad port, host unknown, connection refused
        ErrLostConnection = 101, // the server closed or cut the connection before the end
        ErrTls = 102,            // TLS set-up failed (certificate, handshake), or STARTTLS not offered
        ErrTimeout = 103,        // the server stayed silent for the whole time-out
        ErrProtocol = 104,       // an answer that is not SMTP, or too long
        ErrAuthentication = 105, // a login is asked, but the server offers neither PLAIN nor LOGIN
        ErrMessage = 106,        // an address that cannot be sent to, or no recipient at all
    };

    enum ConnectionMode : qint16 {
        StartTls = 0,       // a plain connection switched to TLS with STARTTLS
        TlsFromStart = 1,   // TLS from the first byte
    };

    explicit SmtpClient(QObject *parent = nullptr);
    ~SmtpClient() override;

    // Settings, read when a message's connection opens.
    void setAddress(const QString &host) { m_host = host; }
    QString address() const { return m_host; }
    void setPort(int port) { m_port = port; }
    int port() const { return m_port; }
    void setSecure(bool tls) { m_secure = tls; } // TLS on, in the connection mode below
    bool secure() const { return m_secure; }
    void setConnectionMode(int mode) { m_mode = mode; } // ConnectionMode; any other value is STARTTLS
    int connectionMode() const { return m_mode; }
    // The TLS version asked for, by its SSL-type code (1 the best both ends
    // offer, TLS 1.2 or later; 3, 4, 5 and the other older codes TLS 1.2
    // alone: LineConnection::protocolForType).
    void setConnectionType(int type) { m_connectionType = type; }
    int connectionType() const { return m_connectionType; }
    // The TLS version the last connection agreed on (QSsl::UnknownProtocol
    // until one was encrypted).
    QSsl::SslProtocol sessionProtocol() const { return m_link.sessionProtocol(); }
    // An empty user name: no login.
    void setUsername(const QString &user) { m_user = user; }
    QString username() const { return m_user; }
    void setPassword(const QString &password) { m_password = password; }
    // Certificates to trust instead of the system's (tests; a private CA).
    void setCaCertificates(const QList<QSslCertificate> &certs) { m_link.setCaCertificates(certs); }
    // The X-Mailer header of every message. By default the application's
    // name and version, " SMTP ", and its name again ("Name 1.2 SMTP Name").
    void setMailer(const QString &mailer) { m_mailer = mailer; }
    QString mailer() const;
    // Bounds every wait for the server: connection, TLS, each reply.
    void setSilenceTimeout(int ms) { m_link.setSilenceTimeout(ms); }
    int silenceTimeout() const { return m_link.silenceTimeout(); }

    // Queues a message behind those already queued.
    void enqueue(const OutgoingMail &mail);
    int queued() const { return int(m_queue.size()); }
    // Starts working through the queue, unless it is already at it.
    void send();
    // Ends the connection at once, empties the queue; no event follows.
    void stop();
    // What a window's close sequence calls: the same as stop().
    void disconnectFromServer() { stop(); }
    void close() { stop(); }

    bool isBusy() const { return m_phase != Phase::Idle; }
    bool isSslConnected() const { return m_link.isEncrypted(); }
    qint16 lastErrorCode() const { return m_lastError; }
    QString lastErrorText() const { return m_lastErrorText; }

Q_SIGNALS:
    void mailSent();
    void serverError(int code, const QString &text);
    void error(int code, const QString &text);

private:
    enum class Phase {
        Idle,
        Connecting,
        Greeting,
        Ehlo,
        Helo,
        StartTls,
        TlsHandshake,
        AuthPlain,
        AuthLogin,
        AuthLoginUser,
        AuthLoginPassword,
        MailFrom,
        Rcpt,
        Data,
        Payload,
        Quit, // the message went; QUIT awaits its reply, no event follows
    };

    struct Reply
    {
        int code = 0;
        QStringList lines; // the texts after "ddd-" / "ddd "
    };

    void startNext();
    void onConnected();
    void onEncrypted();
    void onReadyRead();
    void onBytesWritten();
    void onSocketError(QAbstractSocket::SocketError err);
    void onSocketDisconnected();
    void onSilence();

    bool takeReplyLine(const QByteArray &line);
    void handleReply(const Reply &reply);
    void afterEhlo();
    void startAuth();
    QByteArray plainCredentials() const;
    void sendMailFrom();
    void sendCommand(const QByteArray &line, Phase next);
    void sendPayload();
    void messageDone();
    void endQuit();
    void failServer(const Reply &reply);
    void failLocal(ErrorCode code, const QString &text);
    void teardown();
    QByteArray ehloArgument() const;

    QString m_host;
    int m_port = 25;
    bool m_secure = false;
    int m_mode = StartTls;
    int m_connectionType = 3;
    QString m_user;
    QString m_password;
    QString m_mailer;

    LineConnection m_link;
    Phase m_phase = Phase::Idle;
    QQueue<OutgoingMail> m_queue;
    QByteArray m_payload;        // the current message, dot-stuffed, with its final "."
    QByteArray m_envelopeFrom;
    QList<QByteArray> m_recipients;
    qsizetype m_nextRecipient = 0;
    bool m_established = false;  // the TCP (and TLS) connection is up
    bool m_sawStartTls = false;
    bool m_authPlain = false;
    bool m_authLogin = false;
    bool m_authRetried = false;
    Reply m_reply;               // the reply being read
    qint16 m_lastError = NoError;
    QString m_lastErrorText;
    quint64 m_generation = 0;    // bumped when a session is torn down
};

} // namespace platform
