/*
 * Sets up the application object. Construction gives it its names, the UI services and the problem
 * reporter, and destruction undoes them in reverse. Start-up builds the open step's tables and
 * then the main window.
 */
#include "core/App.h"

#include "core/Fncts.h"
#include "core/QtUiServices.h"
#include "core/Ressources.h"
#include "ui/main/WinMain.h"

namespace {
QtUiServices g_uiServices;
}

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Sordane"));
    setApplicationVersion(QStringLiteral("3.1.8"));
    setOrganizationName(QStringLiteral("Sordane"));
    platform::SetUi(&g_uiServices);
    Ressources::SetProblemReporter([](const QString &message) { platform::Ui().PlainMessage(message); });
}

App::~App()
{
    // The reporter is cleared before the UI pointer, since the reporter calls into the UI.
    Ressources::SetProblemReporter({});
    platform::SetUi(nullptr);
}

App *TheApp()
{
    return qobject_cast<App *>(QCoreApplication::instance());
}

void App::Event_Open()
{
    Fncts::DefAppEncod = QByteArrayLiteral("UTF-8");
    DefMailEncod = QByteArrayLiteral("UTF-16");
    CreerTabEncod();
    CreerTabCodes();
}

void App::StartUp()
{
    Event_Open();
    WinMain::Instance();
}
