/*
 * Creates a test TLS certificate: it finds the openssl command once, writes a request config next
 * to the certificate, then runs openssl req to produce a self-signed P-256 certificate with an
 * unencrypted key. The config is committed before openssl starts, because openssl reads it by
 * path. On any failure, `why` gets openssl's merged output or the path that could not be written.
 */
#include "support/Certificats.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace testsupport {

QString OpensslProgram()
{
    // Looked up once per process, first on PATH and then in /usr/bin. An empty result stays empty
    // for every later call.
    static const QString exe = [] {
        QString found = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (found.isEmpty())
            found = QStandardPaths::findExecutable(QStringLiteral("openssl"), {QStringLiteral("/usr/bin")});
        return found;
    }();
    return exe;
}

bool MakeSelfSignedCertificate(const QString &certPath, const QString &keyPath, QString *why)
{
    if (OpensslProgram().isEmpty()) {
        *why = QStringLiteral("no openssl program to make the certificate");
        return false;
    }
    // Only the certificate's folder is created here.
    QDir().mkpath(QFileInfo(certPath).absolutePath());
    const QString confPath = certPath + QStringLiteral(".cnf");
    {
        // QSaveFile replaces the file only on commit, so openssl never reads a half-written
        // config.
        QSaveFile conf(confPath);
        if (!conf.open(QIODevice::WriteOnly)) {
            *why = QStringLiteral("cannot write %1").arg(confPath);
            return false;
        }
        conf.write("[req]\n"
                   "distinguished_name = dn\n"
                   "x509_extensions = ext\n"
                   "prompt = no\n"
                   "[dn]\n"
                   "CN = localhost\n"
                   "[ext]\n"
                   "basicConstraints = critical,CA:TRUE\n"
                   "subjectKeyIdentifier = hash\n"
                   "subjectAltName = DNS:localhost,IP:127.0.0.1\n");
        if (!conf.commit()) {
            *why = QStringLiteral("cannot write %1").arg(confPath);
            return false;
        }
    }
    QProcess openssl;
    // Merged channels let readAll() on failure include openssl's error messages.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(OpensslProgram(),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-new"), QStringLiteral("-config"),
                   confPath, QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-sha256"),
                   QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-keyout"), keyPath,
                   QStringLiteral("-out"), certPath});
    // A run still going after 30 s counts as a failure. The kill and the short wait then end and
    // reap the process before the QProcess is destroyed.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        *why = QStringLiteral("openssl could not make the certificate: %1")
                   .arg(QString::fromLocal8Bit(openssl.readAll()).trimmed());
        openssl.kill();
        openssl.waitForFinished(1000);
        return false;
    }
    ::chmod(QFile::encodeName(keyPath).constData(), 0600);
    return true;
}

} // namespace testsupport
