#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// A real SMTP server (Python's aiosmtpd under Debian's /usr/bin/python3) on
// 127.0.0.1, on a port of its own, for tests that send mail. Plain,
// STARTTLS or TLS from the first byte, with a self-signed certificate made
// here with openssl; optionally a login (PLAIN, LOGIN or both offered) with
// one fixed user, recipients it refuses with 550, and recipients it takes
// its time over. Everything lives in the fixture's temp folder; the server
// is always stopped by stop() or the destructor.
//
//     SmtpFixture smtp;
//     smtp.setMode(SmtpFixture::Mode::StartTls);
//     smtp.setAuth(SmtpFixture::Auth::Plain, "alice", "secret");
//     QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
//     client.setPort(smtp.port()); client.setCaCertificates(smtp.caCertificates());
//     QTRY_COMPARE(smtp.messages().size(), 1);
class SmtpFixture
{
public:
    enum class Mode { Plain, StartTls, Tls };
    enum class Auth { None, Plain, Login, Both };

    // One accepted message: its bytes as received after DATA (dot-unstuffed)
    // and what the server noted: "mail_from", "rcpt_tos" (array), "tls",
    // "tls_version" (the version agreed on: "TLSv1.2", "TLSv1.3", or null),
    // "auth" (the mechanism used, or null), and what Python's own mail
    // parser reads in it: "subject", "from", "to", "cc" (decoded),
    // "bcc_header" (bool), "content_type", "charset", "body" (decoded).
    struct Received
    {
        QByteArray raw;
        QJsonObject info;
    };

    SmtpFixture();
    ~SmtpFixture();

    SmtpFixture(const SmtpFixture &) = delete;
    SmtpFixture &operator=(const SmtpFixture &) = delete;

    // /usr/bin/python3 with the aiosmtpd module, and openssl, are there.
    static bool available();

    // Settings, read by start().
    void setMode(Mode mode) { m_mode = mode; }
    void setAuth(Auth auth, const QString &user = {}, const QString &password = {});
    void refuseRecipient(const QString &address) { m_refuse << address; }
    void slowRecipient(const QString &address, int ms);

    // Starts the server and waits (bounded) until it listens.
    bool start();
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    // The certificate the server presents (CN localhost, SAN 127.0.0.1).
    QList<QSslCertificate> caCertificates() const { return {m_cert}; }

    // The messages accepted so far, in order.
    QList<Received> messages() const;
    // What the server wrote on its error output.
    QString serverLog() const;

private:
    QString path(const QString &rel) const { return m_dir.filePath(rel); }
    bool fail(const QString &why);

    QTemporaryDir m_dir;
    Mode m_mode = Mode::Plain;
    Auth m_auth = Auth::None;
    QString m_user;
    QString m_password;
    QStringList m_refuse;
    QStringList m_slow;
    int m_slowMs = 0;
    QSslCertificate m_cert;
    std::unique_ptr<QProcess> m_server;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace testsupport
