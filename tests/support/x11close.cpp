/* x11close: asks an X window to close, as its close button would: sends it
 * the WM_DELETE_WINDOW client message of the WM_PROTOCOLS protocol.
 *
 *   x11close [--timeout SECONDS] (--id WINDOW | --name TITLE)
 *
 * --name waits (up to the timeout, 10 s by default) for a mapped top-level
 * window whose title (_NET_WM_NAME in UTF-8, else WM_NAME) equals TITLE.
 * Exit code 0 when the message was sent, 1 when no such window, 2 on usage. */
#include "x11util.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    const char* name = NULL;
    Window id = 0;
    double timeout = 10.0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--id") == 0 && i + 1 < argc)
            id = (Window)strtoul(argv[++i], NULL, 0);
        else if (strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            name = argv[++i];
        else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeout = atof(argv[++i]);
        else {
            fprintf(stderr, "usage: x11close [--timeout SECONDS] (--id WINDOW | --name TITLE)\n");
            return 2;
        }
    }
    if (!name && !id) {
        fprintf(stderr, "usage: x11close [--timeout SECONDS] (--id WINDOW | --name TITLE)\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "x11close: cannot open the display\n");
        return 2;
    }
    if (name)
        id = WaitForWindow(d, name, timeout);
    if (!id) {
        fprintf(stderr, "x11close: no window\n");
        XCloseDisplay(d);
        return 1;
    }
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, id, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
