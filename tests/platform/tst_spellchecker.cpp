// The spell checker with the French dictionary the install script puts in:
// which words of a text are wrong (addresses, links and numbers are not
// words), the user's own words kept across checkers, and the underline of a
// text document: a keystroke checks again only around itself, a paste of a
// megabyte is checked a first screenful at once and the rest at idle
// moments.
#include "platform/SpellChecker.h"
#include "platform/SpellHighlighter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using platform::SpellChecker;
using platform::SpellHighlighter;

namespace {

QString dictionnaireFrancais()
{
    return SpellChecker::findDictionary({QStringLiteral("fr_FR")}, SpellChecker::systemFolders());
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
        QTest::newRow("too long to be a word") << QString(70, QLatin1Char('z')) << QStringList{};
    }

    void motsFaux()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, faux);
        QCOMPARE(mots(texte, m_verif->misspelled(texte)), faux);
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
        const QString base = SpellChecker::findDictionary(langues, {dossier.path()});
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
};

QTEST_MAIN(TstSpellChecker)
#include "tst_spellchecker.moc"
