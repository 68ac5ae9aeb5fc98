// Screen reader for the black-box benchmark. Prints, as fast as the X server answers, one line per
// capture of a region of the root window: the capture's time (ms on CLOCK_MONOTONIC, the middle of the
// capture) and the number of grey pixels darker than mid-grey in it (text; coloured marks such as
// spelling underlines do not count). Runs until killed.
//   darkpixels X Y WIDTH HEIGHT
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdio.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char **argv) {
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "darkpixels: cannot open the display\n");
    return 1;
  }
  Window root = DefaultRootWindow(display);
  if (argc != 5) {
    fprintf(stderr, "usage: darkpixels X Y WIDTH HEIGHT\n");
    return 2;
  }
  // The root window is made white, so only what windows draw is dark. (The server clears it again
  // once its last client leaves, so this program stays connected for as long as it is needed.)
  {
    int screen = DefaultScreen(display);
    XSetWindowBackground(display, root, WhitePixel(display, screen));
    XClearWindow(display, root);
    XSync(display, False);
  }
  int x = atoi(argv[1]), y = atoi(argv[2]), width = atoi(argv[3]), height = atoi(argv[4]);
  int screen = DefaultScreen(display);
  // Shared memory spares the copy through the socket: a capture of the whole screen takes a few ms.
  XShmSegmentInfo segment;
  XImage *image = XShmCreateImage(display, DefaultVisual(display, screen), (unsigned)DefaultDepth(display, screen),
                                  ZPixmap, NULL, &segment, (unsigned)width, (unsigned)height);
  if (!image) return 1;
  segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)height, IPC_CREAT | 0600);
  segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
  segment.readOnly = False;
  if (!XShmAttach(display, &segment)) return 1;
  shmctl(segment.shmid, IPC_RMID, NULL);
  for (;;) {
    double before = now_ms();
    if (!XShmGetImage(display, root, image, x, y, AllPlanes)) return 1;
    double after = now_ms();
    long dark = 0;
    for (int row = 0; row < height; row++) {
      const unsigned char *line = (const unsigned char *)image->data + (long)row * image->bytes_per_line;
      for (int column = 0; column < width; column++) {
        const unsigned char *pixel = line + column * (image->bits_per_pixel / 8);
        int red = pixel[2], green = pixel[1], blue = pixel[0];
        int high = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
        int low = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
        if (30 * red + 59 * green + 11 * blue < 11000 && high - low < 80) dark++;
      }
    }
    printf("%.2f %ld\n", (before + after) / 2.0, dark);
    fflush(stdout);
  }
}
