#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A private Dovecot POP3 server on 127.0.0.1, for tests that need a real
// server. Everything it uses lives in its own temp folder (config, runtime
// sockets, state, log, self-signed certificate, Maildirs), on ports of its
// own, so any number of instances may run side by side and the system's
// own Dovecot setup is never touched.
//
// Users get {PLAIN} passwords (so APOP works); mechanisms are PLAIN, LOGIN
// and APOP; plain-text logins are allowed on the unencrypted port.
// It runs as whoever runs the tests: under root its processes drop to
// Dovecot's packaged accounts, under anyone else they stay that user's.
class DovecotFixture
{
public:
    DovecotFixture();
    ~DovecotFixture();   // stops the server, removes the temp folder

    DovecotFixture(const DovecotFixture &) = delete;
    DovecotFixture &operator=(const DovecotFixture &) = delete;

    // The dovecot and openssl programs are there, Qt has TLS, and the
    // accounts the server will run as are known (under root the packaged
    // "dovecot" and "dovenull", otherwise the user's own name and group).
    static bool available();
    // Why not, naming what is missing; empty when available().
    static QString unavailableReason();

    // The accounts the server's processes run as (under root "dovenull"
    // for logins and "dovecot" for the rest; otherwise the user and their
    // group), and the config a server in `dir` is started with for them.
    struct ServerAccounts
    {
        bool asRoot = false;
        QByteArray login;      // pop3-login's processes, by name
        QByteArray internal;   // mail access and the internal services, by name
        QByteArray group;      // the internal services' group, by name
        quint32 uid = 0;       // the mail's owner, by number
        quint32 gid = 0;
    };
    static QString configText(const QString &dir, quint16 pop3Port, quint16 pop3sPort,
                              const ServerAccounts &accounts);

    // Call before start(). A user name is letters, digits and "._@-".
    void addUser(const QString &user, const QString &password);

    // Delivers into the Maildir (new/) of a user given to addUser, later
    // deliveries after earlier ones. Works while the server runs: the next
    // session sees it. False (and errorString()) for an unknown user.
    bool addMessage(const QString &user, const QByteArray &rfc822);
    bool addMessageFile(const QString &user, const QString &path);

    // Starts the server and waits until both ports greet with "+OK".
    // On failure, false; errorString() says why, with the server log's end.
    // A later start() after stop() tries to keep the same ports.
    bool start();
    void stop();
    QString errorString() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 pop3Port() const { return m_pop3Port; }    // plain POP3 (STLS offered)
    quint16 pop3sPort() const { return m_pop3sPort; }  // TLS from the first byte

    // The self-signed certificate the server presents (CN localhost,
    // subjectAltName DNS:localhost and IP:127.0.0.1). Made on first need.
    QString caCertificatePath() const;
    QList<QSslCertificate> caCertificates() const;

    // What the user's mailbox holds now (new/ and cur/), in delivery order.
    QList<QByteArray> messages(const QString &user) const;

private:
    QString logTail(int lines = 15) const;
    QString path(const QString &rel) const;
    QString maildir(const QString &user) const;
    bool ensureCertificate(QString *why) const;
    bool ensureMaildir(const QString &user);
    bool writePasswd();
    bool writeConfig() const;
    bool launch(QString *why, bool *portTaken);
    bool waitUntilReady(QString *why) const;
    qint64 masterPid() const;
    bool fail(const QString &message, bool withLog = false);

    QTemporaryDir m_dir;
    QMap<QString, QString> m_users;
    QStringList m_badUsers;
    quint16 m_pop3Port = 0;
    quint16 m_pop3sPort = 0;
    bool m_running = false;
    qint64 m_masterPid = 0;
    qint64 m_firstStamp = 0;
    quint32 m_delivered = 0;
    QString m_error;
    mutable bool m_certMade = false;
};

} // namespace testsupport
