#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {

// A Python http.server wrapped in TLS on 127.0.0.1, run by Debian's own
// /usr/bin/python3 (tests/support/https_server.py), serving the files a test
// puts in its folder. It listens on two free ports: one presents the
// fixture's certificate (caCertificates(), to be trusted by the client under
// test only), the other a second certificate that nobody trusts. "/slow/"
// answers slowly. The destructor always stops the server.
class HttpsFixture
{
public:
    HttpsFixture();
    ~HttpsFixture();

    HttpsFixture(const HttpsFixture &) = delete;
    HttpsFixture &operator=(const HttpsFixture &) = delete;

    // /usr/bin/python3 and openssl are there.
    static bool available();

    // Makes the certificates, starts the server and waits (bounded) until it
    // listens. False with errorString() on failure.
    bool start();
    void stop();
    QString errorString() const { return m_error; }

    // Puts a file in the served folder (served at "/" + name).
    bool setFile(const QString &name, const QByteArray &content);

    QUrl url(const QString &path) const;          // presents the trusted certificate
    QUrl untrustedUrl(const QString &path) const; // presents the other one
    QUrl slowUrl() const { return url(QStringLiteral("slow/")); }
    QList<QSslCertificate> caCertificates() const;

private:
    QString path(const QString &rel) const { return m_dir.filePath(rel); }

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    quint16 m_otherPort = 0;
    QString m_error;
};

} // namespace testsupport
