#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// Folders the build tells the tests about.
QString BuildDir();
QString SourceDir();
QString ResourceDir();

// A copy of the program in a temp folder, beside its own resource folder and
// its own portable "SordanePrefs", so nothing a test does touches the user's
// real preferences.
class PortableCopy
{
public:
    // `exeName` lets a test give the copy another file name.
    explicit PortableCopy(const QString &exeName = QStringLiteral("Sordane"));
    bool isValid() const { return m_ok; }
    QString folder() const { return m_dir.path(); }
    QString executable() const;
    QString prefsFolder() const;
    QString resourceFolder() const;

private:
    QTemporaryDir m_dir;
    QString m_exeName;
    bool m_ok = false;
};

// A free TCP port on 127.0.0.1 at the time of asking.
quint16 FreePort();

// Copies a folder tree; false on the first failure.
bool CopyTree(const QString &from, const QString &to);

} // namespace testsupport
