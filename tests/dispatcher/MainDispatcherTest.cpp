/*
 * Exercises the static event dispatcher, whose handlers are keyed by event type and run
 * synchronously inside dispatchEvent. The tests register lambdas or Listener members that append
 * to a local string list, dispatch an event, then compare the list, so both the set of handlers
 * called and their order are checked. Handlers may be removed by id, by member function or by
 * owner, and the tests also change registrations while a dispatch is running. Registrations are
 * shared by the whole process, so the fixture clears them around each test.
 */
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "event/MainEvent.h"
#include "event/WindowEvent.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

namespace {

class MainDispatcherTest : public ::testing::Test {
protected:
    // Handlers capture a test's locals by reference; one left registered would write to a
    // destroyed list when a later test dispatches the same type.
    void SetUp() override { MainDispatcher::reset(); }
    void TearDown() override { MainDispatcher::reset(); }
};

// Two handlers with distinct output show which member function ran: onEvent logs the event's type,
// onOther logs its "n" detail.
class Listener : public QObject {
public:
    // Borrowed, and dereferenced unchecked by both handlers, so it must be set before the first
    // dispatch.
    QStringList *log = nullptr;
    QString name;
    void onEvent(const BasicEvent &event) { log->append(name + ":" + event.type()); }
    void onOther(const BasicEvent &event) { log->append(name + ":main:" + event.detail("n").toString()); }
};

TEST_F(MainDispatcherTest, RunsHandlersInRegistrationOrderBeforeReturning)
{
    QStringList log;
    MainDispatcher::addEventListener(MainEvent::SAVE, [&](const BasicEvent &) { log << "a"; });
    MainDispatcher::addEventListener(MainEvent::SAVE, [&](const BasicEvent &) { log << "b"; });
    MainDispatcher::addEventListener(MainEvent::CALLS_ENDED, [&](const BasicEvent &) { log << "other"; });
    EXPECT_TRUE(MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE)));
    EXPECT_EQ(log, QStringList({"a", "b"}));
    // No handler: dropped silently.
    EXPECT_TRUE(MainDispatcher::dispatchEvent(MainEvent(MainEvent::UPDATE_APP)));
}

TEST_F(MainDispatcherTest, SameMemberHandlerTwiceIsCalledOnceAndRemovesByMethod)
{
    QStringList log;
    Listener l;
    l.log = &log;
    l.name = "l";
    const auto id1 = MainDispatcher::addEventListener(MainEvent::SAVE, &l, &Listener::onEvent);
    const auto id2 = MainDispatcher::addEventListener(MainEvent::SAVE, &l, &Listener::onEvent);
    // Equal ids mean the second call returned the existing registration, so onEvent adds one entry
    // to the log below, not two.
    EXPECT_EQ(id1, id2);
    MainDispatcher::addEventListener(MainEvent::SAVE, &l, &Listener::onOther);
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE, nullptr, {{"n", 7}}));
    EXPECT_EQ(log, QStringList({"l:MainEvent.onSave", "l:main:7"}));

    log.clear();
    // One removal is enough although onEvent was added twice; onOther, on the same object, stays
    // registered.
    MainDispatcher::removeEventListener(MainEvent::SAVE, &l, &Listener::onEvent);
    MainDispatcher::removeEventListener(MainEvent::SAVE, &l, &Listener::onEvent); // not there: no effect
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE, nullptr, {{"n", 8}}));
    EXPECT_EQ(log, QStringList({"l:main:8"}));
}

TEST_F(MainDispatcherTest, RemovalAndAdditionDuringDispatch)
{
    QStringList log;
    // Captured by reference because each id is known only after addEventListener returns, by which
    // time the lambda already exists.
    MainDispatcher::ListenerId self = 0, later = 0;
    self = MainDispatcher::addEventListener(MainEvent::SAVE, [&](const BasicEvent &) {
        log << "self";
        // The handler still uses its captures after removing itself, so its closure has to outlive
        // the removal until the call returns.
        MainDispatcher::removeEventListener(MainEvent::SAVE, self);
        MainDispatcher::removeEventListener(MainEvent::SAVE, later);
        MainDispatcher::addEventListener(MainEvent::SAVE, [&](const BasicEvent &) { log << "added"; });
    });
    later = MainDispatcher::addEventListener(MainEvent::SAVE, [&](const BasicEvent &) { log << "later"; });
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE));
    // The removed one is not called by this dispatch; the added one waits for the next.
    EXPECT_EQ(log, QStringList({"self"}));
    log.clear();
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE));
    EXPECT_EQ(log, QStringList({"added"}));
}

TEST_F(MainDispatcherTest, HandlerOfDestroyedOwnerIsNeverCalled)
{
    QStringList log;
    // Held by a smart pointer so that a handler can destroy it in mid-dispatch; killer covers the
    // other case, an owner deleted before the dispatch starts.
    auto owner = std::make_unique<QObject>();
    auto *killer = new QObject;
    Listener member;
    member.log = &log;
    member.name = "m";
    // The first handler destroys the owner of the second during the dispatch.
    MainDispatcher::addEventListener(MainEvent::SAVE, [&](const BasicEvent &) {
        log << "first";
        owner.reset();
    });
    MainDispatcher::addEventListener(MainEvent::SAVE, owner.get(),
                                     [&](const BasicEvent &) { log << "owned"; });
    MainDispatcher::addEventListener(MainEvent::SAVE, killer, [&](const BasicEvent &) { log << "killer"; });
    delete killer;
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE));
    EXPECT_EQ(log, QStringList({"first"}));
    // The first handler was registered without an owner, so it outlasts both destroyed objects.
    EXPECT_TRUE(MainDispatcher::hasEventListener(MainEvent::SAVE));

    // removeEventListeners drops every type of one owner.
    MainDispatcher::addEventListener(MainEvent::CALLS_ENDED, &member, &Listener::onEvent);
    MainDispatcher::addEventListener(WindowEvent::MOVE, &member, [&](const BasicEvent &) { log << "move"; });
    MainDispatcher::removeEventListeners(&member);
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::CALLS_ENDED));
    EXPECT_FALSE(MainDispatcher::willTrigger(WindowEvent::MOVE));
}

TEST_F(MainDispatcherTest, NestedDispatchRunsWholeBeforeContinuing)
{
    // A card asks for the transfer options and has them before its request returns; a card that did not ask
    // gets nothing.
    QStringList log;
    MainDispatcher::addEventListener(MainEvent::TRANSFER_OPTIONS_REQUEST, [](const BasicEvent &) {
        MainDispatcher::dispatchEvent(
            MainEvent(MainEvent::TRANSFER_OPTIONS_RESPONSE, nullptr, {{"options", QVariantList{"x"}}}));
    });
    QObject asking;
    MainDispatcher::ListenerId id = 0;
    id = MainDispatcher::addEventListener(
        MainEvent::TRANSFER_OPTIONS_RESPONSE, &asking, [&](const BasicEvent &event) {
            // Removing itself on the first answer makes this a one-shot handler, which is why no
            // response handler remains at the end.
            MainDispatcher::removeEventListener(event.type(), id);
            log << "answer:" + event.detail("options").toList().value(0).toString();
        });
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::TRANSFER_OPTIONS_REQUEST, &asking));
    // Marks the point where the outer dispatch is over; "answer:x" ahead of it proves the nested
    // response was delivered inside the request.
    log << "returned";
    EXPECT_EQ(log, QStringList({"answer:x", "returned"}));
    EXPECT_FALSE(MainDispatcher::hasEventListener(MainEvent::TRANSFER_OPTIONS_RESPONSE));
}

TEST_F(MainDispatcherTest, SameConstantOfTwoKindsIsTwoTypes)
{
    QStringList log;
    QObject view;
    MainDispatcher::addEventListener(CTIEvent::MAKE_A_CALL, [&](const BasicEvent &e) {
        log << e.type();
        EXPECT_EQ(e.origin(), &view);
    });
    // Finds no handler, since the type string carries the kind as a prefix; only the CTIEvent
    // dispatch below reaches the log.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::MAKE_A_CALL, &view));
    MainDispatcher::dispatchEvent(CTIEvent(CTIEvent::MAKE_A_CALL, &view));
    EXPECT_EQ(log, QStringList({"CTIEvent.onMakeACall"}));
}

} // namespace
