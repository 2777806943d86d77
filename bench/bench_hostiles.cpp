// LIBS: sordane_runs sordane_testsupport
// Messages of 1 MB built to hurt a decoder (floods of "=?", of encoded-word
// openings, of parts, of nested multiparts, of header lines, …): the time
// of the intake of each (MIME parse, decoding, record, classification, list
// row) and of the purge's identity check against a second TOP of 20 lines
// (parse included). Goal: a fraction of a second each.

#include "runs/BancRuns.h"
#include "message/FicheMess.h"
#include "support/MessagesHostiles.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype Taille = 1000 * 1000;

BancRuns &Banc()
{
    static BancRuns *b = [] {
        auto *banc = new BancRuns;
        banc->AjouterCompte(QStringLiteral("Compte"), QStringLiteral("127.0.0.1"), 1, QStringLiteral("u"),
                            QStringLiteral("p"));
        return banc;
    }();
    return *b;
}

void Intake(benchmark::State &state, const QByteArray &brut)
{
    BancRuns &b = Banc();
    for (auto _ : state) {
        b.Recevoir(platform::MimeMessage(brut));
    }
}

void Identite(benchmark::State &state, const QByteArray &brut)
{
    const platform::MimeMessage liste(brut);
    const QByteArray relu = testsupport::RelectureTop(brut, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(MemeMessage(liste, platform::MimeMessage(relu), 20));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const testsupport::MessageHostile &m : testsupport::MessagesHostiles(Taille)) {
        const std::string nom = std::string(m.nom);
        benchmark::RegisterBenchmark(("intake 1MB/" + nom).c_str(), Intake, m.brut)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("identite 1MB/" + nom).c_str(), Identite, m.brut)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
