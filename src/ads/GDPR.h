#pragma once
// The consent panel: shown at every start until the player accepts. Accepting stores "GDPR" = 0;
// the setting absent or 1 means consent has not been given yet, and any other value hides the
// panel. The policy button opens the privacy-policy page ("privacyPolicy" in content/ads.json).
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

#include <string>

class GDPR : public engine::Component {
public:
    static constexpr const char* kKey = "GDPR";  ///< the stored setting

    engine::ObjectLink GdprWindow;  ///< scene: the consent panel

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Shows the panel when consent has not been given, hides it otherwise.
    void Start() override;

    /// Opens the privacy-policy page; a failure to open it is logged.
    void ShowPrivatePolicy();
    /// Hides the panel and stores the consent.
    void Accept();

private:
    std::string privacyPolicy_;
};
