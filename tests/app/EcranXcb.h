#pragma once

// The windows a program shows on the test's (virtual) display, looked at
// through xcb where its headers are there (SORDANE_AVEC_XCB); without them
// every window counts as shown.

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#ifdef SORDANE_AVEC_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace testsupport {

struct FenetreVue {
    QString titre;
    QSize taille;
};

#ifdef SORDANE_AVEC_XCB
inline xcb_atom_t Atome(xcb_connection_t *c, const char *nom)
{
    xcb_atom_t a = XCB_ATOM_NONE;
    if (xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(nom)), nom), nullptr)) {
        a = r->atom;
        std::free(r);
    }
    return a;
}

// A window's title as a window manager reads it: _NET_WM_NAME, always
// UTF-8, else the ICCCM WM_NAME when it is a plain Latin 1 STRING. The
// WM_NAME a toolkit writes follows its locale, so in the C locale it may
// hold anything but the title.
inline QString TitreFenetre(xcb_connection_t *c, xcb_window_t w)
{
    static const xcb_atom_t netWmName = Atome(c, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = Atome(c, "UTF8_STRING");
    QString titre;
    bool trouve = false;
    if (xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmName, utf8, 0, 1024), nullptr)) {
        if (r->type == utf8) {
            titre = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)),
                                      xcb_get_property_value_length(r));
            trouve = true;
        }
        std::free(r);
    }
    if (trouve)
        return titre;
    if (xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024), nullptr)) {
        if (r->type == XCB_ATOM_STRING)
            titre = QString::fromLatin1(static_cast<const char *>(xcb_get_property_value(r)),
                                        xcb_get_property_value_length(r));
        std::free(r);
    }
    return titre;
}
#endif

// The top-level windows that are mapped and viewable, with their titles and sizes.
inline QList<FenetreVue> FenetresVisibles()
{
    QList<FenetreVue> l;
#ifdef SORDANE_AVEC_XCB
    // One connection for the whole test: a new one at every look would
    // crowd the display server's door, and the program under test, which
    // connects meanwhile, could find it shut.
    static xcb_connection_t *c = nullptr;
    if (c && xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        c = nullptr;
    }
    if (!c)
        c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return l;
    const xcb_screen_t *ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (xcb_query_tree_reply_t *arbre = xcb_query_tree_reply(c, xcb_query_tree(c, ecran->root), nullptr)) {
        const xcb_window_t *enfants = xcb_query_tree_children(arbre);
        const int n = xcb_query_tree_children_length(arbre);
        for (int i = 0; i < n; ++i) {
            const xcb_window_t w = enfants[i];
            xcb_get_window_attributes_reply_t *attr =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            xcb_get_geometry_reply_t *geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
            if (attr && geo && attr->map_state == XCB_MAP_STATE_VIEWABLE)
                l.append({TitreFenetre(c, w), QSize(geo->width, geo->height)});
            std::free(attr);
            std::free(geo);
        }
        std::free(arbre);
    }
#endif
    return l;
}

// A window titled `titre`, at least `min` in size, is shown.
inline bool FenetreMontree(const QString &titre, QSize min)
{
#ifdef SORDANE_AVEC_XCB
    for (const FenetreVue &f : FenetresVisibles()) {
        if (f.titre == titre && f.taille.width() >= min.width() && f.taille.height() >= min.height())
            return true;
    }
    return false;
#else
    Q_UNUSED(titre);
    Q_UNUSED(min);
    return true;
#endif
}

} // namespace testsupport
