#pragma once
// The make-a-call section on its own in the real 1024x768 window, placed where the content frame puts it,
// over a store whose one account 1001 is logged in.

#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "support/DisplayFixture.h"
#include "view/main/makeacall/MakeACallView.h"
#include "view/widget/ItemClasses.h"

#include <memory>

class MakeACallAloneFixture : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }

    // The store made of DATA plus the account 1001 named NICKNAME; the section made, placed and opened.
    void openSection(bool mobile, const QString &nickname, SaveData::BaseData data = {})
    {
        ItemClasses::registerAll();
        MainData::MOBILE = mobile;
        data.accounts << std::make_shared<QVariantMap>(QVariantMap{{"nickname", nickname},
                                                                   {"username", "1001"},
                                                                   {"password", "pw"},
                                                                   {"ringtone", "DEFAULT"},
                                                                   {"isSelected", "true"}});
        store = std::make_unique<SaveData>(data);
        store->getAccountFromUsername("1001")->setLoggedIn(true);

        v = MakeACallView::create();
        ASSERT_NE(v, nullptr);
        root()->addChild(v);
        v->setPos(190, 148);
        v->initialize({806, 592, store.get(), {}});
        v->setCurWidth(806);
        v->setCurHeight(592);
        v->intro();
    }
    void TearDown() override
    {
        if (v)
            v->clear();
        delete v;
        v = nullptr;
        store.reset();
        DisplayFixture::TearDown();
    }

    std::unique_ptr<SaveData> store;
    MakeACallView *v = nullptr;
};
