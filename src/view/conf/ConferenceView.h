/*
 * Declares a display node that also implements IConference, so whatever holds it can drive the
 * conference without knowing how it is drawn. Status maps and member objects come in through the
 * interface, and the getters hand back the stored state: the conference id, the flags, the
 * seconds, the size and one list of members. The nodes of the drawing are kept as QPointers, which
 * turn null once their node is deleted, so code using one has to check it first.
 */
#pragma once
// The body of one Meet-Me conference (the drawing "ConferenceItem"): tabs, the scene with the table and
// the person label, the member list, the bottom bar with clock, count and buttons, the confirm overlay.

#include "data/ConferenceGroupItemData.h"
#include "platform/anim/Tween.h"
#include "platform/display/DisplayNode.h"
#include "platform/time/Clock.h"
#include "view/conf/IConference.h"

#include <QList>
#include <QPointer>

#include <memory>

// Forward declarations are enough, because the header holds these types only through pointers or
// references. A source file that calls into mcTable or mcList must include their headers itself.
class ConferenceButView;
class ConferenceData;
class ConferenceGroupData;
class ControlBinding;
class ConferenceListView;
class ConferenceTableView;
class TextNode;

// DisplayNode has to stay the first base, since moc expects the QObject side first. IConference is
// a plain class without a Qt interface declaration, so qobject_cast cannot reach it from a node
// pointer; cast to ConferenceView first.
class ConferenceView : public DisplayNode, public IConference {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("ConferenceItem");

    explicit ConferenceView(DisplayNode *parent = nullptr);
    ~ConferenceView() override;
    static ConferenceView *create();
    // The panel in the place of a "ConferenceItem" placed in another drawing (the card's mcItem).
    static ConferenceView *adopt(DisplayNode *placed);

    void initialize(const QString &account, const std::shared_ptr<ConferenceData> &data);

    // IConference
    void start(const QString &confID) override;
    void end() override;
    void clear() override;
    void listMode(bool lock = false) override;
    void anyMode(bool unlock = false) override;
    QString confID() const override { return _strConfID; }
    QString account() const override { return _strAccount; }
    bool isStarted() const override { return _bolStarted; }
    qreal curWidth() const override { return _numWidth; }
    void setCurWidth(qreal width) override;
    qreal curHeight() const override { return _numHeight; }
    void setCurHeight(qreal height) override;
    ConferenceGroupItemDataPtr addStatus(const QVariantMap &status, const QVariantMap &meetMeStart) override;
    void addItem(const ConferenceGroupItemDataPtr &member) override;
    void removeItem(const ConferenceGroupItemDataPtr &member) override;
    void confStatus(const QVariantMap &status) override;
    // Hands out the panel's own list, not a copy. A loop that may add or remove members should run
    // over a copy.
    const QList<ConferenceGroupItemDataPtr> &members() const override { return _arrMembers; }

    // The table calls it with the member of a pressed figure: shows it in the person label.
    void showPerson(const ConferenceGroupItemDataPtr &member);

    const std::shared_ptr<ConferenceData> &data() const { return _data; }
    bool isListLayout() const { return _bolListLayout; }
    bool isTableTabEnabled() const { return _bolTableEnabled; }
    bool isListLocked() const { return _bolListLock; }
    bool isRecording() const { return _bolRecording; }
    int elapsedSeconds() const { return _numSeconds; }
    // The record button's label.
    QString recordLabel() const;

    // Placed parts.
    QPointer<DisplayNode> mcTabList;
    QPointer<DisplayNode> mcTabTable;
    QPointer<DisplayNode> mcMask;
    QPointer<DisplayNode> mcInside; // the scene strip
    QPointer<DisplayNode> mcLabel;
    QPointer<ConferenceTableView> mcTable;
    QPointer<ConferenceListView> mcList;
    QPointer<DisplayNode> mcOverlay;
    QPointer<ConferenceButView> mcRecord;
    QPointer<ConferenceButView> mcEnd;
    QPointer<TextNode> txtTime;
    QPointer<TextNode> txtMembers;
    QPointer<DisplayNode> mcConfirm;
    QPointer<ConferenceButView> mcConfirmBut;

private:
    void findParts();
    void setDefaults();
    static void setTabLabel(DisplayNode *tab, const QString &text);
    static int freeID(const ConferenceGroupData &group);
    qreal tableWidth() const;
    qreal barX(bool list) const;
    void refreshCount();
    void pickList();
    void pickTable();
    void selectTab(bool list);
    void switchLayout(bool list, qreal seconds);
    void enableTableTab(bool on);
    void tick();
    void showTime();
    void send(const QString &action, const ConferenceGroupItemDataPtr &member);
    void record();
    void openConfirm();
    void closeConfirm();
    void endConference();

    // Shared ownership keeps the data alive for as long as the panel holds it.
    std::shared_ptr<ConferenceData> _data;
    QList<ConferenceGroupItemDataPtr> _arrMembers;
    QString _strConfID;
    QString _strAccount;
    bool _bolStarted = false;
    bool _bolRecording = false;
    bool _bolListLock = false;
    // Kept apart from the lock and the table tab's flag, because anyMode is specified to enable
    // the tab again while the layout stays.
    bool _bolListLayout = false;
    bool _bolTableEnabled = true;
    bool _bolConfirming = false;
    int _numSeconds = 0;
    // Starting size of 800 by 510, which curWidth() and curHeight() return until the fields are
    // written.
    qreal _numWidth = 800;
    qreal _numHeight = 510;
    // Held by value, so the timer is destroyed with the panel's other members, before the
    // DisplayNode base goes.
    ClockTimer _timer;
    QPointer<DisplayNode> _sceneMask;
    QPointer<DisplayNode> _tabTableBG;
    QPointer<DisplayNode> _confirmBackdrop;
    QPointer<DisplayNode> _confirmInside;
    QPointer<TextNode> _txtNum;
    QPointer<TextNode> _txtNumber;
    QPointer<TextNode> _txtCaller;
    QPointer<ControlBinding> _tabListControl;
    QPointer<ControlBinding> _tabTableControl;
    QPointer<ControlBinding> _backdropControl;
};
