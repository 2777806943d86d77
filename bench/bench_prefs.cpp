// LIBS: sordane_prefs
// Preferences file with 1000 accounts (build, parse, and a real save and load
// through the files) and the trim of a 10 MB history. Target: each under 50 ms.
#include "core/AppState.h"
#include "prefs/Historique.h"
#include "prefs/PrefsFichier.h"
#include "prefs/PrefsModel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds 1000 accounts whose strings mix accents, the euro sign, two addresses in one field and
// CRLF line breaks in the signature, so writing and reading cover escaping and multi-line values.
Prefs::PrefsModel Modele1000()
{
    Prefs::PrefsModel m;
    m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
    m.AppPassW = QStringLiteral("Sésame");
    for (int i = 0; i < 1000; ++i) {
        FicheCpte c;
        c.UserCpte = QStringLiteral("Compte n° %1").arg(i);
        c.UserEmail = QStringLiteral("user%1@exemple.test alias%1@exemple.test").arg(i);
        c.UserNameIn = QStringLiteral("user%1").arg(i);
        c.UserPassIn = QStringLiteral("mot de passe %1 €").arg(i);
        c.PopServer = QStringLiteral("pop%1.exemple.test").arg(i);
        c.UserNameOut = c.UserNameIn;
        c.UserPassOut = c.UserPassIn;
        c.SmtpServer = QStringLiteral("smtp%1.exemple.test").arg(i);
        c.Signatur = QStringLiteral("--\r\nEnvoyé depuis le compte %1\r\nAu revoir").arg(i);
        m.Comptes << c;
    }
    return m;
}

class App1000 : public AppState
{
public:
    // Points the state at the temporary folder and fixes today's date before SetSavedDefaults, so
    // every run saves to the same place with the same date.
    explicit App1000(const QString &dossier)
    {
        DossierPref = dossier;
        DateDuJour = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        SetSavedDefaults();
    }
};

class Fenetres1000 : public Prefs::PrefsFenetres
{
public:
    // Hands its 1000 accounts to the model when saving and takes them back when loading, so the
    // save and load carry them through this object.
    void NoterPrefs(Prefs::PrefsModel &m) const override { m.Comptes = comptes; }
    void AppliquerPrefs(const Prefs::PrefsModel &m) override { comptes = m.Comptes; }
    QList<FicheCpte> comptes;
};

QByteArray Historique10Mo()
{
    // Each record is three header lines, 20 accented body lines, a blank line and a separator of
    // 89 stars; records are appended until the size reaches 10 MiB, so the last one may overshoot
    // it.
    const QByteArray sep = QByteArray(89, '*') + "\r\n";
    const QByteArray enreg = "Taille : 12 Ko\r\nDe : spam@exemple.test\r\nObjet : Été 2024 — offre spéciale\r\n"
                             + QString(QStringLiteral("Texte du message, accentué é à ç.\r\n")).toUtf8().repeated(20)
                             + "\r\n" + sep;
    QByteArray h;
    while (h.size() < 10 * 1024 * 1024)
        h += enreg;
    return h;
}

void BM_PrefsEcrire1000(benchmark::State &state)
{
    const Prefs::PrefsModel m = Modele1000();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Ecrire());
}
BENCHMARK(BM_PrefsEcrire1000)->Unit(benchmark::kMillisecond);

void BM_PrefsLire1000(benchmark::State &state)
{
    // Written once before the loop, so only parsing is timed.
    const QByteArray octets = Modele1000().Ecrire();
    for (auto _ : state)
        benchmark::DoNotOptimize(Prefs::PrefsModel::Lire(octets, QStringLiteral("2024-03-05 14:07:09"), QStringLiteral("Défaut")));
}
BENCHMARK(BM_PrefsLire1000)->Unit(benchmark::kMillisecond);

void BM_PrefsSauver1000(benchmark::State &state)
{
    // The folder and its files are deleted when the function returns.
    QTemporaryDir dir;
    App1000 app(dir.path());
    Fenetres1000 fen;
    fen.comptes = Modele1000().Comptes;
    Prefs::PrefsModel m;
    for (auto _ : state)
        Prefs::PrefsSauver(app, m, &fen);
}
BENCHMARK(BM_PrefsSauver1000)->Unit(benchmark::kMillisecond);

void BM_PrefsCharger1000(benchmark::State &state)
{
    QTemporaryDir dir;
    App1000 app(dir.path());
    Fenetres1000 fen;
    fen.comptes = Modele1000().Comptes;
    Prefs::PrefsModel m;
    // One save before the loop creates the file; each iteration then reads it into a new model.
    Prefs::PrefsSauver(app, m, &fen);
    for (auto _ : state) {
        Prefs::PrefsModel lu;
        Prefs::PrefsCharger(app, lu, &fen);
        benchmark::DoNotOptimize(fen.comptes.size());
    }
}
BENCHMARK(BM_PrefsCharger1000)->Unit(benchmark::kMillisecond);

// The byte-level cut alone, down to a limit of 200 KB (the default) or 9 MB.
void BM_HistoriqueCouper10Mo(benchmark::State &state)
{
    const QByteArray h = Historique10Mo();
    // The argument is in thousands of bytes: Arg 200 gives 200,000, so the second argument is
    // about 10,485,760 - 200,000 = 10,285,760.
    const qint64 limite = state.range(0) * 1000;
    for (auto _ : state)
        benchmark::DoNotOptimize(Prefs::CouperHistorique(h, h.size() - limite));
}
BENCHMARK(BM_HistoriqueCouper10Mo)->Arg(200)->Arg(9000)->Unit(benchmark::kMillisecond);

// The whole save of a 10 MB history down to the default limit: conversion,
// trim in memory and the atomic write.
void BM_HistSauver10Mo(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString h = QString::fromUtf8(Historique10Mo());
    AppState app;
    app.DossierPref = dir.path();
    app.HistMaxTaille = 200;
    const QString fichier = dir.filePath(Prefs::NomFichHist.toString());
    for (auto _ : state) {
        // The full text is set again before every save, outside the timed part, so each iteration
        // starts from the same 10 MB text.
        state.PauseTiming();
        app.HistMessSupp = h;
        state.ResumeTiming();
        Prefs::HistSauver(app, fichier, "UTF-8");
    }
}
BENCHMARK(BM_HistSauver10Mo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
