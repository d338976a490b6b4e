// Typed lookups (GetComponent, GetComponents, FindObjectOfType, FindObjectsOfType, GetSystem):
// the exact kind, a base kind, an interface that is not a component, unrelated kinds, and
// destroyed and inactive objects, each asked twice (the second answer comes from what the
// first remembered).
#include "PlatformTestKit.h"
#include "platform/physics/Collider2D.h"

#include <functional>

using platform_tests::EngineTest;
using platform_tests::RecordingSystem;

namespace {

// Checks that lookups by type give the same pointer a C++ cast would, both when first asked and
// when repeated. The fixture builds a scene with live, inactive and destroyed objects, and its
// tests query that scene, then destroy or add things and query again. Destroying marks an object
// or component, and the next frame frees it, so answers are checked on both sides of a frame. The
// last test leaves the fixture and builds two engines of its own, to show that provided managers
// are kept per engine and per kind.
class Vehicleish : public engine::Component {};
class Truck final : public Vehicleish {};
class Bike final : public Vehicleish {};
class Lamp final : public engine::Component {};
class Unused final : public engine::Component {};

// Not a component: a kind mixed in ahead of Component, so a cast to it moves the pointer.
class Scored {
public:
    virtual ~Scored() = default;
    // Read through a found Scored pointer; the right value shows that the pointer leads to the
    // Scored part of the object.
    int points = 7;
};
// With two bases that both have virtual functions, the Scored part and the Component part of a
// Coin lie at different addresses, so a lookup has to convert the pointer and not just relabel it.
class Coin final : public Scored, public engine::Component {};

}  // namespace

class TypedLookupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Kinds that come again below, first out of reach: on an inactive object and on a
        // destroyed one.
        engine::GameObject* off = engine->CreateObject("Off");
        // The inactive truck is created ahead of the active one, so a scene search meets it first
        // and has to pass over it.
        off->SetActive(false);
        offTruck = off->AddComponent<Truck>();
        gone = engine->CreateObject("Gone");
        goneLamp = gone->AddComponent<Lamp>();
        gone->AddComponent<Coin>();
        // No frame runs in SetUp, so the lamp and the coin on this object are marked but not yet
        // freed when a test begins.
        engine->Destroy(gone);
        truck = engine->CreateObject("Truck")->AddComponent<Truck>();
        bike = engine->CreateObject("Bike")->AddComponent<Bike>();
        lampObject = engine->CreateObject("Lamp");
        lamp = lampObject->AddComponent<Lamp>();
        coin = engine->CreateObject("Coin")->AddComponent<Coin>();
        box = engine->CreateObject("Box")->AddComponent<engine::BoxCollider2D>();
    }
    Truck* truck = nullptr;
    Bike* bike = nullptr;
    engine::GameObject* lampObject = nullptr;
    Lamp* lamp = nullptr;
    Coin* coin = nullptr;
    engine::BoxCollider2D* box = nullptr;
    Truck* offTruck = nullptr;
    engine::GameObject* gone = nullptr;
    Lamp* goneLamp = nullptr;
};

TEST_F(TypedLookupTest, EachLookupFindsExactlyWhatACastWould) {
    struct Case {
        const char* what;
        // Results are compared as plain addresses. The lambdas therefore cast to the asked kind
        // before the conversion to void, or a base at another offset would compare unequal.
        std::function<const void*()> ask;
        std::function<const void*()> expected;
    };
    // Goes by object name, and the result is used without a null check, so a name in the table
    // must be one that SetUp created.
    auto on = [this](const char* name) { return engine->Find(name); };
    const Case cases[] = {
        {"exact kind on its object", [&] { return on("Truck")->GetComponent<Truck>(); }, [&] { return truck; }},
        {"base kind on a derived one", [&] { return on("Bike")->GetComponent<Vehicleish>(); },
         [&] { return static_cast<Vehicleish*>(bike); }},
        {"the engine's base collider kind", [&] { return on("Box")->GetComponent<engine::Collider2D>(); },
         [&] { return static_cast<engine::Collider2D*>(box); }},
        {"a sibling kind is not found", [&] { return on("Bike")->GetComponent<Truck>(); }, [] { return nullptr; }},
        {"an unrelated kind is not found", [&] { return on("Truck")->GetComponent<Lamp>(); }, [] { return nullptr; }},
        {"an interface mixed in ahead of Component", [&] { return on("Coin")->GetComponent<Scored>(); },
         [&] { return static_cast<Scored*>(coin); }},
        {"the exact kind behind that interface", [&] { return on("Coin")->GetComponent<Coin>(); },
         [&] { return coin; }},
        {"Component itself", [&] { return on("Lamp")->GetComponent<engine::Component>(); },
         [&] { return static_cast<engine::Component*>(lamp); }},
        {"scene: the first of a base kind", [&] { return engine->FindObjectOfType<Vehicleish>(); },
         [&] { return static_cast<Vehicleish*>(truck); }},
        {"scene: the exact kind, past others", [&] { return engine->FindObjectOfType<Bike>(); }, [&] { return bike; }},
        {"scene: live before marked", [&] { return engine->FindObjectOfType<Lamp>(); }, [&] { return lamp; }},
        {"scene: an inactive one is passed over", [&] { return engine->FindObjectOfType<Truck>(); },
         [&] { return truck; }},
        {"scene: an inactive one when asked", [&] { return engine->FindObjectOfType<Truck>(true); },
         [&] { return offTruck; }},
        {"scene: a marked interface is passed over", [&] { return engine->FindObjectOfType<Coin>(); },
         [&] { return coin; }},
        {"scene: an interface", [&] { return engine->FindObjectOfType<Scored>(); },
         [&] { return static_cast<Scored*>(coin); }},
        {"scene: a kind nobody has", [&] { return engine->FindObjectOfType<Unused>(); }, [] { return nullptr; }},
    };
    // The whole table runs once before anything is repeated, so a remembered answer must also
    // survive the lookups of other kinds made in between.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) EXPECT_EQ(c.ask(), c.expected()) << c.what << ", round " << round + 1;
    EXPECT_EQ(engine->FindObjectOfType<Scored>()->points, 7) << "the interface is the real one";
}

TEST_F(TypedLookupTest, ListsSkipDestroyedAndInactiveOnesUnlessAsked) {
    // Results come in creation order; passing true adds the inactive truck, which was made first
    // and so leads the list.
    EXPECT_EQ(engine->FindObjectsOfType<Vehicleish>(), (std::vector<Vehicleish*>{truck, bike}));
    EXPECT_EQ(engine->FindObjectsOfType<Vehicleish>(true), (std::vector<Vehicleish*>{offTruck, truck, bike}));
    // A destroyed object's components are listed until they are freed (as before), and its
    // object's own GetComponents no longer lists what was destroyed on its own.
    EXPECT_EQ(engine->FindObjectsOfType<Lamp>().size(), 2u);
    // A second lamp on the same object, so that one can be destroyed while its object lives on.
    lampObject->AddComponent<Lamp>();
    engine->Destroy(lamp);
    ASSERT_EQ(lampObject->GetComponents<Lamp>().size(), 1u);
    EXPECT_NE(lampObject->GetComponent<Lamp>(), lamp) << "the destroyed one is passed over";
    // This frame frees what was marked: of three lamps, the one on the destroyed object and the
    // one destroyed by itself go, and the new one stays.
    engine->Frame(1.0 / 60);
    EXPECT_EQ(engine->FindObjectOfType<Coin>(), coin) << "the destroyed object's coin is freed";
    EXPECT_EQ(engine->FindObjectsOfType<Lamp>().size(), 1u);
}

TEST_F(TypedLookupTest, OnlyMarkedOnesLeftAreStillFound) {
    // Now both lamps are marked. The search falls back to marked ones, and goneLamp was created
    // first.
    engine->Destroy(lampObject);
    EXPECT_EQ(engine->FindObjectOfType<Lamp>(), goneLamp) << "the first marked one, as nothing live is left";
    engine->Frame(1.0 / 60);
    EXPECT_EQ(engine->FindObjectOfType<Lamp>(), nullptr);
    // A kind met again in a new object is found by the remembered answer.
    Lamp* again = engine->CreateObject("Lamp")->AddComponent<Lamp>();
    EXPECT_EQ(engine->FindObjectOfType<Lamp>(), again);
}

TEST_F(TypedLookupTest, ASystemAddedAfterAMissIsFound) {
    EXPECT_EQ(engine->GetSystem<RecordingSystem>(), nullptr);
    EXPECT_EQ(engine->GetSystem<RecordingSystem>(), nullptr) << "the miss is remembered";
    // Adding a system must replace the remembered miss, or the next lookup would still answer
    // null.
    auto* added = engine->AddSystem(std::make_unique<RecordingSystem>());
    EXPECT_EQ(engine->GetSystem<RecordingSystem>(), added);
    EXPECT_EQ(engine->GetSystem<engine::System>(), added) << "by a base kind too";
}

// ---------------------------------------------------------------- managers (Engine::Get)

TEST(EngineManagersTest, EachEngineAnswersOnlyTheManagersProvidedToIt) {
    engine::Engine a;
    engine::Engine b;
    Coin* coinA = a.CreateObject("Bank")->AddComponent<Coin>();
    Coin* coinB = b.CreateObject("Bank")->AddComponent<Coin>();
    EXPECT_EQ(a.Get<Coin>(), nullptr) << "nothing until it is provided";
    a.Provide<Coin>(coinA);
    // Slots go by the kind named in Provide, so one coin fills two slots here, and the Scored slot
    // holds the converted pointer.
    a.Provide<Scored>(coinA);  // a kind that is not a component: the pointer moves with the cast
    b.Provide<Coin>(coinB);
    EXPECT_EQ(a.Get<Coin>(), coinA);
    EXPECT_EQ(b.Get<Coin>(), coinB);
    EXPECT_EQ(a.Get<Scored>(), static_cast<Scored*>(coinA));
    EXPECT_EQ(a.Get<Scored>()->points, 7);
    EXPECT_EQ(b.Get<Scored>(), nullptr) << "B was given no Scored";

    // Withdraw names the component as well as the kind. Since coinB is not what engine a holds,
    // its slot keeps coinA.
    a.Withdraw<Coin>(coinB);
    EXPECT_EQ(a.Get<Coin>(), coinA) << "a component that does not hold the slot empties nothing";

    a.Destroy(&coinA->gameObject());
    // Destroy only marks the object; the frame frees it, and both slots that pointed at its coin
    // become empty without a Withdraw.
    a.RunFrames(1);
    EXPECT_EQ(a.Get<Coin>(), nullptr) << "a freed manager is never answered";
    EXPECT_EQ(a.Get<Scored>(), nullptr);
    EXPECT_EQ(b.Get<Coin>(), coinB);
}
