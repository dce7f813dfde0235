#pragma once
// The base of the wizard's screens: a screen waits out of sight to the right of the wizard, slides in to
// x 0 and out to the left.

#include "platform/display/DisplayNode.h"

#include <functional>

class SetupScreenView : public DisplayNode {
    Q_OBJECT
public:
    // What a screen is set up with: the wizard's size and the actions the screen offers.
    struct Init {
        qreal width = 0;
        qreal height = 0;
        std::function<void()> login;
        std::function<void()> settings;
        std::function<void(const QString &number, const QString &password)> submit;
    };

    explicit SetupScreenView(DisplayNode *parent = nullptr);

    // Stores the size; the screen waits at x = width, invisible.
    virtual void initialize(const Init &init);
    // Visible at x = width, then to x 0 over the duration.
    virtual void intro(qreal seconds);
    // To x = -width over the duration, invisible at the end.
    virtual void outro(qreal seconds);
    virtual void clear() {}

    qreal curWidth() const { return _numWidth; }
    // A screen out of sight waits at the new width.
    virtual void setCurWidth(qreal w);
    qreal curHeight() const { return _numHeight; }
    virtual void setCurHeight(qreal h) { _numHeight = h; }

private:
    qreal _numWidth = 0, _numHeight = 0;
};
