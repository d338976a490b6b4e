// Multicast events: order, snapshots, duplicates, and subscribers that die.
#include "PlatformTestKit.h"

using platform_tests::EngineTest;
using platform_tests::Journal;
using platform_tests::TestEventListener;

namespace {

// A plain subscriber (not tracked by the scene).
struct Listener {
    // Points at a vector owned by the test, so the calls of several listeners land in one list in
    // the order they were made.
    std::vector<std::string>* calls;
    std::string name;
    void On(int n) { calls->push_back(name + std::to_string(n)); }
    // Has the same signature as On, so the tests can show that a subscription is matched by object
    // and method together: removing On leaves Other in place.
    void Other(int n) { calls->push_back(name + "-other" + std::to_string(n)); }
};

TEST(EventTest, RaisesInSubscriptionOrderWithDuplicatesAndOneRemovedPerUnsubscribe) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Event<int> e;
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&a, &Listener::Other);
    e.Raise(1);
    // Duplicates are not merged: a subscribed On twice, and a1 appears once for each, at the place
    // of each subscription.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1", "a-other1"}));
    EXPECT_EQ(e.SubscriberCount(), 4);

    calls.clear();
    // The list a, b, a, a-other loses its first entry and becomes b, a, a-other. Had the later On
    // gone instead, a2 would come before b2.
    e.Unsubscribe(&a, &Listener::On);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b2", "a2", "a-other2"})) << "the earliest of the two goes";

    calls.clear();
    e.Unsubscribe(&a, &Listener::On);
    e.Unsubscribe(&a, &Listener::On);     // none left: nothing happens
    e.Unsubscribe(&b, &Listener::Other);  // never subscribed
    // The call operator raises the event just as Raise does.
    e(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b3", "a-other3"}));
}

TEST(EventTest, TheHandlerListIsTakenAtTheRaise) {
    std::vector<std::string> calls;
    Listener late{&calls, "late"}, gone{&calls, "gone"};
    engine::Event<int> e;
    // This handler edits the list that is being walked. It does so only for 1, so the raise of 2
    // shows the result without changing the list again.
    e.Subscribe([&](int n) {
        calls.push_back("first" + std::to_string(n));
        if (n == 1) {
            e.Subscribe(&late, &Listener::On);
            e.Unsubscribe(&gone, &Listener::On);
        }
    });
    e.Subscribe(&gone, &Listener::On);
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "gone1"}))
        << "added during the raise: not called; removed during it: still called this time";
    calls.clear();
    // The edits made during the first raise show here: gone has left and late stands at the end.
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
}

TEST(EventTest, RaisingWithoutSubscribersDoesNothing) {
    engine::Event<> none;
    none.Raise();
    EXPECT_FALSE(none.HasSubscribers());
    engine::Event<const std::string&, float> two;
    two.Raise("x", 1.0f);
    EXPECT_EQ(two.SubscriberCount(), 0);
}

TEST(EventTest, FunctionSubscriptionsAreRemovedByTheirId) {
    engine::Event<> e;
    int a = 0, b = 0;
    // A lambda has no object and method to be matched by, so the id that Subscribe returns is what
    // removes it.
    auto idA = e.Subscribe([&] { ++a; });
    e.Subscribe([&] { ++b; });
    e.Raise();
    e.Unsubscribe(idA);
    // A used id matches nothing and must not take the other subscription with it: b counts both
    // raises, a only the first.
    e.Unsubscribe(idA);
    e.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST(EventTest, ACopyStartsWithoutListeners) {
    engine::Event<int> e;
    int calls = 0;
    e.Subscribe([&](int) { ++calls; });
    engine::Event<int> copy = e;
    // The lambda holds calls by reference, so a subscription carried over into the copy would show
    // up here as a count of 1.
    copy.Raise(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(copy.SubscriberCount(), 0);
    e.Raise(1);
    EXPECT_EQ(calls, 1);
}

class EventSceneTest : public EngineTest {};

TEST_F(EventSceneTest, ADestroyedSubscriberIsNoLongerCalled) {
    engine::Event<int> e;
    auto* stays = engine->CreateObject("Stays")->AddComponent<TestEventListener>();
    engine::GameObject* goes = engine->CreateObject("Goes");
    auto* doomed = goes->AddComponent<TestEventListener>();
    e.Subscribe(stays, &TestEventListener::OnHeard);
    e.Subscribe(doomed, &TestEventListener::OnHeard);
    // A function bounded by a component's life goes with it as well.
    int bounded = 0;
    e.Subscribe([&](int) { ++bounded; }, doomed);

    engine->Destroy(goes);
    e.Raise(1);
    EXPECT_EQ(Journal::Count("Goes.Heard"), 1) << "still alive until the end of the frame";
    engine->RunFrames(1);

    e.Raise(1);  // calling the freed listener would be a use after free
    EXPECT_EQ(Journal::Count("Goes.Heard"), 1);
    EXPECT_EQ(Journal::Count("Stays.Heard"), 2);
    EXPECT_EQ(bounded, 1);
    // Three subscriptions were made. The two tied to doomed, its method and the bounded lambda,
    // are gone, which leaves the one of stays.
    EXPECT_EQ(e.SubscriberCount(), 1);
}

TEST_F(EventSceneTest, AHandlerMayDestroyOrSubscribeDuringARaise) {
    engine::Event<int> e;
    std::vector<TestEventListener*> listeners;
    for (const char* name : {"L0", "L1", "L2"}) {
        auto* l = engine->CreateObject(name)->AddComponent<TestEventListener>();
        e.Subscribe(l, &TestEventListener::OnHeard);
        listeners.push_back(l);
    }
    bool first = true;
    e.Subscribe([&](int) {
        // exchange returns the old value and stores false, so the rest runs in the first raise
        // only. In the second raise listeners[2] points to a freed component and must not be
        // touched.
        if (!std::exchange(first, false)) return;
        // L2 subscribed before this handler, so it has already been called in this raise by the
        // time it is marked.
        engine->Destroy(&listeners[2]->gameObject());
        e.Subscribe(listeners[0], &TestEventListener::OnHeard);
    });
    e.Raise(1);
    EXPECT_EQ(Journal::Count("L2.Heard"), 1);
    engine->RunFrames(1);
    Journal::Lines().clear();
    e.Raise(1);
    // L0 appears twice, once for its first subscription and once for the one added at the end of
    // the list. L2 was freed with the frame.
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"L0.Heard", "L1.Heard", "L0.Heard"}));
}

}  // namespace
