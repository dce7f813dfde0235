#pragma once
// A seat's numbered cup on the conference table: it drops onto the table when the seat is taken, steams
// now and then while the member stays, and fades away when the seat is left.

#include "platform/display/DisplayNode.h"
#include "platform/time/Clock.h"

#include <QPointer>

#include <functional>

class TextNode;

class ConferencePersonNumView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("ConferencePersonNum");
    using RandomFn = std::function<double()>;

    explicit ConferencePersonNumView(DisplayNode *parent = nullptr);
    ~ConferencePersonNumView() override;
    static ConferencePersonNumView *create();
    static ConferencePersonNumView *adopt(DisplayNode *placed);

    // side: "front" or "back"; direction "left" mirrors the cup.
    void initialize(const QString &side, const QString &direction);
    // Shows ID + 1 and drops the cup in; the steam loop follows.
    void populate(int ID);
    void unpopulate();
    // Stops every animation and the pending steam.
    void clear();
    // As clear, with the cup at rest: on the table while it shows a number, else hidden.
    void stop();

    // A uniform number from 0 to 1 for the steam's pauses (QRandomGenerator by default).
    void setRandomSource(RandomFn random);
    bool isSteamWaiting() const { return _steamPause.isActive(); }

    QPointer<DisplayNode> mcInside, mcCup, mcSmoke;
    QPointer<TextNode> txtNum;

private:
    void findParts();
    void waitForSteam();
    void steam();
    void stopSteam();

    RandomFn _random;
    ClockTimer _steamPause;
};
