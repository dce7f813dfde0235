#pragma once
// The main header alone on a 1024 by 768 stage in its real window, over a settings store of its own, with
// a recorder of the bus events it sends.

#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/WindowData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "event/WindowEvent.h"
#include "support/DisplayFixture.h"
#include "view/main/MainHeaderView.h"
#include "view/main/header/MainAccountDropDownView.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/ItemClasses.h"

#include <QCoreApplication>

#include <memory>

// Every event of the given types, in order, with its details.
struct BusRecorder {
    struct Entry {
        QString type;
        QVariantMap details;
    };
    explicit BusRecorder(const QStringList &types)
    {
        for (const QString &type : types)
            MainDispatcher::addEventListener(type, [this](const BasicEvent &e) {
                entries.append({e.type(), e.details()});
            });
    }
    int count(const QString &type) const
    {
        return int(
            std::count_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.type == type; }));
    }
    QList<Entry> of(const QString &type) const
    {
        QList<Entry> out;
        for (const Entry &e : entries)
            if (e.type == type)
                out.append(e);
        return out;
    }
    QList<Entry> entries;
};

class HeaderFixture : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        ItemClasses::registerAll();
        MainData::MOBILE = true;
        setWindow(0);
    }
    void TearDown() override
    {
        if (header) {
            header->clear();
            delete header.data();
        }
        store.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DisplayFixture::TearDown();
    }

    // The surface's geometry as a host publishes it.
    void setWindow(qreal cornerRad, int width = 1024, int height = 768)
    {
        MainData::WINDOW_MAIN =
            std::make_shared<WindowData>(MainData::TYPE_MAIN, width, height, 0, 0, 0, 0, cornerRad, 0);
        MainData::WINDOW_MAIN->setWinWidth(width);
        MainData::WINDOW_MAIN->setWinHeight(height);
    }

    // A store of accounts by nickname; the ones in loggedIn are logged in, the ones in marked carry
    // isSelected "true". Numbers are 555000 + index.
    void makeStore(const QStringList &nicknames, const QList<int> &loggedIn = {},
                   const QList<int> &marked = {})
    {
        SaveData::BaseData data;
        for (int i = 0; i < nicknames.size(); ++i) {
            QVariantMap record{{AccountData::F_NICKNAME, nicknames[i]},
                               {AccountData::F_USERNAME, QString::number(555000 + i)}};
            if (marked.contains(i))
                record.insert(AccountData::F_IS_SELECTED, QStringLiteral("true"));
            data.accounts.append(std::make_shared<QVariantMap>(record));
        }
        store = std::make_unique<SaveData>(data);
        for (int i : loggedIn)
            store->classAccounts().at(i)->setLoggedIn(true);
    }

    // The header as a host makes it: created, initialised, then laid out.
    void build(bool mini = false)
    {
        header = new MainHeaderView(root());
        header->initialize(store.get());
        header->setIsMini(mini);
        header->resize();
    }
    // The wizard ended: the selector fades in.
    void setupComplete()
    {
        MainDispatcher::dispatchEvent(MainEvent(MainEvent::SETUP_COMPLETE));
        advance(500);
    }

    MainAccountDropDownView *selector() const { return header->mcDropDown; }
    DisplayNode *field() const { return selector()->hitArea(); }
    QStringList rowLabels() const
    {
        QStringList labels;
        for (DropDownItemView *row : selector()->rows())
            labels.append(row->data().label);
        return labels;
    }
    // Opens the selector with a tap on its field and taps the row, as a person does.
    void pick(int row)
    {
        if (!selector()->isOpen())
            clickOn(field());
        if (MainData::ANIMATE)
            advance(500);
        clickOn(selector()->rows().at(row));
    }

    std::unique_ptr<SaveData> store;
    QPointer<MainHeaderView> header;
};
