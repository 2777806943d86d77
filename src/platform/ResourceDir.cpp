/*
 * Finds the resource folder beside an executable, trying "<name> Resources" first and then
 * "Resources", and falls back to the first name.
 */
#include "platform/ResourceDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString ResourceDirFor(const QString &executablePath)
{
    const QFileInfo exe(executablePath);
    QString base = exe.fileName();
    // Example: "C:/App/Tool.EXE" gives the base "Tool", so the first candidate is "C:/App/Tool
    // Resources"; the suffix check ignores case.
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    const QDir beside = exe.absoluteDir();
    const QString named = beside.filePath(base + QLatin1String(" Resources"));
    if (QFileInfo(named).isDir())
        return named;
    const QString plain = beside.filePath(QStringLiteral("Resources"));
    if (QFileInfo(plain).isDir())
        return plain;
    return named;
}

QString ResourceDir()
{
    return ResourceDirFor(QCoreApplication::applicationFilePath());
}

} // namespace platform
