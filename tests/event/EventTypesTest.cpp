/*
 * Pins the event vocabulary that senders and listeners share: the type texts of the three kinds
 * must not collide, and sampled constants must carry their exact text. It also shows that an event
 * record gives back its sender and details.
 */
#include "event/CTIEvent.h"
#include "event/MainEvent.h"
#include "event/WindowEvent.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(EventTypesTest, CountsAndUniqueTexts)
{
    EXPECT_EQ(MainEvent::types().size(), 62);
    EXPECT_EQ(WindowEvent::types().size(), 12);
    EXPECT_EQ(CTIEvent::types().size(), 4);
    QSet<QString> all{BasicEvent::DEBUG};
    for (const auto *list : {&MainEvent::types(), &WindowEvent::types(), &CTIEvent::types()})
        for (const QString &t : *list)
            all.insert(t);
    // The set drops duplicates, so 79 is reached only if no text occurs twice, within a kind or
    // across kinds.
    EXPECT_EQ(all.size(), 62 + 12 + 4 + 1);
}

TEST(EventTypesTest, TextsFollowKindDotOnWords)
{
    // NOTIFY_MSG carries onAccountStatus, so a text can't be derived from its constant's name.
    const std::pair<QString, const char *> cases[] = {
        {MainEvent::ACCOUNT_ADD, "MainEvent.onAccountAdd"},
        {MainEvent::NOTIFY_MSG, "MainEvent.onAccountStatus"},
        {MainEvent::SAVE, "MainEvent.onSave"},
        {MainEvent::GET_FILE_MP3_REQUEST, "MainEvent.onGetFileMp3Request"},
        {MainEvent::MAKE_A_CALL, "MainEvent.onMakeACall"},
        {MainEvent::UPDATE_FORCE_APP, "MainEvent.onUpdateForceApp"},
        {WindowEvent::TOOL_TIP_SHOW, "WindowEvent.onToolTipShow"},
        {WindowEvent::CALL_WINDOW_TRANSPARENCY, "WindowEvent.onCallWindowTransparency"},
        {CTIEvent::CONF_ACTION, "CTIEvent.onConfAction"},
        {CTIEvent::MAKE_A_CALL, "CTIEvent.onMakeACall"},
        {BasicEvent::DEBUG, "BasicEvent.onDebug"},
    };
    for (const auto &[type, text] : cases)
        EXPECT_EQ(type, QString::fromLatin1(text));
    EXPECT_EQ(MainEvent::TYPE_MSG, "msg");
}

TEST(EventTypesTest, RecordKeepsOriginAndDetails)
{
    // On the heap, so that the sender can be deleted while the event still lives.
    auto *origin = new QObject;
    MainEvent event(MainEvent::NOTIFY_MSG, origin, {{"msg", "hi"}});
    EXPECT_EQ(event.origin(), origin);
    EXPECT_EQ(event.detail("msg").toString(), "hi");
    EXPECT_FALSE(event.bubbles());
    delete origin;
    EXPECT_EQ(event.origin(), nullptr); // a destroyed sender reads as none
}
