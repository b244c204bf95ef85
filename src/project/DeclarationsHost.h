#pragma once

class QHBoxLayout;
class QWidget;

// What the project's global variable and constant lists ask of the window they lie in: the
// area to build them in, and the window's width fitted to them once they are there. The
// declarations window implements it.
class IDeclarationsHost
{
public:
    virtual ~IDeclarationsHost() = default;

    virtual QWidget *HostWindow() = 0;
    virtual QWidget *ListHost() const = 0;
    virtual QHBoxLayout *ListLayout() const = 0;
    // Narrowing stops at the last list's table minimum width.
    virtual void UpdateMinimumWidth() = 0;
};
