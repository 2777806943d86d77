/*
 * These are the widget-side helpers shared by the windows, driven by each window's MembresFenetre
 * list: the opening nudge, pop-up clearing, help tags, pixel font sizes and the close plumbing.
 * Close marks the window with a dynamic property, which Origine reads and clears inside
 * closeEvent. g_appQuitting is set only while QuitterApplication runs and turns any unmarked close
 * into a quit request. GarderFermeture gathers these and the application flags into an EtatGarde
 * and hands DecisionGarde's answer to AppliquerDecision. The run test and the quit timer come in
 * as callbacks the main window registers.
 */
#include "ui/common/FnctsFenetres.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/UiServices.h"
#include "ui/common/AideBulles.h"
#include "ui/common/MembresFenetre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QPointer>
#include <QWidget>

namespace {

// The mark is set only around the close() call that Close makes, so it flags that one request and
// nothing later.
const char *const MarqueFermeturePropre = "_sordaneFermeturePropre";
const char *const ProprieteTextSize = "TextSize";

bool g_appQuitting = false;
std::function<void()> g_armerQuit;
std::function<bool()> g_runEnCours;

// The pixel offsets of the opening nudge; every kind not listed gets 0 and is skipped.
int decalage(GenreControle genre)
{
    switch (genre) {
    case GenreControle::Slider:
        return 2;
    case GenreControle::ProgressBar:
        return 3;
    default:
        return 0;
    }
}

// The window's controls as the help-tag switch sees them.
class BullesFenetre : public ControlesBulles
{
public:
    // Members without a widget are left out, so the widget list and the key list stay
    // index-parallel over controls only.
    explicit BullesFenetre(const MembresFenetre &m)
    {
        for (int i = 0; i < m.Nombre(); ++i)
            if (QWidget *w = m.At(i).Widget()) {
                m_widgets.append(w);
                m_cles.append(CleControle(m.At(i).Nom, m.At(i).Index));
            }
    }
    int Nombre() const override { return int(m_widgets.size()); }
    QString Cle(int i) const override { return m_cles.at(i); }
    QString Bulle(int i) const override { return m_widgets.at(i)->toolTip(); }
    void SetBulle(int i, const QString &bulle) override { Fenetres::SetHelpTag(m_widgets.at(i), bulle); }

private:
    QList<QWidget *> m_widgets;
    QStringList m_cles;
};

} // namespace

namespace Fncts {

void DecPosCtrl(QWidget *fenetre)
{
    MembresFenetre *m = MembresFenetre::De(fenetre);
    // A window shown again keeps its nudged controls where they are.
    if (!m || m->Decale())
        return;
    // The flag is set before anything moves, so a second opening of the same window object returns
    // early above.
    m->SetDecale();
    for (int i = 0; i < m->Nombre(); ++i) {
        const MembreFenetre &c = m->At(i);
        QWidget *w = c.Widget();
        const int d = decalage(c.Genre);
        if (w && d != 0)
            m->SetTop(w, c.B.Top + d);
    }
}

void WAcrashWinClose(QWidget *fenetre)
{
    MembresFenetre *m = MembresFenetre::De(fenetre);
    if (!m)
        return;
    for (int i = 0; i < m->Nombre(); ++i) {
        const MembreFenetre &c = m->At(i);
        if (c.Genre != GenreControle::PopupMenu)
            continue;
        if (auto *popup = qobject_cast<QComboBox *>(c.Widget())) {
            // QSignalBlocker unblocks when it leaves scope; without it, clear() would emit
            // index-change signals with index -1 into the window's handlers.
            const QSignalBlocker bloque(popup);
            popup->clear();
        }
    }
}

bool KbAsyncShCutKey()
{
    // queryKeyboardModifiers asks the system now, unlike keyboardModifiers, which reflects the
    // last event processed.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool KbAsyncAltKey()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void AppliAuPplan()
{
    // The active modal window, if any, is the one to activate. Otherwise it is the first visible
    // non-tool window met; it is raised once more at the end so it ends on top.
    QWidget *devant = QApplication::activeModalWidget();
    const QWidgetList fenetres = QApplication::topLevelWidgets();
    for (QWidget *w : fenetres) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        w->raise();
        if (!devant && w->windowType() != Qt::Tool)
            devant = w;
    }
    if (devant) {
        devant->raise();
        devant->activateWindow();
    }
}

} // namespace Fncts

namespace Fenetres {

void SetHelpTag(QWidget *control, const QString &tag)
{
    control->setToolTip(TexteBulleAffiche(tag));
}

void AffMasqHelpTag(QWidget *fenetre, const QString &genre, const QString &nom, const QString &tag)
{
    MembresFenetre *m = MembresFenetre::De(fenetre);
    if (!m)
        return;
    BullesFenetre controles(*m);
    const AppState *app = AppSt();
    ::AffMasqHelpTag(MemoireGenre(genre), controles, nom, tag, app ? app->AffHelpTag : true);
}

namespace {

// The pixel size of a font, whether it was given in pixels or in points.
int taillePixels(const QFont &f)
{
    // pixelSize() is -1 for a font set in points, so QFontInfo resolves the size actually used.
    return f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
}

} // namespace

void InstallerPolice()
{
    QFont f(QString::fromLatin1(FamillePolice));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(TailleSysteme);
    QApplication::setFont(f);
}

void SetTextSize(QWidget *control, int pixels)
{
    // The property is kept so TextSize can report 0 for the default; an unset property reads as 0
    // through toInt().
    control->setProperty(ProprieteTextSize, pixels);
    QFont f = QApplication::font(control);
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    // For 0 the application font's pixel size is used, which is 13 after InstallerPolice. Bold,
    // italic and underline are cleared so every control starts from a plain font.
    f.setPixelSize(pixels > 0 ? pixels : taillePixels(QApplication::font()));
    control->setFont(f);
}

int TextSize(const QWidget *control)
{
    return control->property(ProprieteTextSize).toInt();
}

int TextSizeEffective(const QWidget *control)
{
    const int t = TextSize(control);
    if (t > 0)
        return t;
    const int p = taillePixels(control->font());
    return p > 0 ? p : taillePixels(QApplication::font());
}

bool Close(QWidget *fenetre)
{
    if (!fenetre)
        return true;
    // close() may delete the window, so the mark is cleared only if it still exists; a null window
    // counts as closed.
    QPointer<QWidget> garde(fenetre);
    fenetre->setProperty(MarqueFermeturePropre, true);
    const bool ferme = fenetre->close();
    if (garde)
        garde->setProperty(MarqueFermeturePropre, QVariant());
    return ferme;
}

OrigineFermeture Origine(QWidget *fenetre)
{
    const bool propre = fenetre->property(MarqueFermeturePropre).toBool();
    // Clearing on read keeps a later window-manager close from being taken for the program's own.
    fenetre->setProperty(MarqueFermeturePropre, QVariant());
    if (propre)
        return OrigineFermeture::Propre;
    return g_appQuitting ? OrigineFermeture::QuitApp : OrigineFermeture::Exterieure;
}

bool AppQuitting()
{
    return g_appQuitting;
}

bool AppliquerDecision(QWidget *fenetre, QCloseEvent *e, const DecisionFermeture &d,
                       const std::function<void()> &travail)
{
    // The error box, the beep and the quit timer happen even when the close is refused; ignore()
    // keeps the window open.
    if (!d.ErreurInterne.isEmpty())
        platform::Ui().PlainMessage(d.ErreurInterne);
    if (d.Bip)
        platform::Ui().Beep();
    if (d.ArmerQuit)
        ArmerQuit();
    if (!d.Accepter) {
        e->ignore();
        return false;
    }
    if (travail)
        travail();
    Fncts::WAcrashWinClose(fenetre);
    e->accept();
    return true;
}

bool GarderFermeture(QWidget *fenetre, QCloseEvent *e, GenreGarde genre, bool caseFermeture,
                     const std::function<void()> &travail)
{
    const AppState *app = AppSt();
    EtatGarde etat;
    etat.Origine = Origine(fenetre);
    etat.CaseFermeture = caseFermeture;
    etat.DrapMenu = Fncts::DrapMenu;
    // With no callback registered, no run is considered on.
    etat.RunEnCours = g_runEnCours && g_runEnCours();
    etat.DrapOkQuit = app && app->DrapOkQuit;
    etat.ResetSocket = app && app->ResetSocket;
    return AppliquerDecision(fenetre, e, DecisionGarde(genre, etat), travail);
}

void SetRunEnCours(std::function<bool()> runEnCours)
{
    g_runEnCours = std::move(runEnCours);
}

void ArmerQuit()
{
    if (g_armerQuit)
        g_armerQuit();
}

void SetArmerQuit(std::function<void()> armer)
{
    g_armerQuit = std::move(armer);
}

bool QuitterApplication()
{
    // A quit asked for from inside a window's close handler during the quit is answered false and
    // starts nothing.
    if (g_appQuitting)
        return false;

    // The program's windows, the modal one in front first.
    QList<QPointer<QWidget>> fenetres;
    if (QWidget *modale = QApplication::activeModalWidget(); modale && MembresFenetre::De(modale))
        fenetres.append(modale);
    const QWidgetList tous = QApplication::topLevelWidgets();
    for (QWidget *w : tous)
        if (MembresFenetre::De(w) && !fenetres.contains(w))
            fenetres.append(w);

    g_appQuitting = true;
    bool tousFermes = true;
    // QPointer skips a window that closing an earlier one deleted. The first refusal stops the
    // loop, so later windows are not asked at all.
    for (const QPointer<QWidget> &w : std::as_const(fenetres)) {
        if (w && !w->close()) {
            tousFermes = false;
            break;
        }
    }
    if (tousFermes) {
        // A box that says why the program ends is read before it ends.
        platform::Ui().WaitForMessagesRead();
        QCoreApplication::quit();
    }
    // Reset on success and on refusal alike, so closes after this call are seen as outside ones
    // again.
    g_appQuitting = false;
    return tousFermes;
}

} // namespace Fenetres
