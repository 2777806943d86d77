// Every window of the real program shows its captions whole: for each control
// with a text (labels, buttons, check boxes, tab titles, pop-up menus, column
// headings), the text measured in the control's own font, with the room the
// style takes for the indicator and the margins, fits the control's frame.
// The program's own font is the one installed at start; the windows keep
// their frames. Run on a virtual display, the windows are saved as pictures
// (tests/screenshots/) to be looked at.
//
// And what Qt writes itself reads French: the message text's context menu.
#include "app/App.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "prefs/PrefsModel.h"
#include "runs/RunsMess.h"
#include "support/TestEnv.h"
#include "ui/about/WinInfos.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/history/WinLog.h"
#include "ui/main/BevelButtonMenu.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/VuesListes.h"
#include "ui/main/WinMain.h"
#include "ui/panels/WinCpteMess.h"
#include "ui/panels/WinDetails.h"
#include "ui/prefs/WinPrefs.h"
#include "ui/reply/WinMessage.h"
#include "util/Localisation.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSslError>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <functional>

namespace {

// Strips the mnemonic marks from a caption, since they are never drawn. A doubled "&&" stands for
// a literal ampersand, so it is first swapped for a control-character placeholder, then every
// single '&' is removed, then the placeholder becomes one '&'. For example, "&Fichier && dossier"
// gives "Fichier & dossier".
QString sansMnemonique(QString t)
{
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t;
}

// The width of the widest line of a text.
int largeur(const QFontMetrics &fm, const QString &texte)
{
    // An empty text, or one of empty lines, measures 0.
    int w = 0;
    for (const QString &ligne : texte.split(QLatin1Char('\n')))
        w = qMax(w, fm.horizontalAdvance(ligne));
    return w;
}

// A control's parents up to the window are all shown: a hidden page of a
// tab panel hides what lies on it.
bool montre(const QWidget *w, const QWidget *fenetre)
{
    // The window itself is not tested, only the widgets between it and the control. A control
    // whose chain has no parent before reaching the window counts as shown.
    for (const QWidget *p = w; p && p != fenetre; p = p->parentWidget())
        if (p->isHidden())
            return false;
    return true;
}

// Names a control for the report. It uses the control's own object name, else the nearest named
// ancestor plus the class, else the bare class. For example, an unnamed QLabel inside "GroupBox1"
// gives "GroupBox1 > QLabel". The loop stops at the first named ancestor because n is then no
// longer empty.
QString nomDe(const QWidget *w)
{
    QString n = w->objectName();
    for (const QWidget *p = w->parentWidget(); n.isEmpty() && p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            n = p->objectName() + QStringLiteral(" > ") + QString::fromLatin1(w->metaObject()->className());
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

// What a control needs against what it has, when it lacks room.
QString coupe(const QWidget *w, const QString &texte, int besoin, int place)
{
    // For example, a button named PushButtonOk that lacks room gives: PushButtonOk "OK": needs 40
    // px, has 32.
    return QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(nomDe(w), texte).arg(besoin).arg(place);
}

// The height of a one-line text's ink, which must lie inside its room: a
// frame too low cuts the tops of capitals and accents, or the descenders.
void verifierHauteur(const QWidget *w, const QFont &police, const QString &texte, int place, QStringList &coupes)
{
    // A multi-line text's ink rect would span all its lines, so only one-line texts are checked.
    if (texte.contains(QLatin1Char('\n')))
        return;
    // The ink rect, not the font's line height, so a frame that fits the glyphs passes even if it
    // is tighter than ascent plus descent.
    const int besoin = QFontMetrics(police).tightBoundingRect(texte).height();
    if (besoin > place)
        coupes << coupe(w, texte, besoin, place) + QStringLiteral(" (height)");
}

// Checks a label by width, or by height when it wraps. Plain text is also checked by its ink
// height against the room left after margins.
void verifierLabel(const QLabel *l, QStringList &coupes)
{
    const QString texte = l->text();
    if (texte.isEmpty())
        return;
    const QFontMetrics fm(l->font());
    // The margin is taken from each of the four sides of the contents rect.
    QRect place = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int indent = l->indent();
    // Mirrors QLabel's rule for a negative indent: with a frame, the effective indent is half the
    // width of 'x'; without one, it stays negative and takes no room.
    if (indent < 0 && l->frameWidth() > 0)
        indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
    // The indent is taken once from the width, and only when the text is aligned left or right.
    if (indent > 0 && (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        place.setWidth(place.width() - indent);
    // AutoText counts as rich only when Qt's heuristic sees markup. The measuring path follows the
    // same choice.
    const bool riche =
        l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texte));
    // A wrapping label can always fit its width, so the check asks whether the height needed at
    // the current width exceeds the label's height.
    if (l->wordWrap()) {
        const int h = l->heightForWidth(l->width());
        if (h > l->height())
            coupes << coupe(l, texte, h, l->height()) + QStringLiteral(" (height)");
        return;
    }
    int besoin = 0;
    if (riche) {
        // The HTML is laid out with no document margin, so idealWidth is the text alone. It is
        // rounded up so that a fractional overflow still counts.
        QTextDocument d;
        d.setDefaultFont(l->font());
        d.setDocumentMargin(0);
        d.setHtml(texte);
        besoin = qCeil(d.idealWidth());
    } else {
        besoin = largeur(fm, texte);
    }
    if (besoin > place.width())
        coupes << coupe(l, texte, besoin, place.width());
    // Rich text can mix sizes, so its height is not checked against a single font.
    if (!riche)
        verifierHauteur(l, l->font(), texte, place.height(), coupes);
}

// The width is measured on the caption without mnemonic marks. The style option keeps the raw
// text, as the button passes it when painting.
void verifierBouton(const QAbstractButton *b, QStringList &coupes)
{
    const QString texte = sansMnemonique(b->text());
    if (texte.isEmpty())
        return;
    const QFontMetrics fm(b->font());
    const int besoin = largeur(fm, texte);
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    int place = 0;
    int hauteur = b->height();
    // For check boxes and radio buttons, the contents rect is the room after the indicator. The
    // height stays the whole control's height.
    if (qobject_cast<const QCheckBox *>(b)) {
        place = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width();
    } else if (qobject_cast<const QRadioButton *>(b)) {
        place = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width();
    } else {
        if (auto *p = qobject_cast<const QPushButton *>(b)) {
            // A default or auto-default push button gets the extra frame the style draws around
            // it, which narrows the contents rect.
            if (p->autoDefault() || p->isDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            if (!p->isFlat())
                opt.features &= ~QStyleOptionButton::Flat;
        }
        // For push buttons, both the width and the height come from the style's contents rect,
        // inside the bevel and padding.
        const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        place = r.width();
        hauteur = r.height();
        // The Retrieve button's arrow stands over its right end; the caption
        // is centred, so it keeps clear of it on both sides.
        if (auto *m = qobject_cast<const BevelButtonMenu *>(b); m && m->HasMenu())
            place = b->width() - 2 * BevelButtonMenu::LargeurFleche;
    }
    // An icon takes its width plus a 4 px gap. For example, a 16 px icon on a 100 px room leaves
    // 80.
    if (!b->icon().isNull())
        place -= b->iconSize().width() + 4;
    if (besoin > place)
        coupes << coupe(b, texte, besoin, place);
    verifierHauteur(b, b->font(), texte, hauteur, coupes);
}

// Only the shown current text is checked, against the style's edit-field rect, which excludes the
// drop-down arrow. Other items in the list are not measured.
void verifierCombo(const QComboBox *c, QStringList &coupes)
{
    const QString texte = c->currentText();
    if (texte.isEmpty())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.currentText = texte;
    const int place = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
    const int besoin = largeur(QFontMetrics(c->font()), texte);
    if (besoin > place)
        coupes << coupe(c, texte, besoin, place);
}

void verifierOnglets(const QTabBar *t, QStringList &coupes)
{
    // The style's horizontal tab padding is added to each caption's width. For example, a 60 px
    // title with a 24 px space needs 84 px of tab rect.
    const int marge = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
    for (int i = 0; i < t->count(); ++i) {
        const QString texte = sansMnemonique(t->tabText(i));
        const int besoin = largeur(QFontMetrics(t->font()), texte) + marge;
        if (besoin > t->tabRect(i).width())
            coupes << coupe(t, texte, besoin, t->tabRect(i).width());
    }
}

void verifierEntetes(const QHeaderView *h, QStringList &coupes)
{
    // A hidden header, or one with no model, has nothing to read.
    if (h->isHidden() || !h->model())
        return;
    for (int i = 0; i < h->count(); ++i) {
        // Hidden or zero-width sections show no caption.
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
            continue;
        // The caption comes from the model's header data in the header's own orientation, as it is
        // painted.
        const QString texte = h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
        if (texte.isEmpty())
            continue;
        QStyleOptionHeader opt;
        opt.initFrom(h);
        opt.rect = QRect(0, 0, h->sectionSize(i), h->height());
        opt.section = i;
        opt.text = texte;
        opt.orientation = h->orientation();
        // Only the sorted section carries an indicator. The style then takes the arrow's room from
        // the label rect.
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
            opt.sortIndicator = h->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                               : QStyleOptionHeader::SortUp;
        // The label rect is asked of the style for a section-sized rect at origin, since only its
        // width matters.
        const int place = h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h).width();
        const int besoin = largeur(QFontMetrics(h->font()), texte);
        if (besoin > place)
            coupes << coupe(h, texte, besoin, place) + QStringLiteral(" (column %1)").arg(i);
    }
}

// Every text of the window's shown controls that its control cannot hold.
QStringList TextesCoupes(QWidget *fenetre)
{
    // Walks every descendant of the window. Each control is checked by the first kind it casts to,
    // in the order label, button, combo, tab bar, header.
    QStringList coupes;
    const QList<QWidget *> controles = fenetre->findChildren<QWidget *>();
    for (const QWidget *w : controles) {
        // Skips controls under a hidden parent, and those whose top-level window differs, such as
        // a child dialog or pop-up parented to this window.
        if (!montre(w, fenetre) || w->window() != fenetre)
            continue;
        if (auto *l = qobject_cast<const QLabel *>(w))
            verifierLabel(l, coupes);
        else if (auto *b = qobject_cast<const QAbstractButton *>(w))
            verifierBouton(b, coupes);
        else if (auto *c = qobject_cast<const QComboBox *>(w))
            verifierCombo(c, coupes);
        else if (auto *t = qobject_cast<const QTabBar *>(w))
            verifierOnglets(t, coupes);
        else if (auto *h = qobject_cast<const QHeaderView *>(w))
            verifierEntetes(h, coupes);
    }
    return coupes;
}

// The modal window of that name in front, if any.
QWidget *modale(const QString &nom)
{
    // Only the active modal widget is looked at. A hidden one, or one with another object name,
    // gives null.
    QWidget *w = QApplication::activeModalWidget();
    return w && w->isVisible() && w->objectName() == nom ? w : nullptr;
}

// Clicks the push button that closes a dialog without change.
void fermer(QWidget *dialogue)
{
    // A button is matched on its whole raw text against the localised Cancel, Close and Quit
    // captions. The first visible match is clicked.
    const QStringList textes{Localisation::Btn_Annuler(), Localisation::Btn_Fermer(), Localisation::Btn_Quit()};
    for (QPushButton *b : dialogue->findChildren<QPushButton *>())
        if (textes.contains(b->text()) && b->isVisible()) {
            b->click();
            return;
        }
    // QFAIL records the failure and returns from this helper only; the caller goes on.
    QFAIL(qPrintable(QStringLiteral("no closing button in ") + dialogue->objectName()));
}

} // namespace

// Starts the real program once in initTestCase with prepared preferences and two listed messages.
// Then, one data row per window, it opens each window, collects the captions cut off, and closes
// it again. The modal windows are driven through a timer, because their own event loops block the
// opening call.
class TstTextesEntiers : public QObject
{
    Q_OBJECT

    WinMain *win() const { return WinMain::Instance(); }

    // Pictures are saved only on the xcb platform, under the build folder, as textes_<nom>.png.
    void photo(QWidget *fenetre, const QString &nom)
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            return;
        const QString dossier = testsupport::BuildDir() + QStringLiteral("/tests/screenshots");
        QVERIFY(QDir().mkpath(dossier));
        QVERIFY(fenetre->grab().save(dossier + QStringLiteral("/textes_") + nom + QStringLiteral(".png"), "PNG"));
    }

    // Opens a modal window by `ouvrir`, called from the event loop; `devant`
    // finds the window to look at once it shows (or does the next step
    // towards it and answers null); `apres` closes it. The texts cut off are
    // collected while it shows. A window left open after 20 s is let go.
    QStringList DansModale(const std::function<void()> &ouvrir, const std::function<QWidget *()> &devant,
                           const std::function<void(QWidget *)> &apres, const QString &nom)
    {
        // The timer keeps running inside the modal window's own event loop, which is what lets the
        // checks run while `ouvrir` is blocked.
        QStringList coupes;
        bool vu = false;
        QTimer guet;
        QElapsedTimer depuis;
        depuis.start();
        connect(&guet, &QTimer::timeout, this, [&] {
            // Once the window has been measured, the timer does one thing: it closes any modal
            // still up after 20 s. This is shorter than the 30 s wait below, so a stuck window is
            // closed before the wait gives up.
            if (vu) {
                if (QWidget *m = QApplication::activeModalWidget(); m && depuis.elapsed() > 20000)
                    fermer(m);
                return;
            }
            QWidget *w = devant();
            if (!w)
                return;
            vu = true;
            // The wait spins the event loop for 50 ms.
            QTest::qWait(50); // the opening step's last changes drawn
            coupes = TextesCoupes(w);
            photo(w, nom);
            // The next click may open a window of its own: from the event loop.
            QTimer::singleShot(0, w, [w, apres] { apres(w); });
        });
        guet.start(20);
        // Opening is posted to the event loop so that the wait below is already running when the
        // modal loop starts.
        QTimer::singleShot(0, this, ouvrir);
        // It succeeds only when the window has been seen and no modal remains. Otherwise a line is
        // added to the list, so the row fails.
        if (!QTest::qWaitFor([&] { return vu && !QApplication::activeModalWidget(); }, 30000))
            coupes << QStringLiteral("the window %1 did not show or did not close").arg(nom);
        return coupes;
    }

    // The preferences window, or one of its dialogs opened by `bouton`.
    QStringList DansPrefs(const QString &nom, const std::function<QAbstractButton *(WinPrefs &)> &bouton)
    {
        // The flag is shared because the lambda is copied into a std::function. It makes sure the
        // dialog's button is clicked only once, however many timer ticks see the preferences
        // window before the dialog shows.
        auto demande = std::make_shared<bool>(false);
        return DansModale([] { MenuBar1::ApplePrefs()->trigger(); },
                          [nom, bouton, demande]() -> QWidget * {
                              // With no `bouton`, nom is the preferences window itself, which this
                              // finds directly.
                              if (QWidget *w = modale(nom))
                                  return w;
                              WinPrefs *p = WinPrefs::Courante();
                              // It waits until the preferences window is the active modal, so the
                              // click does not land before it is up.
                              if (!bouton || !p || QApplication::activeModalWidget() != p || *demande)
                                  return nullptr;
                              *demande = true;
                              QAbstractButton *b = bouton(*p);
                              // The click is posted, so the dialog's modal loop runs from the
                              // event loop and not inside this timer call. Posting it on b drops
                              // the call if the button is gone.
                              QTimer::singleShot(0, b, [b] { b->click(); });
                              return nullptr;
                          },
                          [bouton](QWidget *w) {
                              // The preferences window alone is answered with its OK.
                              if (!bouton) {
                                  static_cast<WinPrefs *>(w)->PushButtonOk()->click();
                                  return;
                              }
                              fermer(w);
                              // Back on the preferences window: its OK.
                              QTimer::singleShot(100, [] {
                                  if (WinPrefs *p = WinPrefs::Courante(); p && p->isVisible())
                                      p->PushButtonOk()->click();
                              });
                          },
                          nom);
    }

    // Measures a non-modal window already asked to show. It gives one line of failure if the
    // window is null or not visible within 5 s.
    QStringList Fenetre(QWidget *w, const QString &nom)
    {
        if (!w)
            return {QStringLiteral("no window ") + nom};
        if (!QTest::qWaitFor([w] { return w->isVisible(); }, 5000))
            return {QStringLiteral("the window %1 did not show").arg(nom)};
        QTest::qWait(50);
        photo(w, nom);
        return TextesCoupes(w);
    }

private Q_SLOTS:
    // Checks that the program's font is installed and applied at its pixel size, before any
    // caption is measured.
    void initTestCase()
    {
        // The face the program sets its windows in is there (scripts/install-deps.sh).
        const QString famille = QString::fromLatin1(Fenetres::FamillePolice);
        QVERIFY2(QFontDatabase::families().contains(famille), qPrintable(famille + QStringLiteral(" is missing")));
        QCOMPARE(QApplication::font().family(), famille);
        QCOMPARE(QApplication::font().pixelSize(), Fenetres::TailleSysteme);
        // A preferences file is written before StartUp so start-up reads it: a fixed launch date,
        // the main window frame and two accounts.
        const QString prefs = m_dossier.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        Prefs::PrefsModel m;
        m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
        // The main window at the size it is drawn for.
        m.FenetreWinMain = Prefs::Cadre{40, 40, 800, 660};
        m.Comptes << Prefs::CompteDefaut(QStringLiteral("Maison")) << Prefs::CompteDefaut(QStringLiteral("Travail"));
        QFile f(QDir(prefs).filePath(QStringLiteral("Sordane Prefs.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m.Ecrire());
        f.close();
        // DrapMenu is set false so the wait below sees it turn true at the end of start-up.
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(m_dossier.path(), QString());
        TheApp()->StartUp();
        // Start-up ends from the event loop, so the check polls for up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(TheApp()->initProg && Fncts::DrapMenu, 10000);
        QVERIFY(win()->isVisible());

        // Two messages in the list, as a retrieval leaves them.
        auto *moteur = dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur());
        // Only this engine type holds the message records.
        QVERIFY(moteur);
        LignesMess &l = win()->Liste().Lignes();
        // Each list row gets a record with a recipient, so the row and record tables keep the same
        // count.
        for (int i = 1; i <= 2; ++i) {
            const int r = l.AddRow();
            l.SetCell(r, ColNo, QString::number(i));
            l.SetCell(r, ColCpte, QStringLiteral("Maison"));
            l.SetCell(r, ColDe, QStringLiteral("Léa Dupré <lea@ailleurs.test>"));
            l.SetCell(r, ColObjet, QStringLiteral("Réunion de jeudi %1").arg(i));
            l.SetCell(r, ColDate, QStringLiteral("14/06/2024 10:0%1").arg(i));
            l.SetCell(r, ColTaille, QStringLiteral("12 Ko"));
            FicheMess fiche;
            fiche.EmailDestA = QStringLiteral("moi@ici.test");
            moteur->Runs().FicheMessTable().Ajouter(fiche);
        }
        // The count and the button refresh make the main window enable the buttons that depend on
        // messages being present.
        win()->Liste().NbTousMess = 2;
        win()->AppliquerBoutons();
    }

    void captionsEntieres_data()
    {
        QTest::addColumn<QString>("fenetre");
        // Each name selects a branch in captionsEntieres by exact text or by prefix and suffix, so
        // the names must match those tests.
        for (const char *f : {"main, Messages page", "main, Filtres page", "preferences", "outgoing server",
                              "account name", "reorder", "password", "compose", "details panel",
                              "count window, all accounts", "count window, each account", "history", "about"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }

    void captionsEntieres()
    {
        QFETCH(QString, fenetre);
        FenetresApp &fen = WinMain::FenApp();
        QStringList coupes;
        if (fenetre.startsWith(QStringLiteral("main"))) {
            // Page 1 is Filtres and page 0 is Messages. The panel is put back on Messages so later
            // rows start from the same state.
            const int page = fenetre.endsWith(QStringLiteral("Filtres page")) ? 1 : 0;
            win()->TabPanelMessFiltr()->SetValue(page);
            coupes = Fenetre(win(), page ? QStringLiteral("main_filtres") : QStringLiteral("main"));
            win()->TabPanelMessFiltr()->SetValue(0);
        } else if (fenetre == QStringLiteral("preferences")) {
            coupes = DansPrefs(QStringLiteral("WinPrefs"), nullptr);
        } else if (fenetre == QStringLiteral("outgoing server")) {
            coupes = DansPrefs(QStringLiteral("WinSMTP"), [](WinPrefs &p) { return p.BevButtWsmtp(); });
        } else if (fenetre == QStringLiteral("account name")) {
            coupes = DansPrefs(QStringLiteral("WinNomCpte"), [](WinPrefs &p) { return p.BevButtRenom(); });
        } else if (fenetre == QStringLiteral("reorder")) {
            coupes = DansPrefs(QStringLiteral("WinReordCpte"), [](WinPrefs &p) { return p.BevButtReord(); });
        } else if (fenetre == QStringLiteral("password")) {
            coupes = DansModale(
                [&fen] {
                    QString motDePasse = QStringLiteral("secret");
                    fen.WinPassword_ShowModal(motDePasse);
                },
                [] { return modale(QStringLiteral("WinPassword")); }, fermer, QStringLiteral("password"));
        } else if (fenetre == QStringLiteral("compose")) {
            // Row 0, one of the two rows added in initTestCase, is selected before the compose
            // window is opened.
            win()->Liste().Lignes().SetSelection({0});
            coupes = DansModale([&fen] { fen.RepEnvEmail(true, false); },
                                []() -> QWidget * {
                                    WinMessage *w = WinMessage::Ouverte();
                                    return w && w->isVisible() ? w : nullptr;
                                },
                                [](QWidget *w) { static_cast<WinMessage *>(w)->PushButtonCancel()->click(); },
                                QStringLiteral("compose"));
        } else if (fenetre == QStringLiteral("details panel")) {
            // The details panel is not modal, so it is shown, measured and hidden again directly.
            fen.WinDetails_Show();
            coupes = Fenetre(WinDetails::Instance(), QStringLiteral("details"));
            fen.WinDetails_Hide();
        } else if (fenetre.startsWith(QStringLiteral("count window"))) {
            const bool globale = fenetre.endsWith(QStringLiteral("all accounts"));
            // The window for the chosen scope is looked up after opening, and closed if it exists,
            // so the next row opens it anew.
            fen.AffCpteMess(globale, true, true);
            coupes = Fenetre(WinCpteMess::Ouverte(globale), globale ? QStringLiteral("count_all")
                                                                    : QStringLiteral("count_each"));
            if (WinCpteMess *w = WinCpteMess::Ouverte(globale))
                w->close();
        } else if (fenetre == QStringLiteral("history")) {
            fen.WinLog_Show();
            coupes = Fenetre(WinLog::Ouverte(), QStringLiteral("history"));
            fen.WinLog_Close();
        } else if (fenetre == QStringLiteral("about")) {
            coupes = DansModale([&fen] { fen.WinInfos_ShowModal(); }, [] { return modale(QStringLiteral("WinInfos")); },
                                [](QWidget *w) { static_cast<WinInfos *>(w)->BoutonOk()->click(); },
                                QStringLiteral("about"));
        }
        // Each cut caption is logged on its own line. The failure message gives only the count.
        if (!coupes.isEmpty())
            qWarning().noquote() << coupes.join(QLatin1Char('\n'));
        QVERIFY2(coupes.isEmpty(), qPrintable(QStringLiteral("%1 text(s) cut off").arg(coupes.size())));
    }

    // Qt's own texts read French: the message text's context menu.
    void menuContextuelEnFrancais()
    {
        // The menu opens in its own event loop from the send below, so the lambda posted first
        // runs inside that loop, reads the items and closes the menu.
        QTextEdit *t = win()->TxtAreaSource();
        t->setPlainText(QStringLiteral("Bonjour, voici le texte."));
        t->selectAll();
        QStringList items;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    items << sansMnemonique(a->text()).section(QLatin1Char('\t'), 0, 0);
            menu->close();
        });
        // The event goes to the viewport, which is where QTextEdit builds its context menu.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10), t->viewport()->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(t->viewport(), &e);
        QTRY_VERIFY(!items.isEmpty());
        QVERIFY2(items.contains(QStringLiteral("Copier")), qPrintable(items.join(QLatin1Char('|'))));
        QVERIFY2(items.contains(QStringLiteral("Tout sélectionner")), qPrintable(items.join(QLatin1Char('|'))));
        // The program's own item beside them keeps its text.
        QVERIFY2(items.contains(QStringLiteral("www @")), qPrintable(items.join(QLatin1Char('|'))));

        // A certificate refused, as the session reports it.
        const QString erreur = QSslError(QSslError::SelfSignedCertificate).errorString();
        // Qt's SSL error text is checked as well, since it is read from Qt's translations like the
        // menu items.
        QVERIFY2(erreur.contains(QStringLiteral("auto-signé")), qPrintable(erreur));
    }

private:
    // Holds the preferences folder for the whole run. It is removed when the test object ends.
    QTemporaryDir m_dossier;
};

int main(int argc, char **argv)
{
    // File types are registered before the application object is built.
    FileTypes::_Initialize();
    App app(argc, argv);
    // The resource folder is set before qExec, because initTestCase runs start-up, which reads
    // from it.
    Ressources::SetFolder(testsupport::ResourceDir());
    TstTextesEntiers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textes_entiers.moc"
