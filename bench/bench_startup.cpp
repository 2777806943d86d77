// LIBS: sordane_app sordane_prefs
// Start-up to the shown main window, with 1000 accounts in the preferences
// and a 10 MB history file: the application's open step, the main window's
// opening (preferences and history read), the 50 ms hand-over to the event
// loop and the end of start-up (word lists, the window shown). Target: under
// 300 ms. The opening alone is measured too.
#include "app/App.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "prefs/PrefsModel.h"
#include "ui/main/WinMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Set once by preparer before any benchmark runs and deleted at the end of main; nouveauLancement
// gives its path to the main window as the preferences location.
QTemporaryDir *g_dossier = nullptr;

// Writes the start-up inputs into the temporary folder: a preferences file of 1000 accounts,
// produced by the model's own Ecrire, and a history file of just over 10 MB.
void preparer()
{
    g_dossier = new QTemporaryDir;
    const QString prefs = g_dossier->filePath(QStringLiteral("SordanePrefs"));
    QDir().mkpath(prefs);

    Prefs::PrefsModel m;
    m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
    m.AppPassW.clear();
    for (int i = 0; i < 1000; ++i) {
        FicheCpte c = Prefs::CompteDefaut(QStringLiteral("Compte n° %1").arg(i));
        // Each account carries two addresses separated by a space, and a password with spaces and
        // a non-ASCII character, so the reader meets more than plain ASCII.
        c.UserEmail = QStringLiteral("user%1@exemple.test alias%1@exemple.test").arg(i);
        c.UserNameIn = QStringLiteral("user%1").arg(i);
        c.UserPassIn = QStringLiteral("mot de passe %1 €").arg(i);
        c.PopServer = QStringLiteral("pop%1.exemple.test").arg(i);
        c.UserNameOut = c.UserNameIn;
        c.UserPassOut = c.UserPassIn;
        c.SmtpServer = QStringLiteral("smtp%1.exemple.test").arg(i);
        m.Comptes << c;
    }
    QFile f(QDir(prefs).filePath(QStringLiteral("Sordane Prefs.txt")));
    f.open(QIODevice::WriteOnly);
    f.write(m.Ecrire());
    f.close();

    // Records of about 1 KB, each closed by its line of 89 stars.
    QByteArray enreg = "Taille : 12 Ko\r\nDe : expéditeur@exemple.test\r\nObjet : une offre à ne pas manquer\r\n\r\n";
    // Sizes count bytes of the literal, not characters; the loop stops at 900 bytes or more, then
    // the blank line and the 89 stars add 93 bytes.
    while (enreg.size() < 900)
        enreg += "Texte du message supprimé, avec des accents : é è à ç.\r\n";
    enreg += "\r\n" + QByteArray(89, '*') + "\r\n";
    QByteArray hist;
    // The loop stops only after passing 10 MiB, so the file can be one record longer; reserving
    // that much means no append reallocates.
    hist.reserve(10 * 1024 * 1024 + enreg.size());
    while (hist.size() < 10 * 1024 * 1024)
        hist += enreg;
    QFile h(QDir(prefs).filePath(QStringLiteral("Historic Removed Mess.txt")));
    h.open(QIODevice::WriteOnly);
    h.write(hist);
}

// Deletes any main window and resets the flags that StartUp and the wait loop test, so each
// iteration starts with no window and initProg false.
void nouveauLancement()
{
    if (WinMain::Exists())
        delete WinMain::Instance();
    App *app = TheApp();
    app->initProg = false;
    app->DrapOkQuit = false;
    Fncts::DrapMenu = false;
    WinMain::SetLieuxPrefs(g_dossier->path(), QString());
}

void BM_DemarrageJusquALaFenetre(benchmark::State &state)
{
    platform::UiRecorder ui;
    App *app = TheApp();
    for (auto _ : state) {
        state.PauseTiming();
        nouveauLancement();
        state.ResumeTiming();
        app->StartUp();
        // WaitForMoreEvents blocks until an event arrives, so the loop does not spin while
        // start-up's deferred steps wait; it needs both initProg set and the window visible.
        while (!(app->initProg && WinMain::Instance()->isVisible()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The counters are read from the window and the application after the last iteration, before
    // the final reset deletes the window.
    state.counters["comptes"] = double(WinMain::Instance()->Comptes.size());
    state.counters["histoire_Mo"] = double(app->HistMessSupp.toUtf8().size()) / (1024 * 1024);
    // Counts the message boxes and dialogs the UiRecorder caught during start-up.
    state.counters["messages"] = double(ui.plainMessages.size() + ui.dialogs.size());
    nouveauLancement();
}
// Real time and a fixed ten iterations, since most of the time is spent waiting on the event loop.
BENCHMARK(BM_DemarrageJusquALaFenetre)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Times only the WinMain::Instance call after each reset, without StartUp's open step, menu
// handlers or event loop.
void BM_OuvertureSeule(benchmark::State &state)
{
    platform::UiRecorder ui;
    for (auto _ : state) {
        state.PauseTiming();
        nouveauLancement();
        state.ResumeTiming();
        WinMain::Instance();
    }
    nouveauLancement();
}
BENCHMARK(BM_OuvertureSeule)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

// Order matters: file types and the App come before any window, preparer writes the files before
// the benchmarks run, and the main window is deleted before the folder and the App go away.
int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    Ressources::SetFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../Sordane Resources"));
    preparer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (WinMain::Exists())
        delete WinMain::Instance();
    delete g_dossier;
    return 0;
}
