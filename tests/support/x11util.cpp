/*
 * Walks the window tree from the root and compares titles, preferring the UTF-8 property to the
 * older WM_NAME. Errors from windows that vanish during a walk are swallowed by a temporary
 * handler, which FindWindowByName puts back afterwards. The two waits repeat that whole look-up
 * with a pause between tries, so no window id is kept from one try to the next.
 */
#include "x11util.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <string.h>
#include <time.h>

static int TitleIs(Display* d, Window w, const char* name) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    int same = 0;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after,
                           &data) == Success &&
        data) {
        // Xlib puts a zero byte after the data, so strlen is bounded; comparing it with n rejects
        // a title with a NUL inside.
        same =
            type == utf8 && strlen((const char*)data) == n && strcmp((const char*)data, name) == 0;
        XFree(data);
        // A UTF-8 title settles the answer even when it differs; WM_NAME counts only without one.
        if (type == utf8)
            return same;
    }
    char* wmName = NULL;
    if (XFetchName(d, w, &wmName) && wmName) {
        same = strcmp(wmName, name) == 0;
        XFree(wmName);
    }
    return same;
}

static Window Search(Display* d, Window w, const char* name) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && TitleIs(d, w, name))
        return w;
    Window root, parent, *kids = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = Search(d, kids[i], name);
        if (kids)
            XFree(kids);
    }
    return found;
}

static int Ignore(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; /* windows may vanish while we walk the tree */
}

Window FindWindowByName(Display* d, const char* name) {
    XErrorHandler old = XSetErrorHandler(Ignore);
    Window w = Search(d, DefaultRootWindow(d), name);
    // Errors arrive asynchronously: syncing here delivers those of the walk while Ignore is still
    // installed, before the old handler, which by default ends the process, returns.
    XSync(d, False);
    XSetErrorHandler(old);
    return w;
}

static void Pause50ms(void) {
    struct timespec t = {0, 50 * 1000 * 1000};
    nanosleep(&t, NULL);
}

Window WaitForWindow(Display* d, const char* name, double seconds) {
    for (double waited = 0;; waited += 0.05) {
        Window w = FindWindowByName(d, name);
        if (w || waited >= seconds)
            return w;
        Pause50ms();
    }
}

int WaitForNoWindow(Display* d, const char* name, double seconds) {
    for (double waited = 0;; waited += 0.05) {
        if (!FindWindowByName(d, name))
            return 1;
        if (waited >= seconds)
            return 0;
        Pause50ms();
    }
}

int WindowSizeLimits(Display* d, Window w, int* minW, int* minH, int* maxW, int* maxH) {
    XSizeHints hints;
    memset(&hints, 0, sizeof hints);
    long supplied = 0;
    if (!w || !XGetWMNormalHints(d, w, &hints, &supplied))
        return 0;
    // Both bounds must be set, as the four outputs are filled together or left untouched.
    if (!(hints.flags & PMinSize) || !(hints.flags & PMaxSize))
        return 0;
    *minW = hints.min_width;
    *minH = hints.min_height;
    *maxW = hints.max_width;
    *maxH = hints.max_height;
    return 1;
}
