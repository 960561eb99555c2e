#pragma once
// What the error centre reads of one service container: the package store's state and its
// download, the sentence library's status line, the learning language, the microphone
// permission, and for error cards the readiness's request for the package. It holds the
// container's services weakly, so an attached old container keeps nothing alive.
#include <memory>

#include "app/foundation/errors/AppServicesView.h"
#include "app/foundation/errors/ErrorCardServices.h"

namespace quendal {

class AppServices;
class ModelStore;
class Readiness;

class ContainerErrorView final : public AppServicesView {
public:
    explicit ContainerErrorView(const AppServices &services);

    std::shared_ptr<ModelStoreView> models() const override { return m_models; }
    std::shared_ptr<SentenceLibraryView> sentences() const override { return m_sentences; }
    LearnLanguage learnLanguage() const override { return m_language; }
    AppSettings &settings() const override { return m_settings; }
    RecordPermission recordPermission() const override;
    ErrorCardServices cardServices() const override;

private:
    std::shared_ptr<ModelStoreView> m_models;
    std::shared_ptr<SentenceLibraryView> m_sentences;
    std::shared_ptr<ReadinessView> m_readiness;
    LearnLanguage m_language;
    AppSettings &m_settings;
};

} // namespace quendal
