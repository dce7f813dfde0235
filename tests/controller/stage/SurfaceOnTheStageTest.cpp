// The presentation's surface is made on the application's stage: the adapter keeps the stage it was
// given and the controller hands exactly that one to the surface factory, once; without a factory the
// controller runs with no surface at all.
#include "controller/ControllerFixture.h"

#include "platform/display/Stage.h"

namespace {
class SurfaceOnTheStageTest : public ControllerFixture {};
} // namespace

TEST_F(SurfaceOnTheStageTest, SurfaceFactoryGetsTheAdaptersStage)
{
    QList<Stage *> given;
    MainController::setSurfaceFactory([&given](Stage *s) {
        given << s;
        return std::make_unique<MobileWindow>(s, MainController::getInstance()->saveData());
    });
    const int before = stage().root()->numChildren();
    startServer();
    startApp();
    EXPECT_EQ(adapter->stage(), &stage());
    EXPECT_EQ(static_cast<IStageController *>(adapter.get())->stage(), &stage());
    EXPECT_EQ(given, QList<Stage *>{&stage()}) << "once, with the adapter's stage";
    ASSERT_TRUE(surface());
    // Its five layers stand on that stage, the call layer on top.
    EXPECT_EQ(stage().root()->numChildren(), before + 5);
    EXPECT_EQ(surface()->containerAbove()->parentNode(), stage().root());
    ASSERT_TRUE(waitLoginsComplete());
}

TEST_F(SurfaceOnTheStageTest, WithoutAFactoryThereIsNoSurfaceAndCallsStillPass)
{
    MainController::setSurfaceFactory({});
    const int before = stage().root()->numChildren();
    startOfficeAndHome();
    ASSERT_TRUE(waitLoginsComplete());
    EXPECT_EQ(controller()->surface(), nullptr);
    EXPECT_EQ(stage().root()->numChildren(), before) << "nothing is drawn in its place";

    // A call and its end reach a controller that shows nothing, and nothing breaks.
    const CtiCall call = server().newCall(QStringLiteral("1001"), QStringLiteral("5551234"));
    server().callStart(call);
    server().status(call, QStringLiteral("CONNECT"));
    server().callEnd(call);
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::CALLS_STARTED) == 1; }));
    settle();
    EXPECT_EQ(MainData::ACTIVE_CALLS, 0);
    EXPECT_TRUE(server().isConnected());
    server().closeConnection();
    ASSERT_TRUE(waitUntil([&] { return count(MainEvent::RECONNECT_SHOW) == 1; }));
    advance(3000);
    EXPECT_TRUE(waitLoginsComplete(2));
}
