// LIBS: sordane_ui_history sordane_ui_main sordane_testsupport
// What one message with a huge field costs the shown window: the message
// taken in by the program's own intake into the real main window (its row
// appended and painted, its text shown), a click on its row (the text shown
// again), and the history window opened on its history record. Each figure
// is the wall-clock time the event loop was held, from the answer to the
// next command. The block list holds words found all over the fields.
// Goal: at most 0.3 s each, whatever the message holds.

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "message/EnregHist.h"
#include "platform/MimeMessage.h"
#include "platform/SoundPlayer.h"
#include "platform/UiServices.h"
#include "runs/RunsMess.h"
#include "support/MessagesHostiles.h"
#include "ui/history/WinLog.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/VuesListes.h"
#include "ui/main/WinMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype Taille = 1000 * 1000;

// Runs the event loop until nothing is left to do (paints included).
void Vider()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

WinMain *Fenetre()
{
    static QTemporaryDir *portable = [] {
        auto *d = new QTemporaryDir;
        QDir(d->path()).mkdir(QStringLiteral("SordanePrefs"));
        return d;
    }();
    if (!WinMain::Exists()) {
        WinMain::SetLieuxPrefs(portable->path(), QString());
        WinMain *w = WinMain::Instance();
        while (!Fncts::DrapMenu)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        FicheCpte c;
        c.UserCpte = QStringLiteral("Compte");
        c.UserEmail = QStringLiteral("moi@ici.test");
        w->Comptes = {c};
        w->Liste().VerifDest = false;
        // Words found all over the huge fields: thousands of coloured ranges.
        w->Liste().Bloquer().Remplacer({QStringLiteral("mots"), QStringLiteral("dupont"), QStringLiteral("abcde"),
                                        QStringLiteral("utf-8"), QString::fromLatin1(testsupport::FinDuChamp)});
        w->show();
        Vider();
    }
    return WinMain::Instance();
}

RunsMess &Runs()
{
    return dynamic_cast<MoteurRunsWinMain &>(WinMain::Moteur()).Runs();
}

// The answer to a TOP taken in as the retrieval does; the row's index.
int Recevoir(WinMain *w, const QByteArray &brut)
{
    RunsMess &runs = Runs();
    w->Etat.ReceptEnCours = true;
    w->Etat.SupprOn = false;
    w->Etat.CpteActuel = 0;
    ++w->Liste().NoMessage;
    runs.IdMessage = w->Liste().NoMessage;
    runs.TCPSocketPop3_TopLinesRetrieved(runs.IdMessage, platform::MimeMessage(brut));
    w->Liste().NbTousMess = w->Liste().Lignes().ListCount();
    return w->Liste().Lignes().ListCount() - 1;
}

// One ordinary message taken in, shown and recorded in the history window,
// so that loading fonts, converters and windows is paid before any figure.
void Echauffer()
{
    WinMain *w = Fenetre();
    Recevoir(w, QByteArrayLiteral("From: a@b.test\r\nTo: moi@ici.test\r\nSubject: Bonjour\r\n\r\nCorps\r\n"));
    Vider();
    AppSt()->HistMessSupp = QStringLiteral("Objet : Bonjour\r\n");
    WinLog::Instance();
    Vider();
    WinLog::Instance()->close();
    Vider();
}

void Affichage(benchmark::State &state, const QByteArray &brut)
{
    WinMain *w = Fenetre();
    QElapsedTimer t;
    double intake = 0, clic = 0, historique = 0;
    for (auto _ : state) {
        t.start();
        const int r = Recevoir(w, brut);
        Vider();
        intake = std::max(intake, double(t.nsecsElapsed()) / 1e6);

        Fncts::DrapMenu = true;
        VueListeMessages *v = w->ListBoxMessages();
        const QPoint point = v->visualRect(v->model()->index(r, ColObjet)).center();
        t.start();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, point);
        Vider();
        clic = std::max(clic, double(t.nsecsElapsed()) / 1e6);

        const TableMess &fiches = Runs().FicheMessTable();
        const FicheMess &f = fiches.At(fiches.Count() - 1);
        AppSt()->HistMessSupp = ConstruireEnregHist(f, w->Liste().Lignes().Cell(r, ColDe),
                                                   w->Liste().Lignes().Cell(r, ColObjet),
                                                   QStringLiteral("lundi 3 juin 2024   10:00:00"));
        t.start();
        WinLog::Instance();
        Vider();
        historique = std::max(historique, double(t.nsecsElapsed()) / 1e6);
        WinLog::Instance()->close();
        Vider();
    }
    state.counters["releve_ms"] = intake;
    state.counters["clic_ms"] = clic;
    state.counters["historique_ms"] = historique;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Ressources::SetFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../Sordane Resources"));
    platform::SoundPlayer::instance().setSilent(true);
    platform::UiRecorder ui;
    AppState etat;
    etat.CreerTabEncod();
    Echauffer();
    for (const testsupport::MessageHostile &m : testsupport::MessagesHostiles(Taille)) {
        benchmark::RegisterBenchmark(("affichage 1MB/" + std::string(m.nom)).c_str(), Affichage, m.brut)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (WinMain::Exists())
        delete WinMain::Instance();
    return 0;
}
