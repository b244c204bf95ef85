#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// A pseudo-terminal for the standard input and output of a program run in the build pane. A
// program whose output is a terminal writes it as a console shows it, a prompt before the
// input it asks for, where into a pipe it would hold its output back until it ends. The
// terminal neither echoes the input nor changes the line ends of the output.
class TProgramTerminal final : public QObject
{
    Q_OBJECT

public:
    explicit TProgramTerminal(QObject *AParent = nullptr);
    ~TProgramTerminal() override;

    // Opens the terminal; false when the system gives none.
    bool Open();
    // The terminal's side that the program takes as its standard input and output.
    int ProgramSide() const { return FSlave; }
    // Once the program has started: closes this process's copy of the program's side, so that
    // the terminal ends when the program does.
    void ProgramStarted();
    // Passes bytes to the program's standard input.
    void Write(const QByteArray &ABytes);
    // Ends the program's input (end of file at the start of a line).
    void CloseInput();
    // Reads everything the program has written so far.
    void Drain();

signals:
    void Output(const QByteArray &ABytes);

private:
    int FMaster = -1;
    int FSlave = -1;
    QSocketNotifier *FNotifier = nullptr;
};
