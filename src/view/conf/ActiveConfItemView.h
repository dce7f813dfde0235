#pragma once
// The Meet-Me conference card of the mobile surface: the conference panel in a floating card frame drawn as
// "MobileConferenceItem", dragged by its header and its footer. It passes every conference operation on to
// its panel; it has no close control and stays until its conference is over.

#include "data/ConferenceGroupItemData.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/TextNode.h"
#include "view/conf/ConferenceView.h"
#include "view/conf/IConference.h"
#include "view/main/mobile/MobileItemView.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

class ConferenceData;

class ActiveConfItemView : public MobileItemView, public IConference {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MobileConferenceItem");

    explicit ActiveConfItemView(DisplayNode *parent = nullptr);
    ~ActiveConfItemView() override;

    // A card drawn as "MobileConferenceItem"; without the symbol a bare card that still keeps its duties.
    static ActiveConfItemView *create();

    void initialize(const QString &accountNickname, const std::shared_ptr<ConferenceData> &data);

    // IConference, passed on to the panel.
    void start(const QString &confID) override;
    void end() override;
    void clear() override;
    void listMode(bool lock = false) override;
    void anyMode(bool unlock = false) override;
    QString confID() const override;
    QString account() const override;
    bool isStarted() const override;
    ConferenceGroupItemDataPtr addStatus(const QVariantMap &status, const QVariantMap &meetMeStart) override;
    void addItem(const ConferenceGroupItemDataPtr &member) override;
    void removeItem(const ConferenceGroupItemDataPtr &member) override;
    void confStatus(const QVariantMap &status) override;
    const QList<ConferenceGroupItemDataPtr> &members() const override;
    // The card's own nominal size; writing it only stores it, the panel keeps its own.
    qreal curWidth() const override { return MobileItemView::curWidth(); }
    void setCurWidth(qreal w) override { MobileItemView::setCurWidth(w); }
    qreal curHeight() const override { return MobileItemView::curHeight(); }
    void setCurHeight(qreal h) override { MobileItemView::setCurHeight(h); }

    ConferenceView *panel() const { return _panel; }
    BitmapNode *logo() const { return _logo; }

    // Parts, found by initialize().
    QPointer<DisplayNode> mcHeader, mcFooter;
    QPointer<TextNode> txtTitle, txtSubTitle;

private:
    void findParts();

    QPointer<ConferenceView> _panel;
    QPointer<BitmapNode> _logo;
    bool _bolInitialized = false;
    bool _bolCleared = false;
};
