#include "app/App.h"
#include "app/SigTermWatcher.h"
#include "app/SingleInstance.h"
#include "core/FileTypes.h"
#include "core/Ouverture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The place of a folder that may not exist yet, written as it will read once
// it exists: its nearest existing parent with its links resolved, then the
// rest. The first launch, which creates the folder, and a later one then
// name the same running program.
QString lieuStable(const QString &dossier)
{
    QString reste;
    QString existant = QDir::cleanPath(QFileInfo(dossier).absoluteFilePath());
    while (!QFileInfo::exists(existant) && existant != QDir::rootPath()) {
        reste = QFileInfo(existant).fileName() + (reste.isEmpty() ? QString() : QLatin1Char('/') + reste);
        existant = QFileInfo(existant).path();
    }
    const QString base = QFileInfo(existant).canonicalFilePath();
    return reste.isEmpty() ? base : QDir(base).filePath(reste);
}

} // namespace

int main(int argc, char **argv)
{
    // The file kinds exist before the application object, as the choosers
    // may be asked for them by anything created after it.
    FileTypes::_Initialize();
    App app(argc, argv);

    // One running program per preferences folder: a second launch asks the
    // running one to come forward, and ends.
    const QString dossierPref =
        ReglesApp::ChoisirDossierPref(QCoreApplication::applicationDirPath(), ReglesApp::DossierSystemePrefs());
    SingleInstance instance(SingleInstance::ServerNameFor(lieuStable(dossierPref)));
    if (instance.start() == SingleInstance::Role::Secondary) {
        QObject::connect(&instance, &SingleInstance::handedOver, &app, &QCoreApplication::quit);
        return app.exec();
    }
    QObject::connect(&instance, &SingleInstance::showRequested, &app, &App::Event_Reouverture);

    // SIGTERM is a quit asked by the system.
    SigTermWatcher sigterm;
    QObject::connect(&sigterm, &SigTermWatcher::quitRequested, &app, &App::DemandeQuitSysteme);

    app.StartUp();
    return app.CodeDeSortie(app.exec());
}
