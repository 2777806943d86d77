// LIBS: sordane_textcodec
// NettoieHtml and DecodeTexte on one single-line HTML part of 1 MB and 2 MB:
// both read the text once, so doubling the input at most doubles the time.

#include "textcodec/CodeTables.h"
#include "textcodec/Html.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace {

// A spam-like HTML part on one line: many tags whose attributes all differ
// (so the repeated replacement would need one round per tag), entities,
// comments, tables and plain text.
QString HtmlSurUneLigne(qsizetype taille)
{
    // A fixed seed gives the same fragments on every run, so the 2 MB text begins with the same
    // fragments as the 1 MB text.
    QRandomGenerator rng(42);
    QString t = QStringLiteral("<!DOCTYPE html><html><head><title>Offre</title><style>p{color:red}</style></head>"
                               "<body bgcolor=\"#ffffff\">");
    qsizetype k = 0;
    // The size is counted in QChars; the loop stops once it reaches taille, so the result
    // overshoots by less than one fragment, plus the closing tags.
    while (t.size() < taille) {
        const int n = int(rng.bounded(100000));
        // k++ % 8 takes the eight fragment kinds in turn, while n, from 0 to 99999, varies the
        // attributes and text of each.
        switch (k++ % 8) {
        case 0:
            // The first argument is written as six zero-padded hex digits: n = 255 gives "0000ff";
            // the second is n % 1000.
            t += QStringLiteral("<span style=\"color:#%1\">Caf&eacute; cr&#232;me &amp; prix %2&euro;</span>")
                     .arg(n, 6, 16, QLatin1Char('0'))
                     .arg(n % 1000);
            break;
        case 1:
            t += QStringLiteral("<font face=\"Arial\" size=\"%1\">Texte =C3=A9t=C3=A9 num&eacute;ro %2</font>")
                     .arg(n % 7)
                     .arg(n);
            break;
        case 2:
            // Both %1 markers take n, and %2 takes the fragment counter k, so ids and classes
            // differ from tag to tag.
            t += QStringLiteral("<div id=\"d%1\"><p class=\"c%2\">Paragraphe &laquo;%1&raquo;</p></div>").arg(n).arg(k);
            break;
        case 3:
            t += QStringLiteral("<table width=\"%1\"><tr><td align=\"left\">cellule</td><td>&nbsp;</td></tr></table>")
                     .arg(n % 600);
            break;
        case 4:
            t += QStringLiteral("<!-- commentaire %1 --><img src=\"http://exemple.fr/i%1.png\" alt=\"\">").arg(n);
            break;
        case 5:
            t += QStringLiteral("<a href=\"http://exemple.fr/%1\">lien</a><br><b>gras</b><BR clear=\"all\">").arg(n);
            break;
        case 6:
            t += QStringLiteral("Du texte ordinaire, sans balise, avec des accents : &#233;&#224;&#231; et &lt;%1&gt;. ")
                     .arg(n);
            break;
        default:
            t += QStringLiteral("<blockquote type=\"cite\">citation %1</blockquote><o:p></o:p>").arg(n);
        }
    }
    t += QStringLiteral("</body></html>");
    return t;
}

// The table is built once, on the first call, as a function-local static. SORDANE_RESOURCE_DIR is
// tried first when set, then the folder beside the executable; the first file that opens is used.
// With none, an empty table is used and the benchmark still runs.
textcodec::CodeTable &Table()
{
    static textcodec::CodeTable table = [] {
        char chemin[4096] = {};
        // readlink does not end the text with a NUL and returns -1 on failure; the zeroed buffer,
        // the size minus one and the length l > 0 keep the path empty in that case.
        const ssize_t l = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
        QString dossier = QFileInfo(QString::fromLocal8Bit(chemin, l > 0 ? l : 0)).absolutePath();
        QStringList essais = {dossier + QStringLiteral("/../Sordane Resources/Z_ListeCodeUTF8.txt")};
        const QString env = qEnvironmentVariable("SORDANE_RESOURCE_DIR");
        if (!env.isEmpty())
            essais.prepend(env + QStringLiteral("/Z_ListeCodeUTF8.txt"));
        for (const QString &e : essais) {
            QFile f(e);
            if (f.open(QIODevice::ReadOnly))
                return textcodec::ReadCodeTable(QString::fromUtf8(f.readAll()), [](const QString &) {});
        }
        std::fprintf(stderr, "Z_ListeCodeUTF8.txt not found beside the build\n");
        return textcodec::CodeTable();
    }();
    return table;
}

void BM_NettoieHtml(benchmark::State &state)
{
    // Arg(1) gives 524288 QChars and Arg(2) gives 1048576, that is 1 MiB and 2 MiB at two bytes
    // each.
    const QString html = HtmlSurUneLigne(state.range(0) * 1024 * 1024 / 2); // 2 bytes per QChar: range(0) MB
    for (auto _ : state)
        benchmark::DoNotOptimize(textcodec::NettoieHtml(html, false, false));
    // Bytes are counted as QChars times two, to match the size asked for.
    state.SetBytesProcessed(int64_t(state.iterations()) * html.size() * 2);
}

void BM_DecodeTexte(benchmark::State &state)
{
    const QString html = HtmlSurUneLigne(state.range(0) * 1024 * 1024 / 2);
    const textcodec::CodeTable &table = Table();
    // Index is called once, before the loop, so whatever work it does falls outside the timed
    // region.
    table.Index();
    for (auto _ : state)
        benchmark::DoNotOptimize(textcodec::DecodeTexte(table, html, textcodec::ModeTout));
    state.SetBytesProcessed(int64_t(state.iterations()) * html.size() * 2);
}

} // namespace

// The same text generator at 1 and 2 MB, so the two rows can be compared directly.
BENCHMARK(BM_NettoieHtml)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTexte)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
