// The message dialog and the file choosers: the flags around them and the
// choice of where a chooser starts. The showing itself is the UI service's.
#include "util/Fncts.h"

#include "core/FileTypes.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Fncts {

namespace {

// While a program dialog shows, the interface is not free; on every way out
// (an exception included) both flags get back the values they had.
class DialogFlags
{
public:
    DialogFlags() : m_menu(DrapMenu), m_diagBox(DrapDiagBox)
    {
        DrapDiagBox = true;
        DrapMenu = false;
    }
    ~DialogFlags()
    {
        DrapMenu = m_menu;
        DrapDiagBox = m_diagBox;
    }
    DialogFlags(const DialogFlags &) = delete;
    DialogFlags &operator=(const DialogFlags &) = delete;

private:
    bool m_menu;
    bool m_diagBox;
};

// The dialog filter lines of the file kinds named in `filter` (separated by
// ";"); a name that is no known kind is taken as a filter line itself.
QString dialogFilter(const QString &filter)
{
    QStringList lines;
    for (const QString &name : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = name.trimmed();
        if (const FileType *type = FileTypes::ByName(trimmed))
            lines << type->dialogFilter();
        else if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(QStringLiteral(";;"));
}

QString chooseFile(bool save, const QString &startItem, const QString &title, const QString &filter,
                   const QString &suggestedName)
{
    DialogFlags flags;
    const DepartChoix start = DepartChoixFichier(startItem, suggestedName);
    platform::FileChooserRequest request;
    request.save = save;
    request.title = title;
    request.filter = dialogFilter(filter);
    request.startFolder = start.dossier;
    request.suggestedName = save ? start.nom : QString();
    return platform::Ui().ChooseFile(request);
}

} // namespace

qint16 MyDialogBox(const QString &message, const QString &explanation, const QString &action,
                   const QString &cancel, const QString &alternate, qint16 icon, QObject *parent,
                   qint16 escapeAnswer)
{
    Q_UNUSED(parent);
    DialogFlags flags;
    if (action.isEmpty())
        platform::Ui().PlainMessage(QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    platform::MessageDialogRequest request;
    request.message = message.isEmpty() ? QStringLiteral(" ") : message;
    request.explanation = explanation;
    request.action = action;
    request.cancel = cancel;
    request.alternate = alternate;
    request.icon = icon;
    request.escapeAnswer = escapeAnswer;
    const qint16 answer = platform::Ui().MessageDialog(request);
    return (answer >= ReponseAucune && answer <= ReponseAutre) ? answer : qint16(ReponseAucune);
}

DepartChoix DepartChoixFichier(const QString &startItem, const QString &suggestedName)
{
    if (!startItem.isEmpty()) {
        if (DossPasPack_f(startItem))
            return {QDir::cleanPath(QFileInfo(startItem).absoluteFilePath()), suggestedName};
        const QFileInfo item(QDir::cleanPath(QFileInfo(startItem).absoluteFilePath()));
        if (!item.fileName().isEmpty())
            return {item.path(), item.fileName()};
    }
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        documents = QDir::currentPath();
    return {documents, suggestedName};
}

QString MyDialogLoad(const QString &startItem, const QString &title, const QString &filter, QObject *parent)
{
    Q_UNUSED(parent);
    return chooseFile(false, startItem, title, filter, QString());
}

QString MyDialogSave(const QString &startItem, const QString &title, const QString &filter,
                     const QString &suggestedName, QObject *parent)
{
    Q_UNUSED(parent);
    return chooseFile(true, startItem, title, filter, suggestedName);
}

} // namespace Fncts
