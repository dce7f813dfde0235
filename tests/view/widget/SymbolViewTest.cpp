// A view taking the place of a drawn part keeps the part's place and look, and nothing leaves the stage.

#include "platform/display/DisplayNode.h"
#include "platform/display/Stage.h"
#include "view/widget/SymbolView.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

namespace {
class PartView : public DisplayNode {
    Q_OBJECT
};

// Counts how often it leaves or joins a scene.
class SceneWatch : public DisplayNode {
public:
    int sceneChanges = 0;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        if (change == ItemSceneChange)
            ++sceneChanges;
        return DisplayNode::itemChange(change, value);
    }
};

// A drawing with three parts: "a", "b" (itself a container of two shapes) and "c".
DisplayNode *drawing()
{
    auto *root = new DisplayNode;
    for (const char *name : {"a", "b", "c"}) {
        auto *part = new DisplayNode;
        part->setName(QString::fromLatin1(name));
        root->addChild(part);
    }
    DisplayNode *b = root->childByName("b");
    b->setPos(12, 34);
    b->setAlpha(0.5);
    for (int i = 0; i < 2; ++i)
        b->addChild(new SceneWatch);
    return root;
}
} // namespace

TEST(SymbolViewTest, AdoptedPartKeepsItsPlaceNameAndLookAndTakesItsChildren)
{
    std::unique_ptr<DisplayNode> root(drawing());
    auto *view = SymbolView::adopt<PartView>(root->childByName("b"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(root->childIndex(view), 1);
    EXPECT_EQ(root->numChildren(), 3);
    EXPECT_EQ(view->name(), "b");
    EXPECT_EQ(view->pos(), QPointF(12, 34));
    EXPECT_DOUBLE_EQ(view->alpha(), 0.5);
    EXPECT_EQ(view->numChildren(), 2);
    EXPECT_EQ(root->childByName("b"), view);
}

TEST(SymbolViewTest, APartInsideAHiddenDrawingIsNotHiddenItselfButAHiddenPartStaysHidden)
{
    std::unique_ptr<DisplayNode> root(drawing());
    root->childByName("c")->setVisible(false);
    root->setVisible(false);
    auto *b = SymbolView::adopt<PartView>(root->childByName("b"));
    auto *c = SymbolView::adopt<PartView>(root->childByName("c"));
    root->setVisible(true);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(c->isVisible());
}

TEST(SymbolViewTest, AdoptingOnTheStageMovesNoItemOffTheScene)
{
    Stage stage(200, 200);
    DisplayNode *root = drawing();
    stage.root()->addChild(root);
    QGraphicsScene *scene = stage.scene();
    const QList<QGraphicsItem *> before = scene->items();
    auto *shape = static_cast<SceneWatch *>(root->childByName("b")->childAt(0));
    shape->sceneChanges = 0;
    auto *view = SymbolView::adopt<PartView>(root->childByName("b"));
    // The two shapes are the same items, still on the scene, now under the view.
    EXPECT_EQ(shape->sceneChanges, 0);
    EXPECT_EQ(shape->scene(), scene);
    EXPECT_EQ(shape->parentNode(), view);
    EXPECT_EQ(view->scene(), scene);
    EXPECT_EQ(scene->items().size(), before.size()); // the view in, the empty part out
}

#include "SymbolViewTest.moc"
