// The main window worked with, offscreen, over a list filled without a
// server: the message text with its coloured words, clicks and keys on the
// list, the state buttons, the word lists, the recipient check box, links,
// the splitter and size rules, the named sounds, the dot, the bottom-bar
// toggles, the Retrieve button's menu and the heading clicks.
#include "ListeRemplie.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/SoundPlayer.h"
#include "prefs/PrefsModel.h"
#include "platform/UiServices.h"
#include "support/TestEnv.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/MoteurRuns.h"
#include "ui/main/VuesListes.h"
#include "ui/pop3/WinSocket.h"
#include "ui/main/WinMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <sys/stat.h>

namespace {

// What the bottom bar asked of the other windows.
struct FenetresNotees : FenetresApp {
    QStringList appels;
    void WinDetails_Show() override { appels << QStringLiteral("details show"); }
    void WinDetails_Hide() override { appels << QStringLiteral("details hide"); }
    void WinDetails_RePosFenetr(bool f, bool r) override
    {
        appels << QStringLiteral("details dock %1 %2").arg(f).arg(r);
    }
    void WinLog_Show() override { appels << QStringLiteral("log show"); }
    void WinLog_Close() override { appels << QStringLiteral("log close"); }
    void WinLog_SetTextSize(int n) override { appels << QStringLiteral("log size %1").arg(n); }
    void AffCpteMess(bool g, bool s, bool r) override
    {
        appels << QStringLiteral("count %1 %2 %3").arg(g).arg(s).arg(r);
    }
    void RepEnvEmail(bool enApp, bool aTous) override
    {
        appels << QStringLiteral("reply %1 %2").arg(enApp).arg(aTous);
    }
};

// What the Retrieve button and Esc asked of the runs.
struct RunsNotes : MoteurRuns {
    QList<int> releves;
    int arrets = 0;
    void BevBtnRelAct(qint16 menu, bool) override { releves << menu; }
    void TraitArretUrg() override { ++arrets; }
};

// The addresses the system was asked to open.
class Ouvertures : public QObject
{
    Q_OBJECT
public:
    Ouvertures()
    {
        for (const char *s : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(s), this, "ouvrir");
    }
    ~Ouvertures() override
    {
        for (const char *s : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
    }
    QStringList urls;
public Q_SLOTS:
    void ouvrir(const QUrl &url) { urls << QString::fromLatin1(url.toEncoded()); }
};

void cliquerLigne(WinMain &w, int row, Qt::KeyboardModifiers m = {})
{
    VueListeMessages *v = w.ListBoxMessages();
    const QRect r = v->visualRect(v->model()->index(row, ColObjet));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, m, r.center());
}

QStringList etats(const WinMain &w, int col = ColEtat)
{
    QStringList r;
    const LignesMess &l = const_cast<WinMain &>(w).Liste().Lignes();
    for (int i = 0; i < l.ListCount(); ++i)
        r << l.Cell(i, col);
    return r;
}

// The colour and weight of the shown text at the first occurrence of `mot`
// after `de` (letter case ignored); an invalid colour when not found.
std::pair<QColor, bool> formatDe(QTextEdit *t, const QString &mot, int de = 0)
{
    const int i = t->toPlainText().indexOf(mot, de, Qt::CaseInsensitive);
    if (i < 0)
        return {QColor(), false};
    QTextCursor c(t->document());
    c.setPosition(i + 1);
    const QTextCharFormat f = c.charFormat();
    return {f.foreground().color(), f.fontWeight() >= QFont::Bold};
}

// The list numbers of the rows, top to bottom.
QList<int> numeros(const WinMain &w)
{
    QList<int> r;
    const LignesMess &l = const_cast<WinMain &>(w).Liste().Lignes();
    for (int i = 0; i < l.ListCount(); ++i)
        r << l.Cell(i, ColNo).toInt();
    return r;
}

// The list numbers as the list's column and direction order them: the
// column's key, then the number; the whole order turned round for a
// descending column.
QList<int> ordreAttendu(const WinMain &w, const SourceFactice &source)
{
    const LignesMess &l = const_cast<WinMain &>(w).Liste().Lignes();
    const int col = l.SortedColumn();
    struct Cle {
        QString texte;
        qint64 date;
        int no;
    };
    QList<Cle> cles;
    for (int i = 0; i < l.ListCount(); ++i) {
        const int no = l.Cell(i, ColNo).toInt();
        const QString texte = col == ColPoint ? l.Cell(i, ColEtat) : l.Cell(i, col).toCaseFolded();
        cles.append({texte, source.fiches.at(no - 1).EmailDate.toSecsSinceEpoch(), no});
    }
    std::stable_sort(cles.begin(), cles.end(), [col](const Cle &a, const Cle &b) {
        if (col == ColDate && a.date != b.date)
            return a.date < b.date;
        if (col != ColDate && col != ColNo && a.texte != b.texte)
            return a.texte < b.texte;
        return a.no < b.no;
    });
    QList<int> r;
    for (const Cle &c : cles)
        r << c.no;
    if (l.ColumnSortDirection(col) < 0)
        std::reverse(r.begin(), r.end());
    return r;
}

// The rows selected in the list's store and in its view.
QList<int> lignesChoisies(WinMain &w)
{
    QList<int> r;
    const LignesMess &l = w.Liste().Lignes();
    for (int i = 0; i < l.ListCount(); ++i)
        if (l.Selected(i))
            r << i;
    return r;
}
QList<int> lignesChoisiesVue(WinMain &w)
{
    QList<int> r;
    for (const QModelIndex &i : w.ListBoxMessages()->selectionModel()->selectedRows())
        r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}

void cliquerEntete(WinMain &w, int col)
{
    QHeaderView *h = w.ListBoxMessages()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
}

// The row is shown whole in the list.
bool visible(WinMain &w, int row)
{
    VueListeMessages *v = w.ListBoxMessages();
    return v->viewport()->rect().contains(v->visualRect(v->model()->index(row, ColNo)));
}

const QColor Rouge(0xFF, 0, 0);
const QColor Vert(0, 0xC8, 0);

} // namespace

class TstWinMainListe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Ressources::SetFolder(testsupport::ResourceDir());
        platform::SoundPlayer::instance().setSilent(true);
    }

    void init()
    {
        m_app = std::make_unique<AppState>();
        m_app->MotsGras = true;
        m_app->initProg = true;
        Fncts::DrapMenu = true;
        m_win = std::make_unique<WinMain>();
        m_liste = std::make_unique<ListeRemplie>(*m_win);
        // The extensions of the user's sounds, as the window's opening gives them.
        m_win->SonExt = {QStringLiteral(".aif"), QStringLiteral(".aiff"), QStringLiteral(".sfil"),
                         QStringLiteral(".wav"),  QStringLiteral(".mp3"),  QStringLiteral(".aac")};
        m_win->Liste().Bloquer().Remplacer({QStringLiteral("viagra")});
        m_win->Liste().Passer().Remplacer({QStringLiteral("facture")});
        m_win->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
        m_win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_win.get()));
    }

    void cleanup()
    {
        WinMain::SetFenetresApp(nullptr);
        WinMain::SetMoteurRuns(nullptr);
        m_liste.reset();
        m_win.reset();
        m_app.reset();
    }

    void texteEnClairAvecMotsColores()
    {
        MessageFactice m;
        m.objet = QStringLiteral("Cheap Viagra, votre facture");
        m.corps = QStringLiteral("Ligne un\r\n<b>viagra</b> &amp; <i>FACTURE</i>\r\nfin\r\n");
        m_liste->Ajouter(m);
        cliquerLigne(*m_win, 0);

        QTextEdit *t = m_win->TxtAreaSource();
        // Shown as text: the markup is there to read, never rendered.
        QVERIFY(t->toPlainText().contains(QStringLiteral("<b>viagra</b> &amp; <i>FACTURE</i>")));
        QVERIFY(!t->acceptRichText());
        // Every occurrence coloured and bold, after the line ends of the
        // header lines and of the body (CR LF pairs) as well as before them.
        const QString texte = t->toPlainText();
        int n = 0;
        for (int i = texte.indexOf(u"viagra", 0, Qt::CaseInsensitive); i >= 0;
             i = texte.indexOf(u"viagra", i + 1, Qt::CaseInsensitive), ++n)
            QCOMPARE(formatDe(t, QStringLiteral("viagra"), i), std::make_pair(Rouge, true));
        QCOMPARE(n, 2);
        for (int i = texte.indexOf(u"facture", 0, Qt::CaseInsensitive); i >= 0;
             i = texte.indexOf(u"facture", i + 1, Qt::CaseInsensitive))
            QCOMPARE(formatDe(t, QStringLiteral("facture"), i), std::make_pair(Vert, true));
        // The account's own address found among the recipients.
        QCOMPARE(formatDe(t, QStringLiteral("moi@ici.test")), std::make_pair(Vert, true));
        // The rest stays black and plain, and nothing is left selected.
        QCOMPARE(formatDe(t, QStringLiteral("Ligne un")).first, QColor(Qt::black));
        QVERIFY(!t->textCursor().hasSelection());
        QCOMPARE(int(m_win->Liste().PtitRond), int(EtatConnu));

        // Without the bold option the colours stay, the weight not.
        m_app->MotsGras = false;
        cliquerLigne(*m_win, 0);
        QCOMPARE(formatDe(t, QStringLiteral("viagra")), std::make_pair(Rouge, false));
    }

    void clicsEtTouchesDeLaListe()
    {
        platform::UiRecorder ui;
        MessageFactice m;
        m.objet = QStringLiteral("viagra");
        m_liste->Ajouter(m); // spam
        m.objet = QStringLiteral("facture");
        m_liste->Ajouter(m); // connu
        m.objet = QStringLiteral("Bonjour");
        m_liste->Ajouter(m); // inco
        QCOMPARE(etats(*m_win), (QStringList{"spam", "connu", "inco"}));
        VueListeMessages *v = m_win->ListBoxMessages();

        cliquerLigne(*m_win, 2);
        QVERIFY(m_win->TxtAreaSource()->toPlainText().contains(QStringLiteral("Objet : Bonjour")));
        QCOMPARE(m_win->Liste().Lignes().FirstSelected(), 2);

        auto touche = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(v, k, mods); };
        touche(Qt::Key_Right);
        QCOMPARE(etats(*m_win).at(2), QStringLiteral("spam"));
        QCOMPARE(int(m_win->Liste().PtitRond), int(EtatSpam));
        QVERIFY(!m_win->TxtAreaSource()->toPlainText().isEmpty()); // one row: the text stays
        touche(Qt::Key_Space); // red, computed grey: grey
        QCOMPARE(etats(*m_win).at(2), QStringLiteral("inco"));
        touche(Qt::Key_Space);
        QCOMPARE(etats(*m_win).at(2), QStringLiteral("spam"));
        touche(Qt::Key_V);
        QCOMPARE(etats(*m_win).at(2), QStringLiteral("inco"));
        touche(Qt::Key_B); // block the unknown
        QCOMPARE(etats(*m_win).at(2), QStringLiteral("spam"));
        touche(Qt::Key_Left); // let pass: grey, since the lists do not know it
        QCOMPARE(etats(*m_win).at(2), QStringLiteral("inco"));
        touche(Qt::Key_Delete);
        QCOMPARE(etats(*m_win).at(2), QStringLiteral("spam"));
        touche(Qt::Key_Backspace);
        QCOMPARE(etats(*m_win).at(2), QStringLiteral("spam"));
        QCOMPARE(etats(*m_win).mid(0, 2), (QStringList{"spam", "connu"})); // the others untouched

        // Ctrl+V is the list's, not a command.
        touche(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(etats(*m_win).at(2), QStringLiteral("spam"));

        // Up shows and selects the row above; down on the last row shows it again.
        touche(Qt::Key_Up);
        QCOMPARE(m_win->Liste().Lignes().FirstSelected(), 1);
        QCOMPARE(m_win->Liste().Lignes().SelCount(), 1);
        QVERIFY(m_win->TxtAreaSource()->toPlainText().contains(QStringLiteral("Objet : facture")));
        touche(Qt::Key_Down);
        touche(Qt::Key_Down);
        QCOMPARE(m_win->Liste().Lignes().FirstSelected(), 2);
        QVERIFY(m_win->TxtAreaSource()->toPlainText().contains(QStringLiteral("Objet : Bonjour")));

        // Shift + left arrow: every row let pass as far as the lists allow.
        touche(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(etats(*m_win), (QStringList{"inco", "connu", "inco"}));
        // Shift + right arrow: every row red.
        touche(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam", "spam"}));
        QCOMPARE(m_win->Liste().NbSpam, 3);
        QVERIFY(m_win->BevButtPurger()->isEnabled());

        // A double click toggles the clicked row; on a red row computed
        // green it gives green.
        const QRect r1 = v->visualRect(v->model()->index(1, ColObjet));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r1.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r1.center());
        QCOMPARE(etats(*m_win).at(1), QStringLiteral("connu"));
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r1.center());
        QCOMPARE(etats(*m_win).at(1), QStringLiteral("spam"));

        // A state key with two rows selected: both change, the text is
        // emptied and the dot turns grey.
        m_win->Liste().Lignes().SetSelection({0, 2});
        touche(Qt::Key_V);
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam", "inco"}));
        QVERIFY(m_win->TxtAreaSource()->toPlainText().isEmpty());
        QCOMPARE(int(m_win->Liste().PtitRond), int(EtatInco));
        // A double click with two rows selected only beeps.
        const int bips = ui.beeps;
        m_win->ListBoxMessages_DoubleClick();
        QCOMPARE(ui.beeps, bips + 1);
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam", "inco"}));

        // While the interface is busy every key and click beeps and nothing changes.
        Fncts::DrapMenu = false;
        const int avant = ui.beeps;
        touche(Qt::Key_Left);
        touche(Qt::Key_X);
        cliquerLigne(*m_win, 0);
        QCOMPARE(ui.beeps, avant + 3);
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam", "inco"}));
        QVERIFY(m_win->TxtAreaSource()->toPlainText().isEmpty());
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void boutonsEtat()
    {
        platform::UiRecorder ui;
        MessageFactice m;
        m.objet = QStringLiteral("viagra");
        m_liste->Ajouter(m);
        m.objet = QStringLiteral("Bonjour");
        m_liste->Ajouter(m);
        m_win->AppliquerBoutons();
        QVERIFY(m_win->BevButtTouchFd()->isEnabled());

        // Without a selected row a state button beeps.
        QTest::mouseClick(m_win->BevButtTouchFd(), Qt::LeftButton);
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(etats(*m_win), (QStringList{"spam", "inco"}));

        m_win->Liste().Lignes().SetSelection({1});
        QTest::mouseClick(m_win->BevButtTouchFd(), Qt::LeftButton);
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam"}));
        QTest::mouseClick(m_win->BevButtTouchFg(), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(etats(*m_win), (QStringList{"inco", "inco"}));
        QTest::mouseClick(m_win->BevButtTouchB(), Qt::LeftButton);
        QCOMPARE(etats(*m_win), (QStringList{"inco", "spam"}));
        QTest::mouseClick(m_win->BevButtTouchV(), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(etats(*m_win), (QStringList{"spam", "inco"}));

        // The blank button over the dot toggles the one selected row ...
        QTest::mouseClick(m_win->BevButtTouchEsp(), Qt::LeftButton);
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam"}));
        // ... beeps with two rows selected, and with Shift toggles them all.
        m_win->Liste().Lignes().SetSelection({0, 1});
        QTest::mouseClick(m_win->BevButtTouchEsp(), Qt::LeftButton);
        QCOMPARE(ui.beeps, 2);
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam"}));
        QTest::mouseClick(m_win->BevButtTouchEsp(), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(etats(*m_win), (QStringList{"inco", "inco"}));

        // The buttons of the "Filtres" page act on every row.
        m_win->Liste().Lignes().SetSelection({});
        m_win->BevButtTtBloquer()->click();
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam"}));
        m_win->BevButtTtPasser()->click();
        QCOMPARE(etats(*m_win), (QStringList{"inco", "inco"}));
        m_win->BevButtBloquerInc()->click();
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam"}));
        m_win->BevButtVerifListe()->click();
        QCOMPARE(etats(*m_win), (QStringList{"spam", "inco"}));
        QCOMPARE(m_win->Liste().NbSpam, 1);
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void listesDeMots()
    {
        platform::UiRecorder ui;
        QSignalSpy joues(&platform::SoundPlayer::instance(), &platform::SoundPlayer::started);
        MessageFactice m;
        m.objet = QStringLiteral("Bonjour");
        m_liste->Ajouter(m);
        m.objet = QStringLiteral("Nouvelle offre");
        m_liste->Ajouter(m);
        Dico &bloquer = m_win->Liste().Bloquer();

        // "+" adds the field's word, lower-cased, and reclassifies at once.
        m_win->EditFieldBloquer()->setText(QStringLiteral("BONJOUR"));
        QTest::mouseClick(m_win->BevButtBloquerPlus(), Qt::LeftButton);
        QCOMPARE(bloquer.Entrees(), (QStringList{"viagra", "bonjour"}));
        QVERIFY(m_win->EditFieldBloquer()->text().isEmpty());
        QCOMPARE(etats(*m_win, ColEtatCalc), (QStringList{"spam", "inco"}));
        QCOMPARE(joues.count(), 1);
        QVERIFY(joues.at(0).at(0).toString().endsWith(QStringLiteral("/Bop.wav")));

        // An equal word is refused with a beep and the field keeps it.
        QTest::qWait(120); // past the sounds' rate limit
        m_win->EditFieldBloquer()->setText(QStringLiteral("Bonjour"));
        m_win->BevButtBloquerPlus()->click();
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(bloquer.Count(), 2);
        QCOMPARE(m_win->EditFieldBloquer()->text(), QStringLiteral("Bonjour"));

        // With an empty field the text selected in the message is taken; a
        // word that holds an entry plays the other sound.
        m_win->EditFieldBloquer()->clear();
        m_win->EditFieldPasser()->clear();
        cliquerLigne(*m_win, 1);
        QTextEdit *t = m_win->TxtAreaSource();
        QTextCursor c = t->textCursor();
        const int i = t->toPlainText().indexOf(QStringLiteral("Nouvelle offre"));
        c.setPosition(i);
        c.setPosition(i + 14, QTextCursor::KeepAnchor);
        t->setTextCursor(c);
        QTest::qWait(120);
        m_win->BevButtPasserPlus()->click();
        QCOMPARE(m_win->Liste().Passer().Entrees(), (QStringList{"facture", "nouvelle offre"}));
        QVERIFY(!t->textCursor().hasSelection());
        QCOMPARE(etats(*m_win, ColEtatCalc), (QStringList{"spam", "connu"}));
        QTest::qWait(120);
        m_win->EditFieldPasser()->setText(QStringLiteral("offre"));
        m_win->BevButtPasserPlus()->click();
        QVERIFY(joues.last().at(0).toString().endsWith(QStringLiteral("/TuutTuut.wav")));

        // A click on a word copies it into the field; the field's focus
        // clears the list's selection, so "-" then beeps.
        QAbstractItemModel *mb = m_win->ListBoxMotsBloquer()->model();
        m_win->TabPanelMessFiltr()->SetValue(1);
        QTest::mouseClick(m_win->ListBoxMotsBloquer()->viewport(), Qt::LeftButton, {},
                          m_win->ListBoxMotsBloquer()->visualRect(mb->index(1, 0)).center());
        QCOMPARE(m_win->EditFieldBloquer()->text(), QStringLiteral("bonjour"));
        QVERIFY(bloquer.Selected(1));
        m_win->EditFieldBloquer()->setFocus();
        QTRY_VERIFY(!bloquer.Selected(1));
        const int bips = ui.beeps;
        m_win->BevButtBloquerMoins()->click();
        QCOMPARE(ui.beeps, bips + 1);

        // "-" removes the selected words and reclassifies.
        QTest::qWait(120);
        bloquer.SetSelected(1, true);
        m_win->BevButtBloquerMoins()->click();
        QCOMPARE(bloquer.Entrees(), (QStringList{"viagra"}));
        QCOMPARE(etats(*m_win, ColEtatCalc).at(0), QStringLiteral("inco"));
        QVERIFY(joues.last().at(0).toString().endsWith(QStringLiteral("/Whit.wav")));

        // The arrow keys copy the word they lead to, and beep while busy.
        m_win->Liste().Passer().SetSelected(0, true);
        QTest::keyClick(m_win->ListBoxMotsPasser(), Qt::Key_Down);
        QCOMPARE(m_win->EditFieldPasser()->text(), QStringLiteral("nouvelle offre"));
        Fncts::DrapMenu = false;
        QTest::keyClick(m_win->ListBoxMotsPasser(), Qt::Key_Up);
        QCOMPARE(ui.beeps, bips + 2);
        QCOMPARE(m_win->EditFieldPasser()->text(), QStringLiteral("nouvelle offre"));
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void caseDestinataires()
    {
        // A message for another address is red while the box is ticked;
        // unticking it reclassifies every row at once.
        MessageFactice m;
        m.objet = QStringLiteral("Votre facture");
        m.destA = QStringLiteral("quelquun@ailleurs.test");
        m_liste->Ajouter(m);
        m.objet = QStringLiteral("Bonjour");
        m_liste->Ajouter(m);
        QVERIFY(m_win->CheckBoxVerifDest()->isChecked());
        QCOMPARE(etats(*m_win), (QStringList{"spam", "spam"}));

        m_win->Liste().Lignes().SetSelection({0});
        m_win->CheckBoxVerifDest()->click();
        QVERIFY(!m_win->Liste().VerifDest);
        QCOMPARE(etats(*m_win, ColEtatCalc), (QStringList{"connu", "inco"}));
        // The selected row shows its new verdict; the other keeps its mark
        // until "V".
        QCOMPARE(etats(*m_win), (QStringList{"connu", "spam"}));
        QVERIFY(m_win->TxtAreaSource()->toPlainText().contains(QStringLiteral("Votre facture")));
        QVERIFY(Fncts::DrapMenu);

        m_win->CheckBoxVerifDest()->click();
        QCOMPARE(etats(*m_win, ColEtatCalc), (QStringList{"spam", "spam"}));

        // Before start-up has ended the box only records the choice.
        m_app->initProg = false;
        m_win->CheckBoxVerifDest()->click();
        QCOMPARE(etats(*m_win, ColEtatCalc), (QStringList{"spam", "spam"}));
        QVERIFY(!m_win->Liste().VerifDest);
    }

    void liens_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<qint64>("p");
        QTest::addColumn<QString>("ouvert"); // empty: a beep

        const QString lien = QStringLiteral("Voir https://exemple.test/a/b_(1). Merci");
        QTest::newRow("web, trailing ')' and '.' kept") << lien << qint64(10) << "https://exemple.test/a/b_(1).";
        // Scheme and host are read without regard to letter case.
        QTest::newRow("capital scheme") << QStringLiteral("HTTP://EXEMPLE.TEST/Page") << qint64(3)
                                        << "http://exemple.test/Page";
        const QString paren = QStringLiteral("(https://exemple.test/x)");
        QTest::newRow("after '(' : not a web address") << paren << qint64(5) << "";
        const QString blanc = QStringLiteral("lien http://a.test/b fin");
        QTest::newRow("press on the blank after the link") << blanc << qint64(blanc.indexOf(u" fin"))
                                                           << "http://a.test/b";
        QTest::newRow("press on the first character after a blank") << blanc << qint64(blanc.indexOf(u"http"))
                                                                    << "";
        QTest::newRow("first character of the text") << lien << qint64(0) << "";
        QTest::newRow("e-mail, percent-encoded") << QStringLiteral("écrire à ann@ici.test.") << qint64(12)
                                                 << "mailto:ann%40ici.test.";
        QTest::newRow("e-mail with '+' and '&'") << QStringLiteral("x a+b&c@d.test") << qint64(4)
                                                 << "mailto:a%2Bb%26c%40d.test";
        QTest::newRow("two '@'") << QStringLiteral("a@@b.test") << qint64(2) << "";
        QTest::newRow("begins with '@'") << QStringLiteral("@ici.test") << qint64(2) << "";
        QTest::newRow("'.' right after '@'") << QStringLiteral("ann@.test") << qint64(2) << "";
        QTest::newRow("'.' at the end") << QStringLiteral("ann@ici.") << qint64(2) << "";
        QTest::newRow("other scheme with an address") << QStringLiteral("ftp://ann@x.test") << qint64(3)
                                                      << "mailto:ftp%3A%2F%2Fann%40x.test";
        QTest::newRow("other scheme") << QStringLiteral("ftp://x.test/a") << qint64(3) << "";
        QTest::newRow("a word, no link") << QStringLiteral("bonjour") << qint64(3) << "";
    }

    void liens()
    {
        QFETCH(QString, texte);
        QFETCH(qint64, p);
        QFETCH(QString, ouvert);
        platform::UiRecorder ui;
        Ouvertures o;
        m_win->SuivreLien(texte, p);
        QCOMPARE(o.urls, ouvert.isEmpty() ? QStringList() : QStringList{ouvert});
        QCOMPARE(ui.beeps, ouvert.isEmpty() ? 1 : 0);
    }

    void lienPositionsExtremes()
    {
        platform::UiRecorder ui;
        Ouvertures o;
        const QString t = QStringLiteral("va https://a.test");
        m_win->SuivreLien(t, 1000000000000LL); // the last character
        m_win->SuivreLien(t, -5);
        QCOMPARE(o.urls, QStringList{"https://a.test"});
        QCOMPARE(ui.beeps, 1);
    }

    void lienParLeMenuContextuel()
    {
        platform::UiRecorder ui;
        Ouvertures o;
        QTextEdit *t = m_win->TxtAreaSource();
        t->setPlainText(QStringLiteral("Ligne\r\nÉcrire à ann@ici.test pour répondre"));
        const int i = t->toPlainText().indexOf(QStringLiteral("ici"));
        const QRect r = t->cursorRect([&] {
            QTextCursor c(t->document());
            c.setPosition(i);
            return c;
        }());
        QVERIFY(!m_win->TxtAreaSource_MouseDown(r.center().x() + 1, r.center().y()));
        QMenu menu;
        QVERIFY(m_win->TxtAreaSource_ConstructContextualMenu(&menu, 0, 0));
        QAction *item = menu.actions().constLast();
        QCOMPARE(item->text(), QStringLiteral("www @"));
        QVERIFY(m_win->TxtAreaSource_ContextualMenuAction(item));
        QCOMPARE(o.urls, QStringList{"mailto:ann%40ici.test"});
        QAction autre(QStringLiteral("Copier"));
        QVERIFY(!m_win->TxtAreaSource_ContextualMenuAction(&autre));
        QCOMPARE(o.urls.size(), 1);
    }

    void separateurEtTaille()
    {
        WinMain &w = *m_win;
        auto haut = [&w](QWidget *c) { return w.Membres().BornesDe(c).Top; };
        auto taille = [&w](QSize s) { w.resize(w.size() - w.centralWidget()->size() + s); };

        // A stored position out of bounds is brought within them.
        w.SeparFenetres(30);
        QCOMPARE(haut(w.StaticTextSep()), 100);
        QCOMPARE(w.Membres().BornesDe(w.ListBoxMessages()).Height, 66);
        w.SeparFenetres(900);
        QCOMPARE(haut(w.StaticTextSep()), 500);
        QCOMPARE(w.Membres().BornesDe(w.TxtAreaSource()).Height, 75);

        // Shrinking from 660 to 500 with the splitter at 400 moves it to 340;
        // growing back leaves it there and lengthens the text only.
        w.SeparFenetres(400);
        const int liste400 = w.Membres().BornesDe(w.ListBoxMessages()).Height;
        taille(QSize(800, 500));
        QTRY_COMPARE(w.Membres().Taille(), QSize(800, 500));
        QCOMPARE(haut(w.StaticTextSep()), 340);
        QCOMPARE(w.Membres().BornesDe(w.ListBoxMessages()).Height, liste400 - 60);
        const int texte500 = w.Membres().BornesDe(w.TxtAreaSource()).Height;
        taille(QSize(800, 660));
        QTRY_COMPARE(w.Membres().Taille(), QSize(800, 660));
        QCOMPARE(haut(w.StaticTextSep()), 340);
        QCOMPARE(w.Membres().BornesDe(w.ListBoxMessages()).Height, liste400 - 60);
        QCOMPARE(w.Membres().BornesDe(w.TxtAreaSource()).Height, texte500 + 160);
        // The dot and the blank button follow the splitter.
        QCOMPARE(haut(w.BevButtTouchEsp()), 340 + 19);
        QCOMPARE(haut(w.CanvPtitRond()), 340 + 19);
        QCOMPARE(w.Membres().BornesDe(w.ListBoxMessages()).Top + w.Membres().BornesDe(w.ListBoxMessages()).Height,
                 340 + 6);
        QCOMPARE(haut(w.TxtAreaSource()), 340 + 17);

        // 699 x 800 is too narrow for the "Filtres" page: its notice shows.
        taille(QSize(699, 800));
        QTRY_COMPARE(w.Membres().Taille(), QSize(699, 800));
        QVERIFY(!w.StTextCtrlFiltInv()->isHidden());
        QVERIFY(w.ListBoxMotsBloquer()->isHidden());
        taille(QSize(700, 600));
        QTRY_COMPARE(w.Membres().Taille(), QSize(700, 600));
        QVERIFY(w.StTextCtrlFiltInv()->isHidden());
        QVERIFY(!w.ListBoxMotsBloquer()->isHidden());
        // A resize that keeps the state touches no control of the page.
        w.ListBoxMotsPasser()->hide();
        taille(QSize(750, 650));
        QTRY_COMPARE(w.Membres().Taille(), QSize(750, 650));
        QVERIFY(w.ListBoxMotsPasser()->isHidden());
        w.ListBoxMotsPasser()->show();

        // With Ctrl held a window too small snaps to exactly 700 x 600.
        QTest::keyPress(w.windowHandle(), Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(Fncts::KbAsyncShCutKey());
        taille(QSize(650, 800));
        QTRY_COMPARE(w.Membres().Taille(), QSize(700, 600));
        QTest::keyRelease(w.windowHandle(), Qt::Key_Control);
        QVERIFY(w.StTextCtrlFiltInv()->isHidden());
        QVERIFY(!w.ListBoxMotsBloquer()->isHidden());
        QCOMPARE(haut(w.CanvPtitRond()), haut(w.StaticTextSep()) + 19);
    }

    void sonsNommes()
    {
        platform::UiRecorder ui;
        QSignalSpy joues(&platform::SoundPlayer::instance(), &platform::SoundPlayer::started);
        QTemporaryDir pref;
        m_app->DossierPref = pref.path();
        const QString integre = QDir(testsupport::ResourceDir()).filePath(QStringLiteral("Bop.wav"));
        const QString sons = QDir(pref.path()).filePath(QStringLiteral("SordaneSounds"));
        auto jouer = [&](const QString &nom) {
            QTest::qWait(120); // past the sounds' rate limit
            const qsizetype avant = joues.count();
            m_win->JouerSon(nom, false);
            return joues.count() > avant ? QFileInfo(joues.last().at(0).toString()).fileName() : QString();
        };
        auto poser = [&](const QString &nom) {
            QVERIFY(QFile::copy(integre, QDir(sons).filePath(nom)));
        };

        // No folder of the user's: the built-in sound.
        QCOMPARE(jouer(QStringLiteral("Bop")), QStringLiteral("Bop.wav"));
        QVERIFY(!joues.last().at(0).toString().startsWith(sons));
        QVERIFY(QDir(pref.path()).mkdir(QStringLiteral("SordaneSounds")));

        poser(QStringLiteral("Bop.wav"));
        QTest::qWait(120);
        m_win->JouerSon(QStringLiteral("Bop"), false);
        QCOMPARE(joues.last().at(0).toString(), QDir(sons).filePath(QStringLiteral("Bop.wav")));
        // The bare name comes first, then ".aif", ".aiff" … in that order.
        poser(QStringLiteral("Bop"));
        QCOMPARE(jouer(QStringLiteral("Bop")), QStringLiteral("Bop"));
        poser(QStringLiteral("Msg.aiff"));
        poser(QStringLiteral("Msg.wav"));
        QCOMPARE(jouer(QStringLiteral("Msg")), QStringLiteral("Msg.aiff"));
        // The name in small letters: the user's files are looked for under
        // that name, the built-in sound is found all the same.
        QTest::qWait(120);
        m_win->JouerSon(QStringLiteral("whit"), false);
        QVERIFY(joues.last().at(0).toString().endsWith(QStringLiteral("Whit.wav")));
        QVERIFY(!joues.last().at(0).toString().startsWith(sons));
        // A link whose target is gone: the built-in sound.
        QVERIFY(QFile::link(QDir(sons).filePath(QStringLiteral("parti.wav")), QDir(sons).filePath(QStringLiteral("Zoum.wav"))));
        QTest::qWait(120);
        m_win->JouerSon(QStringLiteral("Zoum"), false);
        QVERIFY(!joues.last().at(0).toString().startsWith(sons));
        // A link to a sound plays its target.
        QVERIFY(QFile::link(QDir(sons).filePath(QStringLiteral("Bop.wav")), QDir(sons).filePath(QStringLiteral("Whit.wav"))));
        QTest::qWait(120);
        m_win->JouerSon(QStringLiteral("Whit"), false);
        QCOMPARE(joues.last().at(0).toString(), QDir(sons).filePath(QStringLiteral("Bop.wav")));
        // A folder, a FIFO or a huge file under a sound's name: the built-in sound.
        QVERIFY(QDir(sons).mkdir(QStringLiteral("TuutTuut")));
        QTest::qWait(120);
        m_win->JouerSon(QStringLiteral("TuutTuut"), false);
        QVERIFY(!joues.last().at(0).toString().startsWith(sons));
        QCOMPARE(::mkfifo(QFile::encodeName(QDir(sons).filePath(QStringLiteral("RadioBeep_t"))).constData(), 0600), 0);
        QTest::qWait(120);
        m_win->JouerSon(QStringLiteral("RadioBeep_t"), true);
        QVERIFY(!joues.last().at(0).toString().startsWith(sons));
        {
            QFile gros(QDir(sons).filePath(QStringLiteral("Mail_Sent_t.wav")));
            QVERIFY(gros.open(QIODevice::WriteOnly));
            QVERIFY(gros.resize(platform::Sound::MaxBytes + 1));
        }
        QTest::qWait(120);
        m_win->JouerSon(QStringLiteral("Mail_Sent_t"), false);
        QVERIFY(!joues.last().at(0).toString().startsWith(sons));
        // The user's file removed while running: the built-in sound again.
        QVERIFY(QFile::remove(QDir(sons).filePath(QStringLiteral("Bop"))));
        QVERIFY(QFile::remove(QDir(sons).filePath(QStringLiteral("Bop.wav"))));
        QCOMPARE(jouer(QStringLiteral("Bop")), QStringLiteral("Bop.wav"));
        QVERIFY(!joues.last().at(0).toString().startsWith(sons));
        QVERIFY(ui.plainMessages.isEmpty());

        // A name that is none of the seven: the internal error box, no sound.
        QCOMPARE(jouer(QStringLiteral("Tagada")), QString());
        QCOMPARE(ui.plainMessages,
                 QStringList{"Error ! Please contact the authors, JouerSon\nThe sound 'Tagada' can't be founded !"});
    }

    void pointDEtat()
    {
        platform::UiRecorder ui;
        Canvas *point = m_win->CanvPtitRond();
        auto couleur = [point] { return point->grab().toImage().pixelColor(5, 5); };
        m_win->Liste().PtitRond = EtatSpam;
        QColor c = couleur();
        QVERIFY2(c.red() > 150 && c.green() < 100, qPrintable(c.name()));
        m_win->Liste().PtitRond = EtatConnu;
        c = couleur();
        QVERIFY2(c.green() > 120 && c.red() < 100, qPrintable(c.name()));
        // Nothing is drawn while the "Filtres" page shows.
        m_win->TabPanelMessFiltr()->SetValue(1);
        c = couleur();
        QVERIFY2(!(c.green() > 120 && c.red() < 100), qPrintable(c.name()));
        m_win->TabPanelMessFiltr()->SetValue(0);

        // A value that is no state: nothing drawn, no box from inside the
        // painting, one box afterwards, not one per painting.
        m_win->Liste().PtitRond = 7;
        couleur();
        QVERIFY(ui.plainMessages.isEmpty());
        couleur();
        QTRY_COMPARE(ui.plainMessages.size(), 1);
        QVERIFY(ui.plainMessages.at(0).contains(QStringLiteral("PtitRond = 7")));
        couleur();
        QTest::qWait(20);
        QCOMPARE(ui.plainMessages.size(), 1);

        // The refresh repaints now and once more on the dot's timer.
        m_win->Liste().PtitRond = EtatInco;
        m_win->RefreshPtitRond();
        QVERIFY(m_win->TimerPtitRond()->isActive());
        QTRY_VERIFY(!m_win->TimerPtitRond()->isActive());
    }

    void ecranPendantUnReleve()
    {
        // While messages come in one by one, the window paints only what
        // each one changes (the row appended, the part of a scroll bar whose
        // thumb moved, the dot when its colour changes): after every message
        // the screen shows what a whole painting of the window shows, the
        // message in the text with its words coloured.
        QScreen *ecran = m_win->screen();
        auto vu = [&] { return ecran->grabWindow(m_win->winId()).toImage(); };
        ListeMessages &liste = m_win->Liste();
        const QStringList objets{QStringLiteral("Bonjour"), QStringLiteral("viagra"), QStringLiteral("votre facture")};
        for (int k = 0; k < 40; ++k) {
            MessageFactice m;
            m.objet = objets.at(k % 3) + QLatin1Char(' ') + QString::number(k);
            m.corps.clear();
            for (int l = 0; l < 2 + (k * 7) % 25; ++l)
                m.corps += QStringLiteral("ligne %1 du message %2\r\n").arg(l).arg(k);
            const int r = m_liste->Ajouter(m);
            // As the intake goes on: the message shown, the dot, the end of
            // the list brought into view.
            const ResultatClassif res = liste.isSpam(r, true, false, false);
            m_win->AfficherMessage(res.affichage);
            liste.PtitRond = res.etat;
            liste.RefreshPtitRond();
            liste.Lignes().SetScrollPosition(r + 1);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            const QImage avant = vu();
            m_win->repaint();
            QCOMPARE(avant, vu());
        }
        QVERIFY(m_win->TxtAreaSource()->toPlainText().contains(QStringLiteral("ligne 0 du message 39")));
        QCOMPARE(formatDe(m_win->TxtAreaSource(), QStringLiteral("moi@ici.test")), std::make_pair(Vert, true));
    }

    void pointSansImage()
    {
        // Pictures missing from the resource folder are reported when the
        // window is built, never from inside a painting; the dot then draws
        // nothing.
        platform::UiRecorder ui;
        QStringList signales;
        QTemporaryDir vide;
        Ressources::SetProblemReporter([&signales](const QString &m) { signales << m; });
        Ressources::ResetCache();
        Ressources::SetFolder(vide.path());
        {
            WinMain w;
            const qsizetype construction = signales.size();
            QCOMPARE(construction, 3);
            w.Liste().PtitRond = EtatSpam;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const QColor c = w.CanvPtitRond()->grab().toImage().pixelColor(5, 5);
            QVERIFY2(!(c.red() > 150 && c.green() < 100), qPrintable(c.name()));
            w.RefreshPtitRond();
            QTest::qWait(20);
            QCOMPARE(signales.size(), construction);
        }
        Ressources::SetProblemReporter({});
        Ressources::ResetCache();
        Ressources::SetFolder(testsupport::ResourceDir());
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void basculesEtReponses()
    {
        FenetresNotees f;
        WinMain::SetFenetresApp(&f);
        WinMain &w = *m_win;

        // "✓": the button's value, then the panel shown or hidden.
        QTest::mouseClick(w.BevButtDetails(), Qt::LeftButton);
        QVERIFY(w.BevButtDetails()->Value());
        QTest::mouseClick(w.BevButtDetails(), Qt::LeftButton);
        QVERIFY(!w.BevButtDetails()->Value());
        // "✆" without a session: only the button's look changes.
        QTest::mouseClick(w.BevButtConnect(), Qt::LeftButton);
        QVERIFY(w.BevButtConnect()->Value());
        QVERIFY(!WinSocket::Exists() || !WinSocket::Instance()->isVisible());
        // "0": the count window of the recorded kind, shown or closed; its
        // button follows that window, not the click.
        m_app->WinCptMessGlobal = true;
        QTest::mouseClick(w.BevButtAffCpteMess(), Qt::LeftButton);
        QVERIFY(!w.BevButtAffCpteMess()->Value());
        w.BevButtAffCpteMess()->SetValue(true);
        QTest::mouseClick(w.BevButtAffCpteMess(), Qt::LeftButton);
        // "✍": shown when out, asked to close when in.
        QTest::mouseClick(w.BevButtAffLog(), Qt::LeftButton);
        w.BevButtAffLog()->SetValue(true);
        QTest::mouseClick(w.BevButtAffLog(), Qt::LeftButton);
        // The text size reaches the history window while it is shown.
        w.PopupTailleTextEdField()->setCurrentText(QStringLiteral("16"));
        // "@" with Alt: a reply to all through the mail program; "✎" alone:
        // a reply in the program; "✎" with Ctrl and Alt: the column widths.
        QTest::mouseClick(w.BevButtRepOutApp(), Qt::LeftButton, Qt::AltModifier);
        QTest::mouseClick(w.BevButtRepInApp(), Qt::LeftButton);
        w.ListBoxMessages()->SetColumnWidths(QStringLiteral("20,30,30,100,100,100,100,70,40,0,0,0,0"));
        QTest::mouseClick(w.BevButtRepInApp(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(w.ListBoxMessages()->ColumnWidths(), QStringLiteral("20,30,30,*,2*,2*,120,70,40,0,0,0,0"));
        // Moving the window brings the details panel along.
        w.move(w.pos() + QPoint(10, 10));
        QTRY_VERIFY(f.appels.contains(QStringLiteral("details dock 1 0")));
        f.appels.removeAll(QStringLiteral("details dock 1 0"));

        QCOMPARE(f.appels, (QStringList{"details show", "details hide", "count 1 1 0", "count 1 0 0", "log show",
                                        "log close", "log size 16", "reply 0 1", "reply 1 0"}));
        // Each toggle keeps its help tag.
        QVERIFY(!w.BevButtAffLog()->toolTip().isEmpty());
        QVERIFY(!w.BevButtRepInApp()->toolTip().isEmpty());
    }

    void boutonRelever()
    {
        RunsNotes runs;
        WinMain::SetMoteurRuns(&runs);
        BevelButtonMenu *b = m_win->BevButtRelever();
        b->SetMenu({QStringLiteral("Comptes inclus"), QStringLiteral("Tous les comptes"), QStringLiteral("-"),
                    QStringLiteral("✓ A&B"), QStringLiteral("   C")},
                   2);
        // The face: the included accounts (the menu's rebuilt row names none).
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, b->height() / 2));
        // A row of the menu runs that row.
        const QList<QAction *> items = b->Menu()->actions();
        QCOMPARE(items.size(), 5);
        QVERIFY(items.at(2)->isSeparator());
        QCOMPARE(items.at(3)->text(), QStringLiteral("✓ A&&B"));
        items.at(1)->trigger();
        items.at(4)->trigger();
        QCOMPARE(runs.releves, (QList<int>{0, 1, 4}));
        // The arrow opens the menu instead of running.
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(b->width() - 5, b->height() / 2));
        QTRY_VERIFY(b->Menu()->isVisible());
        b->Menu()->close();
        QCOMPARE(runs.releves.size(), 3);
        // While a run is on the button has no menu: the whole face stops it.
        b->SetMenu({}, 0);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 5, b->height() / 2));
        QCOMPARE(runs.releves.size(), 4);

        // Esc stops a run only while one is on; every key but Tab is taken.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(m_win->Event_KeyDown(&esc));
        QCOMPARE(runs.arrets, 0);
        m_win->Etat.BtnReleverMessOn = true;
        QVERIFY(m_win->Event_KeyDown(&esc));
        QCOMPARE(runs.arrets, 1);
        m_win->Etat.BtnReleverMessOn = false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QVERIFY(!m_win->Event_KeyDown(&tab));
    }

    void triParDefautLu()
    {
        // A stored order that names no column or no direction gives "No"
        // ascending; a good one is kept.
        Prefs::PrefsModel m;
        m.FenetreWinMain = Prefs::Cadre{50, 50, 800, 660};
        m.Separator = 249;
        m.LBmessSortCol = 13;
        m.LBmessSortDir = -1;
        m_win->AppliquerPrefs(m);
        QCOMPARE(m_win->LBmessSortCol, qint16(1));
        QCOMPARE(m_win->LBmessSortDir, qint16(1));
        m.LBmessSortCol = 6;
        m.LBmessSortDir = 0;
        m_win->AppliquerPrefs(m);
        QCOMPARE(m_win->LBmessSortCol, qint16(1));
        m.LBmessSortDir = -1;
        m_win->AppliquerPrefs(m);
        QCOMPARE(m_win->LBmessSortCol, qint16(6));
        QCOMPARE(m_win->LBmessSortDir, qint16(-1));
    }

    void triApresReclassement()
    {
        // Messages whose dates are not in their number order.
        const QList<int> minutes{30, 10, 50, 20, 40, 0};
        for (int k = 0; k < minutes.size(); ++k) {
            MessageFactice m;
            m.objet = QStringLiteral("Message %1").arg(k + 1);
            m.date = QDateTime(QDate(2024, 6, 14), QTime(10, minutes.at(k)));
            m_liste->Ajouter(m);
        }
        m_win->AppliquerBoutons();
        cliquerEntete(*m_win, ColDate);
        const QList<int> parDate{6, 2, 4, 1, 5, 3};
        QCOMPARE(numeros(*m_win), parDate);

        // A word added on "Filtres": the list stays in date order.
        m_win->TabPanelMessFiltr()->SetValue(1);
        m_win->EditFieldBloquer()->setText(QStringLiteral("offre"));
        QTest::mouseClick(m_win->BevButtBloquerPlus(), Qt::LeftButton);
        QCOMPARE(m_win->Liste().Bloquer().Count(), 2);
        m_win->TabPanelMessFiltr()->SetValue(0);
        QCOMPARE(numeros(*m_win), parDate);
        QCOMPARE(m_win->Liste().Lignes().SortedColumn(), int(ColDate));

        // The second row marked with "←" stays under the selection.
        cliquerLigne(*m_win, 1);
        QTest::keyClick(m_win->ListBoxMessages(), Qt::Key_Left);
        QCOMPARE(numeros(*m_win), parDate);
        QCOMPARE(lignesChoisies(*m_win), QList<int>{1});
        QCOMPARE(lignesChoisiesVue(*m_win), QList<int>{1});
        QCOMPARE(m_win->ListBoxMessages()->currentIndex().row(), 1);
        QCOMPARE(m_win->Liste().Lignes().Cell(1, ColNo), QStringLiteral("2"));
        QCOMPARE(m_win->Liste().Lignes().Cell(1, ColEtat), QStringLiteral("inco"));
    }

    void ordreEtChoixApresCommandes_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<bool>("descendant");
        const QStringList commandes{"bloquer +", "passer +", "bloquer -", "élaguer", "tout bloquer",
                                    "tout passer", "vérifier la liste", "bloquer inconnus", "case destinataires",
                                    "touche ←", "touche →", "touche espace", "touche V", "touche B", "bouton →"};
        for (const QString &c : commandes) {
            QTest::addRow("%s, Date descending", qPrintable(c)) << c << int(ColDate) << true;
            QTest::addRow("%s, state dot", qPrintable(c)) << c << int(ColPoint) << false;
        }
        QTest::newRow("bloquer +, subject") << "bloquer +" << int(ColObjet) << false;
    }
    void ordreEtChoixApresCommandes()
    {
        // After every reclassification and state command the list is in its
        // column and direction, the message marked is the one selected, and
        // it stays in view.
        QFETCH(QString, commande);
        QFETCH(int, colonne);
        QFETCH(bool, descendant);
        platform::UiRecorder ui;
        constexpr int N = 40;
        for (int k = 0; k < N; ++k) {
            MessageFactice m;
            m.objet = QStringLiteral("Objet %1").arg((k * 7) % N, 2, 10, QLatin1Char('0'));
            m.date = QDateTime(QDate(2024, 6, 14), QTime(8, 0)).addSecs(60 * ((k * 17) % N));
            if (k % 3 == 0)
                m.corps = QStringLiteral("Une offre");
            if (k % 5 == 0)
                m.corps = QStringLiteral("Votre facture");
            m_liste->Ajouter(m);
        }
        m_win->AppliquerBoutons();
        m_win->Liste().Bloquer().Remplacer({QStringLiteral("viagra"), QStringLiteral("via")});
        cliquerEntete(*m_win, colonne);
        if (descendant)
            cliquerEntete(*m_win, colonne);
        QCOMPARE(numeros(*m_win), ordreAttendu(*m_win, m_liste->source));

        // A row in the middle of the list, shown and clicked.
        VueListeMessages *v = m_win->ListBoxMessages();
        const int ligne = 22;
        QCoreApplication::processEvents(); // the rows laid out
        v->scrollTo(v->model()->index(ligne, ColNo), QAbstractItemView::PositionAtCenter);
        cliquerLigne(*m_win, ligne);
        QVERIFY(visible(*m_win, ligne));
        const QString no = m_win->Liste().Lignes().Cell(ligne, ColNo);
        QCOMPARE(lignesChoisies(*m_win), QList<int>{ligne});

        auto filtres = [this](const std::function<void()> &f) {
            m_win->TabPanelMessFiltr()->SetValue(1);
            f();
            m_win->TabPanelMessFiltr()->SetValue(0);
        };
        const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        if (commande == u"bloquer +")
            filtres([this] {
                m_win->EditFieldBloquer()->setText(QStringLiteral("offre"));
                QTest::mouseClick(m_win->BevButtBloquerPlus(), Qt::LeftButton);
            });
        else if (commande == u"passer +")
            filtres([this] {
                m_win->EditFieldPasser()->setText(QStringLiteral("objet 1"));
                QTest::mouseClick(m_win->BevButtPasserPlus(), Qt::LeftButton);
            });
        else if (commande == u"bloquer -")
            filtres([this] {
                m_win->Liste().Bloquer().SetSelected(0, true);
                QTest::mouseClick(m_win->BevButtBloquerMoins(), Qt::LeftButton);
            });
        else if (commande == u"élaguer")
            filtres([&] { QTest::mouseClick(m_win->BevButtBloquerMoins(), Qt::LeftButton, ctrlAlt); });
        else if (commande == u"tout bloquer")
            filtres([this] { QTest::mouseClick(m_win->BevButtTtBloquer(), Qt::LeftButton); });
        else if (commande == u"tout passer")
            filtres([this] { QTest::mouseClick(m_win->BevButtTtPasser(), Qt::LeftButton); });
        else if (commande == u"vérifier la liste")
            filtres([this] { QTest::mouseClick(m_win->BevButtVerifListe(), Qt::LeftButton); });
        else if (commande == u"bloquer inconnus")
            filtres([this] { QTest::mouseClick(m_win->BevButtBloquerInc(), Qt::LeftButton); });
        else if (commande == u"case destinataires")
            filtres([this] { m_win->CheckBoxVerifDest()->click(); });
        else if (commande == u"touche ←")
            QTest::keyClick(v, Qt::Key_Left);
        else if (commande == u"touche →")
            QTest::keyClick(v, Qt::Key_Right);
        else if (commande == u"touche espace")
            QTest::keyClick(v, Qt::Key_Space);
        else if (commande == u"touche V")
            QTest::keyClick(v, Qt::Key_V);
        else if (commande == u"touche B")
            QTest::keyClick(v, Qt::Key_B);
        else if (commande == u"bouton →")
            QTest::mouseClick(m_win->BevButtTouchFd(), Qt::LeftButton);
        else
            QFAIL("unknown command");
        if (commande.startsWith(u"élaguer"))
            QCOMPARE(m_win->Liste().Bloquer().Entrees(), QStringList{"via"});

        QCOMPARE(m_win->Liste().Lignes().SortedColumn(), colonne);
        QCOMPARE(m_win->Liste().Lignes().ColumnSortDirection(colonne), descendant ? -1 : 1);
        QCOMPARE(numeros(*m_win), ordreAttendu(*m_win, m_liste->source));
        const QList<int> choisies = lignesChoisies(*m_win);
        QCOMPARE(choisies.size(), 1);
        const int apres = choisies.at(0);
        QCOMPARE(m_win->Liste().Lignes().Cell(apres, ColNo), no);
        QCOMPARE(lignesChoisiesVue(*m_win), choisies);
        QCOMPARE(v->currentIndex().row(), apres);
        QVERIFY2(visible(*m_win, apres), qPrintable(QStringLiteral("row %1 out of view %2 %3 %4").arg(apres).arg(v->verticalScrollBar()->value()).arg(v->visualRect(v->model()->index(apres, ColNo)).y()).arg(v->viewport()->height())));
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void plusieursLignesSuiventLeTri()
    {
        // Several rows marked on a list sorted by its dot: they move to the
        // red group, and the same messages stay selected in the view.
        for (int k = 0; k < 8; ++k)
            m_liste->Ajouter(MessageFactice{});
        m_win->AppliquerBoutons();
        cliquerEntete(*m_win, ColPoint);
        cliquerLigne(*m_win, 1);
        cliquerLigne(*m_win, 4, Qt::ControlModifier);
        cliquerLigne(*m_win, 6, Qt::ControlModifier);
        QCOMPARE(lignesChoisies(*m_win), (QList<int>{1, 4, 6}));
        QTest::keyClick(m_win->ListBoxMessages(), Qt::Key_Right);
        QCOMPARE(numeros(*m_win), (QList<int>{1, 3, 4, 6, 8, 2, 5, 7}));
        QCOMPARE(lignesChoisies(*m_win), (QList<int>{5, 6, 7}));
        QCOMPARE(lignesChoisiesVue(*m_win), (QList<int>{5, 6, 7}));
        QCOMPARE(etats(*m_win).mid(5), (QStringList{"spam", "spam", "spam"}));
    }

    void triParLesEntetes()
    {
        const QStringList objets{"Charlie", "alpha", "Bravo"};
        for (const QString &o : objets) {
            MessageFactice m;
            m.objet = o;
            m_liste->Ajouter(m);
        }
        cliquerEntete(*m_win, ColObjet);
        QCOMPARE(etats(*m_win, ColObjet), (QStringList{"alpha", "Bravo", "Charlie"}));
        QCOMPARE(m_win->Liste().Lignes().SortedColumn(), int(ColObjet));
        cliquerEntete(*m_win, ColObjet);
        QCOMPARE(etats(*m_win, ColObjet), (QStringList{"Charlie", "Bravo", "alpha"}));
        QCOMPARE(m_win->Liste().Lignes().ColumnSortDirection(ColObjet), -1);

        // While a modal window holds the interface, a sort the program makes
        // (the accounts renamed from the preferences window) keeps the column.
        Fncts::DrapMenu = false;
        m_win->Liste().RenumeroterComptes({0}, {QStringLiteral("Perso")});
        QCOMPARE(etats(*m_win, ColObjet), (QStringList{"Charlie", "Bravo", "alpha"}));

        // While a retrieval or a purge runs the rows go back to their number
        // order, whichever way the heading points.
        for (bool *run : {&m_win->Etat.BtnReleverMessOn, &m_win->Etat.BtnSupprMessOn}) {
            *run = true;
            cliquerEntete(*m_win, ColDate);
            QCOMPARE(etats(*m_win, ColNo), (QStringList{"1", "2", "3"}));
            cliquerEntete(*m_win, ColDate);
            QCOMPARE(etats(*m_win, ColNo), (QStringList{"1", "2", "3"}));
            // Once it has ended, the column sorts again (in the direction
            // it had).
            *run = false;
            cliquerEntete(*m_win, ColObjet);
            QCOMPARE(etats(*m_win, ColObjet), (QStringList{"Charlie", "Bravo", "alpha"}));
        }
    }

private:
    std::unique_ptr<AppState> m_app;
    std::unique_ptr<WinMain> m_win;
    std::unique_ptr<ListeRemplie> m_liste;
};

QTEST_MAIN(TstWinMainListe)
#include "tst_winmain_liste.moc"
