#include "ui/about/WinInfos.h"

#include "core/AdressesWeb.h"
#include "core/Ressources.h"
#include "ui/about/ReglesInfos.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/panels/Fabrique.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

// The same size is handed to the base window and fixed on the widget, so the window cannot be
// resized.
constexpr QSize Taille(430, 480);
constexpr Verrous LT = Verrou::L | Verrou::T;

// The guarded pointer turns null once the stack window in ShowModalDe is destroyed, so Visible
// returns null after that call.
QPointer<WinInfos> g_visible;
// An empty function means links go to the system handler.
std::function<void(const QUrl &)> g_ouvrir;

void ouvrir(const QUrl &url)
{
    if (g_ouvrir)
        g_ouvrir(url);
    else
        QDesktopServices::openUrl(url);
}

StaticText *texte(const QString &caption, int taille, bool gras, Qt::Alignment alignement)
{
    StaticText *l = Panneaux::Libelle(caption, taille, alignement);
    QFont f = l->font();
    f.setBold(gras);
    l->setFont(f);
    // The label fills its own background instead of showing the window's background through it.
    l->setAutoFillBackground(true);
    return l;
}

StaticText *lien(const QString &caption, Qt::Alignment alignement)
{
    StaticText *l = texte(caption, 10, false, alignement);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(p);
    return l;
}

} // namespace

WinInfos::WinInfos(QWidget *parent) : FenetreModale(Taille, parent)
{
    setObjectName(QStringLiteral("WinInfos"));
    setWindowTitle(Localisation::Menu_AppleApropos());
    setFixedSize(Taille);
    MembresFenetre &m = Membres();

    // "v.0.0.0" is only a placeholder until Event_Open writes the application's version.
    m_StaticTextVersion = m.Controle(texte(QStringLiteral("v.0.0.0"), 10, true, Qt::AlignRight), this,
                                     QStringLiteral("StaticTextVersion"), GenreControle::Label, {310, 151, 100, 16},
                                     LT, 0);
    m_StTextCopRight = m.Controle(texte(Localisation::Infos_StTextCopRight(), 10, false, Qt::AlignHCenter), this,
                                  QStringLiteral("StTextCopRight"), GenreControle::Label, {20, 179, 390, 16}, LT, 1);
    m_TexteInfo = m.Controle(new TextArea, this, QStringLiteral("TexteInfo"), GenreControle::TextArea,
                             {20, 205, 390, 162}, LT, 2);
    {
        TextArea *t = m_TexteInfo;
        t->setReadOnly(true);
        t->setAcceptRichText(false);
        t->setTabChangesFocus(true);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Panneaux::NoirSurBlanc(t);
        Fenetres::SetTextSize(t, 11);
        // Event_Open replaces this text with the same description followed by the licence
        // paragraph.
        t->setPlainText(Localisation::Infos_Texte());
    }
    m_BoutonOk = m.Controle(Panneaux::Bouton(Localisation::Btn_Ok(), 0), this, QStringLiteral("BoutonOk"),
                            GenreControle::PushButton, {336, 440, 74, 20}, LT, 3);
    // Enter presses Ok.
    m_BoutonOk->setDefault(true);
    m_StaticTextNomProg = m.Controle(texte(QStringLiteral("Sordane"), 16, true, Qt::AlignHCenter), this,
                                     QStringLiteral("StaticTextNomProg"), GenreControle::Label, {111, 139, 208, 36},
                                     LT, 4);
    m_Email2 = m.Controle(lien(AdressesWeb::EmailAuteurs.toString(), Qt::AlignRight), this, QStringLiteral("Email2"),
                          GenreControle::Label, {250, 375, 160, 12}, LT, 5);
    m_Web2 = m.Controle(lien(AdressesWeb::Site.toString(), Qt::AlignLeft), this, QStringLiteral("Web2"),
                        GenreControle::Label, {20, 375, 190, 12}, LT, 6);
    m_CanvIcon = m.Controle(new Canvas, this, QStringLiteral("CanvIcon"), GenreControle::Canvas, {151, 14, 128, 128},
                            LT, 7);
    m_CanvIcon->setFocusPolicy(Qt::NoFocus);
    // When the icon resource is missing, the canvas stays blank.
    m_CanvIcon->Paint = [](QPainter &g) {
        if (const QIcon *i = Ressources::IconApp_128())
            i->paint(&g, QRect(0, 0, 128, 128), Qt::AlignLeft | Qt::AlignTop);
    };
    m_CanvDevLogo = m.Controle(new StaticText, this, QStringLiteral("CanvDevLogo"), GenreControle::Canvas,
                               {20, 439, 148, 22}, LT, 8);
    m_CanvDevLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (const QIcon *logo = Ressources::DevLogo())
        m_CanvDevLogo->setPixmap(logo->pixmap(QSize(148, 22), devicePixelRatioF()));
    m.OrdreClavier();

    connect(m_BoutonOk, &QPushButton::clicked, this, &WinInfos::FermeFentr);
    // The URL is read from the label's text at release time, so it follows whatever text the label
    // shows then.
    lier(m_Web2, &WinInfos::OnWeb2, [this] { return QUrl(m_Web2->text()); });
    lier(m_Email2, &WinInfos::OnEmail2, [this] {
        return ReglesInfos::Mailto(m_Email2->text(), QCoreApplication::applicationVersion(), Fncts::TypeCompil());
    });
    // The logo always opens the same fixed page, whatever it displays.
    lier(m_CanvDevLogo, &WinInfos::OnDevLogo, [] { return QUrl(AdressesWeb::PageAuteurs.toString()); });
}

WinInfos::~WinInfos() = default;

void WinInfos::SetOuvrirUrl(std::function<void(const QUrl &)> f)
{
    g_ouvrir = std::move(f);
}

WinInfos *WinInfos::Visible()
{
    return g_visible;
}

void WinInfos::ShowModalDe(QWidget *parent)
{
    // The window lives only until ShowModal returns, and g_visible clears itself when it is
    // destroyed.
    WinInfos w(parent);
    g_visible = &w;
    w.ShowModal();
}

void WinInfos::lier(StaticText *l, bool WinInfos::*drapeau, const std::function<QUrl()> &adresse)
{
    // The cursor is set on the whole window, and only while the label is enabled.
    l->MouseEnter = [this, l] {
        if (l->isEnabled())
            setCursor(Qt::PointingHandCursor);
    };
    l->MouseExit = [this, l] {
        if (l->isEnabled())
            setCursor(Qt::ArrowCursor);
    };
    // Nothing opens on the press; the release opens the link when it lies on
    // the control that was pressed.
    l->MouseDown = [this, drapeau](int, int) {
        // Returning true makes StaticText track this press, so the matching left release reaches
        // MouseUp.
        this->*drapeau = true;
        return true;
    };
    l->MouseUp = [this, l, drapeau, adresse](int x, int y) {
        // A release without a recorded press is ignored, for example after Event_Open has cleared
        // the flags.
        if (!(this->*drapeau))
            return;
        this->*drapeau = false;
        // The cursor goes back to the arrow before the link opens, whether or not the release lies
        // on the label.
        setCursor(Qt::ArrowCursor);
        if (ReglesInfos::RelacheSurLien(x, y, l->width(), l->height()))
            ouvrir(adresse());
    };
}

void WinInfos::Event_Open()
{
    Fenetres::SetTextSize(m_BoutonOk, 12);
    PrendreInterface();
    m_TexteInfo->setPlainText(ReglesInfos::TexteInfo(Localisation::Infos_Texte()));
    m_StaticTextVersion->setText(QCoreApplication::applicationVersion());
    m_StTextCopRight->setText(ReglesInfos::Copyright.toString() + Localisation::Infos_StTextCopRight());
    // Flags left set by an earlier showing must not let a stray release open a link.
    OnWeb2 = false;
    OnEmail2 = false;
    OnDevLogo = false;
}

void WinInfos::FermeFentr()
{
    Lacher();
}
