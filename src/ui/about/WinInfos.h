#pragma once

// The about window, "À propos de Sordane": the program's icon, name, version,
// copyright line and description, two links (the maker's web page and a
// message to the maker) and a logo that opens a fixed page. It is always
// shown modally and holds the interface (DrapMenu False) until its "Ok"
// button closes it; every other close is refused with a beep.

#include "ui/common/FenetreModale.h"

#include <QAbstractButton>

#include <QUrl>

#include <functional>

class Canvas;
class QPushButton;
class StaticText;
class TextArea;

class WinInfos : public FenetreModale
{
    Q_OBJECT
public:
    explicit WinInfos(QWidget *parent = nullptr);
    ~WinInfos() override;

    // Opens the window modally; returns once it has closed.
    static void ShowModalDe(QWidget *parent);
    // The window showing now, or null.
    static WinInfos *Visible();

    // Who opens the links: the system's handler unless set (tests record).
    static void SetOuvrirUrl(std::function<void(const QUrl &)> ouvrir);

    StaticText *StaticTextVersion() const { return m_StaticTextVersion; }
    StaticText *StTextCopRight() const { return m_StTextCopRight; }
    TextArea *TexteInfo() const { return m_TexteInfo; }
    QPushButton *BoutonOk() const { return m_BoutonOk; }
    StaticText *StaticTextNomProg() const { return m_StaticTextNomProg; }
    StaticText *Email2() const { return m_Email2; }
    StaticText *Web2() const { return m_Web2; }
    Canvas *CanvIcon() const { return m_CanvIcon; }
    StaticText *CanvDevLogo() const { return m_CanvDevLogo; }

    // A press on a link is held until its release.
    bool OnEmail2 = false;
    bool OnWeb2 = false;
    bool OnDevLogo = false;

    // Clears the modal hold and closes the window ("Ok").
    void FermeFentr();

protected:
    void Event_Open() override;

private:
    void lier(StaticText *lien, bool WinInfos::*drapeau, const std::function<QUrl()> &adresse);

    StaticText *m_StaticTextVersion = nullptr;
    StaticText *m_StTextCopRight = nullptr;
    TextArea *m_TexteInfo = nullptr;
    QPushButton *m_BoutonOk = nullptr;
    StaticText *m_StaticTextNomProg = nullptr;
    StaticText *m_Email2 = nullptr;
    StaticText *m_Web2 = nullptr;
    Canvas *m_CanvIcon = nullptr;
    StaticText *m_CanvDevLogo = nullptr;
};
