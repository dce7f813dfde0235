#pragma once
// The mailbox message bar of the main header: quota gauge and text, the total line of one kind (NEW, OLD,
// DELETED) and that kind's four numbers. It has no data of its own: the header fills it from the mailbox
// events. Tapping steps through the kinds; after the first load of a run it steps through them once itself.

#include "platform/anim/Delay.h"
#include "platform/anim/Tween.h"
#include "platform/display/DisplayNode.h"
#include "platform/display/TextNode.h"

#include <QPointer>
#include <QVariantMap>

class ControlBinding;
class MainHeaderMessageCountView;

class MainHeaderMessageBarView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MainHeaderMessageBar");

    explicit MainHeaderMessageBarView(DisplayNode *parent = nullptr);

    // Finds (or builds) the parts, hides the strip above the bar and shows the NEW kind.
    void initialize();
    // Takes the counts and the quota of a msg_info record and brings the strip in.
    void populate(const QVariantMap &msgInfo);
    // Takes the twelve counts of a recount (typeNew, typeOld, typeDel); the quota stays.
    void countUpdate(const QVariantMap &recountDetails);
    // Rolls the shown kind out and the kind of index (0 NEW, 1 OLD, 2 DELETED) in.
    void countShow(int index);
    void intro();
    // Raises the strip out of sight; nothing when not populated.
    void outro();
    bool isMini() const { return _bolMini; }
    void setMini(bool on);
    void setIsMini(bool on) { setMini(on); }
    // Stops every tween and the pending auto step.
    void clear();

    // State, for the header and for tests.
    bool isPopulated() const { return _bolPopulated; }
    bool isAutoCycle() const { return _bolAutoCycle; }
    int autoSteps() const { return _numAutoSteps; }
    int currentKind() const { return _numCurrent; }
    bool isAutoStepPending() const { return _autoCall.isPending(); }
    qreal usedMB() const { return _numUsedMB; }
    qreal totalMB() const { return _numTotalMB; }
    // The used share of the quota, in [0, 1]; 0 without a usable limit.
    qreal share() const;
    qreal slideTarget() const { return _numTarget; }
    MainHeaderMessageCountView *countView(int index) const;
    MainHeaderMessageCountView *currentCountView() const { return countView(_numCurrent); }

    // Drawn parts (all inside the strip mcInside).
    QPointer<DisplayNode> mcInside, mcDisk, mcMask, mcVM, mcRec, mcSMS, mcFax, mcHit;
    QPointer<TextNode> txtLabel, txtMessages;
    QPointer<MainHeaderMessageCountView> mcNew, mcOld, mcDel;

private:
    void findParts();
    void bindHit(DisplayNode *hit, const QString &tip);
    void stepNext();
    void autoStep();
    void armAutoStep();
    void tapped();
    void writeTotalLine();
    void writeQuotaText();
    // The share before clamping (0 without a usable limit).
    qreal rawShare() const;
    // intro after the raise: drop to the right edge and slide to the target.
    void dropIn();
    void slideTo(qint64 ms, bool thenFill);
    // intro after the slide: fill the gauge and arm the auto step.
    void fillGauge();

    qreal _numUsedMB = 0, _numTotalMB = 0;
    qreal _numTarget;
    int _numCurrent = -1;
    bool _bolAutoCycle = true;
    int _numAutoSteps = 0;
    bool _bolPopulated = false;
    bool _bolMini = false;
    DelayedCall _autoCall;
    TweenHandle _slideIn; // the intro's slide, which the gauge fill follows
    QList<QPointer<ControlBinding>> _controls;
};
