#include "progress/ProgressStore.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/System.h"
#include "platform/io/Log.h"

// The end of the frame for the progress store: systems' late updates run after every per-frame
// hook, fixed step and routine of the frame, so whatever a frame changed is written in that frame.
// One per engine; it follows the engine's store of the moment and does nothing without one.
class ProgressWriter final : public engine::System {
public:
    engine::Ref<ProgressStore> store;
    void LateUpdate() override {
        if (ProgressStore* s = store.get()) s->EndOfFrame();
    }
};

ProgressStore::~ProgressStore() = default;

void ProgressStore::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "loadOnStart", loadOnStart);
    engine::Field(v, "identifier", identifier);
}

void ProgressStore::BecomeEnginesStore() {
    engine().Provide<ProgressStore>(this);
    auto* writer = engine().GetSystem<ProgressWriter>();
    if (!writer) writer = engine().AddSystem(std::make_unique<ProgressWriter>());
    writer->store = this;
    serving_ = true;
}

void ProgressStore::Start() {
    if (!serving_ || !loadOnStart || isLoaded) return;
    if (Cloud* cloud = engine().Get<Cloud>())
        cloud->LoadData();
    else
        Load();
}

void ProgressStore::OnDisable() {
    if (serving_ && isLoaded) WriteLocal();
}

void ProgressStore::OnDestroy() { engine().Withdraw<ProgressStore>(this); }

// ---------------------------------------------------------------- changes and writes

void ProgressStore::Changed(When when) {
    dirty_ = true;
    if (when == Now) urgent_ = true;
}

void ProgressStore::EndOfFrame() {
    if (!dirty_ || !serving_) return;
    if (urgent_ || time().realtime >= lastWrite_ + kWriteInterval) Save();
}

void ProgressStore::Save() {
    // Where the write goes, in the words the game's logs have always used for it.
    Cloud* cloud = engine().Get<Cloud>();
    bool toCloud = false;
    if (!cloud) {
        // no game services in this scene: nothing to say about a cloud copy
    } else if (!cloudMerged_) {
        engine::Log::Info("PlayGamesScript (SaveData): cloud data not loaded -> local save");
    } else if (cloud->SignedIn()) {
        engine::Log::Info("PlayGamesScript (SaveData): user authenticated -> cloud save");
        toCloud = true;
    } else {
        engine::Log::Info("PlayGamesScript (SaveData): user not authenticated -> local save");
    }
    // The cloud copy carries the counter from before the local write, one less than the local
    // copy written with it: the next merge on this installation then finds the two in order.
    const std::string before = toCloud ? Live().ToText() : std::string();
    if (WriteLocal() && toCloud) cloud->Commit(before);
}

void ProgressStore::SaveLocal() { WriteLocal(); }

bool ProgressStore::WriteLocal() {
    CustomData& data = Live();
    dirty_ = false;
    urgent_ = false;
    lastWrite_ = time().realtime;
    if (saveBlocked_) {
        engine::Log::Errorf("GameData.Save: not saved, so that the damaged record {} is not overwritten",
                            engine().saves().PathOf(identifier));
        return false;
    }
    ++data.updated;  // unsigned: wraps at 2^64 like the 64-bit counter it is
    engine().saves().Write(identifier, data.ToText());
    return true;
}

// ---------------------------------------------------------------- the record

void ProgressStore::Load() {
    engine::SaveStore& store = engine().saves();
    auto data = std::make_unique<CustomData>();
    if (store.Exists(identifier)) {
        const std::string fallback = CustomData().ToText();
        const std::string text = store.Read(identifier, fallback);
        std::string why;
        if (!CustomData::FromText(text, *data, why)) {
            engine::Log::Warningf("The saved record {} is not a progress record ({}); using a new record",
                                  store.PathOf(identifier), why);
            if (store.MoveAside(identifier).empty()) saveBlocked_ = true;
            *data = CustomData();
        } else if (text == fallback && store.Exists(identifier)) {
            // The store answers with the fallback when it could not read the record, and then
            // keeps the file aside. If the file is still in its place, keep it from being
            // overwritten: moving a record equal to a fresh one aside loses nothing.
            if (store.MoveAside(identifier).empty()) saveBlocked_ = true;
        }
        if (saveBlocked_)
            engine::Log::Errorf("The saved record {} could not be kept aside; progress is not saved in this run",
                                store.PathOf(identifier));
    } else {
        engine::Log::Info("File with game data not found. Create new CustomData");
    }
    customData = std::move(data);
    isLoaded = true;
    dirty_ = false;
    urgent_ = false;
    dataReplacedEvent.Raise();
}

CustomData& ProgressStore::Live() {
    if (!isLoaded || !customData) Load();
    return *customData;
}

std::string ProgressStore::GetDataString() { return Live().ToText(); }

void ProgressStore::SetData(const CustomData& data) {
    customData = std::make_unique<CustomData>(data);
    isLoaded = true;
    dirty_ = false;
    urgent_ = false;
    dataReplacedEvent.Raise();
}

void ProgressStore::ResetProgress() {
    const std::uint64_t counter = Live().updated;
    auto fresh = std::make_unique<CustomData>();
    fresh->updated = counter;  // the next save raises it past every copy made before
    customData = std::move(fresh);
    isLoaded = true;
    dirty_ = false;
    urgent_ = false;
    engine::Log::Infof("ProgressStore: progress reset; the save counter goes on from {}", counter);
    dataReplacedEvent.Raise();
}

std::string ProgressStore::KeepReplacedCopy(const std::string& text) {
    return engine().saves().KeepCopy(identifier, "replaced", text);
}
