/*
 * Tests ReadCodeTable, which turns tab-separated text into the parallel lists of a CodeTable and
 * reports problems through a callback. It also tests DecodeTexte, which uses such a table to
 * decode codes and entities in text. Lit gathers the reports, so tests can compare both the table
 * and the exact messages. Small tables are built from five header lines plus eight fixed rows, and
 * the shipped resource files are checked against the rules that decoding relies on.
 */
#include "support/TestEnv.h"
#include "textcodec/CodeTables.h"
#include "textcodec/Dates.h"
#include "textcodec/TexteCi.h"

#include <QtTest>

using namespace textcodec;

namespace {

// Five lines that never become rows, as the row counts below show.
const QString k_entete = QStringLiteral("h1\nh2\nh3\nh4\nh5\n");
// The eight rows every table must open with, in this order. The columns are numeric reference,
// named entity, MIME code and character, and "chr(N)" stands for the character with code N.
const QString k_huit = QStringLiteral("&#61;\t\t=3D\t=\n&#38;\t&amp;\t=26\t&\n&#59;\t\t=3B\t;\n&#9;\t\t=09\tchr(9)\n"
                                      "&#10;\t\t=0A\tchr(10)\n&#13;\t\t=0D\tchr(13)\n&#27;\t\t=1B\tchr(27)\n"
                                      "&#34;\t&quot;\t=22\tCHR(34)\n");

// An empty string stands for a file that could not be opened, so callers check isEmpty.
QString TexteRessource(const QString &nom)
{
    QFile f(testsupport::ResourceDir() + u'/' + nom);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

struct Lecture {
    CodeTable table;
    QStringList boites;
};

Lecture Lit(const QString &texte)
{
    Lecture l;
    // The callback appends to the same Lecture that receives the table, so messages and table come
    // back together.
    l.table = ReadCodeTable(texte, [&l](const QString &m) { l.boites.append(m); });
    return l;
}

const CodeTable &TableLivree()
{
    // Built once, on first use, from the shipped file. Messages are only logged here;
    // reglesTableDesCodes checks that there are none.
    static const CodeTable t = ReadCodeTable(TexteRessource(QStringLiteral("Z_ListeCodeUTF8.txt")),
                                             [](const QString &m) { qWarning("%s", qPrintable(m)); });
    return t;
}

} // namespace

class TstCodeTables : public QObject
{
    Q_OBJECT

private slots:
    void lecture();
    void boitesDErreur_data();
    void boitesDErreur();
    void decodeTexte_data();
    void decodeTexte();
    void petiteTable_data();
    void petiteTable();
    void reglesTableDesCodes();
    void reglesTableDesZones();
};

void TstCodeTables::lecture()
{
    // Any line end; chr(N) in any letter case; copies of rows 0 to 2 at the end.
    QString texte = k_entete + k_huit + QStringLiteral("&#233;\t&eacute;\t=C3=A9\té\textra\n");
    // The é row also carries a fifth column, "extra", which is ignored.
    texte.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const Lecture l = Lit(texte);
    QVERIFY(l.boites.isEmpty());
    // 12 rows: the eight fixed ones, the é row, then copies of rows 0 to 2 at indexes 9 to 11.
    QCOMPARE(l.table.Ascii.size(), 12);
    QCOMPARE(l.table.Ascii[3], QStringLiteral("\t"));
    QCOMPARE(l.table.Ascii[7], QStringLiteral("\""));
    QCOMPARE(l.table.Ascii[8], QStringLiteral("é"));
    QCOMPARE(l.table.Ascii.mid(9), QStringList({"=", "&", ";"}));
    QCOMPARE(l.table.Mime.mid(9), QStringList({"=3D", "=26", "=3B"}));
    QCOMPARE(l.table.Thtml[10], QStringLiteral("&amp;"));
}

void TstCodeTables::boitesDErreur_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("boites");
    QTest::addColumn<int>("lignes");

    // Each row gives the text, the messages expected in order, and the row count every column must
    // have.
    const QString e = QStringLiteral("Error ! Please contact the authors.\n");
    const QString premiers = e + "CreerTabCodes, problem with 8 firsts rows, mut be :\n"
                                 "= & ; tab LineFeed CarriageReturn Esc \"";
    // Empty text yields no row and the message about the first eight rows; no copies are added.
    QTest::newRow("empty text") << QString() << QStringList{premiers} << 0;
    // The first fixed row, "&#61;\t\t=3D", has only three columns. It is quoted in a message and
    // dropped, so the first rows are wrong as well, and the seven others stay without copies.
    QTest::newRow("sixth line with three fields")
        << k_entete + "&#61;\t\t=3D\n" + k_huit.section(u'\n', 1)
        << QStringList{e + "CreerTabCodes, should have at least 3 columns :\n'&#61;\t\t=3D'", premiers} << 7;
    // A nine-character MIME code is reported, but the row is kept: 8 + 1 + 3 copies = 12.
    QTest::newRow("code of 9 characters is loaded")
        << k_entete + k_huit + "&#8364;\t&euro;\t=E2=82=AC\t€\n"
        << QStringList{e + "Should have 3 characters in code Mime.\nMime(13) = '=E2=82=AC' (9 car) &#8364; &euro;"}
        << 12;
    // Four short lines but only three messages. The trailing empty line is not reported, and the 8
    // rows get their 3 copies, giving 11.
    QTest::newRow("three boxes at most") << k_entete + k_huit + "a\nb\nc\nd\n\n"
                                         << QStringList{e + "CreerTabCodes, should have at least 3 columns :\n'a'",
                                                        e + "CreerTabCodes, should have at least 3 columns :\n'b'",
                                                        e + "CreerTabCodes, should have at least 3 columns :\n'c'"}
                                         << 11;
    QString inverse = k_huit;
    inverse.replace(QStringLiteral("&#61;\t\t=3D\t=\n&#38;\t&amp;\t=26\t&\n"),
                    QStringLiteral("&#38;\t&amp;\t=26\t&\n&#61;\t\t=3D\t=\n"));
    // With rows 0 and 1 in the wrong order, the first-rows message appears and the 8 rows stay
    // without copies.
    QTest::newRow("first two rows swapped: no copies") << k_entete + inverse << QStringList{premiers} << 8;
}

void TstCodeTables::boitesDErreur()
{
    QFETCH(QString, texte);
    QFETCH(QStringList, boites);
    QFETCH(int, lignes);
    const Lecture l = Lit(texte);
    QCOMPARE(l.boites, boites);
    QCOMPARE(l.table.Ascii.size(), lignes);
    QCOMPARE(l.table.Mime.size(), lignes);
}

void TstCodeTables::decodeTexte_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("attendu");
    // Mode 0 leaves entities alone, while mode 5 decodes them too. "=3D" becomes "=" only after
    // the other codes, so "=3DC3=A9" gives "=C3=A9", not "é"; "&amp;" is likewise resolved last
    // and never starts a new entity.
    QTest::newRow("= restored last: =3DC3=A9") << "=3DC3=A9" << 0 << "=C3=A9";
    QTest::newRow("lower-case hexadecimal") << "caf=c3=a9" << 0 << "café";
    QTest::newRow("mode 0 leaves entities") << "&eacute; =C3=A9" << 0 << "&eacute; é";
    QTest::newRow("mode 5 decodes both") << "&eacute; &#233; =C3=A9" << 5 << "é é é";
    QTest::newRow("escaped entity stays an entity") << "&amp;eacute;" << 5 << "&eacute;";
    QTest::newRow("escaped reference decoded once") << "&amp;#59;" << 5 << "&#59;";
    QTest::newRow("restored = joins nothing") << "=3D26 =3D3B" << 0 << "=26 =3B";
    // Named entities must match in letter case: "&Eacute;" is known, "&EAcute;" stays.
    QTest::newRow("entities match exactly") << "&Eacute;&EAcute;" << 5 << "É&EAcute;";
    QTest::newRow("euro and Windows references") << "&euro;&#8364;&#150;&#146;" << 5 << "€€–’";
    QTest::newRow("numeric reference of a letter") << "&#86;&#105;&#97;" << 5 << "Via";
    QTest::newRow("plain equal signs stay") << "a=20b x=y 3=3" << 5 << "a=20b x=y 3=3";
    QTest::newRow("line codes") << "a=0D=0Ab" << 0 << "a\r\nb";
    // Unknown entities, an entity without its ';' and a code cut short at "=C" all stay as
    // written.
    QTest::newRow("unknown entity and cut-off codes") << "&nosuch; &eacute =C" << 5 << "&nosuch; &eacute =C";
}

void TstCodeTables::decodeTexte()
{
    QFETCH(QString, texte);
    QFETCH(int, mode);
    QFETCH(QString, attendu);
    QCOMPARE(DecodeTexte(TableLivree(), texte, qint16(mode)), attendu);
}

void TstCodeTables::petiteTable_data()
{
    QTest::addColumn<QString>("lignes");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // A row with no named entity still decodes its reference and code, while "&ouml;" stays
    // unknown. An empty character column makes all three forms vanish. When two rows claim "&ab;",
    // the earlier one wins.
    QTest::newRow("no named entity: reference and code still decoded")
        << "&#246;\t\t=C3=B6\tö\n" << "&#246; =C3=B6 &ouml;" << "ö ö &ouml;";
    QTest::newRow("empty character removes the codes") << "&#173;\t&shy;\t=C2=AD\t\n" << "a&shy;b=C2=ADc&#173;d"
                                                        << "abcd";
    QTest::newRow("same place: the row that comes first wins")
        << "&#1;\t&ab;\t\tX\n&#2;\t&ab;\t\tY\n" << "&ab;" << "X";
}

void TstCodeTables::petiteTable()
{
    QFETCH(QString, lignes);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    const Lecture l = Lit(k_entete + k_huit + lignes);
    QVERIFY(l.boites.isEmpty());
    QCOMPARE(DecodeTexte(l.table, texte, ModeTout), attendu);

    // A table whose first rows are wrong: rows 0 to 2 are never applied.
    QString inverse = k_huit;
    inverse.replace(QStringLiteral("&#61;\t\t=3D\t=\n&#38;\t&amp;\t=26\t&\n"),
                    QStringLiteral("&#38;\t&amp;\t=26\t&\n&#61;\t\t=3D\t=\n"));
    // The same extra lines follow, so only the swapped first rows differ from the table above.
    const Lecture faux = Lit(k_entete + inverse + lignes);
    QCOMPARE(DecodeTexte(faux.table, QStringLiteral("&amp;=3D"), ModeTout), QStringLiteral("&amp;=3D"));
}

void TstCodeTables::reglesTableDesCodes()
{
    const QString texte = TexteRessource(QStringLiteral("Z_ListeCodeUTF8.txt"));
    QVERIFY(!texte.isEmpty());
    const Lecture l = Lit(texte);
    QVERIFY2(l.boites.isEmpty(), qPrintable(l.boites.join(u'\n')));
    const CodeTable &t = l.table;
    QVERIFY(t.Ascii.size() > 1000);
    QCOMPARE(t.Ascii.mid(0, 8), QStringList({"=", "&", ";", "\t", "\n", "\r", QString(QChar(27)), "\""}));

    // No code is a prefix of another, so the table's order never decides.
    QStringList codes;
    // The last three rows are the copies of rows 0 to 2 and are left out so they are not counted
    // twice. MIME codes must be 3 or 6 characters and go through PlieTexte before comparison.
    for (qsizetype r = 0; r < t.Ascii.size() - 3; ++r) {
        for (const QString &c : {t.Chtml[r], t.Thtml[r]}) {
            if (!c.isEmpty())
                codes.append(c);
        }
        if (!t.Mime[r].isEmpty()) {
            QVERIFY2(t.Mime[r].size() == 3 || t.Mime[r].size() == 6, qPrintable(t.Mime[r]));
            codes.append(PlieTexte(t.Mime[r]));
        }
    }
    // After sorting, every string that starts with some code P comes right after P or after
    // another such string. Checking neighbours therefore finds every prefix pair, duplicates
    // included.
    codes.sort();
    for (qsizetype i = 1; i < codes.size(); ++i)
        QVERIFY2(!codes[i].startsWith(codes[i - 1]), qPrintable(codes[i - 1] + " / " + codes[i]));
}

void TstCodeTables::reglesTableDesZones()
{
    const QString texte = TexteRessource(QStringLiteral("Z_Tab_Dec_Hor.txt"));
    TableDecHor zones;
    CreerTabDecHor(texte, zones);
    // At least the 11 names listed next must be present.
    QVERIFY(zones.DecHorTexte.size() >= 11);
    for (const char *rfc : {"UT", "GMT", "EST", "EDT", "CST", "CDT", "MST", "MDT", "PST", "PDT", "Z"})
        QVERIFY2(zones.DecHorTexte.contains(QLatin1String(rfc)), rfc);
    // Every non-empty line holds exactly one tab, between name and offset.
    for (const QString &ligne : texte.split(u'\n', Qt::SkipEmptyParts))
        QVERIFY2(ligne.count(u'\t') == 1, qPrintable(ligne));
    for (qsizetype i = 0; i < zones.DecHorTexte.size(); ++i) {
        const QString &nom = zones.DecHorTexte[i];
        QVERIFY(!nom.trimmed().isEmpty());
        // Offsets are hours from -12 to +14 and may be fractional, like NST's -3.5 checked below.
        QVERIFY(zones.DecHorNbre[i] >= -12 && zones.DecHorNbre[i] <= 14);
        // A name that contains another row's name stands before it.
        for (qsizetype j = i + 1; j < zones.DecHorTexte.size(); ++j)
            QVERIFY2(IndexCi(zones.DecHorTexte[j], nom) < 0, qPrintable(nom + " / " + zones.DecHorTexte[j]));
    }
    QCOMPARE(zones.DecHorNbre[zones.DecHorTexte.indexOf("NST")], -3.5);
    QCOMPARE(zones.DecHorNbre[zones.DecHorTexte.indexOf("CEST")], 2.0);
}

QTEST_GUILESS_MAIN(TstCodeTables)
#include "tst_codetables.moc"
