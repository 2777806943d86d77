// The spell checker with the French dictionary the install script puts in:
// which words of a text are wrong (addresses, links and numbers are not
// words), the user's own words kept across checkers, and the underline of a
// text document: a keystroke checks again only around itself, a paste of a
// megabyte is checked a first screenful at once and the rest at idle
// moments. Small dictionaries written here in 8-bit encodings, named as
// Hunspell names them: their words are read in the right letters, and one in
// an encoding that cannot be converted is passed over for the next language.
#include "platform/SpellChecker.h"
#include "platform/SpellHighlighter.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <utility>

using platform::SpellChecker;
using platform::SpellHighlighter;

namespace {

QString dictionnaireFrancais()
{
    return SpellChecker::findDictionaries({QStringLiteral("fr_FR")}, SpellChecker::systemFolders()).value(0);
}

QStringList mots(QStringView texte, const QList<SpellChecker::Range> &plages)
{
    QStringList out;
    for (const SpellChecker::Range &r : plages)
        out << texte.sliced(r.start, r.length).toString();
    return out;
}

// The underlined stretches of a document, as "paragraph:word".
QStringList soulignes(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (const QTextLayout::FormatRange &f : b.layout()->formats()) {
            if (f.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                out << QStringLiteral("%1:%2").arg(b.blockNumber()).arg(b.text().mid(f.start, f.length));
        }
    }
    return out;
}

bool toutVerifie(const QTextDocument &doc, const SpellHighlighter &h)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (!h.isChecked(b))
            return false;
    }
    return true;
}

// Writes the dictionary `langue` into `dossier`: its .aff declares `set`
// and both files are written with the converter `codec`; the letters of its
// words are the ones tried for suggestions.
bool ecrireDictionnaire(const QString &dossier, const QString &langue, const QString &set, const char *codec,
                        const QStringList &motsDuDico)
{
    QStringEncoder encodeur(codec);
    if (!encodeur.isValid())
        return false;
    QString lettres;
    for (const QString &mot : motsDuDico) {
        for (const QChar c : mot) {
            if (!lettres.contains(c))
                lettres += c;
        }
    }
    const QString aff = QStringLiteral("SET %1\nTRY %2\n").arg(set, lettres);
    const QString dic = QString::number(motsDuDico.size()) + QLatin1Char('\n') + motsDuDico.join(QLatin1Char('\n'))
                        + QLatin1Char('\n');
    for (const auto &[extension, texte] : {std::pair{".aff", aff}, std::pair{".dic", dic}}) {
        QFile f(dossier + QLatin1Char('/') + langue + QLatin1String(extension));
        const QByteArray octets = encodeur.encode(texte);
        if (encodeur.hasError() || !f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
            return false;
    }
    return true;
}

const QStringList motsRusses{QStringLiteral("привет"), QStringLiteral("кошка"), QStringLiteral("мир")};

// A French line of reply: 8 words, about 55 characters.
QString ligne(int i)
{
    return QStringLiteral("Merci pour votre message numéro %1, je réponds demain.").arg(i);
}

} // namespace

class TstSpellChecker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_base = dictionnaireFrancais();
        QVERIFY2(!m_base.isEmpty(), "no French dictionary: scripts/install-deps.sh installs hunspell-fr");
        m_verif = new SpellChecker(m_base, QString(), this);
        QCOMPARE(m_verif->language(), QStringLiteral("fr_FR"));
    }

    void cleanup()
    {
        // Hunspell lets go of the case table of its UTF-8 dictionaries when
        // 8-bit ones are deleted, even while a UTF-8 one still uses it (its
        // capitals are then wrong): the French checker is built again after
        // a test that made some. The program holds one checker at a time.
        if (m_huitBits) {
            delete m_verif;
            m_verif = new SpellChecker(m_base, QString(), this);
            m_huitBits = false;
        }
    }

    void motsFaux_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("faux");
        QTest::newRow("right") << "Bonjour, je vous remercie." << QStringList{};
        QTest::newRow("wrong") << "Bonjuor à tous" << QStringList{"Bonjuor"};
        QTest::newRow("accents") << "L'éléphant a été très ému." << QStringList{};
        QTest::newRow("accent missing") << "un élephant" << QStringList{"élephant"};
        QTest::newRow("capital with accent") << "Été comme hiver" << QStringList{};
        QTest::newRow("apostrophe") << "l'été, aujourd'hui, jusqu'à" << QStringList{};
        QTest::newRow("typographic apostrophe") << "l’été qu’il fait" << QStringList{};
        QTest::newRow("apostrophe, wrong word") << "l'étéé" << QStringList{"l'étéé"};
        QTest::newRow("hyphen") << "peut-être, c'est-à-dire, dit-elle" << QStringList{};
        QTest::newRow("numbers") << "12 mars à 10h30, 3,5 % de 2024" << QStringList{};
        QTest::newRow("address") << "écrire à ann.dupre@exemple.fr ou <carl@la.fr>" << QStringList{};
        QTest::newRow("URL") << "voir https://exemple.fr/chmin?q=bonjuor et www.exmple.fr/pge" << QStringList{};
        QTest::newRow("abbreviation") << "etc. M. Dupont" << QStringList{};
        QTest::newRow("quotes and brackets") << "« bonjuor » (devsi) 'merci'" << QStringList{"bonjuor", "devsi"};
        QTest::newRow("lines") << "Bonjour,\r\nle devsi\tarrive\n" << QStringList{"devsi"};
        QTest::newRow("too long for Hunspell") << QString(300, QLatin1Char('z')) << QStringList{};
    }

    void motsFaux()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, faux);
        QCOMPARE(mots(texte, m_verif->misspelled(texte)), faux);
    }

    // An 8-bit dictionary under Hunspell's name for its encoding: its words
    // are right (in any case), a wrong word is marked after a word its
    // encoding cannot write, and the suggestions come in its own letters.
    void encodagesDeHunspell_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QStringList>("dico");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("faux");
        QTest::addColumn<QString>("suggestion");
        const QString russe = QStringLiteral("Привет, мир! ภาษา кошко");
        QTest::newRow("microsoft-cp1251") << "microsoft-cp1251" << QByteArray("windows-1251") << motsRusses << russe
                                          << QStringList{"кошко"} << "кошка";
        QTest::newRow("KOI8-R") << "KOI8-R" << QByteArray("KOI8-R") << motsRusses << russe << QStringList{"кошко"}
                                << "кошка";
        QTest::newRow("microsoft-cp1250") << "microsoft-cp1250" << QByteArray("windows-1250")
                                          << QStringList{"žluťoučký", "kůň"} << "Привет žluťoučký kůn"
                                          << QStringList{"kůn"} << "kůň";
        QTest::newRow("TIS620-2533") << "TIS620-2533" << QByteArray("TIS-620") << QStringList{"ภาษา", "ไทย"}
                                     << "кошка ไทย ภาษร" << QStringList{"ภาษร"} << "ภาษา";
    }

    void encodagesDeHunspell()
    {
        QFETCH(QString, set);
        QFETCH(QByteArray, codec);
        QFETCH(QStringList, dico);
        QFETCH(QString, texte);
        QFETCH(QStringList, faux);
        QFETCH(QString, suggestion);
        QTemporaryDir dossier;
        m_huitBits = true;
        QVERIFY(ecrireDictionnaire(dossier.path(), QStringLiteral("xx_XX"), set, codec.constData(), dico));
        SpellChecker v(dossier.filePath(QStringLiteral("xx_XX")), QString());
        QVERIFY(v.isUsable());
        QCOMPARE(v.encoding(), set);
        QCOMPARE(mots(texte, v.misspelled(texte)), faux);
        QVERIFY2(v.suggestions(faux.first()).contains(suggestion), qPrintable(v.suggestions(faux.first()).join(u' ')));
    }

    // A dictionary whose encoding cannot be converted is not used: it is
    // said, and the next language's is taken.
    void encodageInconnuEcarte()
    {
        QTemporaryDir dossier;
        m_huitBits = true;
        QVERIFY(ecrireDictionnaire(dossier.path(), QStringLiteral("zz_ZZ"), QStringLiteral("x-no-such-encoding"),
                                   "windows-1251", motsRusses));
        QVERIFY(ecrireDictionnaire(dossier.path(), QStringLiteral("ru_RU"), QStringLiteral("microsoft-cp1251"),
                                   "windows-1251", motsRusses));
        const QString inconnu = dossier.filePath(QStringLiteral("zz_ZZ"));
        {
            SpellChecker v(inconnu, QString());
            QVERIFY(!v.isUsable());
            QCOMPARE(mots(QStringLiteral("кошко"), v.misspelled(QStringLiteral("кошко"))), QStringList{});
            QCOMPARE(v.suggestions(QStringLiteral("кошко")), QStringList{});
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("zz_ZZ.*x-no-such-encoding")));
        const std::unique_ptr<SpellChecker> v = SpellChecker::openFirst(
            {QStringLiteral("zz_ZZ"), QStringLiteral("zz"), QStringLiteral("ru_RU")}, {dossier.path()}, QString());
        QVERIFY(v);
        QCOMPARE(v->language(), QStringLiteral("ru_RU"));
        QCOMPARE(mots(QStringLiteral("привет кошко"), v->misspelled(QStringLiteral("привет кошко"))),
                 QStringList{"кошко"});

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("zz_ZZ.*x-no-such-encoding")));
        QVERIFY(!SpellChecker::openFirst({QStringLiteral("zz")}, {dossier.path()}, QString()));
    }

    // Hunspell calls wrong a word of 100 bytes or more in an 8-bit
    // dictionary, of 300 or more in a UTF-8 one: such a word is not checked
    // (nor marked); a shorter one is, however many characters it has.
    void limiteEnOctets_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("mot");
        QTest::addColumn<bool>("marque");
        const auto fois = [](QStringView s, int n) { return s.toString().repeated(n); };
        QTest::newRow("UTF-8, 150 letters in 150 bytes") << true << fois(u"z", 150) << true;
        QTest::newRow("UTF-8, 149 letters in 298 bytes") << true << fois(u"ж", 149) << true;
        QTest::newRow("UTF-8, 150 letters in 300 bytes") << true << fois(u"ж", 150) << false;
        QTest::newRow("windows-1251, 99 letters in 99 bytes") << false << fois(u"ж", 99) << true;
        QTest::newRow("windows-1251, 100 letters in 100 bytes") << false << fois(u"ж", 100) << false;
    }

    void limiteEnOctets()
    {
        QFETCH(bool, utf8);
        QFETCH(QString, mot);
        QFETCH(bool, marque);
        QTemporaryDir dossier;
        m_huitBits = true;
        QVERIFY(ecrireDictionnaire(dossier.path(), QStringLiteral("ru_RU"), QStringLiteral("microsoft-cp1251"),
                                   "windows-1251", motsRusses));
        SpellChecker russe(dossier.filePath(QStringLiteral("ru_RU")), QString());
        SpellChecker *v = utf8 ? m_verif : &russe;
        QCOMPARE(mots(mot, v->misspelled(mot)), marque ? QStringList{mot} : QStringList{});
    }

    // Only text[from, to) is looked at.
    void partieDuTexte()
    {
        const QString texte = QStringLiteral("devsi bonjuor merci frute");
        QCOMPARE(mots(texte, m_verif->misspelled(texte, 6, 19)), QStringList{"bonjuor"});
        const SpellChecker::Range r = SpellChecker::chunkAround(texte, 8, 9);
        QCOMPARE(texte.mid(r.start, r.length), QStringLiteral("bonjuor"));
    }

    void suggestions()
    {
        QVERIFY(m_verif->suggestions(QStringLiteral("bonjuor")).contains(QStringLiteral("bonjour")));
        QVERIFY(m_verif->suggestions(QStringLiteral("élephant")).contains(QStringLiteral("éléphant")));
    }

    void dictionnaireTrouve_data()
    {
        QTest::addColumn<QStringList>("fichiers");
        QTest::addColumn<QStringList>("langues");
        QTest::addColumn<QString>("trouve");
        QTest::newRow("the user's, else French")
            << QStringList{"fr_FR", "de_DE"} << QStringList{"de_AT", "de", "fr_FR"} << "de_DE";
        QTest::newRow("French when the user's is missing")
            << QStringList{"fr_FR"} << QStringList{"de_AT", "de", "fr_FR"} << "fr_FR";
        QTest::newRow("a dictionary without its .dic") << QStringList{"fr_FR.aff"} << QStringList{"fr_FR"} << "";
        QTest::newRow("none") << QStringList{} << QStringList{"C", "fr_FR", "fr"} << "";
    }

    void dictionnaireTrouve()
    {
        QFETCH(QStringList, fichiers);
        QFETCH(QStringList, langues);
        QFETCH(QString, trouve);
        QTemporaryDir dossier;
        for (const QString &f : fichiers) {
            const QStringList noms = f.contains(QLatin1Char('.')) ? QStringList{f} : QStringList{f + ".aff", f + ".dic"};
            for (const QString &nom : noms) {
                QFile fichier(dossier.filePath(nom));
                QVERIFY(fichier.open(QIODevice::WriteOnly));
            }
        }
        const QString base = SpellChecker::findDictionaries(langues, {dossier.path()}).value(0);
        QCOMPARE(base, trouve.isEmpty() ? QString() : dossier.filePath(trouve));
    }

    // A word added is right, also for the next checker on the same list
    // (the program started again); the list is one word a line.
    void motsDeLUtilisateur()
    {
        QTemporaryDir dossier;
        const QString liste = dossier.filePath(QStringLiteral("mots.txt"));
        {
            SpellChecker v(m_base, liste);
            QSignalSpy change(&v, &SpellChecker::personalListChanged);
            QVERIFY(!v.isCorrect(QStringLiteral("Sordanix")));
            QVERIFY(v.addToPersonal(QStringLiteral("Sordanix")));
            QVERIFY(v.addToPersonal(QStringLiteral("crêpitude")));
            QVERIFY(v.isCorrect(QStringLiteral("Sordanix")));
            QCOMPARE(change.count(), 2);
            QVERIFY(!v.addToPersonal(QStringLiteral("deux mots")));
            QVERIFY(!v.addToPersonal(QStringLiteral("  ")));
        }
        QFile f(liste);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("Sordanix\ncrêpitude\n"));
        SpellChecker apres(m_base, liste);
        QCOMPARE(apres.personalWords(), (QStringList{"Sordanix", "crêpitude"}));
        const QString texte = QStringLiteral("Sordanix et la crêpitude du devsi");
        QCOMPARE(mots(texte, apres.misspelled(texte)), QStringList{"devsi"});
    }

    // A list that cannot be read is never written over: its words would be lost.
    void listeIlisibleGardee()
    {
        QTemporaryDir dossier;
        const QString liste = dossier.filePath(QStringLiteral("mots.txt"));
        const QByteArray abime("Sordanix\n\xff\xfe\n");
        {
            QFile f(liste);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(abime);
        }
        SpellChecker v(m_base, liste);
        QVERIFY(v.personalListUnreadable());
        QVERIFY(!v.addToPersonal(QStringLiteral("Zorglub")));
        QVERIFY(v.isCorrect(QStringLiteral("Zorglub")));
        QFile f(liste);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), abime);
    }

    // A keystroke in a long reply checks again the word it touches, not the
    // reply, and the marks after it in the paragraph move with the text.
    void frappeVerifieLeMotTouche()
    {
        QTextDocument doc;
        QStringList lignes;
        for (int i = 0; i < 2000; ++i)
            lignes << (i == 1000 ? QStringLiteral("bonjour le devsi de demain") : ligne(i));
        doc.setPlainText(lignes.join(QLatin1Char('\n')));
        SpellHighlighter h(&doc, [this] { return m_verif; });
        QSignalSpy fini(&h, &SpellHighlighter::allChecked);
        QVERIFY(fini.wait(60000));
        QVERIFY(toutVerifie(doc, h));
        QCOMPARE(soulignes(doc), QStringList{"1000:devsi"});

        const QTextBlock b = doc.findBlockByNumber(1000);
        QTextCursor c(&doc);
        c.setPosition(b.position() + 3);
        const qint64 avant = m_verif->wordsExamined();
        c.insertText(QStringLiteral("x"));
        QVERIFY(m_verif->wordsExamined() - avant <= 2);
        QCOMPARE(soulignes(doc), (QStringList{"1000:bonxjour", "1000:devsi"}));
        QCOMPARE(h.misspelledAt(b.position() + 13).start, b.position() + 12);

        c.deletePreviousChar();
        QCOMPARE(soulignes(doc), QStringList{"1000:devsi"});
        // A word split in two by a blank, and joined again.
        c.setPosition(b.position() + 13);
        c.insertText(QStringLiteral(" "));
        QCOMPARE(soulignes(doc), QStringList{"1000:vsi"});
        c.deletePreviousChar();
        QCOMPARE(soulignes(doc), QStringList{"1000:devsi"});
        QVERIFY(m_verif->wordsExamined() - avant <= 10);
        QVERIFY(!h.isPending());
    }

    // A paste of a megabyte: a first part at once, the rest at idle moments;
    // in the end every wrong word is marked. A keystroke in a paragraph of
    // 200 kB then checks only the word it touches.
    void grandCollage()
    {
        QTextDocument doc;
        SpellHighlighter h(&doc, [this] { return m_verif; });
        QCoreApplication::processEvents(); // the highlighter's own start
        QString colle;
        int n = 0;
        while (colle.size() < 1000000)
            colle += ligne(n++) + QLatin1Char('\n');
        colle += QStringLiteral("fin du devsi");
        QTextCursor c(&doc);
        const qint64 avant = m_verif->wordsExamined();
        c.insertText(colle);
        // What was checked at once: a screenful or so, not the megabyte.
        QVERIFY(m_verif->wordsExamined() - avant < 2 * SpellHighlighter::ImmediateBudget / 5);
        QVERIFY(h.isChecked(doc.firstBlock()));
        QVERIFY(!h.isChecked(doc.lastBlock()));
        QVERIFY(h.isPending());
        QSignalSpy fini(&h, &SpellHighlighter::allChecked);
        QVERIFY(fini.wait(120000));
        QVERIFY(toutVerifie(doc, h));
        QCOMPARE(soulignes(doc), QStringList{QStringLiteral("%1:devsi").arg(n)});

        // One paragraph of 200 kB.
        QString long_;
        while (long_.size() < 200000)
            long_ += QStringLiteral("le devis de demain ");
        doc.setPlainText(long_ + QStringLiteral("devsi"));
        QVERIFY(fini.wait(120000));
        QCOMPARE(soulignes(doc), QStringList{"0:devsi"});
        c = QTextCursor(&doc);
        c.setPosition(100001);
        const qint64 avantFrappe = m_verif->wordsExamined();
        c.insertText(QStringLiteral("q"));
        QVERIFY(m_verif->wordsExamined() - avantFrappe <= 2);
        QCOMPARE(soulignes(doc).size(), 2);
        QCOMPARE(soulignes(doc).last(), QStringLiteral("0:devsi"));
    }

    // A word added to the user's list is no longer marked anywhere.
    void motAjouteDemarque()
    {
        QTemporaryDir dossier;
        SpellChecker v(m_base, dossier.filePath(QStringLiteral("mots.txt")));
        QTextDocument doc;
        SpellHighlighter h(&doc, [&v] { return &v; });
        doc.setPlainText(QStringLiteral("Sordanix trie.\nMerci Sordanix, et le devsi ?"));
        QTRY_COMPARE(soulignes(doc), (QStringList{"0:Sordanix", "1:Sordanix", "1:devsi"}));
        QVERIFY(v.addToPersonal(QStringLiteral("Sordanix")));
        QTRY_COMPARE(soulignes(doc), QStringList{"1:devsi"});
    }

    // Without a dictionary nothing is marked, and none is asked for again.
    void sansDictionnaire()
    {
        QTextDocument doc;
        int demandes = 0;
        SpellHighlighter h(&doc, [&demandes]() -> SpellChecker * {
            ++demandes;
            return nullptr;
        });
        QCOMPARE(demandes, 0);
        doc.setPlainText(QStringLiteral("bonjuor devsi"));
        QTextCursor(&doc).insertText(QStringLiteral("frute "));
        QTest::qWait(20);
        QCOMPARE(soulignes(doc), QStringList{});
        QCOMPARE(demandes, 1);
        QVERIFY(!h.isPending());
    }

private:
    QString m_base;
    SpellChecker *m_verif = nullptr;
    bool m_huitBits = false;
};

QTEST_MAIN(TstSpellChecker)
#include "tst_spellchecker.moc"
