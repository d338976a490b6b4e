#pragma once
// The progress store: the one live progress record of the run (a CustomData), its local file and
// the state of its cloud copy, and the one rule for when the record is written.
//
// Whoever changes the record says so with Changed, and the store decides when to write:
//   - Changed(Now), for what must not be lost (a death, a completed level, a purchase, a stage
//     record, earned coins): written at the end of the frame in which it was said;
//   - Changed() (Soon), for what may wait (a best score while playing; GameData's setters say it
//     by themselves): written at the end of the first frame kWriteInterval after the last write;
//   - every change of one frame goes into one write, and the store writes once more as it goes
//     (the game closing), changed or not.
// A write adds 1 to the save counter `updated` and replaces the local file. When the cloud copy
// has been merged in this run and the player is signed in, the record as it was just before the
// write (one count lower) goes to the cloud as well. The write as the game closes is local only:
// its answer could never come, and the next start's merge finds the local copy newer and writes it.
//
// GameData is the store as the scene knows it, with the record's getters and setters. The
// game-services bridge provides itself as the store's Cloud. Both include this header and
// neither includes the other.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "progress/CustomData.h"

#include <memory>
#include <string>

class ProgressWriter;

/// What the scene sets on a progress store: copied whole when a template is spawned, while the
/// record and the store's state start afresh in every copy.
struct ProgressStoreDef {
    bool loadOnStart = true;              ///< ask for a load on the first frame
    std::string identifier = "GameData";  ///< the key in the local save store
};

class ProgressStore : public engine::Component, public ProgressStoreDef {
public:
    /// How soon a change must be on disk.
    enum When {
        Soon,  ///< with the next write, at most kWriteInterval after the last one
        Now,   ///< by the end of this frame
    };
    /// The least real time between two writes when no change asks for Now, in seconds.
    static constexpr double kWriteInterval = 5.0;

    /// What the store asks of the game-services bridge. The bridge provides itself as this
    /// (engine.Provide<ProgressStore::Cloud>); without one, loads and writes are local.
    class Cloud {
    public:
        virtual ~Cloud() = default;
        /// Reads the progress: the local copy, or the cloud copy merged into it when signed in.
        virtual void LoadData() = 0;
        /// The player is signed in to the game services now.
        virtual bool SignedIn() = 0;
        /// Makes TEXT the cloud copy; the answer comes in a later frame.
        virtual void Commit(std::string text) = 0;
    };

    ~ProgressStore() override;

    /// Raised after the live record was replaced whole (Load, SetData, an adopted cloud copy), so
    /// that what mirrors a part of it (the coin balance) can follow.
    engine::Event<> dataReplacedEvent;

    void Reflect(engine::FieldVisitor& v) override;
    /// Asks the bridge to load (locally, or from the cloud when signed in); without one, loads.
    void Start() override;
    /// Writes the local file (this includes the game shutting down).
    void OnDisable() override;
    void OnDestroy() override;

    // ---- changes and writes ----
    /// The live record changed; WHEN says how soon it must be written (see the top of the file).
    void Changed(When when = Soon);
    /// A change waits for a write.
    bool HasUnsavedChanges() const { return dirty_; }
    /// Writes at once: the counter, the local file, and the cloud copy when it has been merged in
    /// this run and the player is signed in. Every write logs where it went when there is a bridge.
    /// Loads first when nothing is loaded.
    void Save();
    /// Writes the local file at once (raising the counter), never the cloud copy.
    void SaveLocal();

    // ---- the record ----
    /// Reads the stored record, or builds a default one when there is none ("File with game data
    /// not found. Create new CustomData"). A stored record that is not a progress record is moved
    /// aside with a warning naming the file and why, and the default record is used; when it
    /// cannot be moved aside, saving stays off for the run so that it is never overwritten.
    void Load();
    /// The live record (loaded first when none is). Code that writes into it says Changed.
    CustomData& GetCustomData() { return Live(); }
    /// The live record as its stored text.
    std::string GetDataString();
    /// Makes DATA the live record. Changes of the record it replaces are not written.
    void SetData(const CustomData& data);
    /// Starts the progress over: the live record becomes a new one (no coins, nothing owned, no
    /// records) whose save counter goes on from the old one's, never back to 0, so that no copy
    /// saved before (the local file, the cloud copy) wins a later merge by its counter. Raises
    /// dataReplacedEvent; does not save.
    void ResetProgress();
    /// Keeps TEXT (a copy of the progress that another one replaced) beside the save as
    /// "GameData.json.replaced-YYYYMMDD-HHMMSS", never over an earlier one; the path, empty on failure.
    std::string KeepReplacedCopy(const std::string& text);
    bool IsLoaded() const { return isLoaded; }
    /// False while saving is held off because a damaged record could not be kept aside.
    bool CanSave() const { return !saveBlocked_; }

    // ---- the cloud copy ----
    /// The cloud copy has been read and merged in this run: from now on writes go to the cloud
    /// too (while signed in).
    bool CloudMerged() const { return cloudMerged_; }
    void MarkCloudMerged() { cloudMerged_ = true; }

protected:
    ProgressStore() = default;
    /// A copy (a spawned prototype) takes the scene settings only; its record is loaded when it runs.
    ProgressStore(const ProgressStore& other) : engine::Component(other), ProgressStoreDef(other) {}
    /// Call from Awake of the copy that is its engine's store: it becomes Get<ProgressStore>() and
    /// its changes are written at the end of each frame. A copy that never calls it writes nothing.
    void BecomeEnginesStore();
    /// The live record, loaded first when none is.
    CustomData& Live();

private:
    friend class ProgressWriter;
    /// After every hook and routine of a frame: writes when a change is due.
    void EndOfFrame();
    /// The local write of Save and SaveLocal; false when saving is held off.
    bool WriteLocal();

    std::unique_ptr<CustomData> customData;  ///< the live record; null until loaded
    bool isLoaded = false;
    bool saveBlocked_ = false;
    bool serving_ = false;                ///< this copy is its engine's store
    bool cloudMerged_ = false;            ///< the cloud copy has been merged in this run
    bool dirty_ = false;                  ///< a change waits for a write
    bool urgent_ = false;                 ///< ... and it is due by the end of this frame
    double lastWrite_ = -kWriteInterval;  ///< real time of the last write
};
