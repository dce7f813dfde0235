#pragma once
// The conference panel on a 1024 by 768 stage in its real window, with a fresh model, and every conference
// command the panel announces on the bus recorded.

#include "data/ConferenceData.h"
#include "data/ConferenceGroupData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "support/DisplayFixture.h"
#include "view/conf/ConferenceButView.h"
#include "view/conf/ConferenceListView.h"
#include "view/conf/ConferenceTableView.h"
#include "view/conf/ConferenceView.h"

#include <gtest/gtest.h>

namespace conf_test {

// Role codes of the members' status.
inline const QString kMod = QStringLiteral("MOD"), kMem = QStringLiteral("MEM"), kLis = QStringLiteral("LIS");

// The "MEETMESTATUS" status of a member of conference 77 with that role code.
inline QVariantMap statusOf(const QString &role)
{
    return {{QStringLiteral("status"), QStringLiteral("MEETMESTATUS")},
            {QStringLiteral("extra1"), QStringLiteral("77")},
            {QStringLiteral("extra2"), role}};
}

// The MEETMESTART record of member leg n.
inline QVariantMap legOf(int n, const QString &contact = {})
{
    return {{QStringLiteral("messagingRefNum"), QString::number(9000 + n)},
            {QStringLiteral("system"), QStringLiteral("3")},
            {QStringLiteral("pID"), QStringLiteral("p%1").arg(n)},
            {QStringLiteral("number"), QStringLiteral("55520%1").arg(n, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("contactInfo"), contact.isNull() ? QStringLiteral("Person %1").arg(n) : contact}};
}

struct Command {
    QString action;
    ConferenceGroupItemDataPtr member;
};

class PanelFixture : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }
    void SetUp() override
    {
        DisplayFixture::SetUp();
        idleBefore = clock().pendingCount();
        MainDispatcher::addEventListener(CTIEvent::CONF_ACTION, [this](const BasicEvent &e) {
            commands.append({e.details().value(QStringLiteral("action")).toString(),
                             e.details().value(QStringLiteral("data")).value<ConferenceGroupItemDataPtr>()});
        });
        panel = ConferenceView::create();
        ASSERT_NE(panel, nullptr);
        root()->addChild(panel);
        panel->setPos(kLeft, kTop);
        panel->initialize(QStringLiteral("Office"), data);
        ASSERT_TRUE(panel->mcTable && panel->mcList && panel->mcOverlay && panel->mcConfirm);
        // Predictable steam pauses.
        panel->mcTable->setRandomSource([] { return 0.5; });
    }
    void TearDown() override
    {
        if (panel)
            panel->clear();
        DisplayFixture::TearDown();
    }

    // Members joining as the host adds them: one status each, on the leg numbers from first.
    QList<ConferenceGroupItemDataPtr> join(const QString &role, int n = 1, int first = -1)
    {
        QList<ConferenceGroupItemDataPtr> added;
        for (int i = 0; i < n; ++i)
            added.append(panel->addStatus(statusOf(role), legOf(first < 0 ? ++nextLeg : first + i)));
        return added;
    }
    ConferenceGroupItemDataPtr joinOne(const QString &role) { return join(role).first(); }
    QStringList actions() const
    {
        QStringList a;
        for (const Command &c : commands)
            a.append(c.action);
        return a;
    }

    DisplayNode *sceneMask() const { return panel->mcMask->part(QStringLiteral("mcInside")); }
    TextNode *tabLabel(DisplayNode *tab) const { return tab->partAs<TextNode>(QStringLiteral("txtLabel")); }
    // A point of the confirm backdrop away from its card.
    QPointF backdropPoint() { return stagePosOf(panel->mcConfirm->part(QStringLiteral("mcBG")), {60, 60}); }

    static constexpr qreal kLeft = 112;
    static constexpr qreal kTop = 129;
    std::shared_ptr<ConferenceData> data = std::make_shared<ConferenceData>();
    ConferenceView *panel = nullptr;
    QList<Command> commands;
    int nextLeg = 0;
    int idleBefore = 0;
};

} // namespace conf_test
