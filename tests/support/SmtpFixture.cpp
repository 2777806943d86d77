/*
 * Runs a Python SMTP server script as a child process and reads back what it stored on disk.
 * start() turns the settings into command-line arguments, makes a certificate and key once per
 * fixture, empties the out folder, launches the script with its error output going to server.log,
 * and blocks until the script prints a READY line that carries its port. messages() then pairs
 * each .json file in out with the .eml of the same base name. Every failure in start() goes
 * through fail(), which keeps the reason plus the tail of the log and stops the process, so a
 * false from start() leaves no server running.
 */
#include "support/SmtpFixture.h"

#include "support/ScriptedServer.h"
#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSslKey>
#include <QStandardPaths>

namespace testsupport {

namespace {

// Debian's own interpreter, where python3-aiosmtpd puts its module; a
// python3 found earlier on PATH may be another one without it.
const char *const kPython = "/usr/bin/python3";

// The script is looked up under the source tree, so SourceDir() must point at the checkout when
// the tests run.
QString scriptPath()
{
    return SourceDir() + QStringLiteral("/tests/support/smtp_server.py");
}

// QSaveFile writes to a temporary file and renames it on commit(), so the PEM file is either whole
// or absent; a failed write makes commit() return false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

} // namespace

SmtpFixture::SmtpFixture() = default;

// Stopping here means a test that forgets stop() still does not leave the Python process behind.
SmtpFixture::~SmtpFixture()
{
    stop();
}

bool SmtpFixture::available()
{
    // The lambda runs once per test process and its verdict is cached, so later fixtures pay
    // nothing for the 20-second import probe.
    static const bool ok = [] {
        if (!QFileInfo::exists(QLatin1String(kPython)) || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            return false;
        QProcess probe;
        probe.start(QLatin1String(kPython), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd.smtp")});
        // A probe that hangs is killed and counted as unavailable rather than blocking the test
        // program.
        if (!probe.waitForFinished(20000)) {
            probe.kill();
            probe.waitForFinished(1000);
            return false;
        }
        return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }();
    return ok;
}

void SmtpFixture::setAuth(Auth auth, const QString &user, const QString &password)
{
    m_auth = auth;
    m_user = user;
    m_password = password;
}

void SmtpFixture::slowRecipient(const QString &address, int ms)
{
    // Every slow recipient shares one delay: a second call with another `ms` changes it for all of
    // them.
    m_slow << address;
    m_slowMs = ms;
}

// The log is read before stop(), and only its last 3000 characters are kept, so a long traceback
// still ends up in errorString().
bool SmtpFixture::fail(const QString &why)
{
    m_error = why;
    const QString log = serverLog().trimmed();
    if (!log.isEmpty())
        m_error += QStringLiteral("\n--- server output ---\n") + log.right(3000);
    stop();
    return false;
}

bool SmtpFixture::start()
{
    // Stopping first lets start() be called again on a running fixture; it then restarts with the
    // current settings.
    stop();
    m_error.clear();
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temp folder: %1").arg(m_dir.errorString()));
    if (!available())
        return fail(QStringLiteral("%1 with the aiosmtpd module, or openssl, is missing "
                                   "(scripts/install-deps.sh installs python3-aiosmtpd)")
                        .arg(QLatin1String(kPython)));

    // The certificate is made only on the first start; restarts reuse cert.pem and key.pem, so a
    // client keeps trusting the same caCertificates().
    if (m_cert.isNull()) {
        QSslCertificate cert;
        QSslKey key;
        QString why;
        if (!ScriptedServer::makeSelfSignedCertificate(&cert, &key, &why))
            return fail(why);
        if (!writeFile(path(QStringLiteral("cert.pem")), cert.toPem())
            || !writeFile(path(QStringLiteral("key.pem")), key.toPem()))
            return fail(QStringLiteral("cannot write the certificate into %1").arg(m_dir.path()));
        // m_cert is set only after both files are written, so a failed write makes the next
        // start() try again from scratch.
        m_cert = cert;
    }
    const QString out = path(QStringLiteral("out"));
    // Messages of an earlier run are removed, so messages() only lists what this run accepted.
    QDir(out).removeRecursively();
    if (!QDir().mkpath(out))
        return fail(QStringLiteral("cannot make %1").arg(out));

    QStringList args{scriptPath(), QStringLiteral("--outdir"), out, QStringLiteral("--cert"),
                     path(QStringLiteral("cert.pem")), QStringLiteral("--key"), path(QStringLiteral("key.pem"))};
    args << QStringLiteral("--mode")
         << (m_mode == Mode::Plain ? QStringLiteral("plain")
                                   : m_mode == Mode::StartTls ? QStringLiteral("starttls") : QStringLiteral("tls"));
    if (m_auth != Auth::None) {
        // Indexed by the enum's value, which must follow the order of Auth: for example
        // Auth::Login is 2, giving "login".
        static const char *const names[] = {"none", "plain", "login", "both"};
        args << QStringLiteral("--auth") << QLatin1String(names[int(m_auth)]) << QStringLiteral("--user") << m_user
             << QStringLiteral("--password") << m_password;
    }
    for (const QString &a : std::as_const(m_refuse))
        args << QStringLiteral("--refuse") << a;
    for (const QString &a : std::as_const(m_slow))
        args << QStringLiteral("--slow") << a;
    // The script takes seconds as a decimal: 2500 ms becomes "2.5".
    if (!m_slow.isEmpty())
        args << QStringLiteral("--slow-seconds") << QString::number(m_slowMs / 1000.0);

    m_server = std::make_unique<QProcess>();
    // Standard error goes to a file rather than a pipe, so it can be read by serverLog() even
    // after the process has ended.
    m_server->setStandardErrorFile(path(QStringLiteral("server.log")));
    m_server->start(QLatin1String(kPython), args);
    // Setting up, before any client runs: waiting here holds up nothing.
    if (!m_server->waitForStarted(10000))
        return fail(QStringLiteral("cannot run %1: %2").arg(QLatin1String(kPython), m_server->errorString()));
    QDeadlineTimer deadline(20000);
    QByteArray line;
    while (!m_server->canReadLine()) {
        if (deadline.hasExpired() || m_server->state() != QProcess::Running)
            return fail(QStringLiteral("the SMTP server did not start"));
        // Each wait lasts between 1 and 500 ms, so the loop notices within half a second that the
        // process died or the 20-second deadline passed.
        m_server->waitForReadyRead(int(qBound<qint64>(qint64(1), deadline.remainingTime(), qint64(500))));
    }
    line = m_server->readLine().trimmed();
    if (!line.startsWith("READY "))
        return fail(QStringLiteral("the SMTP server said \"%1\"").arg(QString::fromUtf8(line)));
    bool ok = false;
    // "READY " is six bytes, so "READY 2525" gives port 2525; text that is not a number, or 0,
    // fails.
    m_port = quint16(line.mid(6).toUInt(&ok));
    if (!ok || m_port == 0)
        return fail(QStringLiteral("the SMTP server gave no port: \"%1\"").arg(QString::fromUtf8(line)));
    return true;
}

void SmtpFixture::stop()
{
    if (!m_server)
        return;
    // m_server is moved out first, so the fixture reads as stopped at once and a second stop()
    // returns early.
    std::unique_ptr<QProcess> p = std::move(m_server);
    if (p->state() != QProcess::NotRunning) {
        // Its standard input closing ends it; a kill if it does not.
        p->closeWriteChannel();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    m_port = 0;
}

bool SmtpFixture::isRunning() const
{
    return m_server && m_server->state() == QProcess::Running;
}

QList<SmtpFixture::Received> SmtpFixture::messages() const
{
    QList<Received> out;
    const QDir dir(path(QStringLiteral("out")));
    // The JSON file is renamed into place last: a message with one is whole.
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile json(dir.filePath(name));
        QFile eml(dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".eml")));
        if (!json.open(QIODevice::ReadOnly) || !eml.open(QIODevice::ReadOnly))
            continue;
        // A .json file that is not valid JSON gives an empty info object rather than skipping the
        // message.
        out.append({eml.readAll(), QJsonDocument::fromJson(json.readAll()).object()});
    }
    return out;
}

QString SmtpFixture::serverLog() const
{
    QFile log(path(QStringLiteral("server.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll());
}

} // namespace testsupport
