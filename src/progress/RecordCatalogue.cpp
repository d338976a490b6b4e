#include "progress/RecordCatalogue.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

std::vector<RecordCatalogue*> RecordCatalogue::All(engine::Engine& engine) {
    std::vector<RecordCatalogue*> live;
    for (RecordCatalogue* c : engine.FindObjectsOfType<RecordCatalogue>(true)) {
        // A second copy of a run-long catalogue destroys itself on creation: it does not count.
        auto* component = dynamic_cast<engine::Component*>(c);
        if (!component || !component->gameObject().IsDestroyed()) live.push_back(c);
    }
    return live;
}

RecordCatalogue* RecordCatalogue::Find(engine::Engine& engine, Records records) {
    for (RecordCatalogue* c : All(engine))
        if (c->CatalogueRecords() == records) return c;
    return nullptr;
}
