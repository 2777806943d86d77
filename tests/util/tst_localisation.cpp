// The catalogue of named texts and the cutting of texts at their marks.
#include "util/Fncts.h"
#include "util/Localisation.h"

#include "platform/UiServices.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QTranslator>

namespace {

// One row of the expected catalogue: the text's name, how many marks it holds, whether the text is
// only the start of the real one, and the text itself.
struct Expected {
    QString name;
    int marks = 0;
    bool prefix = false;
    QString text;
};

// Turns \r, \n and \t into their control characters, and any other escaped character into itself,
// so "\\" gives one backslash. For example, "a\rb" gives a, a carriage return and b. A lone
// backslash at the very end is kept as it is.
QString unescape(const QString &s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar c = s.at(++i);
            out += c == QLatin1Char('r')   ? QStringLiteral("\r")
                   : c == QLatin1Char('n') ? QStringLiteral("\n")
                   : c == QLatin1Char('t') ? QStringLiteral("\t")
                                           : QString(c);
        } else {
            out += s.at(i);
        }
    }
    return out;
}

// Reads the tab-separated file from the source tree. Empty lines and lines starting with "#" are
// skipped, and so is any line without exactly four fields. If the file cannot be opened the list
// is empty, which the check for more than 200 rows then catches.
QList<Expected> expectedTexts()
{
    QList<Expected> out;
    QFile file(testsupport::SourceDir() + QStringLiteral("/tests/util/catalogue_expected.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 4)
            continue;
        out.append({f[0], f[1].toInt(), f[2] == QLatin1String("prefix"), unescape(f[3])});
    }
    return out;
}

// Answers every key of one text with a translation of its own.
class OneTranslation : public QTranslator
{
public:
    OneTranslation(QString key, QString text) : m_key(std::move(key)), m_text(std::move(text)) {}
    // Reports itself as not empty even though it holds no loaded file.
    bool isEmpty() const override { return false; }
    // Answers only the "Localisation" context with its own key. For anything else it returns an
    // empty string, which Qt takes as no translation.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArray(context) == "Localisation" && QString::fromUtf8(source) == m_key)
            return m_text;
        return QString();
    }

private:
    QString m_key;
    QString m_text;
};

} // namespace

class TstLocalisation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void catalogueHasEveryText_data();
    void catalogueHasEveryText();
    void catalogueHoldsNothingElse();
    void noTextStartsWithMarker();
    void aboutText();
    void columnHeadings();
    void fracTexte_data();
    void fracTexte();
    void fracTexteWithoutPieceReports_data();
    void fracTexteWithoutPieceReports();
    void fracJoindre();
    void translationReplacesDefault();
    void translationWithFewerMarks();
};

void TstLocalisation::catalogueHasEveryText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("marks");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<QString>("text");
    const QList<Expected> all = expectedTexts();
    QVERIFY2(all.size() > 200, "the expected catalogue could not be read");
    for (const Expected &e : all)
        QTest::newRow(qPrintable(e.name)) << e.name << e.marks << e.prefix << e.text;
}

// The entry is found by scanning the catalogue by name. If a name appeared twice the last match
// would win, which catalogueHoldsNothingElse rules out. Prefix rows compare only the start of the
// text, and the first 200 characters are shown on failure.
void TstLocalisation::catalogueHasEveryText()
{
    QFETCH(QString, name);
    QFETCH(int, marks);
    QFETCH(bool, prefix);
    QFETCH(QString, text);
    const Localisation::Entree *entry = nullptr;
    for (const Localisation::Entree &e : Localisation::Catalogue())
        if (QLatin1String(e.name) == name)
            entry = &e;
    QVERIFY2(entry, "missing from the catalogue");
    const QString got = entry->read(QString());
    if (prefix)
        QVERIFY2(got.startsWith(text), qPrintable(got.left(200)));
    else
        QCOMPARE(got, text);
    QCOMPARE(int(got.count(Localisation::MarqueFrac.toString())), marks);
    // The same text through the lookup, as any key would be read.
    QCOMPARE(Localisation::Lookup(QStringLiteral("Localisation.") + name, entry->storedDefault), got);
}

// Every catalogue name must be expected and must appear only once. Equal set sizes then mean that
// no expected name is missing.
void TstLocalisation::catalogueHoldsNothingElse()
{
    QSet<QString> expected;
    for (const Expected &e : expectedTexts())
        expected.insert(e.name);
    QSet<QString> names;
    for (const Localisation::Entree &e : Localisation::Catalogue()) {
        QVERIFY2(expected.contains(QLatin1String(e.name)), e.name);
        QVERIFY2(!names.contains(QLatin1String(e.name)), e.name);
        names.insert(QLatin1String(e.name));
    }
    QCOMPARE(names.size(), expected.size());
}

// Every stored default begins with MarqueDefaut, and read() must remove it. No text read back may
// still start with it, or contain a double quote or a backslash.
void TstLocalisation::noTextStartsWithMarker()
{
    for (const Localisation::Entree &e : Localisation::Catalogue()) {
        QVERIFY2(e.storedDefault.startsWith(Localisation::MarqueDefaut), e.name);
        const QString text = e.read(QString());
        QVERIFY2(!text.startsWith(Localisation::MarqueDefaut), e.name);
        QVERIFY2(!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\\')), e.name);
    }
    QCOMPARE(Localisation::Txt_Slash(), QStringLiteral("/"));
    // Txt_TiretEsp is three characters long, and Txt_Attente is the single horizontal ellipsis
    // character.
    QCOMPARE(Localisation::Txt_TiretEsp().size(), 3);
    QCOMPARE(Localisation::Txt_Attente(), QString(QChar(0x2026)));
    QCOMPARE(Localisation::ChBoxPassCrypt(), QStringLiteral("#"));
}

// The about text must have exactly 30 lines, no carriage returns and no final newline.
void TstLocalisation::aboutText()
{
    const QString about = Localisation::Infos_Texte();
    QVERIFY(!about.contains(QLatin1Char('\r')));
    QVERIFY(!about.endsWith(QLatin1Char('\n')));
    const QStringList lines = about.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 30);
    QCOMPARE(lines.at(20), QStringLiteral("Ce programme crée un dossier nommé “Sordane” dans le dossier Préférences."));
    // The listed numbers count lines from 1, hence blank - 1. Each of those lines must be a single
    // space.
    for (int blank : {5, 9, 11, 12, 14, 17, 20, 23, 24})
        QCOMPARE(lines.at(blank - 1), QStringLiteral(" "));
}

// The column headings are 13 tab-separated fields, and the last four are the numbers 9 to 12.
// Joining the two panel names with CRLF and splitting them again must give back the same two
// names, so neither name can contain CRLF.
void TstLocalisation::columnHeadings()
{
    const QStringList fields = Localisation::Messages_Liste_TitreCol().split(QLatin1Char('\t'));
    QCOMPARE(fields.size(), 13);
    QCOMPARE(fields.mid(9), (QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")}));
    const QString panels = Localisation::Panel_Messages() + QStringLiteral("\r\n") + Localisation::Panel_Filtres();
    QCOMPARE(panels.split(QStringLiteral("\r\n")), (QStringList{QStringLiteral("Messages"), QStringLiteral("Filtres")}));
}

// Texts are cut at each "¿%" mark, and n counts pieces from 1. Marks next to each other, or at the
// start or end of a text, give an empty piece. A "¿" and a "%" that are not adjacent do not form a
// mark.
void TstLocalisation::fracTexte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("piece");
    const QString aide = Localisation::Txt_AideNonDispo();
    QTest::newRow("help 1") << aide << 1 << QStringLiteral("L'aide n'est pas disponible pour ");
    QTest::newRow("help 2") << aide << 2 << QStringLiteral(".\rVeuillez lire “");
    QTest::newRow("help 3") << aide << 3 << QStringLiteral("”.\r \rCette version a été compilée pour ");
    QTest::newRow("help 4") << aide << 4 << QStringLiteral(".");
    const QString enreg = Localisation::Txt_Params_changes_Enreg_modif();
    QTest::newRow("changed 1") << enreg << 1 << QStringLiteral("Les paramètres du compte “");
    QTest::newRow("changed 2") << enreg << 2
                               << QStringLiteral("” ont été changés, voulez-vous enregistrer les modifications ?");
    QTest::newRow("delete 1") << Localisation::Txt_Etes_vous_sur_supprimer_cpte() << 1
                              << QStringLiteral("Êtes vous sûr de vouloir supprimer le compte\r“");
    QTest::newRow("load 2") << Localisation::Txt_ErrorOnLoad() << 2 << QStringLiteral("”.");
    QTest::newRow("read this 1") << Localisation::Txt_LireCeci() << 1
                                 << QStringLiteral("ATTENTION !\r \rVeuillez bien noter que si vous cliquez le bouton Purger, \r \r");
    QTest::newRow("no mark") << QStringLiteral("abc") << 1 << QStringLiteral("abc");
    QTest::newRow("empty text") << QString() << 1 << QString();
    QTest::newRow("marks side by side") << QStringLiteral("a¿%¿%b") << 2 << QString();
    QTest::newRow("mark at start") << QStringLiteral("¿%b") << 1 << QString();
    QTest::newRow("mark at end") << QStringLiteral("a¿%") << 2 << QString();
    QTest::newRow("inverted mark alone is no mark") << QStringLiteral("a¿b%c") << 1 << QStringLiteral("a¿b%c");
}

// None of these rows may cause a report, not even the ones whose piece is empty.
void TstLocalisation::fracTexte()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, piece);
    platform::UiRecorder ui;
    QCOMPARE(Fncts::FracTexte(text, qint16(n)), piece);
    QVERIFY(ui.plainMessages.isEmpty());
}

// Each row asks for a piece that does not exist. For example, Txt_AideNonDispo has four pieces, so
// piece 5 is too far, and a text with one mark has no third piece.
void TstLocalisation::fracTexteWithoutPieceReports_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::newRow("help 5") << Localisation::Txt_AideNonDispo() << 5;
    QTest::newRow("zero") << QStringLiteral("abc") << 0;
    QTest::newRow("negative") << QStringLiteral("a¿%b") << -3;
    QTest::newRow("no mark, piece 2") << QStringLiteral("abc") << 2;
    QTest::newRow("one mark, piece 3") << Localisation::Txt_ErrorOnLoad() << 3;
}

// A missing piece returns an empty string and causes one plain message without a beep. The message
// has two header lines, a line holding one space, and then the text. For example, "abc" with n = 0
// gives 4 lines.
void TstLocalisation::fracTexteWithoutPieceReports()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    platform::UiRecorder ui;
    QCOMPARE(Fncts::FracTexte(text, qint16(n)), QString());
    QCOMPARE(ui.plainMessages.size(), 1);
    QCOMPARE(ui.beeps, 0);
    const QStringList lines = ui.plainMessages.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3 + int(text.count(QLatin1Char('\n'))) + 1);
    QCOMPARE(lines.at(0), QStringLiteral("Error ! Please contact the authors."));
    QCOMPARE(lines.at(1), QStringLiteral("FracTexte. Partie = %1").arg(n));
    QCOMPARE(lines.at(2), QStringLiteral(" "));
    QCOMPARE(lines.mid(3).join(QLatin1Char('\n')), text);
}

void TstLocalisation::fracJoindre()
{
    platform::UiRecorder ui;
    // Each value replaces the next mark in order: "Erreur pendant le chargement de “", then the
    // file name, then "”.".
    QCOMPARE(Fncts::FracJoindre(Localisation::Txt_ErrorOnLoad(), {QStringLiteral("Dico Block Word.txt")})
                 + QStringLiteral("\n") + Localisation::Txt_ApplicVaQuitter(),
             QStringLiteral("Erreur pendant le chargement de “Dico Block Word.txt”.\nL'application va quitter."));
    QCOMPARE(Fncts::FracJoindre(Localisation::Txt_AideNonDispo(),
                                {QStringLiteral("Sordane"), Localisation::Menu_AppleApropos(), QStringLiteral("X")}),
             QStringLiteral("L'aide n'est pas disponible pour Sordane.\rVeuillez lire “À propos de Sordane”.\r \r"
                            "Cette version a été compilée pour X."));
    // One value passed for Txt_LireCeci must fill all of its marks.
    QCOMPARE(Fncts::FracJoindre(Localisation::Txt_LireCeci(), {Localisation::Btn_Purger_HT()}).count(QStringLiteral("¿%")), 0);
    QVERIFY(ui.plainMessages.isEmpty());
}

// The translation's leading ‡ must not appear in the result, and only Btn_Ok is changed.
void TstLocalisation::translationReplacesDefault()
{
    OneTranslation translation(QStringLiteral("Localisation.Btn_Ok"), QStringLiteral("‡Okay"));
    QCoreApplication::installTranslator(&translation);
    QCOMPARE(Localisation::Btn_Ok(), QStringLiteral("Okay"));
    // Only the user's own language has translations installed.
    QCOMPARE(Localisation::Btn_Ok(QStringLiteral("xx")), QStringLiteral("Ok"));
    QCOMPARE(Localisation::Btn_Annuler(), QStringLiteral("Annuler"));
    QCoreApplication::removeTranslator(&translation);
    // Once the translator is removed, the default text comes back.
    QCOMPARE(Localisation::Btn_Ok(), QStringLiteral("Ok"));
}

void TstLocalisation::translationWithFewerMarks()
{
    // A translation that lost its mark costs one report for the missing piece.
    OneTranslation translation(QStringLiteral("Localisation.Txt_ErrorOnLoad"), QStringLiteral("Cannot load."));
    QCoreApplication::installTranslator(&translation);
    platform::UiRecorder ui;
    // The translated text has no mark, so piece 1 is the whole text and piece 2 is missing. The
    // result is "Cannot load." followed by "f.txt" and then an empty piece.
    QCOMPARE(Fncts::FracJoindre(Localisation::Txt_ErrorOnLoad(), {QStringLiteral("f.txt")}),
             QStringLiteral("Cannot load.f.txt"));
    QCOMPARE(ui.plainMessages.size(), 1);
    QCoreApplication::removeTranslator(&translation);
}

QTEST_GUILESS_MAIN(TstLocalisation)
#include "tst_localisation.moc"
