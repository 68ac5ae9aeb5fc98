/* Test tool: asks a top-level window whose title contains the given text to close, the way a window
 * manager does when the user clicks the close button (a WM_DELETE_WINDOW client message).
 *   vellux_send_close_request TITLE-PART */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

static Window find(Display* display, Window window, const char* part) {
  char* name = NULL;
  if (XFetchName(display, window, &name) && name != NULL) {
    int match = strstr(name, part) != NULL;
    XFree(name);
    if (match) return window;
  }
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i) found = find(display, children[i], part);
    if (children) XFree(children);
  }
  return found;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s TITLE-PART\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  Window window = find(display, DefaultRootWindow(display), argv[1]);
  if (!window) {
    fprintf(stderr, "no window titled like \"%s\"\n", argv[1]);
    return 1;
  }
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}
