#include "support/DovecotFixture.h"

#include "support/Certificats.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Who the server's processes run as. Started by root, Dovecot drops to its
// packaged accounts: logins as "dovenull", mail and the internal services
// as "dovecot" (it refuses to serve mail as root). Started by anyone else,
// every process stays that user, mail included: nothing then needs root.
struct Account
{
    QByteArray name;
    uid_t uid = 0;
    gid_t gid = 0;
    bool found = false;
};

Account lookUp(const char *name)
{
    Account a;
    if (const passwd *pw = ::getpwnam(name)) {
        a.name = pw->pw_name;
        a.uid = pw->pw_uid;
        a.gid = pw->pw_gid;
        a.found = true;
    }
    return a;
}

struct Identities
{
    bool asRoot = false;
    Account login;      // pop3-login's processes
    Account internal;   // mail access and the internal services
    QByteArray group;   // the internal services' group, by name
    bool complete = false;
};

const Identities &identities()
{
    static const Identities ids = [] {
        Identities i;
        i.asRoot = ::geteuid() == 0;
        if (i.asRoot) {
            i.login = lookUp("dovenull");
            i.internal = lookUp("dovecot");
        } else {
            // By name, as the server's configuration wants it.
            if (const passwd *pw = ::getpwuid(::geteuid())) {
                i.internal.name = pw->pw_name;
                i.internal.uid = ::geteuid();
                i.internal.gid = ::getegid();
                i.internal.found = true;
            }
            i.login = i.internal;
        }
        if (const group *gr = ::getgrgid(i.internal.gid); gr && i.internal.found)
            i.group = gr->gr_name;
        i.complete = i.login.found && i.internal.found && !i.group.isEmpty();
        return i;
    }();
    return ids;
}

QString findProgram(const QString &name)
{
    QString exe = QStandardPaths::findExecutable(name);
    if (exe.isEmpty())
        exe = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                                    QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
    return exe;
}

QString dovecotProgram()
{
    static const QString exe = findProgram(QStringLiteral("dovecot"));
    return exe;
}

// The folder for our temp folders. Paths go unquoted into the server's
// config and into socket names (short), and under root the dovecot account
// must be able to walk down to the Maildirs: fall back to /tmp when TMPDIR
// won't do.
QString tempBase()
{
    const QString t = QDir::tempPath();
    static const QRegularExpression plainPath(QStringLiteral("^/[A-Za-z0-9/._-]*$"));
    bool ok = plainPath.match(t).hasMatch() && t.size() <= 48;
    for (QString d = t; ok && identities().asRoot && d.size() > 1; d = QFileInfo(d).path()) {
        struct stat st {};
        ok = ::stat(QFile::encodeName(d).constData(), &st) == 0 && (st.st_mode & S_IXOTH);
    }
    return ok ? t : QStringLiteral("/tmp");
}

bool chownPath(const QString &path, const Account &owner, mode_t mode)
{
    const QByteArray p = QFile::encodeName(path);
    return ::chown(p.constData(), owner.uid, owner.gid) == 0 && ::chmod(p.constData(), mode) == 0;
}

bool validUserName(const QString &user)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._@-]+$"));
    return re.match(user).hasMatch() && user != QLatin1String(".") && user != QLatin1String("..");
}

// The passwd-file line's password field, still readable as clear text by
// APOP. A colon or a line break would break the line: those go base64.
QByteArray passwordField(const QString &password)
{
    const QByteArray utf8 = password.toUtf8();
    const bool awkward = std::any_of(utf8.cbegin(), utf8.cend(),
                                     [](char c) { return c == ':' || c == '\n' || c == '\r' || c == '\0'; });
    if (awkward)
        return "{PLAIN.BASE64}" + utf8.toBase64();
    return "{PLAIN}" + utf8;
}

// Alive and not merely waiting to be reaped.
bool processAlive(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

bool isDovecotProcess(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "dovecot";
}

bool waitGone(qint64 pid, int ms)
{
    QDeadlineTimer deadline(ms);
    while (processAlive(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// One POP3 greeting read on a fresh connection.
bool probe(const QString &host, quint16 port, bool tls, const QList<QSslCertificate> &cas, QString *why)
{
    QSslSocket socket;
    if (tls) {
        QSslConfiguration conf = socket.sslConfiguration();
        conf.setCaCertificates(cas);
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket.setSslConfiguration(conf);
        socket.connectToHostEncrypted(host, port, QStringLiteral("localhost"));
        if (!socket.waitForEncrypted(5000)) {
            QStringList errors;
            for (const QSslError &e : socket.sslHandshakeErrors())
                errors << e.errorString();
            *why = QStringLiteral("POP3S port %1: %2 %3").arg(port).arg(socket.errorString(), errors.join(QLatin1String("; ")));
            return false;
        }
    } else {
        socket.connectToHost(host, port);
        if (!socket.waitForConnected(5000)) {
            *why = QStringLiteral("POP3 port %1: %2").arg(port).arg(socket.errorString());
            return false;
        }
    }
    QDeadlineTimer deadline(5000);
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime())))
        ;
    const QByteArray greeting = socket.readLine();
    if (!greeting.startsWith("+OK")) {
        *why = QStringLiteral("port %1 greeted with \"%2\"").arg(port).arg(QString::fromLatin1(greeting.trimmed()));
        return false;
    }
    socket.write("QUIT\r\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromHost();
    return true;
}

} // namespace

DovecotFixture::DovecotFixture() : m_dir(tempBase() + QStringLiteral("/sordane-dovecot-XXXXXX"))
{
    // Under root, Dovecot's own accounts must walk through to the Maildirs;
    // otherwise everything is the user's, and the folder stays private.
    if (m_dir.isValid())
        ::chmod(QFile::encodeName(m_dir.path()).constData(), identities().asRoot ? 0711 : 0700);
    m_firstStamp = QDateTime::currentSecsSinceEpoch();
}

DovecotFixture::~DovecotFixture()
{
    stop();
}

bool DovecotFixture::available()
{
    static const bool ok = !dovecotProgram().isEmpty() && !OpensslProgram().isEmpty() && identities().complete
                           && QSslSocket::supportsSsl();
    return ok;
}

QString DovecotFixture::unavailableReason()
{
    QStringList missing;
    if (dovecotProgram().isEmpty())
        missing << QStringLiteral("the dovecot program (package dovecot-pop3d)");
    if (OpensslProgram().isEmpty())
        missing << QStringLiteral("the openssl program");
    if (!QSslSocket::supportsSsl())
        missing << QStringLiteral("Qt's TLS support");
    const Identities &ids = identities();
    if (!ids.complete)
        missing << (ids.asRoot ? QStringLiteral("the \"dovenull\" and \"dovecot\" accounts (package dovecot-core)")
                               : QStringLiteral("a name and a group name for user %1").arg(::geteuid()));
    return missing.isEmpty() ? QString()
                             : QStringLiteral("Dovecot cannot run here: no ") + missing.join(QLatin1String(", no "));
}

QString DovecotFixture::path(const QString &rel) const
{
    return m_dir.filePath(rel);
}

QString DovecotFixture::maildir(const QString &user) const
{
    return path(QStringLiteral("mail/") + user);
}

void DovecotFixture::addUser(const QString &user, const QString &password)
{
    if (!validUserName(user)) {
        m_badUsers << user;
        return;
    }
    m_users.insert(user, password);
    ensureMaildir(user);
    // Dovecot rereads a changed passwd-file, so a late user still works.
    if (available())
        writePasswd();
}

bool DovecotFixture::ensureMaildir(const QString &user)
{
    const Account &owner = identities().internal;
    const QString mailRoot = path(QStringLiteral("mail"));
    if (!QDir().mkpath(mailRoot) || !QFile::setPermissions(mailRoot, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                           | QFileDevice::ExeOwner | QFileDevice::ExeOther))
        return false;
    const QString home = maildir(user);
    for (const char *sub : {"", "cur", "new", "tmp"}) {
        const QString dir = home + QLatin1Char('/') + QLatin1String(sub);
        if (!QDir().mkpath(dir))
            return false;
        // Under root the mail is the dovecot account's; otherwise the user's own.
        const bool prive = identities().asRoot ? chownPath(dir, owner, 0700)
                                               : ::chmod(QFile::encodeName(dir).constData(), 0700) == 0;
        if (!prive)
            return false;
    }
    return true;
}

bool DovecotFixture::writePasswd()
{
    QByteArray text;
    for (auto it = m_users.cbegin(); it != m_users.cend(); ++it)
        text += it.key().toUtf8() + ':' + passwordField(it.value()) + '\n';
    // The auth process runs as the internal account: it must read the file,
    // nobody else need.
    const Identities &ids = identities();
    QSaveFile file(path(QStringLiteral("passwd")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool owned = ids.asRoot ? ::fchown(file.handle(), 0, ids.internal.gid) == 0 && ::fchmod(file.handle(), 0640) == 0
                                  : ::fchmod(file.handle(), 0600) == 0;
    if (!owned) {
        file.cancelWriting();
        return false;
    }
    file.write(text);
    return file.commit();
}

bool DovecotFixture::addMessage(const QString &user, const QByteArray &rfc822)
{
    if (!m_users.contains(user)) {
        m_error = QStringLiteral("addMessage: no user \"%1\"").arg(user);
        return false;
    }
    if (!ensureMaildir(user)) {
        m_error = QStringLiteral("addMessage: cannot make the Maildir of \"%1\"").arg(user);
        return false;
    }
    // Dovecot numbers new mail by the time at the head of the file name:
    // one second per delivery keeps the order we delivered in.
    ++m_delivered;
    const QString name = QStringLiteral("%1.M0P%2Q%3.sordane")
                             .arg(m_firstStamp + m_delivered)
                             .arg(QCoreApplication::applicationPid())
                             .arg(m_delivered);
    const QString tmpPath = maildir(user) + QStringLiteral("/tmp/") + name;
    const QString newPath = maildir(user) + QStringLiteral("/new/") + name;
    const Identities &ids = identities();

    // Written in tmp/ and moved into new/ in one step, as a delivery agent
    // does, so the server never sees half a message.
    QFile file(tmpPath);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
              && (!ids.asRoot || ::fchown(file.handle(), ids.internal.uid, ids.internal.gid) == 0)
              && ::fchmod(file.handle(), 0600) == 0
              && file.write(rfc822) == rfc822.size() && file.flush();
    file.close();
    ok = ok && ::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(newPath).constData()) == 0;
    if (!ok) {
        QFile::remove(tmpPath);
        m_error = QStringLiteral("addMessage: cannot deliver to \"%1\"").arg(user);
    }
    return ok;
}

bool DovecotFixture::addMessageFile(const QString &user, const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("addMessageFile: cannot read %1: %2").arg(filePath, file.errorString());
        return false;
    }
    return addMessage(user, file.readAll());
}

QList<QByteArray> DovecotFixture::messages(const QString &user) const
{
    struct Entry
    {
        qint64 stamp;
        QString base;
        QString filePath;
    };
    // The server moves a message from new/ to cur/, renames it when its
    // flags change and unlinks it when it is expunged, while this reads: a
    // name listed may be gone by the time it is opened, and a message moved
    // between the two listings may show twice. A reading in which a listed
    // file could not be opened is made again, and each message counts once.
    for (int essai = 0;; ++essai) {
        QList<Entry> entries;
        QSet<QString> vus;
        for (const char *sub : {"new", "cur"}) {
            const QDir dir(maildir(user) + QLatin1Char('/') + QLatin1String(sub));
            for (const QFileInfo &info : dir.entryInfoList(QDir::Files)) {
                // In cur/ the server appends ":2,<flags>" to the delivered name.
                const QString base = info.fileName().section(QLatin1Char(':'), 0, 0);
                if (vus.contains(base))
                    continue;
                vus.insert(base);
                entries.append({base.section(QLatin1Char('.'), 0, 0).toLongLong(), base, info.filePath()});
            }
        }
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            return a.stamp != b.stamp ? a.stamp < b.stamp : a.base < b.base;
        });
        QList<QByteArray> out;
        bool complet = true;
        for (const Entry &e : entries) {
            QFile file(e.filePath);
            if (!file.open(QIODevice::ReadOnly)) {
                complet = false;
                break;
            }
            out.append(file.readAll());
        }
        if (complet || essai >= 50)
            return out;
    }
}

QString DovecotFixture::caCertificatePath() const
{
    QString ignored;
    ensureCertificate(&ignored);
    return path(QStringLiteral("tls/cert.pem"));
}

QList<QSslCertificate> DovecotFixture::caCertificates() const
{
    return QSslCertificate::fromPath(caCertificatePath(), QSsl::Pem);
}

bool DovecotFixture::ensureCertificate(QString *why) const
{
    const QString cert = path(QStringLiteral("tls/cert.pem"));
    const QString key = path(QStringLiteral("tls/key.pem"));
    if (m_certMade && QFile::exists(cert) && QFile::exists(key))
        return true;
    if (!m_dir.isValid()) {
        *why = QStringLiteral("no temp folder to make the certificate in");
        return false;
    }
    if (!MakeSelfSignedCertificate(cert, key, why))
        return false;
    m_certMade = true;
    return true;
}

namespace {

// The accounts this machine's server runs as, as the config takes them.
DovecotFixture::ServerAccounts serverAccounts()
{
    const Identities &ids = identities();
    DovecotFixture::ServerAccounts a;
    a.asRoot = ids.asRoot;
    a.login = ids.login.name;
    a.internal = ids.internal.name;
    a.group = ids.group;
    a.uid = ids.internal.uid;
    a.gid = ids.internal.gid;
    return a;
}

// A value for the config as Dovecot's parser reads it back whole: quoted,
// its backslashes and quotes escaped. Unquoted, a "#" in a name would start
// a comment.
QString quoted(const QByteArray &value)
{
    QString v = QString::fromLocal8Bit(value);
    v.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

} // namespace

QString DovecotFixture::configText(const QString &dir, quint16 pop3Port, quint16 pop3sPort,
                                   const ServerAccounts &accounts)
{
    // Filled in by name: the text is full of Dovecot's own %-variables.
    QString conf = QStringLiteral(
        "# A private test instance: every path is inside this folder, and it\n"
        "# listens on the loopback address only.\n"
        "base_dir = @DIR@/run\n"
        "state_dir = @DIR@/state\n"
        "log_path = @DIR@/dovecot.log\n"
        "listen = 127.0.0.1\n"
        "protocols = pop3\n"
        "\n"
        "# Started as root, logins run unprivileged and mail is the dovecot\n"
        "# account's; started by anyone else, every process is that user's.\n"
        "# Names may hold spaces (\"domain users\" on a machine joined to a\n"
        "# directory): quoted here, and the userdb takes numbers, since its\n"
        "# arguments are split at spaces.\n"
        "default_login_user = @LOGIN@\n"
        "default_internal_user = @INTERNAL@\n"
        "default_internal_group = @GROUP@\n"
        "first_valid_uid = 1\n"
        "\n"
        "auth_mechanisms = plain login apop\n"
        "disable_plaintext_auth = no\n"
        "auth_verbose = yes\n"
        "# A refused password answers at once, and the attempts after it are not\n"
        "# held back either (no penalty socket, no penalty): tests need not wait.\n"
        "auth_failure_delay = 0\n"
        "passdb {\n"
        "  driver = passwd-file\n"
        "  args = scheme=PLAIN username_format=%u @DIR@/passwd\n"
        "}\n"
        "userdb {\n"
        "  driver = static\n"
        "  args = uid=@UID@ gid=@GID@ home=@DIR@/mail/%u\n"
        "}\n"
        "mail_location = maildir:~\n"
        "pop3_uidl_format = %08Xu%08Xv\n"
        "\n"
        "ssl = yes\n"
        "ssl_cert = <@DIR@/tls/cert.pem\n"
        "ssl_key = <@DIR@/tls/key.pem\n"
        "ssl_min_protocol = TLSv1.2\n"
        "\n"
        "service anvil {\n"
        "@CHROOT@"
        "  unix_listener anvil-auth-penalty {\n"
        "    mode = 0\n"
        "  }\n"
        "}\n"
        "service pop3-login {\n"
        "@CHROOT@"
        "  inet_listener pop3 {\n"
        "    address = 127.0.0.1\n"
        "    port = @POP3@\n"
        "  }\n"
        "  inet_listener pop3s {\n"
        "    address = 127.0.0.1\n"
        "    port = @POP3S@\n"
        "    ssl = yes\n"
        "  }\n"
        "}\n");
    return conf.replace(QLatin1String("@DIR@"), dir)
        .replace(QLatin1String("@POP3@"), QString::number(pop3Port))
        .replace(QLatin1String("@POP3S@"), QString::number(pop3sPort))
        .replace(QLatin1String("@LOGIN@"), quoted(accounts.login))
        .replace(QLatin1String("@INTERNAL@"), quoted(accounts.internal))
        .replace(QLatin1String("@GROUP@"), quoted(accounts.group))
        .replace(QLatin1String("@UID@"), QString::number(accounts.uid))
        .replace(QLatin1String("@GID@"), QString::number(accounts.gid))
        // Only root may chroot: otherwise these services stay where they are.
        .replace(QLatin1String("@CHROOT@"), accounts.asRoot ? QString() : QStringLiteral("  chroot =\n"));
}

bool DovecotFixture::writeConfig() const
{
    QSaveFile file(path(QStringLiteral("dovecot.conf")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(configText(m_dir.path(), m_pop3Port, m_pop3sPort, serverAccounts()).toUtf8());
    return file.commit();
}

QString DovecotFixture::logTail(int lines) const
{
    QFile log(path(QStringLiteral("dovecot.log")));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no dovecot log)");
    const QList<QByteArray> all = log.readAll().split('\n');
    const qsizetype from = std::max<qsizetype>(0, all.size() - lines - 1);
    QStringList tail;
    for (qsizetype i = from; i < all.size(); ++i)
        tail << QString::fromUtf8(all.at(i));
    return tail.join(QLatin1Char('\n')).trimmed();
}

bool DovecotFixture::fail(const QString &message, bool withLog)
{
    m_error = message;
    if (withLog)
        m_error += QStringLiteral("\n--- dovecot log (end) ---\n") + logTail();
    return false;
}

bool DovecotFixture::launch(QString *why, bool *portTaken)
{
    *portTaken = false;
    if (!writeConfig()) {
        *why = QStringLiteral("cannot write the dovecot config");
        return false;
    }
    QProcess dovecot;
    dovecot.setProcessChannelMode(QProcess::MergedChannels);
    dovecot.start(dovecotProgram(), {QStringLiteral("-c"), path(QStringLiteral("dovecot.conf"))});
    const bool finished = dovecot.waitForFinished(15000);
    const QString output = QString::fromLocal8Bit(dovecot.readAll()).trimmed();
    if (!finished || dovecot.exitStatus() != QProcess::NormalExit || dovecot.exitCode() != 0) {
        if (!finished) {
            dovecot.kill();
            dovecot.waitForFinished(1000);
        }
        *portTaken = output.contains(QLatin1String("Address already in use"));
        *why = QStringLiteral("dovecot did not start (exit %1): %2").arg(dovecot.exitCode()).arg(output);
        return false;
    }
    return true;
}

qint64 DovecotFixture::masterPid() const
{
    // Written by the daemonised master, a moment after the command returns.
    QFile pidFile(path(QStringLiteral("run/master.pid")));
    return pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
}

bool DovecotFixture::waitUntilReady(QString *why) const
{
    const QList<QSslCertificate> cas = caCertificates();
    bool plainReady = false;
    bool tlsReady = false;
    // Generous: a busy machine starts Dovecot's processes slowly.
    QDeadlineTimer deadline(30000);
    for (;;) {
        plainReady = plainReady || probe(host(), m_pop3Port, false, cas, why);
        tlsReady = tlsReady || probe(host(), m_pop3sPort, true, cas, why);
        if (plainReady && tlsReady)
            return true;
        const qint64 pid = masterPid();
        if (pid > 0 && !processAlive(pid)) {
            *why = QStringLiteral("dovecot exited during start-up");
            return false;
        }
        if (deadline.hasExpired()) {
            *why = QStringLiteral("dovecot not ready after 30 s: ") + *why;
            return false;
        }
        QThread::msleep(50);
    }
}

bool DovecotFixture::start()
{
    if (m_running)
        return true;
    m_error.clear();
    if (!available())
        return fail(unavailableReason());
    if (!m_dir.isValid())
        return fail(QStringLiteral("cannot make a temp folder: %1").arg(m_dir.errorString()));
    if (!m_badUsers.isEmpty())
        return fail(QStringLiteral("user names the server would refuse: %1").arg(m_badUsers.join(QLatin1String(", "))));
    QString why;
    if (!ensureCertificate(&why))
        return fail(why);
    if (!QDir().mkpath(path(QStringLiteral("state"))) || !writePasswd())
        return fail(QStringLiteral("cannot prepare %1").arg(m_dir.path()));
    for (const QString &user : m_users.keys()) {
        if (!ensureMaildir(user))
            return fail(QStringLiteral("cannot make the Maildir of \"%1\"").arg(user));
    }

    // Ports are free when asked for, but another test may take one before
    // the server binds it: then try again with others. A restart first tries
    // the ports it had, so clients set up before stop() still reach it.
    QFile::remove(path(QStringLiteral("run/master.pid")));   // left by a killed master, if any
    bool launched = false;
    for (int attempt = 0; attempt < 5 && !launched; ++attempt) {
        if (m_pop3Port == 0 || m_pop3sPort == 0) {
            m_pop3Port = FreePort();
            do
                m_pop3sPort = FreePort();
            while (m_pop3sPort == m_pop3Port);
        }
        bool portTaken = false;
        launched = launch(&why, &portTaken);
        if (!launched && !portTaken)
            break;
        if (!launched)
            m_pop3Port = m_pop3sPort = 0;
    }
    if (!launched)
        return fail(why, true);
    m_running = true;
    const bool ready = waitUntilReady(&why);
    m_masterPid = masterPid();
    if (!ready) {
        stop();
        return fail(why, true);
    }
    return true;
}

void DovecotFixture::stop()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_masterPid <= 0)
        m_masterPid = masterPid();
    QProcess dovecot;
    dovecot.setProcessChannelMode(QProcess::MergedChannels);
    dovecot.start(dovecotProgram(), {QStringLiteral("-c"), path(QStringLiteral("dovecot.conf")), QStringLiteral("stop")});
    // The master must be gone before the temp folder goes; its children
    // go with it. The stop command waits too, but also for the exited
    // master to be reaped, which some container inits do late: watch the
    // master ourselves rather than wait for that.
    if (m_masterPid > 0) {
        if (!waitGone(m_masterPid, 15000) && isDovecotProcess(m_masterPid)) {
            ::kill(pid_t(m_masterPid), SIGKILL);
            waitGone(m_masterPid, 2000);
        }
        dovecot.waitForFinished(300);
    } else {
        dovecot.waitForFinished(20000);
    }
    if (dovecot.state() != QProcess::NotRunning) {
        dovecot.kill();
        dovecot.waitForFinished(1000);
    }
    m_masterPid = 0;
}

} // namespace testsupport
