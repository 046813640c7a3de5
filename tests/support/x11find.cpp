/* x11find: waits for a mapped top-level window by title and prints its id
 * and geometry on one line: "0xID X Y WIDTH HEIGHT" (the client area, in
 * root coordinates).
 *
 *   x11find [--timeout SECONDS] [--gone] TITLE
 *
 * --gone waits instead until no such window is mapped (and prints nothing).
 * Exit code 0 when found (or gone), 1 on timeout, 2 on usage. */
#include "x11util.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    const char* name = NULL;
    double timeout = 10.0;
    int gone = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeout = atof(argv[++i]);
        else if (strcmp(argv[i], "--gone") == 0)
            gone = 1;
        else if (!name)
            name = argv[i];
        else
            name = NULL, i = argc;
    }
    if (!name) {
        fprintf(stderr, "usage: x11find [--timeout SECONDS] [--gone] TITLE\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "x11find: cannot open the display\n");
        return 2;
    }
    int rc = 1;
    if (gone) {
        rc = WaitForNoWindow(d, name, timeout) ? 0 : 1;
    } else {
        Window w = WaitForWindow(d, name, timeout);
        if (w) {
            XWindowAttributes a;
            Window child;
            int x = 0, y = 0;
            XGetWindowAttributes(d, w, &a);
            XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
            printf("0x%lx %d %d %d %d\n", (unsigned long)w, x, y, a.width, a.height);
            rc = 0;
        }
    }
    XCloseDisplay(d);
    return rc;
}
