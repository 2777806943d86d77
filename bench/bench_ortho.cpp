// LIBS: sordane_ui_common
// Spell checking in a text area as the compose window has it (550 x 220,
// shown, French dictionary), measured in real time:
// - a keystroke in the middle of a 2,000-line reply, with and without the
//   checking (Arg 1 / 0): the difference is what the checking costs a
//   keystroke (target: under 5 ms);
// - a paste of 1 MB into the area, without and with the checking: the time
//   until the lines shown are checked (the paste itself included:
//   "premier_affichage_ms"), until the whole text is (checked at idle
//   moments: "tout_ms"), and the longest the event loop was held meanwhile
//   ("pause_max_ms").
#include "platform/SpellHighlighter.h"
#include "ui/common/Controles.h"
#include "util/Orthographe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTextBlock>

#include <benchmark/benchmark.h>

namespace {

const QStringList Phrases{
    QStringLiteral("Merci pour votre message, je vous réponds dès que possible."),
    QStringLiteral("Le devis que vous m'avez envoyé l'été dernier me convient."),
    QStringLiteral("Pourriez-vous me rappeler demain matin vers dix heures ?"),
    QStringLiteral("> Nous avons bien reçu votre commande numéro 4521 du 3 mars."),
    QStringLiteral("> Elle sera livrée à l'adresse indiquée, sauf contrordre."),
    QStringLiteral("Je joins le documant corigé, avec les remarques de Claire."),
};

QString texte(qsizetype taille, int lignesMax)
{
    QString t;
    for (int i = 0; t.size() < taille && i < lignesMax; ++i)
        t += Phrases.at(i % Phrases.size()) + QLatin1Char('\n');
    return t;
}

// Runs the event loop until `fini` holds (at most a minute).
template<typename F>
bool attendre(F fini)
{
    QElapsedTimer t;
    t.start();
    while (!fini() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return fini();
}

bool montresVerifies(TextArea &zone)
{
    const QRect r = zone.viewport()->rect();
    const int premier = zone.cursorForPosition(r.topLeft()).blockNumber();
    const int dernier = zone.cursorForPosition(r.bottomRight()).blockNumber();
    for (QTextBlock b = zone.document()->findBlockByNumber(premier); b.isValid() && b.blockNumber() <= dernier;
         b = b.next()) {
        if (!zone.VerifOrtho()->isChecked(b))
            return false;
    }
    return true;
}

std::unique_ptr<TextArea> zoneDeReponse(bool ortho)
{
    auto zone = std::make_unique<TextArea>();
    zone->setAcceptRichText(false);
    zone->resize(550, 220);
    zone->SetVerifOrtho(ortho);
    zone->show();
    return zone;
}

void BM_FrappeReponse2000Lignes(benchmark::State &state)
{
    const bool ortho = state.range(0) != 0;
    auto zone = zoneDeReponse(ortho);
    zone->setPlainText(texte(1 << 30, 2000));
    if (ortho && !attendre([&] { return !zone->VerifOrtho()->isPending(); })) {
        state.SkipWithError("the reply was not checked within a minute");
        return;
    }
    QCoreApplication::processEvents();
    // The caret in a word of line 1000, shown, as where the user types.
    QTextCursor c(zone->document()->findBlockByNumber(1000));
    c.movePosition(QTextCursor::NextWord);
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    zone->setTextCursor(c);
    zone->ensureCursorVisible();
    QCoreApplication::processEvents();
    // One keystroke an iteration: a letter typed, then taken back.
    bool tape = false;
    for (auto _ : state) {
        if ((tape = !tape))
            c.insertText(QStringLiteral("x"));
        else
            c.deletePreviousChar();
    }
}

void BM_Collage1Mo(benchmark::State &state)
{
    const bool ortho = state.range(0) != 0;
    const QString colle = texte(1 << 20, 1 << 30);
    double premier = 0, tout = 0, pause = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto zone = zoneDeReponse(ortho);
        zone->setPlainText(QStringLiteral("Bonjour,\n"));
        attendre([&] { return !ortho || !zone->VerifOrtho()->isPending(); });
        QCoreApplication::processEvents();
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        zone->insertPlainText(colle);
        zone->ensureCursorVisible();
        QCoreApplication::processEvents();
        attendre([&] { return !ortho || montresVerifies(*zone); });
        premier += t.nsecsElapsed() / 1e6;
        // The rest at idle moments: the longest the event loop is held.
        while (ortho && zone->VerifOrtho()->isPending() && t.elapsed() < 60000) {
            QElapsedTimer tour;
            tour.start();
            QCoreApplication::processEvents();
            pause = qMax(pause, tour.nsecsElapsed() / 1e6);
        }
        tout += t.nsecsElapsed() / 1e6;

        state.PauseTiming();
        zone.reset();
        state.ResumeTiming();
    }
    state.counters["premier_affichage_ms"] = premier / double(state.iterations());
    state.counters["tout_ms"] = tout / double(state.iterations());
    state.counters["pause_max_ms"] = pause;
}

} // namespace

BENCHMARK(BM_FrappeReponse2000Lignes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Collage1Mo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The French dictionary, whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (!Orthographe::Verificateur())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
