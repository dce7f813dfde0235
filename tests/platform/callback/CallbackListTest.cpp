// The one registry of owner-bound callbacks (bus handlers, display listeners, store actions, frames and the
// clock's calls): what a dispatch calls while callbacks come and go, owners die or the list itself goes.

#include "platform/callback/CallbackList.h"
#include "util/OwnedActions.h"
#include "util/QtPrint.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

TEST(CallbackListTest, DispatchSkipsWhatIsRemovedAndLeavesWhatIsAddedForTheNextOne)
{
    CallbackList<int> list;
    QStringList log;
    CallbackId second = 0, late = 0;
    list.add(nullptr, [&](int v) {
        log << QString("first %1").arg(v);
        list.remove(second);                                                        // removed before its turn
        late = list.add(nullptr, [&](int w) { log << QString("late %1").arg(w); }); // added meanwhile
    });
    second = list.add(nullptr, [&](int) { log << "second"; });
    list.add(nullptr, [&](int v) { log << QString("third %1").arg(v); });
    EXPECT_TRUE(list.dispatch(1));
    EXPECT_EQ(log, (QStringList{"first 1", "third 1"}));
    log.clear();
    EXPECT_FALSE(list.remove(second)); // gone already: ignored
    EXPECT_FALSE(list.remove(0));
    EXPECT_TRUE(list.contains(late));
    list.dispatch(2);
    EXPECT_EQ(log.size(), 3); // first (adding another late one), third, late
    EXPECT_EQ(log.last(), "late 2");
    EXPECT_EQ(list.add(nullptr, {}), 0u); // an empty function is not added
}

TEST(CallbackListTest, CallbacksDieWithTheirOwners)
{
    CallbackList<> list;
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    QObject other;
    const CallbackId a = list.add(owner.get(), [&] { ++calls; });
    list.add(owner.get(), [&] { ++calls; });
    const CallbackId b = list.add(&other, [&] { calls += 10; });
    EXPECT_EQ(list.idsOf(owner.get()).size(), 2u);
    EXPECT_TRUE(list.isOwnedBy(a, owner.get()));
    owner.reset();
    EXPECT_FALSE(list.contains(a));
    EXPECT_EQ(list.count(), 1);
    list.dispatch();
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(list.call(a, false)); // a dead owner's callback is never called
    EXPECT_EQ(list.removeOwner(&other), (std::vector<CallbackId>{b}));
    EXPECT_TRUE(list.isEmpty());
}

TEST(CallbackListTest, TheListMayDieWhileItDispatches)
{
    struct Host {
        CallbackList<> list;
    };
    auto *host = new Host;
    QStringList log;
    host->list.add(nullptr, [&] { log << "first"; });
    host->list.add(nullptr, [&] {
        log << "destroys";
        delete host;
    });
    host->list.add(nullptr, [&] { log << "never"; });
    Subscription sub = host->list.subscribe(nullptr, [&] { log << "never either"; });
    EXPECT_FALSE(host->list.dispatch());
    EXPECT_EQ(log, (QStringList{"first", "destroys"}));
    EXPECT_FALSE(sub.isActive());
    sub.reset(); // harmless after the list went
}

TEST(CallbackListTest, IdsAreUniqueAcrossListsAndSubscriptionsRemoveTheirOwn)
{
    CallbackList<> a;
    CallbackList<const QString &> b;
    int calls = 0;
    const CallbackId inA = a.add(nullptr, [&] { ++calls; });
    const CallbackId inB = b.add(nullptr, [&](const QString &) { ++calls; });
    EXPECT_NE(inA, inB);
    EXPECT_FALSE(a.remove(inB)); // an id of another list removes nothing here
    {
        Subscription sub = a.subscribe(nullptr, [&] { calls += 10; });
        Subscription moved = std::move(sub);
        EXPECT_FALSE(sub.isActive());
        EXPECT_TRUE(moved.isActive());
        a.dispatch();
        EXPECT_EQ(calls, 11);
    }
    a.dispatch();
    EXPECT_EQ(calls, 12);
}

TEST(CallbackListTest, CallingOnceTakesTheCallbackBeforeItRuns)
{
    CallbackList<> list;
    int calls = 0;
    CallbackId id = 0;
    id = list.add(nullptr, [&] {
        ++calls;
        EXPECT_FALSE(list.contains(id)); // gone already: it may schedule itself again
        id = list.add(nullptr, [&] { ++calls; });
    });
    EXPECT_TRUE(list.call(id, true));
    EXPECT_TRUE(list.call(id, false));
    EXPECT_TRUE(list.call(id, false)); // a plain call keeps it
    EXPECT_EQ(calls, 3);
}

TEST(CallbackListTest, StoreActionsSkipARemovedActionAndStopWhenTheirHostGoes)
{
    struct Store : QObject {
        OwnedActions<int> actions;
    };
    auto *store = new Store;
    QStringList log;
    OwnedActions<int>::Id second = 0;
    store->actions.add(nullptr, [&](int v) {
        log << QString("first %1").arg(v);
        store->actions.remove(second);
    });
    second = store->actions.add(nullptr, [&](int) { log << "second"; });
    store->actions.add(nullptr, [&](int v) {
        log << QString("third %1").arg(v);
        if (v == 2)
            delete store;
    });
    store->actions.add(nullptr, [&](int) { log << "after"; });
    store->actions.run(store, 1);
    EXPECT_EQ(log, (QStringList{"first 1", "third 1", "after"}));
    log.clear();
    store->actions.run(store, 2);
    EXPECT_EQ(log, (QStringList{"first 2", "third 2"}));
}
