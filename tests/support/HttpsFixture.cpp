/*
 * Runs a Python HTTPS server script as a child process over a private temp folder whose "www"
 * subfolder it serves. start() makes two self-signed certificate pairs on first need, launches the
 * script with their paths, and reads its first stdout line, which must be "READY <port>
 * <otherPort>". url() and untrustedUrl() build addresses on those two ports, setFile() drops files
 * into "www", and caCertificates() reads back the trusted certificate.
 */
#include "support/HttpsFixture.h"

#include "support/Certificats.h"
#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace testsupport {

namespace {
// A fixed interpreter path; available() and start() both require it to exist.
const QString kPython = QStringLiteral("/usr/bin/python3");

QString scriptPath()
{
    return SourceDir() + QStringLiteral("/tests/support/https_server.py");
}
} // namespace

HttpsFixture::HttpsFixture()
{
    // Stdout and stderr are kept apart, so the READY line is read from stdout alone and stderr can
    // be quoted whole when startup fails.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    if (m_dir.isValid())
        QDir().mkpath(path(QStringLiteral("www")));
}

HttpsFixture::~HttpsFixture()
{
    stop();
}

bool HttpsFixture::available()
{
    return QFile::exists(kPython) && !OpensslProgram().isEmpty() && QFile::exists(scriptPath());
}

bool HttpsFixture::start()
{
    // Stopping first lets a second start() replace a running server; the ports are then read anew
    // from its READY line.
    stop();
    if (!m_dir.isValid() || !available()) {
        m_error = QStringLiteral("no temp folder, no /usr/bin/python3, no openssl or no %1").arg(scriptPath());
        return false;
    }
    // Both pairs are made only when cert.pem is missing, so a restart reuses them. If the first
    // pair fails, the second is not tried and m_error already says why.
    if (!QFile::exists(path(QStringLiteral("tls/cert.pem")))
        && (!MakeSelfSignedCertificate(path(QStringLiteral("tls/cert.pem")), path(QStringLiteral("tls/key.pem")), &m_error)
            || !MakeSelfSignedCertificate(path(QStringLiteral("tls/other.pem")),
                                          path(QStringLiteral("tls/other-key.pem")), &m_error)))
        return false;

    m_process.start(kPython, {scriptPath(), QStringLiteral("--root"), path(QStringLiteral("www")),
                              QStringLiteral("--cert"), path(QStringLiteral("tls/cert.pem")), QStringLiteral("--key"),
                              path(QStringLiteral("tls/key.pem")), QStringLiteral("--other-cert"),
                              path(QStringLiteral("tls/other.pem")), QStringLiteral("--other-key"),
                              path(QStringLiteral("tls/other-key.pem"))});
    // Waits at most 15 s for one full line, and stops early if the process exits. Each wait gets
    // at least 1 ms but never more than what remains.
    const QDeadlineTimer deadline(15000);
    QByteArray line;
    while (!deadline.hasExpired()) {
        if (m_process.canReadLine()) {
            line = m_process.readLine().trimmed();
            break;
        }
        if (m_process.state() == QProcess::NotRunning)
            break;
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    // For example, "READY 8443 8444" splits into three fields, giving ports 8443 and 8444. An
    // empty line after a timeout or exit is a single field and fails.
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 3 || fields[0] != "READY") {
        m_error = QStringLiteral("the HTTPS server did not start: %1 %2")
                      .arg(QString::fromUtf8(line), QString::fromLocal8Bit(m_process.readAllStandardError()));
        stop();
        return false;
    }
    m_port = quint16(fields[1].toUInt());
    m_otherPort = quint16(fields[2].toUInt());
    return true;
}

void HttpsFixture::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closing its input ends it; a kill after a bound if it does not.
    m_process.closeWriteChannel();
    // Up to 3 s to end on its own, then a kill and another 3 s.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool HttpsFixture::setFile(const QString &name, const QByteArray &content)
{
    // QSaveFile writes to a temporary file and renames it at commit(), so the server never serves
    // a half-written file. Any failure to open, write everything or commit returns false.
    QSaveFile file(path(QStringLiteral("www/") + name));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

QUrl HttpsFixture::url(const QString &p) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1/%2").arg(m_port).arg(p));
}

QUrl HttpsFixture::untrustedUrl(const QString &p) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1/%2").arg(m_otherPort).arg(p));
}

QList<QSslCertificate> HttpsFixture::caCertificates() const
{
    // Empty until start() has made cert.pem.
    return QSslCertificate::fromPath(path(QStringLiteral("tls/cert.pem")), QSsl::Pem);
}

} // namespace testsupport
