// The presentation's surface is made on the application's stage: the adapter keeps the stage it was
// given and the controller hands exactly that one to the surface factory.
#include "controller/ControllerFixture.h"

#include "platform/display/Stage.h"
#include "window/TableMobileWindow.h"

namespace {
class SurfaceOnTheStageTest : public ControllerFixture {
protected:
    void TearDown() override
    {
        ControllerFixture::TearDown();
        MainController::setSurfaceFactory({});
    }
};
} // namespace

TEST_F(SurfaceOnTheStageTest, SurfaceFactoryGetsTheAdaptersStage)
{
    Stage stage(1024, 768);
    surfaceStage = &stage;
    QList<Stage *> given;
    MainController::setSurfaceFactory([&given](Stage *s) {
        given << s;
        return std::make_unique<TableMobileWindow>();
    });
    startServer();
    startApp();
    EXPECT_EQ(adapter->stage(), &stage);
    EXPECT_EQ(static_cast<IStageController *>(adapter.get())->stage(), &stage);
    EXPECT_EQ(given, QList<Stage *>{&stage}) << "once, with the adapter's stage";
    ASSERT_TRUE(waitLoginsComplete());
}
