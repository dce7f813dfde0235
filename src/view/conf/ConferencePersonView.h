#pragma once
// A seated member's figure at the conference table: it hops from the room's edge to its seat, shows
// its member when pressed, and hops back out with its leaving picture when the member leaves.

#include "data/ConferenceGroupItemData.h"
#include "platform/anim/Tween.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/DisplayNode.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <functional>

class ControlBinding;
class PeopleData;

class ConferencePersonView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("Person");
    using LookupFn = std::function<QImage(const QString &key)>;
    using PersonFn = std::function<void(ConferencePersonView *)>;

    explicit ConferencePersonView(DisplayNode *parent = nullptr);
    ~ConferencePersonView() override;
    static ConferencePersonView *create();

    // Puts the figure at its start point and walks it to the seat.
    void initialize(PeopleData *seat, const ConferenceGroupItemDataPtr &member, LookupFn lookup,
                    PersonFn pressAction);
    // Hops from where the figure stands to target, after the hops still waiting.
    void jumpTo(const QPointF &target);
    // Walks back to the start point with the leaving picture; done is called with the figure at the end.
    void outro(PersonFn done);
    // Ends the walk at once on the seat.
    void settle();
    void clear();

    const ConferenceGroupItemDataPtr &data() const { return _data; }
    PeopleData *pData() const { return _pData; }

    // Hop points of a walk from `from` to `to`, the last one the target.
    static QList<QPointF> hopPoints(const QPointF &from, const QPointF &to);

    QString arrivalKey() const { return _arrivalKey; }
    QString leavingKey() const { return _leavingKey; }
    BitmapNode *arrivalPicture() const { return _arrival; }
    BitmapNode *leavingPicture() const { return _leaving; }
    bool isMirrored() const { return _mirrored; }
    bool isLeaving() const { return _leavingFlag; }
    bool isHopping() const { return _hop.isActive(); }
    int waitingHops() const { return int(_hops.size()); }
    // Where the hop in progress goes.
    QPointF hopTarget() const { return _hopTo; }
    QPointF startPoint() const { return _startPoint; }

    QPointer<DisplayNode> mcSkin;

private:
    BitmapNode *addPicture(const QImage &image);
    void nextHop();
    void stopHop();

    PeopleData *_pData = nullptr;
    ConferenceGroupItemDataPtr _data;
    QString _arrivalKey, _leavingKey;
    QPointer<BitmapNode> _arrival, _leaving;
    bool _mirrored = false;
    QPointF _startPoint;
    QList<QPointF> _hops;
    TweenHandle _hop;
    QPointF _hopFrom, _hopTo;
    double _hopProgress = 0;
    bool _leavingFlag = false;
    PersonFn _leavingFn;
    PersonFn _pressAction;
    ControlBinding *_control = nullptr;
};
