/*
 * Opens an X display, starts programs on it, sends them pointer and key events through XTest and
 * reads the screen back as pictures. The constructor uses the display named in the environment or
 * starts an Xvfb of its own; if that fails, error_ is set and display_ stays null, so a caller has
 * to check for this before using the other methods. A test then launches a program, finds its
 * window by title and passes that window to the clicks and grabs, with positions counted from its
 * top left corner. Server and program work at their own pace, so the waiting methods ask
 * repeatedly through pollUntil.
 */
#include "tests/e2e/x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <functional>
#include <utility>

namespace ct::testing {

namespace {

// Asks until the answer is yes, with a pause between two asks; false on timeout.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds pause = std::chrono::milliseconds(50)) {
  // The time is checked before each ask, so a timeout of zero asks nothing, and an ask already
  // begun may run past the limit. With a pause of 50 ms and a timeout of 120 ms, quick asks fall
  // at about 0, 50 and 100 ms.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeout.count()) {
    if (done()) return true;
    QThread::msleep(static_cast<unsigned long>(pause.count()));
  }
  return false;
}

// The whole title must match, not just a part. Xlib allocates the name, so it is freed here after
// the comparison.
bool windowTitleIs(Display* display, XWindow window, const QString& title) {
  char* name = nullptr;
  bool same = false;
  if (XFetchName(display, window, &name) && name) {
    same = QString::fromLocal8Bit(name) == title;
    XFree(name);
  }
  return same;
}

// Searches the whole tree depth first, because a window manager may put a program's window inside
// a frame of its own, below the root's direct children. Gives 0 when nothing matches.
XWindow findTitled(Display* display, XWindow parent, const QString& title) {
  XWindow root = 0, parentOut = 0;
  XWindow* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
  XWindow found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    // A window with the right title that is not on the screen yet does not count, but its children
    // are still searched.
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && windowTitleIs(display, children[i], title)) {
      found = children[i];
    } else {
      found = findTitled(display, children[i], title);
    }
  }
  if (children) XFree(children);
  return found;
}

// Windows come and go while the tests look at them (a menu closes, a dialog ends); a
// request about one that has just gone fails, and the caller sees the failure in its result.
// Xlib's default handler would end the test program instead.
int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Climbs from the window to the root. A window counts as inside itself, and a focus of 0, meaning
// none, is inside nothing.
bool isInside(Display* display, XWindow window, XWindow ancestor) {
  const XWindow root = DefaultRootWindow(display);
  while (window != 0 && window != root) {
    if (window == ancestor) return true;
    XWindow rootOut = 0, parent = 0;
    XWindow* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &rootOut, &parent, &children, &count)) return false;
    if (children) XFree(children);
    window = parent;
  }
  return false;
}

}  // namespace

XSession::XSession() {
  // The display the test was given, if it answers; else a private Xvfb.
  QString name = qEnvironmentVariable("DISPLAY");
  if (!name.isEmpty()) {
    // Opened only to see whether the server answers; the connection used for the session is opened
    // further down, by the same code for both kinds of display.
    if (Display* given = XOpenDisplay(name.toLocal8Bit().constData())) {
      XCloseDisplay(given);
    } else {
      name.clear();
    }
  }
  if (name.isEmpty()) {
    // Xvfb picks a free display number and writes it to the pipe given by -displayfd.
    int fds[2];
    if (pipe(fds) != 0) {
      error_ = QStringLiteral("cannot create a pipe for Xvfb");
      return;
    }
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    xvfb_.setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("2400x1800x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child before Xvfb starts, so that Xvfb keeps only the writing end of the pipe.
    xvfb_.setChildProcessModifier([fd = fds[0]] { ::close(fd); });
    // The child has its own copy of the writing end by now. The parent's copy must be closed, or
    // the read below would wait for ever if Xvfb quit without writing a number.
    xvfb_.start();
    ::close(fds[1]);
    if (!xvfb_.waitForStarted(10000)) {
      ::close(fds[0]);
      error_ = QStringLiteral("cannot start Xvfb: ") + xvfb_.errorString();
      return;
    }
    QByteArray number;
    char c = 0;
    // Blocks until the line is complete or the pipe closes. Xvfb writes its number when it is
    // ready for connections, so this is also the wait for the server: "99" and a newline become
    // display ":99".
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
      number.append(c);
    ::close(fds[0]);
    if (number.isEmpty()) {
      error_ = QStringLiteral("Xvfb reported no display number");
      return;
    }
    name = QStringLiteral(":") + QString::fromLatin1(number);
  }
  displayName_ = name;
  display_ = XOpenDisplay(name.toLocal8Bit().constData());
  if (!display_) {
    error_ = QStringLiteral("cannot open display ") + name;
    return;
  }
  // Holds for the whole process, not just for this display.
  XSetErrorHandler(ignoreXError);
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
    error_ = QStringLiteral("the X server lacks the XTest extension");
    XCloseDisplay(display_);
    // Null tells the destructor that there is nothing left to close.
    display_ = nullptr;
  }
}

XSession::~XSession() {
  // The connection goes before the server does, since Xlib ends the process when a server vanishes
  // under an open connection. With a display that was given, xvfb_ never ran and is left alone.
  if (display_) XCloseDisplay(display_);
  if (xvfb_.state() != QProcess::NotRunning) {
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(5000)) xvfb_.kill();
  }
}

// Returns without waiting for the program to start. The caller must keep the pointer for as long
// as the program is needed, because destroying a QProcess kills its process.
std::unique_ptr<QProcess> XSession::launch(const QString& program,
                                           const QStringList& extraEnvironment) {
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), displayName_);
  // XTest events and screen grabs reach only X windows, so Qt must not choose another platform.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  for (const QString& variable : extraEnvironment) {
    // Splits at the first equals sign, so a value may contain more of them: "A=b=c" sets A to
    // "b=c". These entries come last and replace earlier ones of the same name.
    const qsizetype equals = variable.indexOf(QLatin1Char('='));
    environment.insert(variable.left(equals), variable.mid(equals + 1));
  }
  process->setProcessEnvironment(environment);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->start(program, {});
  return process;
}

XWindow XSession::waitForWindow(const QString& title, std::chrono::milliseconds timeout) {
  XWindow window = 0;
  pollUntil(
      [&] {
        window = findTitled(display_, DefaultRootWindow(display_), title);
        return window != 0;
      },
      timeout);
  return window;
}

void XSession::click(XWindow window, int x, int y) {
  pointerClick(window, x, y, 1);
}

void XSession::rightClick(XWindow window, int x, int y) {
  pointerClick(window, x, y, 3);
}

void XSession::pointerClick(XWindow window, int x, int y, unsigned int button) {
  int rootX = 0, rootY = 0;
  XWindow child = 0;
  // XTest moves the pointer in root coordinates: a click at (10, 20) in a window whose corner is
  // at (100, 50) goes to (110, 70). The press lands on whatever window is on top there.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                        &child);
  XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  // Waits until the server has processed the events, not until the program has reacted; for that a
  // test has to watch the screen.
  XSync(display_, False);
}

// Takes an X keysym name, such as "Return". The key goes to whichever window has the keyboard
// focus. Modifiers are pressed first and released last, or they would alter the keys that follow.
void XSession::key(const char* name, bool control, bool shift) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
  const KeyCode controlCode = XKeysymToKeycode(display_, XStringToKeysym("Control_L"));
  const KeyCode shiftCode = XKeysymToKeycode(display_, XStringToKeysym("Shift_L"));
  if (control) XTestFakeKeyEvent(display_, controlCode, True, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
  if (control) XTestFakeKeyEvent(display_, controlCode, False, CurrentTime);
  XSync(display_, False);
}

void XSession::type(const QString& text) {
  for (const QChar c : text) {
    // Letters and digits are their own keysym names. A capital is typed as its small letter with
    // Shift, so "A" becomes key("a") with shift set; punctuation has names in words and needs a
    // case of its own.
    const QByteArray lower = QString(c.toLower()).toLatin1();
    switch (c.unicode()) {
      case '/':
        key("slash");
        break;
      case '.':
        key("period");
        break;
      case '-':
        key("minus");
        break;
      case '_':
        // Relies on a keyboard layout where the underscore is Shift and minus.
        key("minus", false, true);
        break;
      default:
        key(lower.constData(), false, c.isUpper());
    }
  }
}

QImage XSession::grab(XWindow window) {
  XWindowAttributes attributes;
  // A window that has gone gives a null picture, which the waiting methods take as "not yet".
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  int rootX = 0, rootY = 0;
  XWindow child = 0;
  const XWindow root = DefaultRootWindow(display_);
  XTranslateCoordinates(display_, window, root, 0, 0, &rootX, &rootY, &child);
  // From the root window, so that the program's child windows are in the picture too.
  XImage* image = XGetImage(display_, root, rootX, rootY, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return {};
  QImage result(attributes.width, attributes.height, QImage::Format_RGB32);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Keeps the 24 colour bits and sets alpha to opaque, so pixels can be compared with
      // constants such as 0xff008080.
      result.setPixel(x, y, 0xff000000u | static_cast<QRgb>(pixel & 0xffffffu));
    }
  }
  XDestroyImage(image);
  return result;
}

QImage XSession::waitForScreen(XWindow window, const std::function<bool(const QImage&)>& predicate,
                               std::chrono::milliseconds timeout) {
  QImage shot;
  const bool shown = pollUntil(
      [&] {
        shot = grab(window);
        // The predicate is never given a null picture, and the picture returned is the very one it
        // accepted.
        return !shot.isNull() && predicate(shot);
      },
      timeout);
  return shown ? shot : QImage();
}

QImage XSession::waitForStill(XWindow window, std::chrono::milliseconds timeout) {
  QImage last;
  const bool still = pollUntil(
      [&] {
        QImage shot = grab(window);
        // Two failed grabs in a row would compare equal, hence the null check. The first ask
        // always says no, having nothing to compare with, so stillness takes at least two pictures
        // 200 ms apart.
        const bool same = !shot.isNull() && shot == last;
        last = std::move(shot);
        return same;
      },
      timeout, std::chrono::milliseconds(200));
  return still ? last : QImage();
}

bool XSession::waitForFocus(XWindow window, std::chrono::milliseconds timeout) {
  return pollUntil(
      [&] {
        XWindow focus = 0;
        int revertTo = 0;
        XGetInputFocus(display_, &focus, &revertTo);
        // The focus may be on a child of the window, which serves just as well for typing.
        return isInside(display_, focus, window);
      },
      timeout);
}

bool XSession::isViewable(XWindow window) {
  XWindowAttributes attributes;
  // A window that no longer exists fails the request and so counts as not viewable.
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace ct::testing
