// SPDX-License-Identifier: MIT
// Starts a program and reports, as soon as it happens, the X MapNotify of its first titled
// top-level window: "PID MILLISECONDS WINDOW". Then waits for the program and exits with its
// status, so the caller can measure the running program and stop it.
//   map_waiter [-t SECONDS] PROGRAM [ARGUMENTS...]
// Works with or without a window manager: top-level windows are watched from their
// creation, so a map after reparenting into a frame is seen as well as one directly on root.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A window may vanish between its event and our request; that is not an error here.
static int ignore_errors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

static long window_pid(Display *display, Window window)
{
    static Atom net_wm_pid = None;
    if (net_wm_pid == None)
        net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data)
            == Success
        && data && format == 32 && count == 1)
        pid = (long)*(unsigned long *)data;
    if (data)
        XFree(data);
    return pid;
}

static int has_title(Display *display, Window window)
{
    XTextProperty name;
    int titled = 0;
    if (XGetWMName(display, window, &name) && name.value) {
        titled = name.nitems > 0;
        XFree(name.value);
    }
    return titled;
}

int main(int argc, char **argv)
{
    double timeout_s = 30;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "-t") == 0) {
        timeout_s = atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        fprintf(stderr, "usage: %s [-t SECONDS] PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 64;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "map_waiter: cannot open display\n");
        return 69;
    }
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    double start = now_ms();
    pid_t child = fork();
    if (child < 0) {
        perror("map_waiter: fork");
        return 71;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        perror("map_waiter: exec");
        _exit(127);
    }

    int reported = 0;
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    while (!reported) {
        while (!reported && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            Window mapped = None;
            if (event.type == CreateNotify && event.xcreatewindow.parent == root
                && !event.xcreatewindow.override_redirect) {
                Window window = event.xcreatewindow.window;
                XSelectInput(display, window, StructureNotifyMask);
                // Mapped before the selection took effect: its MapNotify went by unseen.
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, window, &attributes)
                    && attributes.map_state != IsUnmapped)
                    mapped = window;
            } else if (event.type == MapNotify && !event.xmap.override_redirect) {
                mapped = event.xmap.window;
            }
            if (mapped != None && window_pid(display, mapped) == child
                && has_title(display, mapped)) {
                printf("%ld %.1f 0x%lx\n", (long)child, now_ms() - start, (unsigned long)mapped);
                fflush(stdout);
                reported = 1;
            }
        }
        if (reported)
            break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "map_waiter: %s ended before mapping a window\n", argv[first]);
            return 70;
        }
        if (now_ms() - start > timeout_s * 1e3) {
            fprintf(stderr, "map_waiter: no window of %s within %.0f s\n", argv[first], timeout_s);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return 75;
        }
        poll(&connection, 1, 5);
    }
    XCloseDisplay(display);

    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGTERM ? 0 : 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
