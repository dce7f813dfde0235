#pragma once
// The one-time hint of the main header that points at the message bar: it fades in, its arrow makes two
// trips out and back, and it fades out again.

#include "platform/display/DisplayNode.h"

#include <QPointer>

class MainHeaderInstruView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MainHeaderInstru");

    explicit MainHeaderInstruView(DisplayNode *parent = nullptr);

    // Finds (or builds) the arrow; the hint starts invisible at opacity 0.
    void initialize();
    // Fades in and starts the arrow's trips; after two it hides itself.
    void messageInstruShow();
    void messageInstruHide();
    // Stops the hint's and the arrow's tweens and pending pauses.
    void clear();

    int tripCount() const { return _numTrips; }

    QPointer<DisplayNode> mcArrow;

private:
    void tripOut();
    void tripBack();

    int _numTrips = 0;
};
