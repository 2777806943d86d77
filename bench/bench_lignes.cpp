// LIBS: sordane_ui_main
// Rows added to the shown main window during a retrieval: 10 000 messages,
// each taken in as the intake does (row and record, classification shown in
// the message text with its coloured words, the dot, the list scrolled to
// the new row), then the event loop runs once (the list and the text are
// painted). The figures are the longest time the event loop was held for one
// row, the 99.9th percentile and the number of rows above 16 ms (a loaded
// machine preempts now and then). Target: at most 16 ms.

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "ui/main/ListeRemplie.h"
#include "ui/main/WinMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int NbLignes = 10000;

void BM_AjoutLignesPendantReleve(benchmark::State &state)
{
    platform::UiRecorder ui;
    for (auto _ : state) {
        AppState app;
        app.MotsGras = true;
        WinMain win;
        ListeRemplie liste(win);
        QStringList bloquer, passer;
        for (int i = 0; i < 500; ++i)
            bloquer << QStringLiteral("bloque%1").arg(i);
        for (int i = 0; i < 100; ++i)
            passer << QStringLiteral("passe%1").arg(i);
        bloquer << QStringLiteral("viagra");
        passer << QStringLiteral("facture");
        win.Liste().Bloquer().Remplacer(bloquer);
        win.Liste().Passer().Remplacer(passer);
        win.show();
        QCoreApplication::processEvents();
        Fncts::DrapMenu = false; // a run is on

        QString corps;
        for (int l = 0; l < 60; ++l)
            corps += QStringLiteral("Ligne %1 du message, avec une facture et un peu de viagra dedans.\r\n").arg(l);
        std::vector<qint64> durees;
        durees.reserve(NbLignes);
        QElapsedTimer t;
        for (int i = 0; i < NbLignes; ++i) {
            MessageFactice m;
            m.de = QStringLiteral("Expéditeur %1 <e%1@exemple.test>").arg(i);
            m.objet = QStringLiteral("Message numéro %1").arg(i);
            m.corps = corps;
            t.start();
            const int r = liste.Ajouter(m);
            const ResultatClassif res = win.Liste().isSpam(r, true, false, false);
            win.AfficherMessage(res.affichage);
            win.Liste().PtitRond = res.etat;
            win.RefreshPtitRond();
            win.Liste().Lignes().SetScrollPosition(r + 1);
            QCoreApplication::processEvents();
            durees.push_back(t.nsecsElapsed());
        }
        const qint64 total = std::accumulate(durees.begin(), durees.end(), qint64(0));
        std::sort(durees.begin(), durees.end());
        state.counters["pire_ms"] = double(durees.back()) / 1e6;
        state.counters["p999_ms"] = double(durees.at(std::size_t(NbLignes * 999 / 1000))) / 1e6;
        state.counters["moyenne_ms"] = double(total) / NbLignes / 1e6;
        state.counters["au_dela_16ms"] =
            double(durees.end() - std::upper_bound(durees.begin(), durees.end(), qint64(16000000)));
        state.counters["lignes"] = NbLignes;
        Fncts::DrapMenu = true;
    }
}
BENCHMARK(BM_AjoutLignesPendantReleve)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Ressources::SetFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../Sordane Resources"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
