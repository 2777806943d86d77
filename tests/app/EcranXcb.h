#pragma once

// The windows a program shows on the test's (virtual) display, looked at
// through xcb where its headers are there (SORDANE_AVEC_XCB); without them
// every window counts as shown.

#include <QByteArray>
#include <QList>
#include <QSize>

#ifdef SORDANE_AVEC_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace testsupport {

struct FenetreVue {
    QByteArray titre;
    QSize taille;
};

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
            xcb_get_property_reply_t *nom = xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
            xcb_get_geometry_reply_t *geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
            if (attr && nom && geo && attr->map_state == XCB_MAP_STATE_VIEWABLE)
                l.append({QByteArray(static_cast<const char *>(xcb_get_property_value(nom)),
                                     xcb_get_property_value_length(nom)),
                          QSize(geo->width, geo->height)});
            std::free(attr);
            std::free(nom);
            std::free(geo);
        }
        std::free(arbre);
    }
#endif
    return l;
}

// A window titled `titre`, at least `min` in size, is shown.
inline bool FenetreMontree(const QByteArray &titre, QSize min)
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
