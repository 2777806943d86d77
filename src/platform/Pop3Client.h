#pragma once

#include "platform/LineConnection.h"
#include "platform/MimeMessage.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QSslCertificate>
#include <QString>

#include <optional>

namespace platform {

// A POP3 client on one QSslSocket: plain or TLS from the first byte, login
// with USER/PASS or APOP, then STAT, TOP, DELE and QUIT. Every answer comes
// back as a signal on the thread that owns the client (the GUI thread);
// nothing blocks.
//
// Commands given while another is waiting for its answer, or before the
// login has ended, wait in a queue and go out one at a time. After a refused
// login only QUIT is sent; other waiting commands are dropped.
//
// Every wait for the server (connection, TLS handshake, greeting, each
// answer) is bounded by the silence time-out: when the server stays silent
// that long the connection is dropped and serverError() reports
// ErrTimeout, "Timeout Error".
//
// disconnected() comes once for every connectionEstablished(), when that
// connection ends for any reason (QUIT, the server, a cut, an error that
// drops it), except after dropConnection() and close(), which say nothing.
// A TLS set-up that fails (certificate not trusted, wrong host name, no TLS
// at the other end) is a serverError(ErrConnection, …); there is never a
// fall-back to plain text.
class Pop3Client : public QObject
{
    Q_OBJECT
public:
    // serverError() codes. A refused command gives the code of that command
    // and the server's reply line; a failed connection gives ErrConnection
    // with the socket's description.
    enum ErrorCode : qint64 {
        ErrOther = 0, // STAT, QUIT, greeting, a malformed answer
        ErrPass = 1,  // PASS or APOP
        ErrUser = 2,
        ErrDele = 3,
        ErrList = 4,
        ErrTop = 5,
        ErrRetr = 6,
        ErrConnection = 100, // could not connect, TLS refused, certificate not trusted, …
        ErrTimeout = -23016, // the server stayed silent
    };

    explicit Pop3Client(QObject *parent = nullptr);
    ~Pop3Client() override;

    // Settings, read by connectToServer().
    void setAddress(const QString &host) { m_host = host; }
    QString address() const { return m_host; }
    void setPort(int port) { m_port = port; }
    int port() const { return m_port; }
    void setUsername(const QString &user) { m_user = user; }
    QString username() const { return m_user; }
    void setPassword(const QString &password) { m_password = password; }
    void setEncryptPassword(bool apop) { m_apop = apop; } // true: APOP instead of USER/PASS
    bool encryptPassword() const { return m_apop; }
    void setSecure(bool tls) { m_secure = tls; } // TLS from the first byte
    bool secure() const { return m_secure; }
    // The TLS version asked for, by its SSL-type code (1 the best both ends
    // offer, TLS 1.2 or later; 3, 4, 5 and the other older codes TLS 1.2
    // alone: LineConnection::protocolForType). Plain POP3 ignores it.
    void setConnectionType(int type) { m_connectionType = type; }
    int connectionType() const { return m_connectionType; }
    // The TLS version the last connection agreed on (QSsl::UnknownProtocol
    // until one was encrypted, and for a plain connection).
    QSsl::SslProtocol sessionProtocol() const { return m_link.sessionProtocol(); }
    // Certificates to trust instead of the system's (tests; a private CA).
    void setCaCertificates(const QList<QSslCertificate> &certs);
    void setSilenceTimeout(int ms) { m_link.setSilenceTimeout(ms); }
    int silenceTimeout() const { return m_link.silenceTimeout(); }
    // Limits that keep a broken or hostile server from filling the memory:
    // one status line, and one whole multi-line answer.
    void setMaxStatusLine(qsizetype bytes) { m_maxStatusLine = bytes; }
    void setMaxAnswerSize(qsizetype bytes) { m_maxAnswer = bytes; }

    // Operations.
    void connectToServer();                 // connect and log in
    void countMessages();                   // STAT
    void retrieveLines(qint64 message, qint64 lines); // TOP message lines
    void deleteMessage(qint64 message);     // DELE message
    void disconnectFromServer();            // QUIT, then the server closes
    void dropConnection();                  // close at once, no command, no signal
    void close();                           // close for good: no further signal

    bool isConnected() const;
    bool isSslConnected() const; // the connection really runs over TLS
    // True once the server has answered +OK to QUIT: the deletions of the
    // session are committed.
    bool quitAcknowledged() const { return m_quitOk; }

Q_SIGNALS:
    void connectionEstablished();
    void loginSuccessful();
    void messageCount(qint64 count);
    void topLinesRetrieved(qint64 message, const platform::MimeMessage &lines);
    void messageDeleted(qint64 message);
    void serverError(qint64 code, const QString &text, qint64 message);
    void disconnected();

private:
    enum class Cmd { User, Pass, Apop, Stat, Top, Dele, Quit };
    struct Command
    {
        Cmd cmd;
        qint64 message = 0;
        qint64 lines = 0;
    };
    enum class Phase { Idle, Connecting, Greeting, Login, LoginFailed, Ready, Closing };

    void onConnected();
    void onEncrypted();
    void onReadyRead();
    void onSocketError(QAbstractSocket::SocketError err);
    void onSocketDisconnected();
    void onSilence();

    void queue(const Command &c);
    void sendNext();
    void sendLine(const QByteArray &line);
    bool processStatusLine(const QByteArray &line);
    bool finishMultiLine();
    void fail(qint64 code, const QString &text, qint64 message, bool drop);
    void teardown();
    void armSilence();
    bool awaitingServer() const;
    static qint64 codeOf(Cmd cmd);

    QString m_host;
    int m_port = 110;
    QString m_user;
    QString m_password;
    bool m_apop = false;
    bool m_secure = false;
    int m_connectionType = 1;
    qsizetype m_maxStatusLine = 64 * 1024;
    qsizetype m_maxAnswer = 64 * 1024 * 1024;

    LineConnection m_link;
    Phase m_phase = Phase::Idle;
    QQueue<Command> m_pending;     // not yet sent
    std::optional<Command> m_current; // sent, answer awaited
    bool m_inMultiLine = false;
    QByteArray m_multiLine;       // TOP answer so far, dot-unstuffed
    QByteArray m_greeting;
    bool m_quitOk = false;
    bool m_established = false;   // connectionEstablished() went out
    quint64 m_generation = 0;     // bumped when the connection is torn down
};

} // namespace platform
