/*
 * Connects this process to a running program through a pseudo-terminal. Open creates both sides
 * and sets their modes, and ProgramStarted must follow once the program holds its side. From then
 * on input is written to the master and output read from it without blocking, with a notifier
 * calling Drain when data arrives. A descriptor of -1 means that side is not open.
 */
#include "build/ProgramTerminal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

TProgramTerminal::TProgramTerminal(QObject *AParent)
    : QObject(AParent)
{
}

TProgramTerminal::~TProgramTerminal()
{
    if (FSlave >= 0)
        ::close(FSlave);
    if (FMaster >= 0)
        ::close(FMaster);
}

bool TProgramTerminal::Open()
{
    FMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (FMaster < 0)
        return false;
    ::fcntl(FMaster, F_SETFD, FD_CLOEXEC);
    ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    const char *name =
        ::grantpt(FMaster) == 0 && ::unlockpt(FMaster) == 0 ? ::ptsname(FMaster) : nullptr;
    if (name)
        FSlave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Also covers a failed grant, unlock or name lookup, since FSlave is then still -1. Resetting
    // FMaster keeps the destructor from closing it again.
    if (FSlave < 0) {
        ::close(FMaster);
        FMaster = -1;
        return false;
    }
    termios modes{};
    if (::tcgetattr(FSlave, &modes) == 0) {
        // Lines of input as typed, without an echo; the output as the program writes it.
        modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ISIG);
        modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        ::tcsetattr(FSlave, TCSANOW, &modes);
    }
    FNotifier = new QSocketNotifier(FMaster, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { Drain(); });
    return true;
}

void TProgramTerminal::ProgramStarted()
{
    if (FSlave >= 0)
        ::close(FSlave);
    FSlave = -1;
}

void TProgramTerminal::Write(const QByteArray &ABytes)
{
    qsizetype done = 0;
    while (FMaster >= 0 && done < ABytes.size()) {
        const ssize_t written =
            ::write(FMaster, ABytes.constData() + done, static_cast<size_t>(ABytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += written;
    }
}

// The terminal still works by lines, so its end-of-file character at the start of a line makes the
// program's read return zero bytes.
void TProgramTerminal::CloseInput()
{
    termios modes{};
    const char endOfFile = FMaster >= 0 && ::tcgetattr(FMaster, &modes) == 0
                               ? static_cast<char>(modes.c_cc[VEOF])
                               : '\x04';
    Write(QByteArray(1, endOfFile));
}

void TProgramTerminal::Drain()
{
    if (FMaster < 0)
        return;
    char buffer[4096];
    QByteArray bytes;
    // Reads until nothing is waiting, then emits it all in one signal. The read that finds nothing
    // fails with EAGAIN, which leaves the notifier on for later output.
    for (;;) {
        const ssize_t count = ::read(FMaster, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // EIO: every program side is closed; the terminal has nothing more to give.
            if (count == 0 || errno == EIO)
                FNotifier->setEnabled(false);
            break;
        }
        bytes.append(buffer, count);
    }
    if (!bytes.isEmpty())
        emit Output(bytes);
}
