/*
 * Resolves the build, source and resource folders from environment variables, falling back to the
 * current directory, and builds throw-away copies of the program from them. PortableCopy copies
 * the built executable, its permissions and its whole resource tree into a QTemporaryDir and
 * creates an empty prefs folder there, so the copy runs apart from the installed program. CopyTree
 * and FreePort are small helpers the fixtures use on their own.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

namespace testsupport {

namespace {
// A variable that is set but empty counts as unset and gives the fallback.
QString envDir(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
} // namespace

QString BuildDir() { return envDir("SORDANE_BUILD_DIR", QDir::currentPath()); }
QString SourceDir() { return envDir("SORDANE_SOURCE_DIR", QDir::currentPath()); }
QString ResourceDir() { return envDir("SORDANE_RESOURCE_DIR", BuildDir() + QStringLiteral("/Sordane Resources")); }

bool CopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // Hidden entries are included so dotfiles in the resource folder are copied too.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = QDir(to).filePath(rel);
        const QFileInfo info(src);
        if (info.isDir()) {
            if (!QDir().mkpath(dst))
                return false;
        } else if (!QFile::copy(src, dst)) {
            return false;
        }
    }
    return true;
}

PortableCopy::PortableCopy(const QString &exeName) : m_exeName(exeName)
{
    if (!m_dir.isValid())
        return;
    const QString exe = BuildDir() + QStringLiteral("/Sordane");
    // The && chain stops at the first failed step and leaves m_ok false; the permissions are
    // copied so the copy stays executable.
    m_ok = QFile::copy(exe, executable())
           && QFile::setPermissions(executable(), QFile::permissions(exe))
           && CopyTree(ResourceDir(), resourceFolder())
           && QDir().mkpath(prefsFolder());
}

QString PortableCopy::executable() const { return m_dir.filePath(m_exeName); }
QString PortableCopy::prefsFolder() const { return m_dir.filePath(QStringLiteral("SordanePrefs")); }
QString PortableCopy::resourceFolder() const { return m_dir.filePath(m_exeName + QStringLiteral(" Resources")); }

quint16 FreePort()
{
    QTcpServer server;
    // Port 0 lets the system pick any free port; 0 is returned if listening fails.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    // The server closes when the function returns, freeing the port for the caller.
    return server.serverPort();
}

} // namespace testsupport
