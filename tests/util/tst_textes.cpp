// Text cleaning, searching, dates and address lists; what a window shows of
// a huge text.
#include "util/Fncts.h"
#include "util/TexteAffiche.h"

#include <QTest>

namespace {

// The rule of SupLabelEmail as it reads, step by step (each step rewrites the
// whole list): the one-pass version must give the same text for any input.
QString supLabelEmailLiteral(const QString &list)
{
    // Applies the label rule one bracket pair at a time, rescanning the whole list after each
    // rewrite, so it stays a plain reading to compare against. Every pass drops at least the '<'
    // and the first '>' after it, so the text shrinks and the loop ends.
    QString out = list;
    for (;;) {
        // Only the first '<' is taken, so the text kept before it can hold no other '<'.
        const qsizetype lt = out.indexOf(QLatin1Char('<'));
        // Without a '<' or a closing '>' after it, the list stays as it is, as the "no closing
        // bracket" row expects.
        if (lt < 0)
            break;
        const qsizetype gt = out.indexOf(QLatin1Char('>'), lt + 1);
        if (gt < 0)
            break;
        // The name runs back to the last comma before the '<'. lt > 0 is checked because a from of
        // -1 would make lastIndexOf search from the end of the text and could find a comma after
        // the bracket.
        const qsizetype comma = lt > 0 ? out.lastIndexOf(QLatin1Char(','), lt - 1) : -1;
        QString rebuilt;
        if (comma >= 0) {
            rebuilt = out.left(comma + 1);
            // Only one blank after the comma survives. Extra blanks were part of the dropped name.
            if (comma + 1 < out.size() && out.at(comma + 1) == QLatin1Char(' '))
                rebuilt += QLatin1Char(' ');
        } else if (out.startsWith(QLatin1Char(' '))) {
            rebuilt = QStringLiteral(" ");
        }
        // The address between the brackets is kept, then everything after the '>'.
        rebuilt += out.mid(lt + 1, gt - lt - 1);
        rebuilt += out.mid(gt + 1);
        out = rebuilt;
    }
    return out;
}

// Kept as QString so rows can join them, as in Quote + Tab.
const QString Tab = QStringLiteral("\t");
const QString Quote = QStringLiteral("\"");
} // namespace

// Data-driven checks: QTest runs each slot once for every row its _data slot adds, with the
// columns fetched by name.
class TstTextes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void purgeTexte_data();
    void purgeTexte();
    void purgeTexteCutsWholeCharacters();
    void inStrDG_data();
    void inStrDG();
    void memeDate();
    void typeCompil();
    void sepEmailsVirg_data();
    void sepEmailsVirg();
    void supLabelEmail_data();
    void supLabelEmail();
    void supLabelEmailAsTheRuleReads();
    void validEmails_data();
    void validEmails();
    void texteCoupe_data();
    void texteCoupe();
    void positionsCoupees();
    void cellule();
};

void TstTextes::purgeTexte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("collapse");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<bool>("lineEnds");
    QTest::addColumn<QString>("expected");

    // In each row the columns are text, max, the characters to remove, those to collapse, trim,
    // whether line ends go, and the result.
    QTest::newRow("two tabs removed") << "a\t\tb" << 0 << Tab << " " << false << false << "ab";
    // Collapsing runs before removal: "a \t b" has no adjacent blanks to merge, so removing the
    // tab leaves two.
    QTest::newRow("collapse before removal leaves a pair") << "a \t b" << 0 << Tab << " " << false << false << "a  b";
    QTest::newRow("collapse and trim") << "  x  " << 0 << "" << " " << true << false << "x";
    // "   " collapses to one blank, and trimming that blank leaves nothing.
    QTest::newRow("three blanks give nothing") << "   " << 0 << "" << " " << true << false << "";
    QTest::newRow("trim drops only one at each end") << "x" << 0 << "" << " " << true << false << "x";
    QTest::newRow("NUL always removed") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << 0 << "" << ""
                                        << false << false << "ab";
    // Trim works only together with a collapse set.
    QTest::newRow("trim without collapse set does nothing") << "  x  " << 0 << "" << "" << true << false << "  x  ";
    QTest::newRow("line ends deleted") << "ab\r\ncd\re\nf" << 0 << "" << "" << false << true << "abcdef";
    QTest::newRow("line ends kept") << "ab\r\ncd" << 0 << Tab << "" << false << false << "ab\r\ncd";
    // Max counts characters and is applied after cleaning. 0 means no cut.
    QTest::newRow("70 cut to 60") << QString(70, QLatin1Char('z')) << 60 << Tab << "" << false << true
                                  << QString(60, QLatin1Char('z'));
    QTest::newRow("max 0 never cuts") << QString(400, QLatin1Char('z')) << 0 << "" << "" << false << false
                                      << QString(400, QLatin1Char('z'));
    QTest::newRow("cut after cleaning") << "a\tbc" << 2 << Tab << "" << false << false << "ab";
    // Collapse turns each run of blanks into one, then the quotes, comma and tab go. There is no
    // trim, so a blank stays at each end: " ann bo cy ".
    QTest::newRow("email field") << "  \"ann\",  bo\t cy  " << 300 << "\",\t" << " " << false << true
                                 << " ann bo cy ";
    QTest::newRow("email field 301 to 300") << QString(301, QLatin1Char('a')) << 300 << "\",\t" << " " << false << true
                                            << QString(300, QLatin1Char('a'));
    QTest::newRow("validation of own addresses") << "  ab  cd  " << 300 << "" << " " << true << true << "ab cd";
    // Removal ignores case: both 'X' and 'x' go.
    QTest::newRow("case ignored") << "aXxAb" << 0 << "x" << "" << false << false << "aAb";
    QTest::newRow("compose fields") << "\"Ann\" <a@b.test>\t" << 300 << Quote + Tab << "" << false << true
                                    << "Ann <a@b.test>";
}

void TstTextes::purgeTexte()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, remove);
    QFETCH(QString, collapse);
    QFETCH(bool, trim);
    QFETCH(bool, lineEnds);
    QFETCH(QString, expected);
    // The function takes its max as qint16.
    QCOMPARE(Fncts::PurgeTexte(text, qint16(max), remove, collapse, trim, lineEnds), expected);
}

void TstTextes::purgeTexteCutsWholeCharacters()
{
    // Characters outside the basic plane are one character each: a cut never
    // leaves half of one behind.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString text = QStringLiteral("ab") + smile + smile + QStringLiteral("c");
    // The smiley is two UTF-16 code units but counts as one character: max 3 keeps "ab" and one
    // whole smiley.
    QCOMPARE(Fncts::PurgeTexte(text, 3, QString(), QString(), false, false), QStringLiteral("ab") + smile);
    QCOMPARE(Fncts::PurgeTexte(text, 4, QString(), QString(), false, false), QStringLiteral("ab") + smile + smile);
    // Non-ASCII characters of the basic plane also count one each: 61 'é' are cut to 60.
    QCOMPARE(Fncts::PurgeTexte(QString(61, QChar(0x00E9)), 60, Tab, QString(), false, true), QString(60, QChar(0x00E9)));
    // A set may hold such a character too.
    QCOMPARE(Fncts::PurgeTexte(text, 0, smile, QString(), false, false), QStringLiteral("abc"));
    // Two adjacent smileys collapse into one.
    QCOMPARE(Fncts::PurgeTexte(text, 0, QString(), smile, false, false), QStringLiteral("ab") + smile + QStringLiteral("c"));
}

void TstTextes::inStrDG_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("fromRight");
    QTest::addColumn<int>("expected");

    // Positions are 1-based and 0 means not found. From the right, the dot at 7 of 8 characters
    // counts as 8 - 7 + 1 = 2.
    QTest::newRow("last dot from right") << 1 << "abc.de.f" << 8 << "." << 1 << true << 2;
    QTest::newRow("second dot from right") << 1 << "abc.de.f" << 8 << "." << 2 << true << 5;
    // Matches may overlap: in "aaaa", "aa" starts at 1, 2 and 3, so there is no fourth.
    QTest::newRow("aaaa n=2") << 1 << "aaaa" << 4 << "aa" << 2 << false << 2;
    QTest::newRow("aaaa n=3") << 1 << "aaaa" << 4 << "aa" << 3 << false << 3;
    QTest::newRow("aaaa n=4") << 1 << "aaaa" << 4 << "aa" << 4 << false << 0;
    // From the right, the result is the right-hand position of the match's last character: "bc"
    // ending at 6 gives 1, and the one ending at 3 gives 4.
    QTest::newRow("abcabc bc right 1") << 1 << "abcabc" << 6 << "bc" << 1 << true << 1;
    QTest::newRow("abcabc bc right 2") << 1 << "abcabc" << 6 << "bc" << 2 << true << 4;
    QTest::newRow("abcabc bc right 3") << 1 << "abcabc" << 6 << "bc" << 3 << true << 0;
    QTest::newRow("first from left") << 1 << "a@b@c" << 5 << "@" << 1 << false << 2;
    QTest::newRow("n zero") << 1 << "abc" << 3 << "b" << 0 << false << 0;
    QTest::newRow("empty sub") << 1 << "abc" << 3 << "" << 1 << false << 0;
    QTest::newRow("empty text") << 1 << "" << 0 << "a" << 1 << false << 0;
    QTest::newRow("first 0 acts as 1") << 0 << "abc" << 3 << "a" << 1 << false << 1;
    QTest::newRow("last before first") << 3 << "abc" << 2 << "a" << 1 << false << 0;
    // Only "abca" is searched, which holds one "bc", so the second is not found.
    QTest::newRow("last bounds the search") << 1 << "abcabc" << 4 << "bc" << 2 << false << 0;
    // The smiley counts as one character, so the dot is the third.
    QTest::newRow("characters, not code units")
        << 1 << QString::fromUcs4(U"\U0001F600a.b") << 4 << "." << 1 << false << 3;
}

void TstTextes::inStrDG()
{
    QFETCH(int, first);
    QFETCH(QString, text);
    QFETCH(int, last);
    QFETCH(QString, sub);
    QFETCH(int, n);
    QFETCH(bool, fromRight);
    QFETCH(int, expected);
    // All numeric arguments go in as qint16.
    QCOMPARE(int(Fncts::InStrDG(qint16(first), text, qint16(last), sub, qint16(n), fromRight)), expected);
}

void TstTextes::memeDate()
{
    // An invalid date stays invalid.
    QVERIFY(!Fncts::MemeDate(QDateTime()).isValid());
    const QDateTime now(QDate(2024, 3, 9), QTime(14, 5, 7, 654));
    const QDateTime copy = Fncts::MemeDate(now);
    // Milliseconds are dropped and the time spec is kept. A UTC value with no milliseconds comes
    // back equal.
    QCOMPARE(copy, QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
    QCOMPARE(copy.timeSpec(), now.timeSpec());
    const QDateTime utc(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    QCOMPARE(Fncts::MemeDate(utc), utc);
}

void TstTextes::typeCompil()
{
    const QString text = Fncts::TypeCompil();
    // QSysInfo::WordSize is the pointer size in bits, so the text must name the build's 32 or 64.
    QVERIFY2(text.startsWith(QStringLiteral("Linux %1-bit (").arg(QSysInfo::WordSize)), qPrintable(text));
    QVERIFY(text.endsWith(QLatin1Char(')')));
    QVERIFY(!text.contains(QLatin1Char('\n')));
}

void TstTextes::sepEmailsVirg_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QString>("spaced");
    // Runs of commas become one, and empty entries at the ends go. The spaced form puts " , "
    // between the addresses.
    QTest::newRow("example 1") << "ab@c.test ,de@f.test,,gh@i.test," << "ab@c.test,de@f.test,gh@i.test"
                               << "ab@c.test , de@f.test , gh@i.test";
    // The leading blank stays, while the empty entry and " , " at the end are dropped.
    QTest::newRow("blanks at the ends stay") << " ab@c.test ,, de@f.test , " << " ab@c.test,de@f.test"
                                             << " ab@c.test , de@f.test";
    QTest::newRow("commas only") << ",," << "" << "";
    // The rows show that the clear form leaves one blank before the comma, while the spaced form
    // keeps both.
    QTest::newRow("two blanks before a comma leave one") << "a  ,b" << "a ,b" << "a  , b";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("one comma dropped at each end") << ",a," << "a" << "a";
}

void TstTextes::sepEmailsVirg()
{
    QFETCH(QString, list);
    QFETCH(QString, clear);
    QFETCH(QString, spaced);
    QCOMPARE(Fncts::SepEmailsVirg(list, false), clear);
    QCOMPARE(Fncts::SepEmailsVirg(list, true), spaced);
}

void TstTextes::supLabelEmail_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name first") << "Ann Lee <ann@mail.test>, bo@site.test" << "ann@mail.test, bo@site.test";
    QTest::newRow("name last") << "bo@site.test, cy@host.test, Ann <ann@mail.test>"
                               << "bo@site.test, cy@host.test, ann@mail.test";
    QTest::newRow("two names") << "Ann <ann@mail.test>,Bob <bob@site.test>" << "ann@mail.test,bob@site.test";
    QTest::newRow("no closing bracket") << "Ann <ann@mail.test" << "Ann <ann@mail.test";
    // Only the text after the last comma before '<' counts as the name.
    QTest::newRow("comma inside a name") << "Lee, Ann <ann@mail.test>" << "Lee, ann@mail.test";
    // The name goes with the empty brackets, leaving nothing.
    QTest::newRow("empty brackets") << "Ann <>" << "";
    QTest::newRow("leading blank kept") << " Ann <a@b.test>" << " a@b.test";
    QTest::newRow("bare addresses untouched") << "a@b.test ,  c@d.test" << "a@b.test ,  c@d.test";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("text after bracket kept") << "Ann <a@b.test> x, c@d.test" << "a@b.test x, c@d.test";
}

void TstTextes::supLabelEmail()
{
    QFETCH(QString, list);
    QFETCH(QString, expected);
    QCOMPARE(Fncts::SupLabelEmail(list), expected);
}

void TstTextes::supLabelEmailAsTheRuleReads()
{
    // Every list of up to 7 characters drawn from the ones the rule looks at,
    // then longer random ones.
    const QString alphabet = QStringLiteral("<>, a");
    const auto verifier = [](const QString &list) {
        // A failing QCOMPARE returns only from the lambda, so each caller checks currentTestFailed
        // and stops with the list that failed.
        QCOMPARE(Fncts::SupLabelEmail(list), supLabelEmailLiteral(list));
    };
    QList<QString> niveau{QString()};
    for (int longueur = 0; longueur < 7; ++longueur) {
        QList<QString> suivant;
        for (const QString &l : std::as_const(niveau))
            for (QChar c : alphabet)
                suivant << l + c;
        for (const QString &l : std::as_const(suivant)) {
            verifier(l);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("list: '%1'").arg(l)));
        }
        niveau = suivant;
    }
    // A fixed seed gives the same 20000 random lists on every run. The unsigned arithmetic wraps
    // modulo 2^32.
    quint32 graine = 12345;
    for (int i = 0; i < 20000; ++i) {
        QString l;
        graine = graine * 1103515245u + 12345u;
        // The high bits are used. % 60 gives a length from 0 to 59.
        const int longueur = int(graine >> 16) % 60;
        for (int k = 0; k < longueur; ++k) {
            graine = graine * 1103515245u + 12345u;
            l += alphabet.at(int(graine >> 16) % alphabet.size());
        }
        verifier(l);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("list: '%1'").arg(l)));
    }
}

void TstTextes::validEmails_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("valid");
    QTest::newRow("shortest") << "a@b.test" << true;
    // Five characters is the shortest accepted form. "a@b" fails for length, and "a@.b" fails
    // because a dot follows the '@'.
    QTest::newRow("five characters") << "a@b.c" << true;
    QTest::newRow("two") << "ab@c.test,de@f.test" << true;
    QTest::newRow("blanks around comma") << "ab@c.test , de@f.test" << true;
    QTest::newRow("comma blank") << "ab@c.test, de@f.test" << true;
    QTest::newRow("any script") << QString::fromUtf8("élodie@exemple.test") << true;
    QTest::newRow("too short") << "a@b" << false;
    QTest::newRow("four characters") << "a@.b" << false;
    QTest::newRow("at first") << "@ab.test" << false;
    QTest::newRow("two at") << "a@b@c.test" << false;
    QTest::newRow("no dot after at") << "ab.cd@test" << false;
    QTest::newRow("ends with dot") << "ab@c.test." << false;
    QTest::newRow("dot before at") << "ab.@c.test" << false;
    QTest::newRow("dot after at") << "ab@.c.test" << false;
    QTest::newRow("double dot") << "ab@c..test" << false;
    QTest::newRow("blank inside") << "a b@c.test" << false;
    QTest::newRow("tab inside") << "a\tb@c.test" << false;
    QTest::newRow("line end inside") << "ab@c.te\nst" << false;
    QTest::newRow("NUL inside") << QStringLiteral("ab@c.te") + QChar(0) + QStringLiteral("st") << false;
    // One bad address makes the whole list fail, whether it comes first or last.
    QTest::newRow("first fails") << "ab@c..test,de@f.test" << false;
    QTest::newRow("last fails") << "de@f.test,ab@c..test" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("commas only") << ",,," << false;
    // Blanks are allowed around commas but not before the first address.
    QTest::newRow("leading blank") << " a@b.test" << false;
    // "Lee" is checked as an address of its own and fails, so the list fails.
    QTest::newRow("name part of a comma name") << "Lee, ann@mail.test" << false;
}

void TstTextes::validEmails()
{
    QFETCH(QString, list);
    QFETCH(bool, valid);
    QCOMPARE(Fncts::ValidEmails(list), valid);
}

void TstTextes::texteCoupe_data()
{
    // Bounds of 4 characters a line, 12 in all, 3 lines.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("montre");
    // The marker added where text is cut.
    const QString e = QString(TexteAffiche::Coupure);
    QTest::newRow("short") << "ab\r\ncd" << "ab\r\ncd";
    QTest::newRow("empty") << "" << "";
    // The long line keeps 4 characters plus the marker, and its CR LF and the next line follow.
    QTest::newRow("long line, CR LF kept") << "abcdefg\r\nxy" << "abcd" + e + "\r\nxy";
    QTest::newRow("long last line") << "ab\nabcdefg" << "ab\nabcd" + e;
    QTest::newRow("line of exactly the bound") << "abcd\r\nab" << "abcd\r\nab";
    // Line ends count toward the 12: "abc\nabc\nabcd" is exactly 12, so the cut falls inside the
    // third line.
    QTest::newRow("whole cut inside a line") << "abc\nabc\nabcdef" << "abc\nabc\nabcd" + e;
    // The 12 characters end right after "ab". The marker takes the place of the line end and of
    // all that follows.
    QTest::newRow("whole cut at a line end") << "abcd\nabcd\nab\ncd" << "abcd\nabcd\nab" + e;
    // Three lines are kept, each with its line end, then the marker.
    QTest::newRow("too many lines") << "a\nb\nc\nd\ne" << "a\nb\nc\n" + e;
    QTest::newRow("empty lines") << "\r\n\r\n\r\n\r\n" << "\r\n\r\n\r\n" + e;
    // Here the bound of 4 falls between the two code units of the smiley, so the whole pair goes
    // and the marker follows "abc".
    QTest::newRow("pair never split") << QStringLiteral("abc\U0001F600xyz") << QStringLiteral("abc") + e;
}

void TstTextes::texteCoupe()
{
    QFETCH(QString, texte);
    QFETCH(QString, montre);
    const TexteAffiche::Coupe c(texte, 4, 12, 3);
    QCOMPARE(c.Texte(), montre);
    // Cut is reported exactly when the shown text differs from the source.
    QCOMPARE(c.Coupee(), montre != texte);
}

void TstTextes::positionsCoupees()
{
    // "abcdefgh\nxy" at 4 a line: "abcd…\nxy". Kept: a-d (0-3 → 0-3), the
    // line end and xy (8-10 → 5-7).
    const TexteAffiche::Coupe c(u"abcdefgh\nxy", 4, 100, 100);
    QCOMPARE(c.Texte(), QStringLiteral("abcd\u2026\nxy"));
    QCOMPARE(c.Debut(2), 2);
    // 'f' at 5 is cut away, and the next kept character is the line end at 8, shown at 5.
    QCOMPARE(c.Debut(5), 5); // cut away: the next kept character
    QCOMPARE(c.Debut(9), 6);
    // 11 is the end of the source and maps to the end of the shown text, 8.
    QCOMPARE(c.Debut(11), 8);
    QCOMPARE(c.Fin(3), 3);
    QCOMPARE(c.Fin(6), 4); // cut away: after the last kept character
    QCOMPARE(c.Fin(10), 7);
    QCOMPARE(c.Fin(0), 0);
    // Of a range wholly cut away nothing is shown.
    QVERIFY(c.Fin(7) <= c.Debut(5));

    // A huge text: what is kept is bounded, in one pass.
    const QString enorme = QStringLiteral("abcdefghij").repeated(100000);
    // Default bounds are used. A single line of a million characters keeps MaxLigne characters
    // plus the marker.
    const TexteAffiche::Coupe d(enorme);
    QCOMPARE(d.Texte().size(), TexteAffiche::MaxLigne + 1);
    const QString mots = QStringLiteral("des mots ordinaires\r\n").repeated(100000);
    const TexteAffiche::Coupe m(mots);
    // Once MaxTexte characters are reached the rest is replaced by the marker. What comes before
    // the marker must be the source's own start.
    QCOMPARE(m.Texte().size(), TexteAffiche::MaxTexte + 1);
    QVERIFY(mots.startsWith(m.Texte().chopped(1)));
    const QString lignes = QStringLiteral("mot\r\n").repeated(100000);
    const TexteAffiche::Coupe l(lignes);
    // Each kept line brings its line end, so the '\n' count equals the line limit.
    QCOMPARE(l.Texte().count(u'\n'), TexteAffiche::MaxLignes);
    QVERIFY(lignes.startsWith(l.Texte().chopped(1)));
}

void TstTextes::cellule()
{
    const QString court = QString(TexteAffiche::MaxCellule, u'x');
    // A cell of exactly MaxCellule characters is shown unchanged. One more character cuts it back
    // to the bound and adds the marker.
    QCOMPARE(TexteAffiche::Cellule(court), court);
    const QString long_ = court + QStringLiteral("y");
    QCOMPARE(TexteAffiche::Cellule(long_), court + TexteAffiche::Coupure);
    // A pair of surrogates across the bound is left out whole.
    const QString paire = QString(TexteAffiche::MaxCellule - 1, u'x') + QStringLiteral("\U0001F600z");
    QCOMPARE(TexteAffiche::Cellule(paire), QString(TexteAffiche::MaxCellule - 1, u'x') + TexteAffiche::Coupure);
}

// Builds main() with a QCoreApplication, without a GUI, and runs the slots in order.
QTEST_GUILESS_MAIN(TstTextes)
#include "tst_textes.moc"
