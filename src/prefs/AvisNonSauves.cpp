#include "prefs/AvisNonSauves.h"

#include "prefs/PrefsFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace Prefs {

namespace {

// A descriptor closed when it goes out of scope.
class Descripteur
{
public:
    explicit Descripteur(int fd) : m_fd(fd) {}
    ~Descripteur()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descripteur(const Descripteur &) = delete;
    Descripteur &operator=(const Descripteur &) = delete;
    int fd() const { return m_fd; }
    int rendre()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

QByteArray NomAvis()
{
    return QFile::encodeName(NomAvisNonSauves.toString());
}

// Calls a getpw*_r/getgr*_r style `lire(tampon, taille)` again with a larger
// buffer while it answers ERANGE; its last answer.
template<typename Lire>
int AvecTampon(std::vector<char> &tampon, Lire lire)
{
    int err;
    while ((err = lire(tampon.data(), tampon.size())) == ERANGE && tampon.size() < (1u << 24))
        tampon.resize(tampon.size() * 2);
    return err;
}

// Whether the user is the only person in group `gid`: nobody else is listed
// in it, and it is no other account's own group. Distributions that give
// each user a group of their own (and a umask of 002) make the user's
// folders writable by that group: nobody else can write them. A group that
// cannot be looked up counts as shared.
bool GroupeDeLUtilisateurSeul(gid_t gid)
{
    const uid_t moi = ::getuid();
    std::vector<char> tampon(16384);
    passwd pw;
    passwd *lu = nullptr;
    AvecTampon(tampon, [&](char *t, size_t n) { return ::getpwuid_r(moi, &pw, t, n, &lu); });
    if (!lu)
        return false;
    const QByteArray monNom = pw.pw_name;
    group gr;
    group *trouve = nullptr;
    AvecTampon(tampon, [&](char *t, size_t n) { return ::getgrgid_r(gid, &gr, t, n, &trouve); });
    if (!trouve)
        return false;
    for (char **membre = gr.gr_mem; membre && *membre; ++membre)
        if (monNom != *membre)
            return false;
    // Another account whose own group it is. Only the normal end of the
    // accounts (ENOENT) ends the scan with "alone": an account base that
    // could not be read to its end may hold the one that shares the group.
    bool seul = true;
    ::setpwent();
    for (;;) {
        const int err = AvecTampon(tampon, [&](char *t, size_t n) { return ::getpwent_r(&pw, t, n, &lu); });
        if (err == ENOENT && !lu)
            break;
        if (err != 0 || !lu) {
            seul = false;
            break;
        }
        if (pw.pw_gid == gid && pw.pw_uid != moi) {
            seul = false;
            break;
        }
    }
    ::endpwent();
    return seul;
}

// Whether the folder open as `fd` carries an extended POSIX access ACL. Its
// group bits then show the ACL's mask, not the owning group's rights: an
// entry for another person or group may write while the owning group is
// the user's alone. A minimal ACL is kept as the mode bits alone, so the
// attribute exists only for an extended one. A system or file system
// without ACLs has none; any other answer counts as one.
bool AclEtendue(int fd)
{
    if (::fgetxattr(fd, "system.posix_acl_access", nullptr, 0) >= 0)
        return true;
    return errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP;
}

// Nobody but the user may add, remove or swap a name in the folder open as
// `fd`, of status `st`: neither others, nor a group with anyone else in it,
// nor anyone an access ACL names.
bool PersonneDAutreNEcrit(int fd, const struct stat &st)
{
    if (st.st_uid != ::getuid() || (st.st_mode & S_IWOTH) != 0)
        return false;
    if ((st.st_mode & S_IWGRP) == 0)
        return true;
    return !AclEtendue(fd) && GroupeDeLUtilisateurSeul(st.st_gid);
}

// The folder of a place, opened as it is, never through a link in its place,
// and kept only when it is the user's own and nobody else may add, remove or
// swap a name in it (a group of the user's alone may): what lies there under
// the notice's name is then the user's alone. With `creer`, a missing folder
// is made, private. -1 when the place will not do.
int OuvrirLieu(const QString &lieu, bool creer)
{
    if (lieu.isEmpty())
        return -1;
    const QByteArray chemin = QFile::encodeName(QDir::cleanPath(QFileInfo(lieu).absoluteFilePath()));
    if (creer) {
        struct stat st;
        if (::lstat(chemin.constData(), &st) != 0 && errno == ENOENT) {
            QDir().mkpath(QFileInfo(lieu).absolutePath());
            ::mkdir(chemin.constData(), 0700);
        }
    }
    Descripteur dossier(::open(chemin.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (dossier.fd() < 0 || ::fstat(dossier.fd(), &st) != 0 || !S_ISDIR(st.st_mode)
        || !PersonneDAutreNEcrit(dossier.fd(), st))
        return -1;
    return dossier.rendre();
}

enum class Trouve { Rien, Avis, Autre };

// What lies under the notice's name in the open folder `dossier`: nothing, a
// notice (a plain file of this user's; its bytes in `octets`), or anything
// else — a link, which is not followed, a folder, a pipe, another user's
// file. The checks are made on the descriptor opened, not on the name.
Trouve LireAvis(int dossier, QByteArray *octets)
{
    Descripteur f(::openat(dossier, NomAvis().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (f.fd() < 0)
        return errno == ENOENT ? Trouve::Rien : Trouve::Autre;
    struct stat st;
    if (::fstat(f.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
        return Trouve::Autre;
    octets->clear();
    char tampon[8192];
    for (;;) {
        const ssize_t n = ::read(f.fd(), tampon, sizeof tampon);
        if (n == 0)
            return Trouve::Avis;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Trouve::Autre;
        octets->append(tampon, n);
    }
}

bool ToutEcrire(int fd, const QByteArray &octets)
{
    qsizetype fait = 0;
    while (fait < octets.size()) {
        const ssize_t n = ::write(fd, octets.constData() + fait, size_t(octets.size() - fait));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        fait += n;
    }
    return true;
}

// Writes the notice into the open folder `dossier`: a new file under a name
// of its own, created there and never reached through a link, then renamed
// onto the notice's name. The rename replaces whatever holds that name
// by then — a link itself, never what it points to — and the notice is
// never seen half-written.
bool EcrireAvis(int dossier, const QByteArray &octets)
{
    QByteArray temp;
    int fd = -1;
    for (int essai = 0; essai < 8 && fd < 0; ++essai) {
        temp = '.' + NomAvis() + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        fd = ::openat(dossier, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = ToutEcrire(fd, octets) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::renameat(dossier, temp.constData(), dossier, NomAvis().constData()) == 0;
    if (!ok)
        ::unlinkat(dossier, temp.constData(), 0);
    else
        ::fsync(dossier);
    return ok;
}

} // namespace

QStringList LieuxAvis(const AppState &app)
{
    QStringList lieux;
    const QString dossier = DossierPrefReel(app);
    if (!dossier.isEmpty())
        lieux << dossier;
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!donnees.isEmpty())
        lieux << QDir(donnees).filePath(QStringLiteral("Sordane"));
    // The temporary folder is everybody's: the notice goes to a folder of
    // this user's own inside it.
    lieux << QDir(QDir::tempPath()).filePath(QStringLiteral("Sordane-%1").arg(::getuid()));
    return lieux;
}

QString TexteAvisNonSauves(const QStringList &fichiers, const QDateTime &quand)
{
    QString texte = QStringLiteral("When the system asked Sordane to quit (%1), these files could not be saved; "
                                   "they still hold what they held before that session's changes:")
                        .arg(TexteDateSQL(quand));
    for (const QString &f : fichiers)
        texte += QStringLiteral("\r\n") + QDir::toNativeSeparators(f);
    return texte + QStringLiteral("\r\n");
}

QString EcrireAvisNonSauves(const QStringList &lieux, const QStringList &fichiers, const QDateTime &quand,
                            const std::function<void(const QString &)> &avantEcriture)
{
    const QByteArray avis = TexteAvisNonSauves(fichiers, quand).toUtf8();
    for (const QString &lieu : lieux) {
        const Descripteur dossier(OuvrirLieu(lieu, true));
        if (dossier.fd() < 0)
            continue;
        // A notice not shown yet is kept, before this one; anything else
        // under its name leaves the place to the next.
        QByteArray octets;
        const Trouve trouve = LireAvis(dossier.fd(), &octets);
        if (trouve == Trouve::Autre)
            continue;
        if (trouve == Trouve::Avis)
            octets += "\r\n";
        const QString chemin = QDir(lieu).filePath(NomAvisNonSauves.toString());
        if (avantEcriture)
            avantEcriture(chemin);
        if (EcrireAvis(dossier.fd(), octets + avis))
            return chemin;
    }
    return QString();
}

QString LireAvisNonSauves(const QStringList &lieux, const std::function<void(const QString &)> &avantLecture)
{
    QStringList textes;
    for (const QString &lieu : lieux) {
        const Descripteur dossier(OuvrirLieu(lieu, false));
        if (dossier.fd() < 0)
            continue;
        if (avantLecture)
            avantLecture(QDir(lieu).filePath(NomAvisNonSauves.toString()));
        QByteArray octets;
        if (LireAvis(dossier.fd(), &octets) != Trouve::Avis)
            continue;
        // Nobody else can put anything under the name in this folder: what
        // is removed is the notice just read.
        ::unlinkat(dossier.fd(), NomAvis().constData(), 0);
        QString t = QString::fromUtf8(octets).trimmed();
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (!t.isEmpty() && !textes.contains(t))
            textes << t;
    }
    return textes.join(QStringLiteral("\n\n"));
}

} // namespace Prefs
