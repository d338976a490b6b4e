/*
 * Turns a URI into a back end, or into a yes or no with a reason. Both functions read the text
 * with ServicesUri::Parse: sqlite and memory addresses are served, while text that does not parse
 * and http(s) addresses are not. MakeServicesBackend still returns an object for those, one that
 * carries the reason and refuses its calls, so its caller gets no null pointer and learns of the
 * problem from Open.
 */
#include "platform/services/ServicesBackend.h"

#include "platform/services/ServicesUri.h"
#include "platform/services/detail/MemoryServicesBackend.h"
#include "platform/services/detail/SqliteServicesBackend.h"

namespace engine {
namespace {

// What serves when the URI names no back end of this build: it cannot be opened, and says why.
class UnavailableBackend : public ServicesBackend {
public:
    explicit UnavailableBackend(std::string why) : why_(std::move(why)) {}
    BackendStatus Open(std::string& why) override {
        why = why_;
        return BackendStatus::Failed;
    }
    std::string LastError() const override { return why_; }
    BackendStatus SignIn(const std::string&) override { return BackendStatus::Failed; }
    // The out parameter is left as the caller passed it, as in the calls below; the status alone
    // tells that nothing was read.
    BackendStatus OpenSave(const SaveKey&, SaveOpening&) override { return BackendStatus::Failed; }
    BackendStatus TakeSave(const SaveKey&, SavedVersion&) override { return BackendStatus::Failed; }
    BackendStatus NoteRead(const SaveKey&, std::uint64_t, const Bytes&) override { return BackendStatus::Failed; }
    BackendStatus CommitSave(const SaveKey&, const Bytes&, const SavedGameMetadataUpdate&, std::int64_t,
                             SavedVersion&) override {
        return BackendStatus::Failed;
    }
    BackendStatus SaveHistory(const std::string&, const std::string&, std::vector<SavedVersion>&) override {
        return BackendStatus::Failed;
    }
    BackendStatus ReadAchievements(const std::string&, const std::vector<std::string>&,
                                   std::vector<AchievementProgress>&) override {
        return BackendStatus::Failed;
    }
    BackendStatus RaiseAchievement(const std::string&, const std::string&, int, int, bool, std::int64_t) override {
        return BackendStatus::Failed;
    }
    BackendStatus AddAchievementSteps(const std::string&, const std::string&, int, int, std::int64_t) override {
        return BackendStatus::Failed;
    }
    BackendStatus ReportScore(const std::string&, const std::string&, std::int64_t, std::int64_t) override {
        return BackendStatus::Failed;
    }
    BackendStatus LoadScores(const std::string&, const std::string&, int, LeaderboardScores&) override {
        return BackendStatus::Failed;
    }

private:
    std::string why_;
};

constexpr const char* kNoNetwork = "this build has no network client yet (use sqlite:FILE or memory:)";

}  // namespace

bool ServicesBackendAvailable(const std::string& uri, std::string& error) {
    auto parsed = ServicesUri::Parse(uri, error);
    if (!parsed) return false;
    if (parsed->NeedsNetwork()) {
        error = "\"" + uri + "\": " + kNoNetwork;
        return false;
    }
    return true;
}

std::unique_ptr<ServicesBackend> MakeServicesBackend(const std::string& uri) {
    std::string why;
    auto parsed = ServicesUri::Parse(uri, why);
    if (!parsed) return std::make_unique<UnavailableBackend>(why);
    // A bare path such as "saves/a.sqlite" arrives here as Sqlite too, because Parse has already
    // settled the scheme.
    switch (parsed->scheme) {
        case ServicesUri::Scheme::Sqlite:
            return std::make_unique<detail::SqliteServicesBackend>(parsed->location);
        case ServicesUri::Scheme::Memory:
            return std::make_unique<detail::MemoryServicesBackend>(parsed->location);
        // These leave the switch for the return below it, which gives the same text as
        // ServicesBackendAvailable does.
        case ServicesUri::Scheme::Http:
        case ServicesUri::Scheme::Https:
            break;
    }
    return std::make_unique<UnavailableBackend>("\"" + uri + "\": " + kNoNetwork);
}

}  // namespace engine
