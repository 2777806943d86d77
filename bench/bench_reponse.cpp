// LIBS: sordane_ui_reply
// An answer to all on a message whose To header is hostile: 1 MB of nested
// display-name brackets ("<<x" repeated, then the ">"), and 1 MB of ordinary
// addresses with display names. Measured: the compose window's To and Cc as
// the reply command fills them (display names dropped, then the list fitted
// into its field). The time grows with the header's size, not its square.

#include "ui/reply/ReglesReponse.h"
#include "util/Fncts.h"

#include <benchmark/benchmark.h>

namespace {

QString enTete(int genre, int taille)
{
    QString t;
    if (genre == 0) {
        while (t.size() < taille / 2)
            t += QStringLiteral("<<x");
        t += QString(t.size() / 3 * 2, QLatin1Char('>'));
    } else {
        for (int i = 0; t.size() < taille; ++i)
            t += QStringLiteral("Nom Prénom %1 <adresse%1@exemple.org>, ").arg(i);
    }
    return t;
}

void BM_RepondreATous(benchmark::State &state)
{
    const QString destA = enTete(int(state.range(0)), 1 << 20);
    Reponse::Commande c;
    c.issue = Reponse::Issue::Fenetre;
    c.Destinataire = QStringLiteral("Ann <ann@exemple.org>");
    c.Copies = Reponse::CopiesATous(destA, QStringLiteral("bob@exemple.org"));
    const QList<FicheCpte> comptes(1);
    for (auto _ : state) {
        const Reponse::Champs f = Reponse::ChampsCompose(c, comptes);
        benchmark::DoNotOptimize(Reponse::AdressesRemplies(f.Cc));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * destA.size() * 2);
}

} // namespace

BENCHMARK(BM_RepondreATous)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
