/*
 * Checks the streams and their lifetimes: operator chains, disposal during delivery, binding to
 * owners and groups, and polling once per frame. Most tests record deliveries in a vector or
 * counter and compare the whole sequence. Pushes are synchronous and need no frame, while deferred
 * destruction and value polling need StepFrames. The fixture's app supplies the objects, hooks and
 * services they rely on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/EveryValueChanged.h"
#include "engine/rx/Subject.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;

namespace {

class RxTest : public ::testing::Test {
protected:
    engine::testing::HeadlessApp app;
};

TEST_F(RxTest, OperatorsChain) {
    Subject<int> s;
    std::vector<std::string> got;
    bool completed = false;
    // The even inputs 2, 4, 6 become 20, 40, 60; Skip drops 20 and Take ends after 60, so inputs
    // from 7 on reach nobody.
    s.Where([](const int& v) { return v % 2 == 0; })
        .Select([](const int& v) { return std::to_string(v * 10); })
        .Skip(1)
        .Take(2)
        .Subscribe([&](const std::string& v) { got.push_back(v); }, nullptr, [&] { completed = true; });
    for (int i = 1; i <= 10; ++i) s.OnNext(i);
    EXPECT_EQ(got, (std::vector<std::string>{"40", "60"}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(s.HasObservers()) << "Take ends its upstream subscription";
}

TEST_F(RxTest, FirstOfBehaviorSubjectCompletesDuringSubscribe) {
    BehaviorSubject<int> b(7);
    std::vector<int> got;
    // The 7 arrives inside Subscribe, before Take holds its upstream subscription. Take must end
    // it afterwards, or 8 would find a live observer.
    b.First().Subscribe([&](const int& v) { got.push_back(v); });
    b.OnNext(8);
    EXPECT_EQ(got, std::vector<int>{7});
    EXPECT_EQ(b.Value(), 8);
}

TEST_F(RxTest, ReactivePropertyNotifiesOnSetAndDistinctForm) {
    ReactiveProperty<int> plain(1);
    ReactiveProperty<int> distinct(1, true);
    std::vector<int> a, b;
    plain.Subscribe([&](const int& v) { a.push_back(v); });
    distinct.Subscribe([&](const int& v) { b.push_back(v); });
    for (int v : {1, 2, 2, 3}) {
        plain.SetValue(v);
        distinct.SetValue(v);
    }
    // The leading 1 comes from subscribing; the plain property then repeats all four sets, while
    // the distinct one drops the first 1 and the second 2.
    EXPECT_EQ(a, (std::vector<int>{1, 1, 2, 2, 3}));
    EXPECT_EQ(b, (std::vector<int>{1, 2, 3}));
}

TEST_F(RxTest, SubscriberMayDisposeItselfAndOthersDuringDelivery) {
    Subject<int> s;
    std::vector<std::string> got;
    // Declared ahead so the first callback can capture them by reference; both are assigned before
    // the first push.
    Disposable first, second;
    first = s.Subscribe([&](const int& v) {
        got.push_back("first" + std::to_string(v));
        first.Dispose();
        second.Dispose();
    });
    second = s.Subscribe([&](const int& v) { got.push_back("second" + std::to_string(v)); });
    auto third = s.Subscribe([&](const int& v) { got.push_back("third" + std::to_string(v)); });
    s.OnNext(1);
    s.OnNext(2);
    // The second observer is already in the snapshot when it is disposed, yet must get nothing,
    // while the third is unaffected.
    EXPECT_EQ(got, (std::vector<std::string>{"first1", "third1", "third2"}));
    third.Dispose();
    EXPECT_FALSE(s.HasObservers());
}

TEST_F(RxTest, OwnerBoundSubscriptionsEndWithTheOwner) {
    Subject<int> s;
    auto* owner = GameObject::Create("View");
    // Used to ask for the owner after its destruction, when the raw pointer must no longer be
    // used.
    Ref<GameObject> ownerRef(owner);
    int count = 0;
    auto d = s.Subscribe([&](const int&) { ++count; });
    d.AddTo(owner);
    CompositeDisposable group;
    s.Subscribe([&](const int&) { ++count; }).AddTo(group);
    s.OnNext(1);
    EXPECT_EQ(count, 2);
    Destroy(owner);
    s.OnNext(2);
    EXPECT_EQ(count, 4) << "a deferred destroy ends the subscription at the end of the frame";
    app.StepFrames(1);
    EXPECT_TRUE(d.IsDisposed());
    s.OnNext(3);
    // Only the group's subscription is left, so the count rises by one, from 4 to 5.
    EXPECT_EQ(count, 5);
    group.Dispose();
    s.OnNext(4);
    EXPECT_EQ(count, 5);
    // Bound to an owner that is already gone: ended at once.
    auto late = s.Subscribe([&](const int&) { ++count; });
    // AddTo treats a null owner and a dead one alike and disposes at once.
    late.AddTo(ownerRef.Get());
    EXPECT_TRUE(late.IsDisposed());
}

TEST_F(RxTest, EveryValueChangedComparesOncePerFrame) {
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{1});
    auto* owner = GameObject::Create("Watcher");
    std::vector<size_t> seen;
    // The getter captures list by reference, so it sees later assignments, and returns a
    // shared_ptr, so the comparison is by object and not by contents.
    ObserveEveryValueChanged([&] { return list; }, owner).Subscribe([&](const std::shared_ptr<std::vector<int>>& l) {
        seen.push_back(l->size());
    });
    EXPECT_EQ(seen, std::vector<size_t>{1}) << "the value at once";
    list->push_back(2);  // changed in place: the same object, so not a change
    app.StepFrames(1);
    EXPECT_EQ(seen.size(), 1u);
    list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4});  // two sets, one frame
    app.StepFrames(1);
    // The three-element list was replaced before the poll ran, so only the size 4 is seen.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 4}));
    DestroyImmediate(owner);
    list = std::make_shared<std::vector<int>>();
    app.StepFrames(1);
    EXPECT_EQ(seen.size(), 2u) << "the owner is gone";
}

TEST_F(RxTest, CompletedSubjectTellsLateSubscribers) {
    Subject<int> s;
    s.OnCompleted();
    bool completed = false;
    // The subject has already ended, so onCompleted runs inside Subscribe itself.
    s.Subscribe([](const int&) {}, nullptr, [&] { completed = true; });
    EXPECT_TRUE(completed);
    s.OnNext(1);  // ignored
}

}  // namespace
